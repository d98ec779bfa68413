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

// A mock of a subject window (background, a frame stand-in, the real button grid with captions),
// for looking at the layout; not part of the shipped files.
QImage renderSubjectPreview(int subjectIndex, const QImage& frameDefault);

}  // namespace scenes
