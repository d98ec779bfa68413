// SPDX-License-Identifier: GPL-3.0-or-later
// 初级拼图: our pictures cut into 2x2, then 3x3, then 4x4 square pieces, dragged onto the board where a
// faint picture shows the way; pieces snap in generously.
#include <QJsonValue>
#include <QTimer>
#include <random>

#include "activity_info.h"
#include "common.h"
#include "kit/remembered.h"
#include "puzzle.h"

namespace zlkfs {
namespace {

// How long the finished picture stays in view before the stars board.
constexpr int kLookAtItMs = 2600;

class EasyPuzzlePage : public QWidget {
public:
    explicit EasyPuzzlePage(kit::Activity& a) : QWidget(&a), m_a(a) {
        m_table = new PuzzleTable(this);
        connect(m_table, &PuzzleTable::finished, this, [this] { finished(); });
        QTimer::singleShot(0, this, [this] { start(); });
    }

private:
    kit::Activity& m_a;
    PuzzleTable* m_table;
    int m_picture = 0;

    void resizeEvent(QResizeEvent*) override { m_table->setGeometry(rect()); }

    void start() {
        const int n = std::min(4, m_a.progress().level() + 1);
        m_picture = kit::rememberedIndex(m_a.progress().extra().value(QStringLiteral("picture")),
                                         jigsawPictureCount());
        PuzzleSetup setup;
        setup.cols = setup.rows = n;
        setup.board = QRectF(24, 90, 460, 345);
        setup.scatter = {QRectF(520, 20, 360, 540)};
        setup.tray = setup.scatter.front();
        setup.snapShare = 0.45;
        QString error;
        const qreal dpr = devicePixelRatioF();
        const QImage picture = jigsawPicture(m_picture, (setup.board.size() * dpr).toSize(), &error);
        if (picture.isNull()) {
            m_a.fail(error);
            return;
        }
        m_table->start(picture, setup, std::random_device{}());
        m_a.instruct(say({{"把小方块拖到图画上，", "bǎ xiǎo fāng kuài tuō dào tú huà shang"},
                          {"拼出一幅", "pīn chū yì fú"},
                          {QStringLiteral("%1的画。").arg(jigsawPictureName(m_picture)).toUtf8().constData(),
                           (jigsawPicturePinyin(m_picture) + " de huà").toUtf8().constData()}}));
    }

    void finished() {
        auto& extra = m_a.progress().extra();
        extra[QStringLiteral("picture")] = m_picture + 1;
        // Two pictures at each size before the pieces get smaller.
        const int done = kit::rememberedInt(extra.value(QStringLiteral("doneAtLevel")), 0, 1) + 1;
        extra[QStringLiteral("doneAtLevel")] = done >= 2 ? 0 : done;
        m_a.addStars(3);
        if (done >= 2) m_a.setLevel(m_a.progress().level() + 1);
        m_a.progress().save();
        // The finished picture is looked at and praised before the stars board covers it.
        m_a.celebrate(this);
        m_a.instruct(
            say({{"拼好啦！", "pīn hǎo la"},
                 {QStringLiteral("这幅%1的画真漂亮！").arg(jigsawPictureName(m_picture)).toUtf8().constData(),
                  ("zhè fú " + jigsawPicturePinyin(m_picture) + " de huà zhēn piào liang")
                      .toUtf8()
                      .constData()}}));
        QTimer::singleShot(kLookAtItMs, this, [this] { m_a.roundFinished(3, this, [this] { start(); }); });
    }
};

}  // namespace
}  // namespace zlkfs

KALINDO_ENTRY(zlkfs_cjpt) {
    kit::runActivity(kInfo, [](kit::Activity& a) { a.setPage(new zlkfs::EasyPuzzlePage(a)); });
}
