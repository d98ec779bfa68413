// SPDX-License-Identifier: GPL-3.0-or-later
// 高级拼图: real jigsaw pieces with tabs and blanks, 4x4 up to 8x8, scattered around the board. Pieces
// snap to the board and to each other; a small preview shows the whole picture.
#include <QJsonValue>
#include <QPainter>
#include <QTimer>
#include <random>

#include "activity_info.h"
#include "common.h"
#include "kit/remembered.h"
#include "puzzle.h"

namespace zlkfs {
namespace {

class JigsawPage : public QWidget {
public:
    explicit JigsawPage(kit::Activity& a) : QWidget(&a), m_a(a) {
        m_table = new PuzzleTable(this);
        connect(m_table, &PuzzleTable::finished, this, [this] { finished(); });
        m_preview = new kit::PictureButton(QString(), QString(), this);
        m_preview->setPainter([this](QPainter& p, const QRectF& r) {
            if (!m_picture.isNull())
                p.drawImage(QRectF(r.center() - QPointF(r.width() / 2, r.width() * 3 / 8),
                                   QSizeF(r.width(), r.width() * 0.75)),
                            m_picture);
        });
        m_preview->setCaption(QStringLiteral("看原图"));
        connect(m_preview, &kit::PictureButton::clicked, this,
                [this] { m_table->setGhost(!m_table->ghost()); });
        QTimer::singleShot(0, this, [this] { start(); });
    }

private:
    kit::Activity& m_a;
    PuzzleTable* m_table;
    kit::PictureButton* m_preview;
    QImage m_picture;
    int m_index = 0;

    void resizeEvent(QResizeEvent*) override {
        m_table->setGeometry(rect());
        m_preview->setGeometry(20, height() - 175, 170, 150);
    }

    void start() {
        const int n = std::min(8, m_a.progress().level() + 3);
        m_index = kit::rememberedIndex(m_a.progress().extra().value(QStringLiteral("picture")),
                                       jigsawPictureCount());
        PuzzleSetup setup;
        setup.cols = setup.rows = n;
        setup.shaped = true;
        setup.joining = true;
        setup.snapShare = 0.3;
        setup.ghost = false;
        setup.board = QRectF(20, 20, 480, 360);
        // The tray beside the board holds every piece in its own place.
        setup.scatter = {QRectF(525, 12, 365, 556)};
        setup.tray = setup.scatter.front();
        QString error;
        const qreal dpr = devicePixelRatioF();
        m_picture = jigsawPicture(m_index, (setup.board.size() * dpr).toSize(), &error);
        if (m_picture.isNull()) {
            m_a.fail(error);
            return;
        }
        m_table->start(m_picture, setup, std::random_device{}());
        m_preview->update();
        m_a.instruct(say({{"把拼图块拖到中间，", "bǎ pīn tú kuài tuō dào zhōng jiān"},
                          {"相邻的拼图块会连在一起。", "xiāng lín de pīn tú kuài huì lián zài yì qǐ"},
                          {"点左下角的小图可以看原图。", "diǎn zuǒ xià jiǎo de xiǎo tú kě yǐ kàn yuán tú"}}));
    }

    void finished() {
        auto& extra = m_a.progress().extra();
        extra[QStringLiteral("picture")] = m_index + 1;
        m_a.addStars(3);
        countRound(m_a, true, activity::kLevels);
        // The finished picture is looked at and praised before the stars board covers it.
        m_a.celebrate(this);
        m_a.instruct(say({{"拼好啦！", "pīn hǎo la"},
                          {"每一块都放对了，真棒！", "měi yí kuài dōu fàng duì le zhēn bàng"}}));
        QTimer::singleShot(2600, this, [this] { m_a.roundFinished(3, this, [this] { start(); }); });
    }
};

}  // namespace
}  // namespace zlkfs

KALINDO_ENTRY(zlkfs_gjpt) {
    kit::runActivity(kInfo, [](kit::Activity& a) { a.setPage(new zlkfs::JigsawPage(a)); });
}
