// SPDX-License-Identifier: GPL-3.0-or-later
// Frame times of the 智力开发 games: each module is opened through its real entry, as Kalindo does,
// and while its window runs, its page is rendered offscreen frame after frame with the game's own
// timers running in between. Prints one line per game: median, 95th percentile and worst frame in
// milliseconds (16.7 ms is the budget of 60 frames a second). For the jigsaws and the painting it
// also times a drag: from a pointer move event to the page drawn again.
//   puzzles_frame_bench RUN_DIR [frames]
#include <dlfcn.h>
#include <kit/activity.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

struct Game {
    const char* file;
    const char* entry;
    // A drag to time, in page coordinates (from, to), or none.
    QPointF dragFrom, dragTo;
};

const Game kGames[] = {
    {"cjpt", "zlkfs_cjpt", {730, 280}, {300, 200}},
    {"gjpt", "zlkfs_gjpt", {90, 300}, {400, 200}},
    {"dds", "zlkfs_dds", {}, {}},
    {"llk", "zlkfs_llk", {}, {}},
    {"sets", "zlkfs_sets", {}, {}},
    {"sehh", "zlkfs_sehh", {200, 200}, {500, 400}},
    {"zcbt", "zlkfs_zcbt", {}, {}},
    {"cjfk", "zlkfs_cjfk", {}, {}},
    {"qwjg", "zlkfs_qwjg", {}, {}},
    {"yzyx", "zlkfs_yzyx", {}, {}},
};

struct Stats {
    double median, p95, worst;
};

Stats stats(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v[static_cast<size_t>(v.size() * 0.95)], v.back()};
}

void wait(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

void measure(const Game& game, int frames) {
    QWidget* page = nullptr;
    kit::Activity* activity = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if ((activity = qobject_cast<kit::Activity*>(w)) && activity->isVisible()) break;
    if (!activity || !(page = activity->page())) {
        std::printf("%-5s no activity window\n", game.file);
        return;
    }
    wait(1500);  // pictures rendered, the first animation under way
    page = activity->page();
    QImage frame(page->size() * page->devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(page->devicePixelRatioF());
    // Games that wait for a first touch are touched once so they animate (a card turns, a tile lights).
    if (std::string(game.file) == "yzyx" || std::string(game.file) == "llk") {
        QWidget* target = page->childAt(QPoint(300, 200)) ? page->childAt(QPoint(300, 200)) : page;
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(300, 200), target->mapToGlobal(QPointF(300, 200)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
    }
    std::vector<double> times;
    QElapsedTimer t;
    for (int i = 0; i < frames; ++i) {
        QApplication::processEvents();  // the game's timers step its animation
        t.start();
        QPainter p(&frame);
        page->render(&p);
        p.end();
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    const Stats s = stats(times);
    std::printf("%-5s frame  median %6.2f ms  p95 %6.2f ms  worst %6.2f ms  (%3.0f fps at the median)",
                game.file, s.median, s.p95, s.worst, 1000.0 / s.median);
    if (!game.dragFrom.isNull()) {
        QWidget* target = page->childAt(game.dragFrom.toPoint());
        if (!target) target = page;
        const QPointF base = target->mapFrom(page, QPointF(0, 0));
        QMouseEvent press(QEvent::MouseButtonPress, game.dragFrom + base,
                          target->mapToGlobal(game.dragFrom + base), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        std::vector<double> moves;
        for (int i = 1; i <= 60; ++i) {
            const QPointF at = game.dragFrom + (game.dragTo - game.dragFrom) * (i / 60.0) + base;
            t.start();
            QMouseEvent move(QEvent::MouseMove, at, target->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(target, &move);
            QPainter p(&frame);
            page->render(&p);
            p.end();
            moves.push_back(t.nsecsElapsed() / 1e6);
        }
        QMouseEvent release(QEvent::MouseButtonRelease, game.dragTo + base,
                            target->mapToGlobal(game.dragTo + base), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(target, &release);
        const Stats d = stats(moves);
        std::printf("  drag move->drawn median %5.2f ms p95 %5.2f ms", d.median, d.p95);
    }
    std::printf("\n");
    std::fflush(stdout);
    activity->close();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: puzzles_frame_bench RUN_DIR [frames]\n");
        return 2;
    }
    QApplication app(argc, argv);
    const QString run = QString::fromLocal8Bit(argv[1]);
    const int frames = argc > 2 ? std::atoi(argv[2]) : 240;
    std::printf("scale %.0f, %d frames each\n", app.devicePixelRatio(), frames);
    QWidget parent;
    parent.resize(900, 675);
    parent.show();
    for (const Game& game : kGames) {
        void* library =
            dlopen((run + "/" + game.file + ".dll").toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
        auto entry = library ? reinterpret_cast<void (*)()>(dlsym(library, game.entry)) : nullptr;
        if (!entry) {
            std::printf("%-5s not found\n", game.file);
            continue;
        }
        // The entry runs its window modally; the measurement runs inside that loop and then closes it.
        QTimer::singleShot(0, [&game, frames] { measure(game, frames); });
        parent.activateWindow();
        entry();
    }
    return 0;
}
