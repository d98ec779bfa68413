// SPDX-License-Identifier: GPL-3.0-or-later
// The reading highlight follows the voice as it is heard (SDL's disk driver plays in real time): the
// lit character moves forward through the line while the sound plays, and goes out when it ends.
#include <gtest/gtest.h>

#include <kit/voice.h>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include "recitation.h"
#include "text_view.h"

namespace {

struct Event {
    qint64 ms;
    int line, ch;
};

jdsds::Line line(const char* text, const char* pinyin) {
    QHash<QString, QString> table{{QString::fromUtf8(text), QString::fromUtf8(pinyin)}};
    return *jdsds::makeLine(QString::fromUtf8(text), table);
}

qint64 spokenMs(const std::vector<jdsds::Line>& lines) {
    kit::Speech speech;
    for (const auto& l : lines) speech.push_back(kit::zh(l.text, l.reading()));
    const kit::Pcm pcm = kit::voice().synthesize(speech);
    return qint64(pcm.samples.size()) * 1000 / pcm.sampleRate;
}

}  // namespace

TEST(Reading, LitCharacterFollowsTheVoiceAndGoesOutAtTheEnd) {
    const std::vector<jdsds::Line> lines{line("人之初，性本善，", "rén zhī chū xìng běn shàn")};
    jdsds::Recitation r;
    r.setLines(lines);
    QElapsedTimer clock;
    std::vector<Event> events;
    QObject::connect(&r, &jdsds::Recitation::lit, [&](int l, int c) {
        events.push_back({clock.elapsed(), l, c});
    });
    QSignalSpy finished(&r, &jdsds::Recitation::finished);
    QSignalSpy voiceFinished(&kit::voice(), &kit::Voice::finished);
    clock.start();
    r.read(0);
    ASSERT_TRUE(finished.wait(20000));
    QTest::qWait(200);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(voiceFinished.count(), 1);
    EXPECT_FALSE(kit::voice().speaking());

    // In order: 人 之 初 性 本 善 (indices 0 1 2 4 5 6), each once, then nothing lit.
    ASSERT_GE(events.size(), 2u);
    std::vector<int> chars;
    for (size_t i = 0; i + 1 < events.size(); ++i) {
        EXPECT_EQ(events[i].line, 0);
        chars.push_back(events[i].ch);
    }
    EXPECT_EQ(chars, (std::vector<int>{0, 1, 2, 4, 5, 6}));
    EXPECT_EQ(events.back().line, -1);
    EXPECT_EQ(events.back().ch, -1);

    // Paced by the sound: the last character lights well into the speech, and the light goes out
    // only when the speech has been heard to its end.
    const qint64 spoken = spokenMs(lines);
    const qint64 lastChar = events[events.size() - 2].ms;
    EXPECT_GT(lastChar, spoken * 6 / 10) << "last character at " << lastChar << " ms of " << spoken;
    EXPECT_GE(events.back().ms, spoken * 9 / 10) << "out at " << events.back().ms << " ms of " << spoken;
    for (size_t i = 1; i + 1 < events.size(); ++i) EXPECT_GT(events[i].ms, events[i - 1].ms);
}

TEST(Reading, ReadAfterMeWaitsForTheChildAfterEveryLine) {
    const std::vector<jdsds::Line> lines{line("春眠不觉晓，", "chūn mián bù jué xiǎo"),
                                         line("处处闻啼鸟。", "chù chù wén tí niǎo")};
    jdsds::Recitation r;
    r.setLines(lines);
    QElapsedTimer clock;
    std::vector<Event> events, turns;
    QObject::connect(&r, &jdsds::Recitation::lit, [&](int l, int c) {
        events.push_back({clock.elapsed(), l, c});
    });
    QObject::connect(&r, &jdsds::Recitation::yourTurn, [&](int l, int ms) {
        turns.push_back({clock.elapsed(), l, ms});
    });
    QSignalSpy finished(&r, &jdsds::Recitation::finished);
    clock.start();
    r.followMe(0);
    ASSERT_TRUE(finished.wait(40000));
    ASSERT_EQ(turns.size(), 2u);
    EXPECT_EQ(turns[0].line, 0);
    EXPECT_EQ(turns[1].line, 1);
    EXPECT_EQ(turns[0].ch, jdsds::Recitation::turnMs(5));
    // The second line starts only after the child's whole turn, and the end comes after the last turn.
    auto firstOfLine1 =
        std::find_if(events.begin(), events.end(), [](const Event& e) { return e.line == 1; });
    ASSERT_NE(firstOfLine1, events.end());
    EXPECT_GE(firstOfLine1->ms - turns[0].ms, turns[0].ch * 9 / 10);
    EXPECT_GE(events.back().ms - turns[1].ms, turns[1].ch * 9 / 10);
    EXPECT_EQ(events.back().line, -1);
}

