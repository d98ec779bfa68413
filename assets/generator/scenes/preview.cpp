// SPDX-License-Identifier: GPL-3.0-or-later
#include <QPainterPath>
#include <array>

#include "scenes/kit.h"
#include "scenes/pictures.h"
#include "scenes/subjects.h"

// A look at a subject window as the program will show it, to judge the backgrounds in place.
namespace scenes {

namespace {

// The captions of every window's grid, in reading order, as the subject windows show them.
const std::array<const char*, 10> kCaptions[7] = {
    {"认识形状", "认识颜色", "认识动物", "认识鸟虫", "认识水果", "认识蔬菜", "交通工具", "认识人物"},
    {"初学声母", "初学韵母", "认识笔画", "成语词典", "快乐拼音", "学汉字上", "学汉字下", "趣味语文"},
    {"认识数字", "识别数字", "加法口诀", "乘法口诀", "初级算数", "高级算数", "数学乐园", "趣味数学"},
    {"英文字母", "学习音标", "英语乐园", "趣味英语"},
    {"初级拼图", "高级拼图", "打地鼠", "连连看", "少儿涂色", "少儿绘画", "找出不同", "超级方块", "趣味九宫",
     "益智游戏"},
    {"学唐诗", "百家姓", "三字经", "弟子规"},
    {"中文儿歌", "英文儿歌", "幼儿谜语", "学绕口令", "儿童折纸", "百科故事", "成语故事", "经典故事",
     "童话故事", "寓言故事"},
};

}  // namespace

QImage renderSubjectPreview(int index, const QImage& frameDefault, const QString& mediaDir) {
    const Subject& s = subjectTable()[index];
    const QImage overlayPicture(mediaDir + QStringLiteral("/frame_overlay.png"));
    const QImage buttonPicture(mediaDir + QStringLiteral("/button_normal.jpg"));
    QImage window = canvas(900, 675);
    QPainter p(&window);
    prepare(p);
    p.drawImage(QPointF(0, s.sceneY), renderSubject(s));
    // The frame sprites live in the scene, so they move with the picture.
    const QPointF overlay(586, 200 + s.sceneY);
    p.drawImage(overlay + QPointF(5, 86), frameDefault);
    if (!overlayPicture.isNull()) {
        p.drawImage(overlay, overlayPicture);
    } else {
        // A wooden stand-in of the same size with the photo's opening, until the real one exists.
        QPainterPath wood;
        wood.addRoundedRect(QRectF(overlay, QSizeF(263, 282)), 30, 30);
        QPainterPath hole;
        hole.addRect(QRectF(overlay + QPointF(5, 86), QSizeF(250, 188)).adjusted(8, 8, -8, -8));
        QPainterPath top;
        top.addRect(QRectF(overlay, QSizeF(263, 60)));
        p.setPen(QPen(QColor(110, 60, 30), 2));
        p.setBrush(QColor(200, 140, 80));
        p.drawPath(wood.subtracted(hole).subtracted(top));
    }
    for (int i = 0; i < s.buttonRows * 2; ++i) {
        const QRectF r(i % 2 ? 334 : 173, s.firstRowY + (i / 2) * 56, 120, 28);
        if (!buttonPicture.isNull()) {
            p.drawImage(r.topLeft(), buttonPicture);
        } else {
            p.setPen(QPen(QColor(150, 140, 120), 1));
            p.setBrush(QColor(246, 242, 226));
            p.drawRect(r);
        }
        p.setPen(QColor(128, 0, 0));
        p.setFont(font(faces().serif, 14));
        p.drawText(r, Qt::AlignCenter, QString::fromUtf8(kCaptions[index][i]));
    }
    // The exit hot spot's outline, to check that the drawn button sits under it.
    p.setPen(QPen(QColor(0, 0, 0, 120), 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(s.exitLabelX, s.exitLabelY, 48, 48));
    return window;
}

}  // namespace scenes
