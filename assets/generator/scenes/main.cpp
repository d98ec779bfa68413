// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QGuiApplication>
#include <cstdio>

#include "common/image_files.h"
#include "scenes/kit.h"
#include "scenes/pictures.h"
#include "scenes/subjects.h"

// Writes the full-window pictures into <root>/assets/media and the subject backgrounds into
// <root>/assets/subjects; <root> is the first argument, else the repository. With --preview DIR
// (after the root) it also writes mocks of the seven subject windows there.
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    scenes::Faces faces;
    if (!scenes::loadFaces(faces)) return 1;

    const QDir root(gen::outputRoot(argc, argv));
    const QString media = root.filePath(QStringLiteral("assets/media"));
    const QString subjects = root.filePath(QStringLiteral("assets/subjects"));
    if (!QDir().mkpath(media) || !QDir().mkpath(subjects)) {
        std::fprintf(stderr, "Failed creating %s or %s\n", qPrintable(media), qPrintable(subjects));
        return 1;
    }
    auto mediaFile = [&](const char* name) { return QDir(media).filePath(QString::fromUtf8(name)); };

    bool ok = true;
    const QImage frame = scenes::renderFrameDefault();
    ok &= scenes::writeBaselineJpeg(scenes::renderSplash(), mediaFile("splash_picture.jpg"), 90);
    ok &= scenes::writeBaselineJpeg(frame, mediaFile("frame_default.jpg"), 92);
    ok &= scenes::writeBaselineJpeg(scenes::renderSettingsBackground(), mediaFile("bg_settings.jpg"), 90);

    using scenes::Face;
    const struct {
        Face face;
        const char* file;
    } faceFiles[] = {
        {Face::Load, "settings_load_normal.jpg"},
        {Face::Confirm, "settings_confirm_normal.jpg"},
        {Face::ConfirmDisabled, "settings_confirm_disabled.jpg"},
        {Face::Default, "settings_default_normal.jpg"},
        {Face::Exit, "settings_exit_normal.jpg"},
        {Face::Hot, "settings_button_hot.jpg"},
    };
    for (const auto& f : faceFiles)
        ok &= scenes::writeBaselineJpeg(scenes::renderSettingsFace(f.face), mediaFile(f.file), 92);

    const auto& table = scenes::subjectTable();
    ok &= scenes::writeBaselineJpeg(scenes::renderSubjectInitial(table[0]),
                                    mediaFile("bg_objects_initial.jpg"), 88);
    for (const scenes::Subject& s : table) {
        const QString path = QDir(subjects).filePath(QString::fromUtf8(s.file) + QStringLiteral(".jpg"));
        ok &= scenes::writeBaselineJpeg(scenes::renderSubject(s), path, 88);
    }

    const int preview = args.indexOf(QStringLiteral("--preview"));
    if (preview > 0 && preview + 1 < args.size()) {
        QDir out(args[preview + 1]);
        out.mkpath(QStringLiteral("."));
        for (int i = 0; i < int(table.size()); ++i)
            scenes::renderSubjectPreview(i, frame, media)
                .save(out.filePath(QStringLiteral("subject_%1.png").arg(i)));
    }
    return ok ? 0 : 1;
}