TEST(Reading, StopPutsTheLightOutWithoutFinishing) {
    jdsds::Recitation r;
    r.setLines({line("白日依山尽，黄河入海流。", "bái rì yī shān jìn huáng hé rù hǎi liú")});
    QSignalSpy lit(&r, &jdsds::Recitation::lit);
    QSignalSpy finished(&r, &jdsds::Recitation::finished);
    r.read(0);
    QTest::qWait(600);
    r.stop();
    QTest::qWait(1500);
    EXPECT_EQ(finished.count(), 0);
    ASSERT_FALSE(lit.isEmpty());
    EXPECT_EQ(lit.last()[0].toInt(), -1);
    EXPECT_EQ(r.mode(), jdsds::Recitation::Mode::Idle);
    EXPECT_FALSE(kit::voice().speaking());
}

// The text is read from the keyboard too: Tab reaches it, the arrows walk its lines (scrolling them
// into view, the screen reader told each line), Space or Enter reads the line as a touch does.
TEST(Reading, LinesReachedAndReadWithTheKeys) {
    std::vector<jdsds::Line> lines;
    const std::pair<const char*, const char*> texts[] = {{"人之初，", "rén zhī chū"},
                                                         {"性本善。", "xìng běn shàn"},
                                                         {"性相近，", "xìng xiāng jìn"},
                                                         {"习相远。", "xí xiāng yuǎn"}};
    for (const auto& [t, p] : texts) lines.push_back(line(t, p));
    QWidget window;
    auto* before = new QWidget(&window);
    before->setFocusPolicy(Qt::TabFocus);
    auto* view = new jdsds::TextView(&window);
    view->setGeometry(0, 0, 600, 200);
    view->setRows(2);
    view->setLines(lines);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    before->setFocus();
    QSignalSpy clicked(view, &jdsds::TextView::lineClicked);
    QTest::keyClick(&window, Qt::Key_Tab);
    ASSERT_TRUE(view->hasFocus());
    struct Step {
        Qt::Key key;
        int line;     // the keys' line after it
        int first;    // the first row shown
        int clicked;  // the line reported, -1 none
    };
    const Step steps[] = {
        {Qt::Key_Down, 1, 0, -1}, {Qt::Key_Down, 2, 1, -1},  {Qt::Key_Right, 3, 2, -1},
        {Qt::Key_Down, 3, 2, -1}, {Qt::Key_Return, 3, 2, 3}, {Qt::Key_Up, 2, 2, -1},
        {Qt::Key_Left, 1, 1, -1}, {Qt::Key_Space, 1, 1, 1},  {Qt::Key_Up, 0, 0, -1},
        {Qt::Key_Up, 0, 0, -1},
    };
    for (const Step& s : steps) {
        const int before = clicked.count();
        QTest::keyClick(view, s.key);
        EXPECT_EQ(view->keyLine(), s.line) << s.key;
        EXPECT_EQ(view->firstRow(), s.first) << s.key;
        if (s.clicked >= 0) {
            ASSERT_EQ(clicked.count(), before + 1);
            EXPECT_EQ(clicked.last().at(0).toInt(), s.clicked);
        } else {
            EXPECT_EQ(clicked.count(), before);
        }
        EXPECT_EQ(view->accessibleName(), lines[size_t(view->keyLine())].text);
    }
}
