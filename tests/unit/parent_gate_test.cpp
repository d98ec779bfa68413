// SPDX-License-Identifier: GPL-3.0-or-later
// The parent gate window on its own: modality, placement and keyboard, typing on the pad and the keys,
// and how it ends (Qt offscreen).
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>

#include <string>
#include <vector>

#include "platform/dialog/parent_gate.h"
#include "platform/window/window.h"
#include "support/parent_gate_driver.h"
#include "support/test_support.h"

namespace {

const platform::ParentGateTexts kTexts{"家长确认", "请家长算一算：", "答案不对，请再算一道。",
                                       "确定",     "取消",           "删除"};

class ParentGateTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_owner = new platform::Window({"Owner", 900, 675});
        platform::Window::setMainWindow(m_owner);
        m_owner->load(platform::Modality::NotModal);
        testsupport::processEventsFor(20);
    }
    void TearDown() override {
        platform::Window::setMainWindow(nullptr);
        if (m_owner) m_owner->requestClose();
        testsupport::processEventsFor(20);
    }
    // Asks with the questions in turn (the last one again once they run out), recording how many were
    // asked.
    bool ask(std::vector<platform::ParentGateQuestion> questions, int tries = 3) {
        m_asked = 0;
        return platform::askParentGate(
            kTexts,
            [this, questions] {
                const std::size_t index = std::min<std::size_t>(m_asked++, questions.size() - 1);
                return questions[index];
            },
            tries);
    }
    QPointer<platform::Window> m_owner;
    std::size_t m_asked = 0;
};

