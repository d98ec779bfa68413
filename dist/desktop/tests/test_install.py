# SPDX-License-Identifier: GPL-3.0-or-later
"""An installation into a fresh prefix works as a packager lays it out: read-only, started through
bin/kalindo by an ordinary user, with every side file found in the private program folder."""
import os
import shutil
import stat
import subprocess
import tempfile
import time
from pathlib import Path

import harness
import test_settings as settings_flow

NOBODY = 65534


def install_into(prefix):
    subprocess.run(["cmake", "--install", harness.build_dir(), "--prefix", prefix],
                   check=True, stdout=subprocess.DEVNULL)


def make_read_only(root):
    for folder, dirs, files in os.walk(root):
        for name in files + dirs:
            path = os.path.join(folder, name)
            if not os.path.islink(path):
                mode = os.stat(path).st_mode
                os.chmod(path, mode & ~(stat.S_IWUSR | stat.S_IWGRP | stat.S_IWOTH))
    os.chmod(root, 0o555)


def layout_is_complete(checks):
    with tempfile.TemporaryDirectory() as tmp:
        prefix = os.path.join(tmp, "usr")
        install_into(prefix)
        lib = Path(prefix, "lib", "kalindo")
        for name in ["kalindo", "dtsj.dll", "libkalindo-kit.so", "kalindo-say"]:
            checks.check((lib / name).is_file(), f"{name} is in the program folder")
        # The side files every architecture shares live apart from the program folder.
        shared = Path(prefix, "share", "kalindo")
        for name in ["kaln.dat", "bz.chm", "ani/七彩.ani", "ani/发光.ani", "data/noto/pictures.dat",
                     "licences/README.txt"]:
            checks.check((shared / name).is_file(), f"{name} is in share/kalindo")
            checks.check(not (lib / name).exists(), f"{name} is not in the program folder")
        # Modules and the kit are opened, never run.
        runnable = [p.name for p in list(lib.glob("*.dll")) + [lib / "libkalindo-kit.so"]
                    if os.stat(p).st_mode & 0o111]
        checks.check(not runnable, "no library or module is executable", ", ".join(runnable[:5]))
        launcher = Path(prefix, "bin", "kalindo")
        checks.check(launcher.is_symlink() and launcher.resolve() == (lib / "kalindo").resolve(),
                     "bin/kalindo leads to the program folder", str(launcher))
        share = Path(prefix, "share")
        for name in ["applications/io.kalindo.Kalindo.desktop", "metainfo/io.kalindo.Kalindo.metainfo.xml",
                     "icons/hicolor/48x48/apps/io.kalindo.Kalindo.png",
                     "icons/hicolor/scalable/apps/io.kalindo.Kalindo.svg",
                     "man/man1/kalindo.1.gz", "doc/kalindo/copyright"]:
            checks.check((share / name).is_file(), f"share/{name} is installed")
        modules = sorted(p.name for p in lib.glob("*.dll"))
        checks.check(len(modules) >= 2, "the content libraries are installed", f"{len(modules)} libraries")
        version = subprocess.run([str(launcher), "--version"], capture_output=True, text=True, timeout=20)
        checks.check(version.returncode == 0 and version.stdout.startswith("kalindo "),
                     "bin/kalindo --version answers", version.stdout.strip())


def start_installed(session, prefix, env, home, log):
    proc = subprocess.Popen(["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups",
                             os.path.join(prefix, "bin", "kalindo")],
                            env=env, cwd=home, stdout=log, stderr=log, start_new_session=True)
    session._helpers.append(proc)
    return proc


def answer_message_box(session, checks, what):
    box = session.wait_for_window("提示", timeout=15)
    session.xdotool("windowfocus", "--sync", box.id, check=False)
    time.sleep(0.3)
    session.xdotool("key", "Return")
    checks.check(settings_flow.wait_gone(session, "提示"), what)


def choose_picture(session, settings, picture):
    session.click(*settings_flow.centre_of(settings, settings_flow.LOAD))
    dialog = session.wait_for_window("加载图片", timeout=15)
    session.xdotool("windowfocus", "--sync", dialog.id, check=False)
    time.sleep(0.5)
    session.xdotool("type", "--delay", "20", picture)
    time.sleep(0.3)
    session.xdotool("key", "Return")
    settings_flow.wait_gone(session, "加载图片")
    return session.wait_until_stable(settings)[0]


