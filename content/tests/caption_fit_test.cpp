// SPDX-License-Identifier: GPL-3.0-or-later
// Every caption of the kit's buttons in every activity fits its button whole, at a size a child reads:
// each activity is opened through its real entry, its first page looked at, and each button of that
// page pressed in turn (in a fresh window) to look at the page it leads to — the song lists, the
// games' choices, the second screen of a list.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "kit/widgets.h"

namespace {

struct Module {
    QString file, entry, caption;
};

std::vector<Module> modules() {
    std::vector<Module> all;
    QDirIterator it(qEnvironmentVariable("KALINDO_SOURCE_DIR") + QStringLiteral("/content"),
                    {QStringLiteral("activity.json")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
        all.push_back({o.value(QStringLiteral("file")).toString(),
                       o.value(QStringLiteral("entry")).toString(),
                       o.value(QStringLiteral("title")).toString()});
    }
    std::sort(all.begin(), all.end(), [](const Module& a, const Module& b) { return a.entry < b.entry; });
    return all;
}

struct Seen {
    QString caption;
    QSize size;
    kit::PictureButton::CaptionLayout layout;
};

QDialog* shownActivity() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) return d;
    return nullptr;
}

std::vector<kit::PictureButton*> shownButtons(QWidget* window) {
    std::vector<kit::PictureButton*> shown;
    for (kit::PictureButton* b : window->findChildren<kit::PictureButton*>())
        if (b->isVisibleTo(window)) shown.push_back(b);
    return shown;
}

void look(QWidget* window, std::vector<Seen>& seen) {
    for (kit::PictureButton* b : shownButtons(window))
        if (!b->captionLayout().lines.isEmpty())
            seen.push_back({b->spokenName(), b->size(), b->captionLayout()});
}

// Opens the activity; looks at its first page, or presses its `press`-th button there and looks at
// the page that follows; then closes it. Returns how many buttons the first page shows.
int visit(const Module& m, int press, std::vector<Seen>& seen) {
    const QString path = qEnvironmentVariable("KALINDO_RUN_DIR") + QLatin1Char('/') + m.file;
    void* library = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    EXPECT_NE(library, nullptr) << dlerror();
    if (!library) return 0;
    auto entry = reinterpret_cast<void (*)()>(dlsym(library, m.entry.toLatin1().constData()));
    EXPECT_NE(entry, nullptr) << m.entry.toStdString();
    int first = 0;
    QTimer ticker;
    int ticks = 0;
    bool done = false;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        ++ticks;
        QDialog* window = shownActivity();
        if (done || !window) {
            // Closed, with anything it opened over itself.
            if (window) window->reject();
            return;
        }
        if (ticks == 4) {
            const auto buttons = shownButtons(window);
            first = static_cast<int>(buttons.size());
            if (press < 0) {
                look(window, seen);
                done = true;
            } else if (press < first) {
                buttons[press]->press();
            } else {
                done = true;
            }
        } else if (ticks == 14) {
            look(window, seen);
            done = true;
        }
    });
    ticker.start(40);
    if (entry) entry();
    ticker.stop();
    // What the pages left to be deleted goes now; the library stays loaded (a pressed page may have
    // left a timer or a deferred delete whose code is in it).
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return first;
}

class CaptionFit : public ::testing::TestWithParam<size_t> {};

TEST_P(CaptionFit, EveryCaptionFitsItsButton) {
    const Module m = modules()[GetParam()];
    std::vector<Seen> seen;
    const int buttons = visit(m, -1, seen);
    // Each button of the first page leads somewhere; sixteen cover every first page there is.
    for (int i = 0; i < std::min(buttons, 16); ++i) visit(m, i, seen);
    int wrapped = 0, smallest = 1000;
    for (const Seen& s : seen) {
        EXPECT_TRUE(s.layout.fits) << m.caption.toStdString() << ": \"" << s.caption.toStdString() << "\" in "
                                   << s.size.width() << "x" << s.size.height();
        EXPECT_GE(s.layout.pixelSize, kit::PictureButton::kMinCaptionPx);
        wrapped += s.layout.lines.size() > 1;
        smallest = std::min(smallest, s.layout.pixelSize);
    }
    std::printf("%s (%s): %zu captions, %d on two lines, smallest %d px\n", m.caption.toUtf8().constData(),
                m.entry.toLatin1().constData(), seen.size(), wrapped, seen.empty() ? 0 : smallest);
}

INSTANTIATE_TEST_SUITE_P(Modules, CaptionFit, ::testing::Range<size_t>(0, modules().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return modules()[info.param].entry.toStdString();
                         });

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    QTemporaryDir home;
    if (!home.isValid()) return 1;
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    // Nothing here may wait for ever: the run ends instead of waiting for ctest.
    ::alarm(280);
    return RUN_ALL_TESTS();
}