TEST_F(ParentGateTest, OpensModalCentredOverItsOwnerWithTheKeyboard) {
    struct Seen {
        bool modal = false, frameless = false, focused = false, ownerBlocked = false;
        QRect gate, owner;
        QString title, prompt, question, answer, message;
    } seen;
    testsupport::ParentGateDriver driver([&](QDialog* gate) {
        seen.modal = gate->windowModality() == Qt::ApplicationModal;
        seen.frameless = gate->windowFlags().testFlag(Qt::FramelessWindowHint);
        // Activation comes back from the window system a moment after the window shows.
        for (int i = 0; i < 100 && QApplication::focusWidget() != gate; ++i)
            testsupport::processEventsFor(10);
        seen.focused = QApplication::focusWidget() == gate;
        seen.ownerBlocked = QApplication::activeModalWidget() == gate && gate->parentWidget() == m_owner;
        seen.gate = gate->geometry();
        seen.owner = m_owner->geometry();
        seen.title = gate->windowTitle();
        seen.prompt = testsupport::gateText(gate, "parentGatePrompt");
        seen.question = testsupport::gateText(gate, "parentGateQuestion");
        seen.answer = testsupport::gateText(gate, "parentGateAnswer");
        seen.message = testsupport::gateText(gate, "parentGateMessage");
        testsupport::typeOnPad(gate, 85);
    });
    EXPECT_TRUE(ask({{"37 + 48 = ?", 85}}));
    ASSERT_EQ(driver.openings(), 1);
    EXPECT_EQ(m_asked, 1u);
    EXPECT_TRUE(seen.modal);
    EXPECT_TRUE(seen.frameless);
    EXPECT_TRUE(seen.focused) << "the digits reach the gate without a click first";
    EXPECT_TRUE(seen.ownerBlocked);
    EXPECT_LE((seen.gate.center() - seen.owner.center()).manhattanLength(), 2)
        << "gate " << seen.gate.center().x() << "," << seen.gate.center().y() << " owner "
        << seen.owner.center().x() << "," << seen.owner.center().y();
    EXPECT_EQ(seen.title.toStdString(), "家长确认");
    EXPECT_EQ(seen.prompt.toStdString(), "请家长算一算：");
    EXPECT_EQ(seen.question.toStdString(), "37 + 48 = ?");
    EXPECT_TRUE(seen.answer.isEmpty());
    EXPECT_TRUE(seen.message.isEmpty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the gate is gone once answered";
}

TEST_F(ParentGateTest, PadAndKeysTypeTheAnswer) {
    struct Case {
        const char* name;
        std::function<void(QDialog*)> type;
        const char* shown;
    };
    const Case cases[] = {
        {"keys", [](QDialog* g) { QTest::keyClicks(g, QStringLiteral("125")); }, "125"},
        {"pad",
         [](QDialog* g) {
             for (const char* key : {"parentGateKey1", "parentGateKey0", "parentGateKey7"})
                 testsupport::pressPadKey(g, QLatin1String(key));
         },
         "107"},
        {"backspace takes the last digit",
         [](QDialog* g) {
             QTest::keyClicks(g, QStringLiteral("128"));
             QTest::keyClick(g, Qt::Key_Backspace);
         },
         "12"},
        {"the erase key takes the last digit",
         [](QDialog* g) {
             QTest::keyClicks(g, QStringLiteral("9"));
             testsupport::pressPadKey(g, QStringLiteral("parentGateErase"));
             testsupport::pressPadKey(g, QStringLiteral("parentGateErase"));
             QTest::keyClicks(g, QStringLiteral("4"));
         },
         "4"},
        {"at most four digits", [](QDialog* g) { QTest::keyClicks(g, QStringLiteral("123456")); }, "1234"},
        {"letters are not digits", [](QDialog* g) { QTest::keyClicks(g, QStringLiteral("1a+2")); }, "12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString shown;
        bool stillOpen = false;
        testsupport::ParentGateDriver driver([&](QDialog* gate) {
            c.type(gate);
            shown = testsupport::gateText(gate, "parentGateAnswer");
            // Enter on an empty answer is no try: the gate stays with the same question.
            while (!testsupport::gateText(gate, "parentGateAnswer").isEmpty())
                QTest::keyClick(gate, Qt::Key_Backspace);
            QTest::keyClick(gate, Qt::Key_Return);
            stillOpen = gate->isVisible();
            QTest::keyClick(gate, Qt::Key_Escape);
        });
        EXPECT_FALSE(ask({{"1 + 1 = ?", 2}}));
        EXPECT_EQ(shown.toStdString(), c.shown);
        EXPECT_TRUE(stillOpen);
        EXPECT_EQ(m_asked, 1u);
    }
}

TEST_F(ParentGateTest, AWrongAnswerBringsANewQuestionAndAGentleWord) {
    QString questionAfter, answerAfter, messageAfter;
    testsupport::ParentGateDriver driver([&](QDialog* gate) {
        testsupport::typeOnKeyboard(gate, 100);
        questionAfter = testsupport::gateText(gate, "parentGateQuestion");
        answerAfter = testsupport::gateText(gate, "parentGateAnswer");
        messageAfter = testsupport::gateText(gate, "parentGateMessage");
        testsupport::typeOnPad(gate, 130);
    });
    EXPECT_TRUE(ask({{"66 + 35 = ?", 101}, {"75 + 55 = ?", 130}}));
    EXPECT_EQ(m_asked, 2u);
    EXPECT_EQ(questionAfter.toStdString(), "75 + 55 = ?");
    EXPECT_TRUE(answerAfter.isEmpty()) << "the wrong answer is cleared";
    EXPECT_EQ(messageAfter.toStdString(), "答案不对，请再算一道。");
}

TEST_F(ParentGateTest, EveryWayOutButTheRightAnswerSaysNo) {
    struct Case {
        const char* name;
        std::function<void(QDialog*)> leave;
        std::size_t asked;
    };
    const Case cases[] = {
        {"Escape", [](QDialog* g) { QTest::keyClick(g, Qt::Key_Escape); }, 1},
        {"the cancel button",
         [](QDialog* g) { testsupport::pressPadKey(g, QStringLiteral("parentGateCancel")); }, 1},
        {"closed by the window system", [](QDialog* g) { g->close(); }, 1},
        {"three wrong answers",
         [](QDialog* g) {
             for (int i = 0; i < 3 && g->isVisible(); ++i) testsupport::typeOnKeyboard(g, 3);
         },
         3},
        {"a wrong answer, then cancel",
         [](QDialog* g) {
             testsupport::typeOnPad(g, 3);
             QTest::keyClick(g, Qt::Key_Escape);
         },
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ParentGateDriver driver(c.leave);
        EXPECT_FALSE(ask({{"1 + 1 = ?", 2}}));
        EXPECT_EQ(driver.openings(), 1);
        EXPECT_EQ(m_asked, c.asked);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

}  // namespace
