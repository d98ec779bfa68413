// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// 学汉字上 and 学汉字下: a list of characters in lesson order; each opens a card with its stroke order
// animated, its pinyin, two words and a picture, all spoken, and writing it stroke by stroke with
// every stroke checked for order, direction and place.
#include <QPainter>
#include <QRect>
#include <QString>
#include <QStringList>

#include <kit/activity.h>

namespace yw {

// A character card's first word button; the second lies 112 px below it.
inline constexpr QRect kWordButton{460, 150, 410, 106};
// Draws a word and its pinyin on a word button's face.
void paintWordFace(QPainter& p, const QRectF& face, const QString& word, const QStringList& syllables);

// Fills the activity from the character table `file` ("hanzi_shang.tsv", "hanzi_xia.tsv").
void runLessons(kit::Activity& activity, const QString& file);

}  // namespace yw
