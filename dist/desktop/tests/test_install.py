# SPDX-License-Identifier: GPL-3.0-or-later
"""An installation into a fresh prefix works as a packager lays it out: read-only, started through
bin/kalindo by an ordinary user, with every side file found in the private program folder."""
import os
import shutil
import stat
import subprocess
import tempfile
from pathlib import Path

import harness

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
        for name in ["kalindo", "kaln.dat", "bz.chm", "dtsj.dll", "ani/七彩.ani", "ani/发光.ani",
                     "libkalindo-kit.so", "kalindo-say"]:
            checks.check((lib / name).is_file(), f"{name} is in the program folder")
        launcher = Path(prefix, "bin", "kalindo")
        checks.check(launcher.is_symlink() and launcher.resolve() == (lib / "kalindo").resolve(),
                     "bin/kalindo leads to the program folder", str(launcher))
        share = Path(prefix, "share")
        for name in ["applications/io.kalindo.Kalindo.desktop", "metainfo/io.kalindo.Kalindo.metainfo.xml",
                     "icons/hicolor/48x48/apps/kalindo.png", "icons/hicolor/scalable/apps/kalindo.svg",
                     "man/man1/kalindo.1.gz", "doc/kalindo/copyright"]:
            checks.check((share / name).is_file(), f"share/{name} is installed")
        modules = sorted(p.name for p in lib.glob("*.dll"))
        checks.check(len(modules) >= 2, "the content libraries are installed", f"{len(modules)} libraries")
        version = subprocess.run([str(launcher), "--version"], capture_output=True, text=True, timeout=20)
        checks.check(version.returncode == 0 and version.stdout.startswith("kalindo "),
                     "bin/kalindo --version answers", version.stdout.strip())


def read_only_install_runs_as_ordinary_user(checks):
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
            os.chown(home, NOBODY, NOBODY)
            os.chown(runtime, NOBODY, NOBODY)
            env = session._env()
            env.update({"HOME": home, "XDG_RUNTIME_DIR": runtime, "SDL_AUDIODRIVER": "dummy",
                        "XDG_DATA_HOME": os.path.join(home, ".local/share"),
                        "XDG_CONFIG_HOME": os.path.join(home, ".config")})
            env.pop("KALINDO_TEST_LOG", None)
            log = open(os.path.join(tmp, "kalindo.log"), "wb")
            proc = subprocess.Popen(["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups",
                                     os.path.join(prefix, "bin", "kalindo")],
                                    env=env, cwd=home, stdout=log, stderr=log, start_new_session=True)
            session._helpers.append(proc)
            main = session.wait_for_main_window()
            checks.check(main.size == (900, 675), "the menu appears from the read-only installation",
                         f"{main.size}")
            shot, _ = session.wait_until_stable(main)
            shot.save(os.path.join(harness.artefact_dir("install"), "installed-menu.png"))
            checks.check(proc.poll() is None, "it keeps running as an ordinary user")
        finally:
            shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    harness.main("install", [layout_is_complete, read_only_install_runs_as_ordinary_user])