def read_only_install_runs_as_ordinary_user(checks):
    """The menu appears from a read-only installation run by nobody; the frame photo is then kept per
    user: a per-user folder that cannot be written keeps the old photo and says why, a picture that did
    not decode changes nothing, and a stored photo is shown again after a restart."""
    with harness.Session(copy_run_dir=False) as session:
        tmp = tempfile.mkdtemp(prefix="kalindo-install-")
        try:
            os.chmod(tmp, 0o755)
            prefix = os.path.join(tmp, "usr")
            install_into(prefix)
            make_read_only(prefix)
            home = os.path.join(tmp, "home")
            runtime = os.path.join(tmp, "runtime")
            os.mkdir(home, 0o700)
            os.mkdir(runtime, 0o700)
            data_home = os.path.join(home, ".local/share")
            # The per-user photo folder belongs to someone else at first: storing there must fail.
            user_folder = os.path.join(data_home, "kalindo")
            os.makedirs(user_folder, 0o755)
            for path in [home, os.path.join(home, ".local"), data_home, runtime]:
                os.chown(path, NOBODY, NOBODY)
            photo_file = os.path.join(user_folder, "xkt.bmp")
            picture = os.path.join(tmp, "holiday.jpg")
            shutil.copyfile(os.path.join(settings_flow.FIXTURES, "settings", "sunny_hill_400x300.jpg"), picture)
            broken = os.path.join(tmp, "broken.jpg")
            with open(broken, "wb") as f:
                f.write(b"\xff\xd8\xff\xe0 this is not a picture" * 20)
            for path in [picture, broken]:
                os.chmod(path, 0o644)
            env = session._env()
            env.update({"HOME": home, "XDG_RUNTIME_DIR": runtime, "SDL_AUDIODRIVER": "dummy",
                        "XDG_DATA_HOME": data_home, "XDG_CONFIG_HOME": os.path.join(home, ".config")})
            env.pop("KALINDO_TEST_LOG", None)
            log = open(os.path.join(tmp, "kalindo.log"), "wb")
            out = harness.artefact_dir("install")
            proc = start_installed(session, prefix, env, home, log)
            main = session.wait_for_main_window()
            checks.check(main.size == (900, 675), "the menu appears from the read-only installation",
                         f"{main.size}")
            before, _ = session.wait_until_stable(main)
            before.save(os.path.join(out, "installed-menu.png"))
            checks.check(proc.poll() is None, "it keeps running as an ordinary user")
            built_in = settings_flow.clear_part(before, settings_flow.PHOTO_IN_MAIN)

            settings = settings_flow.open_settings(session, main)
            opened, _ = session.wait_until_stable(settings)
            default_in_settings = settings_flow.clear_part(opened, settings_flow.PHOTO_IN_SETTINGS)
            choose_picture(session, settings, picture)
            confirm = settings_flow.centre_of(settings, settings_flow.CONFIRM)
            session.click(*confirm)
            answer_message_box(session, checks, "a photo that cannot be stored is explained in a message box")
            kept, _ = session.wait_until_stable(settings)
            kept.save(os.path.join(out, "photo-not-stored.png"))
            checks.check(not os.path.exists(photo_file), "nothing is stored in a folder of someone else")
            checks.check(settings_flow.clear_part(kept, settings_flow.PHOTO_IN_SETTINGS)
                         .differing_pixels(default_in_settings) == 0, "the frame keeps the old photo")

            # The folder becomes the user's: the same Confirm now stores the photo there.
            os.chown(user_folder, NOBODY, NOBODY)
            session.click(*confirm)
            deadline = time.monotonic() + 10
            while not os.path.exists(photo_file) and time.monotonic() < deadline:
                time.sleep(0.05)
            checks.check(os.path.exists(photo_file), "confirm stores the photo in $XDG_DATA_HOME/kalindo")
            checks.check(not os.path.exists(os.path.join(prefix, "lib", "kalindo", "xkt.bmp")),
                         "and nothing in the program folder")
            stored, _, _ = settings_flow.stored_photo_rgb(photo_file)
            stored_bytes = Path(photo_file).read_bytes()
            confirmed, _ = session.wait_until_stable(settings)
            checks.check(settings_flow.clear_part(confirmed, settings_flow.PHOTO_IN_SETTINGS)
                         .differing_pixels(stored.crop(*settings_flow.CLEAR)) == 0,
                         "the settings frame shows the stored photo")

            # A picture that does not decode: Confirm says so and the good photo stays.
            choose_picture(session, settings, broken)
            session.click(*confirm)
            answer_message_box(session, checks, "confirming a picture that did not decode is explained")
            after_broken, _ = session.wait_until_stable(settings)
            checks.check(Path(photo_file).read_bytes() == stored_bytes,
                         "the stored photo is not replaced by an empty frame")
            checks.check(settings_flow.clear_part(after_broken, settings_flow.PHOTO_IN_SETTINGS)
                         .differing_pixels(stored.crop(*settings_flow.CLEAR)) == 0,
                         "the settings frame still shows the good photo")
            session.click(*settings_flow.centre_of(settings, settings_flow.EXIT))
            settings_flow.wait_gone(session, "设置")
            session.click(main.x + 808, main.y + 24)
            checks.check(proc.wait(timeout=10) == 0, "the program ends with code 0")

            # Started again, the menu's frame shows the per-user photo.
            proc = start_installed(session, prefix, env, home, log)
            main = session.wait_for_main_window()
            again, _ = session.wait_until_stable(main)
            again.save(os.path.join(out, "installed-menu-with-photo.png"))
            shown = settings_flow.clear_part(again, settings_flow.PHOTO_IN_MAIN)
            checks.check(shown.differing_pixels(stored.crop(*settings_flow.CLEAR)) == 0
                         and shown.differing_pixels(built_in) > 1000,
                         "after a restart the frame shows the per-user photo",
                         f"{shown.differing_pixels(stored.crop(*settings_flow.CLEAR))} pixels differ")
        finally:
            shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    harness.main("install", [layout_is_complete, read_only_install_runs_as_ordinary_user])
