// SPDX-License-Identifier: GPL-3.0-or-later
// 益智游戏's 听声音 played through the module's own entry with the keys, as a child plays it: a card
// turned plays its sound and says no word (the pair is found by ear), a pair found is named once its
// sound has ended, and closing the window stops the sound. Its pictures game never makes the tune
// player, so closing it does not load the sound font.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <functional>

#include "kit/activity.h"
#include "kit/sound.h"
#include "kit/voice.h"
#include "kit/widgets.h"
#include "sounds.h"

namespace {

int argc = 1;
char name[] = "puzzles_memory_sounds_test";
char* argv[] = {name, nullptr};

kit::Activity* openActivity() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* a = qobject_cast<kit::Activity*>(w); a && a->isVisible()) return a;
    return nullptr;
}

kit::PictureButton* buttonNamed(kit::Activity* a, const QString& caption) {
    if (!a || !a->page()) return nullptr;
    for (auto* b : a->page()->findChildren<kit::PictureButton*>())
        if (b->isVisible() && b->spokenName() == caption) return b;
    return nullptr;
}

void press(kit::PictureButton* button) {
    QWidget* window = button->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      button->mapTo(window, button->rect().center()));
}

QString textOf(const kit::Speech& speech) {
    QString text;
    for (const kit::Utterance& u : speech) text += u.text;
    return text;
}

struct Entry {
    void* library = nullptr;
    void (*run)() = nullptr;
};

Entry memoryEntry() {
    Entry e;
    const QString file = qEnvironmentVariable("KALINDO_RUN_DIR") + QStringLiteral("/yzyx.dll");
    e.library = dlopen(QFile::encodeName(file).constData(), RTLD_NOW | RTLD_LOCAL);
    if (e.library) e.run = reinterpret_cast<void (*)()>(dlsym(e.library, "zlkfs_yzyx"));
    return e;
}

TEST(MemorySounds, CardsAreHeardNotNamedAndAPairIsNamedAfterItsSound) {
    if (!qApp) new QApplication(argc, argv);
    const Entry entry = memoryEntry();
    ASSERT_NE(entry.run, nullptr) << dlerror();
    QStringList names;
    for (const zlkfs::HeardSound& s : zlkfs::heardSounds()) names << s.hanzi;
    // Everything said from the first card on, with whether a tune was playing as it was asked for.
    struct Said {
        QString text;
        bool overSound;
    };
    std::vector<Said> said;
    bool listening = false;
    QObject listener;  // the connection goes with this test
    QObject::connect(&kit::voice(), &kit::Voice::said, &listener,
                     [&](kit::SpeechJob*, const kit::Speech& speech, kit::Voice::Turn) {
                         if (listening) said.push_back({textOf(speech), kit::tunePlaying()});
                     });
    bool played = false, stoppedOnClose = false;  // playing as the window closed, not after
    int named = -1, turnedSilently = 0;
    QTimer::singleShot(0, [&] {
        kit::Activity* a = openActivity();
        kit::PictureButton* sounds = nullptr;
        if (!a ||
            !QTest::qWaitFor([&] { return (sounds = buttonNamed(a, QStringLiteral("听声音"))) != nullptr; },
                             10000)) {
            ADD_FAILURE() << "no 听声音 on the first page";
            if (a) a->reject();
            return;
        }
        QWidget* const menu = a->page();  // deleted once the game's page is set
        press(sounds);
        QWidget* page = nullptr;
        QTest::qWaitFor([&] { return (page = a->page()) && page != menu && page->isVisible(); }, 5000);
        if (!page || page == menu) {
            ADD_FAILURE() << "听声音 did not open";
            a->reject();
            return;
        }
        page->setFocus();
        // Level 1: three pairs, six cards. The ring steps through them in order with Tab.
        const int cards = 6;
        int ring = -1;
        const auto turn = [&](int card) {
            while (ring < card) {
                QTest::keyClick(page, Qt::Key_Tab);
                ++ring;
            }
            while (ring > card) {
                QTest::keyClick(page, Qt::Key_Tab, Qt::ShiftModifier);
                --ring;
            }
            QTest::keyClick(page, Qt::Key_Space);
        };
        listening = true;
        // Every two cards in turn until a pair is found: a child who cannot yet tell the sounds apart.
        for (int i = 0; i < cards && named < 0; ++i)
            for (int j = i + 1; j < cards && named < 0; ++j) {
                const size_t before = said.size();
                turn(i);
                if (QTest::qWaitFor([] { return kit::tunePlaying(); }, 3000) && said.size() == before)
                    ++turnedSilently;
                turn(j);
                // Its sound plays out; a pair is then named; two that differ turn back without a word.
                QTest::qWaitFor([] { return kit::tunePlaying(); }, 3000);
                QTest::qWaitFor([] { return !kit::tunePlaying(); }, 8000);
                QTest::qWait(400);
                for (size_t k = before; k < said.size(); ++k)
                    if (names.contains(said[k].text)) named = static_cast<int>(k);
                QTest::qWait(1200);  // two that differ have turned back
            }
        played = true;
        // A card turned again and the window closed while its sound plays: the sound ends with it.
        turn(0);
        QTest::qWaitFor([] { return kit::tunePlaying(); }, 3000);
        stoppedOnClose = kit::tunePlaying();  // still playing as the window closes
        a->reject();
    });
    entry.run();
    // The activity is closed once its entry has returned: its sound is over.
    stoppedOnClose = stoppedOnClose && !kit::tunePlaying();
    ASSERT_TRUE(played);
    EXPECT_GE(turnedSilently, 1) << "a card's sound began and nothing was said";
    ASSERT_GE(named, 0) << "no pair named among " << said.size() << " things said";
    EXPECT_FALSE(said[static_cast<size_t>(named)].overSound) << "the name was said over the sound";
    for (const Said& s : said)
        if (!names.contains(s.text))
            EXPECT_FALSE(s.overSound) << s.text.toStdString() << " said over a sound";
    EXPECT_TRUE(stoppedOnClose);
}

// The other games turn cards without any tune: the player (which loads the sound font) is never made.
TEST(MemorySounds, ThePicturesGameNeverPlaysATune) {
    if (!qApp) new QApplication(argc, argv);
    const Entry entry = memoryEntry();
    ASSERT_NE(entry.run, nullptr) << dlerror();
    bool played = false, tune = false;
    QTimer::singleShot(0, [&] {
        kit::Activity* a = openActivity();
        kit::PictureButton* pictures = nullptr;
        if (!a ||
            !QTest::qWaitFor(
                [&] { return (pictures = buttonNamed(a, QStringLiteral("图画配对"))) != nullptr; }, 10000)) {
            ADD_FAILURE() << "no 图画配对 on the first page";
            if (a) a->reject();
            return;
        }
        QWidget* const menu = a->page();  // deleted once the game's page is set
        press(pictures);
        QWidget* page = nullptr;
        QTest::qWaitFor([&] { return (page = a->page()) && page != menu && page->isVisible(); }, 5000);
        if (!page || page == menu) {
            ADD_FAILURE() << "图画配对 did not open";
            a->reject();
            return;
        }
        page->setFocus();
        for (int k = 0; k < 2; ++k) {
            QTest::keyClick(page, Qt::Key_Tab);
            QTest::keyClick(page, Qt::Key_Space);
            QTest::qWait(300);
            tune = tune || kit::tunePlaying();
        }
        played = true;
        a->reject();
    });
    entry.run();
    EXPECT_TRUE(played);
    EXPECT_FALSE(tune);
}

}  // namespace
