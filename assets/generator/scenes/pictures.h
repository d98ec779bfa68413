// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>

// The single pictures outside the subject family: the splash, the default frame photo, the settings
// background and the six settings button faces.
namespace scenes {

QImage renderSplash();
QImage renderFrameDefault();
QImage renderSettingsBackground();

enum class Face { Load, Confirm, ConfirmDisabled, Default, Exit, Hot };
QImage renderSettingsFace(Face face);

// A mock of a subject window (background, frame, the real button grid with captions),
// for looking at the layout; not part of the shipped files.
// The frame overlay and the button face are taken from `mediaDir` when they are there.
QImage renderSubjectPreview(int subjectIndex, const QImage& frameDefault, const QString& mediaDir);

}  // namespace scenes
