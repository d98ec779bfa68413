// SPDX-License-Identifier: GPL-3.0-or-later
#include "word_card.h"

#include <kit/style.h>
#include <QPainter>

namespace yyxxs {

void showWordPicture(kit::PictureButton* button, const Word& word) {
    if (word.picture.startsWith("colour:")) {
        const QColor colour(word.picture.mid(7));
        button->setPicture(QString());
        button->setPainter([colour](QPainter& p, const QRectF& r) {
            const qreal d = std::min(r.width(), r.height()) * 0.8;
            const QRectF blob(r.center().x() - d / 2, r.center().y() - d / 2, d, d);
            p.setPen(QPen(QColor(0x80, 0x80, 0x80), 2));
            p.setBrush(colour);
            p.drawEllipse(blob);
        });
    } else if (word.picture.startsWith("number:")) {
        const QString digits = word.picture.mid(7);
        button->setPicture(QString());
        button->setPainter([digits](QPainter& p, const QRectF& r) {
            p.setPen(kit::style::kInk);
            p.setFont(kit::style::latinFont(int(std::min(r.width(), r.height()) * 0.7), true));
            p.drawText(r, Qt::AlignCenter, digits);
        });
    } else {
        button->setPainter({});
        button->setPicture(word.picture);
    }
}

}  // namespace yyxxs
