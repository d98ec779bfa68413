// SPDX-License-Identifier: GPL-3.0-or-later
// A "找一找" round played by the test through the pointer: a wrong picture wiggles and earns nothing while
// the question stays; a right one at the first try earns its star; ten questions end the round with the
// stars saved and, after a second good round in a row, the next level (one more picture to choose from),
// kept by the game itself. Each game keeps its own level; a record of older versions (one level and
// streak for the whole activity) is moved in. "分一分" played through its baskets.
#include <gtest/gtest.h>
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <kit/activity.h>
#include <kit/widgets.h>

#include "deck.h"
#include "pages.h"

namespace {

const kit::ActivityInfo kInfo{"ktrws_test", "认识动物", "rèn shi dòng wù"};

void press(QWidget* widget) {
    QWidget* window = widget->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      widget->mapTo(window, widget->rect().center()));
}

// Waits for the next question (the page moves on by itself after the celebration).
bool waitForQuestion(const ktrws::FindPage& page, int asked) {
    for (int i = 0; i < 300; ++i) {
        if (page.round().asked() == asked && page.waitingForAnswer() && page.grid()->count() > 0) return true;
        QTest::qWait(20);
    }
    return false;
}

TEST(FindRound, WrongWigglesRightEarnsAndTheRoundEndsWithStars) {
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    QString error;
    auto deck = ktrws::loadDeck("ktrws/animals.json", &error);
    ASSERT_TRUE(deck) << qPrintable(error);
    const auto shared = std::make_shared<const ktrws::Deck>(std::move(*deck));
    // One good round already played, kept as older versions kept it (for the activity as a whole): the
    // one in this test is the second in a row.
    {
        kit::Progress before(kInfo.id);
        before.extra()[QStringLiteral("streak")] = 1;
        ASSERT_TRUE(before.save());
    }

    kit::Activity activity(kInfo);
    activity.show();
    auto* page = new ktrws::FindPage(activity, shared, 7);
    activity.setPage(page);
    page->startRound();
    ASSERT_EQ(page->grid()->count(), 2);  // level 1: two pictures

    // A wrong picture: nothing is counted, the same question stays, and its picture shakes.
    const int right = page->answerChoice();
    ASSERT_GE(right, 0);
    kit::PictureButton* wrong = page->grid()->button(1 - right);
    const QPixmap before = wrong->grab();
    press(wrong);
    QTest::qWait(120);
    EXPECT_NE(wrong->grab().toImage(), before.toImage()) << "the wrong picture does not wiggle";
    EXPECT_EQ(page->round().asked(), 0);
    EXPECT_EQ(page->answerChoice(), right);
    // Found after a try: the question is over but it earns no star.
    press(page->grid()->button(right));
    EXPECT_EQ(page->round().asked(), 1);
    EXPECT_EQ(page->round().firstTry(), 0);
    // Pressing again during the celebration changes nothing.
    press(page->grid()->button(right));
    EXPECT_EQ(page->round().asked(), 1);

    // The other nine right at once: each earns its star.
    for (int q = 1; q < 10; ++q) {
        ASSERT_TRUE(waitForQuestion(*page, q)) << "question " << q;
        press(page->grid()->button(page->answerChoice()));
        EXPECT_EQ(page->round().firstTry(), q);
    }
    // 9 of 10 at once: three stars, saved, and (the second good round) the next level: the game's, and
    // the activity's highest.
    for (int i = 0; i < 200 && activity.progress().stars() == 0; ++i) QTest::qWait(20);
    EXPECT_EQ(activity.progress().stars(), 3);
    EXPECT_EQ(activity.progress().level(), 2);
    kit::Progress saved(kInfo.id, QStringLiteral("找一找"));
    EXPECT_EQ(saved.stars(), 3);
    EXPECT_EQ(saved.level(), 2);
    EXPECT_EQ(saved.extra().value(QStringLiteral("streak")).toInt(-1), 0)
        << "a new level starts a new streak";
    EXPECT_FALSE(kit::Progress(kInfo.id).extra().contains(QStringLiteral("streak")))
        << "the old streak was moved into the game, not left to count twice";

    // Touching the round's board starts the next round, now with three pictures.
    QTest::qWait(100);
    QTest::mouseClick(activity.windowHandle(), Qt::LeftButton, {}, QPoint(450, kit::kHeaderHeight + 40));
    ASSERT_TRUE(waitForQuestion(*page, 0));
    EXPECT_EQ(page->grid()->count(), 3);
}

}  // namespace

namespace {

int ringPixels(const QImage& image, const QRect& within) {
    int n = 0;
    for (int y = std::max(0, within.top()); y <= std::min(image.height() - 1, within.bottom()); ++y)
        for (int x = std::max(0, within.left()); x <= std::min(image.width() - 1, within.right()); ++x)
            n += image.pixelColor(x, y) == QColor(0x1E, 0x6F, 0xD9);
    return n;
}

// 看一看 with the keyboard alone: Tab reaches the card, the arrows move the ring from the card to each
// of its things and on out of the card, Space says what is in the ring.
TEST(CardKeys, TheArrowsWalkTheCardAndItsThingsAndSpaceSaysThem) {
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    QString error;
    auto deck = ktrws::loadDeck("ktrws/colours.json", &error);
    ASSERT_TRUE(deck) << qPrintable(error);
    const auto shared = std::make_shared<const ktrws::Deck>(std::move(*deck));
    const ktrws::Card& red = shared->cards[0];
    ASSERT_GE(red.things.size(), 2u) << "the first colour card shows several things";

    kit::Activity activity(kInfo);
    activity.show();
    activity.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&activity));
    ktrws::showBrowse(activity, shared);
    QTest::qWait(50);
    ktrws::CardView* card = nullptr;
    for (QWidget* w : activity.findChildren<QWidget*>())
        if (auto* c = dynamic_cast<ktrws::CardView*>(w)) card = c;
    ASSERT_NE(card, nullptr);

    for (int i = 0; i < 12 && QApplication::focusWidget() != card; ++i)
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &activity, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), card) << "Tab never reaches the card";
    EXPECT_EQ(card->focusedPart(), 0);
    EXPECT_EQ(card->accessibleName(), red.hanzi);
    const auto ringAround = [&](const QRectF& r) {
        return ringPixels(card->grab().toImage(), r.toAlignedRect().adjusted(-12, -12, 12, 12));
    };
    EXPECT_GT(ringAround(card->faceRect()), 200) << "no ring around the card";

    for (int t = 0; t < int(red.things.size()); ++t) {
        SCOPED_TRACE(t);
        QTest::keyClick(card, Qt::Key_Right);
        EXPECT_EQ(card->focusedPart(), t + 1);
        const QString words = ktrws::thingSpeech(red, red.things[size_t(t)]).text;
        EXPECT_EQ(card->accessibleName(), words);
        EXPECT_GT(ringAround(card->thingRect(t)), 100) << "no ring around the thing";
        QTest::keyClick(card, Qt::Key_Space);
        ASSERT_EQ(card->lastSaid().size(), 1u);
        EXPECT_EQ(card->lastSaid()[0].text, words);
    }
    // Back to the card itself: Space says the card's word.
    for (size_t t = 0; t < red.things.size(); ++t) QTest::keyClick(card, Qt::Key_Left);
    EXPECT_EQ(card->focusedPart(), 0);
    QTest::keyClick(card, Qt::Key_Return);
    ASSERT_FALSE(card->lastSaid().empty());
    EXPECT_EQ(card->lastSaid()[0].text, red.hanzi);
    // Past the last thing the ring goes on to the next button.
    for (size_t t = 0; t <= red.things.size(); ++t) QTest::keyClick(card, Qt::Key_Right);
    EXPECT_NE(QApplication::focusWidget(), card);
}

}  // namespace

namespace {

// Each game keeps its level: 找一找 at level 3 (moved in from the activity's single level of an older
// version) shows four pictures, while 听英语, played at level 1, still shows two; 认一认, never played,
// starts where the activity was.
TEST(FindRound, EachGameKeepsItsOwnLevel) {
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    QString error;
    auto deck = ktrws::loadDeck("ktrws/animals.json", &error);
    ASSERT_TRUE(deck) << qPrintable(error);
    const auto shared = std::make_shared<const ktrws::Deck>(std::move(*deck));
    {
        kit::Progress english(kInfo.id, QStringLiteral("听英语"));
        english.setLevel(1);
        ASSERT_TRUE(english.save());
        kit::Progress whole(kInfo.id);
        whole.setLevel(3);
        ASSERT_TRUE(whole.save());
    }
    kit::Activity activity(kInfo);
    activity.show();
    const struct {
        ktrws::FindKind kind;
        int choices;
    } cases[] = {{ktrws::FindKind::Picture, 4},
                 {ktrws::FindKind::English, 2},
                 {ktrws::FindKind::Name, 4},
                 {ktrws::FindKind::English, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(ktrws::gameName(c.kind).toStdString());
        auto* page = new ktrws::FindPage(activity, shared, 5, c.kind);
        activity.setPage(page);
        page->startRound();
        EXPECT_EQ(page->grid()->count(), c.choices);
    }
    EXPECT_EQ(kit::Progress(kInfo.id, QStringLiteral("听英语")).level(), 1);
    EXPECT_EQ(kit::Progress(kInfo.id).level(), 3) << "the activity's record is left as it was";
}

bool waitForCard(const ktrws::SortPage& page, int asked) {
    for (int i = 0; i < 300; ++i) {
        if (page.round().asked() == asked && page.waitingForAnswer() && page.item() >= 0) return true;
        QTest::qWait(20);
    }
    return false;
}

// "分一分": the wrong basket wiggles and the card stays; the right one takes it (pressed, or the card
// dragged onto it); six cards at level 1 end the round, its stars kept under the game.
TEST(SortRound, TheRightBasketTakesTheCardTheWrongOneWiggles) {
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    QString error;
    auto deck = ktrws::loadDeck("ktrws/animals.json", &error);
    ASSERT_TRUE(deck && deck->sorting) << qPrintable(error);
    const auto shared = std::make_shared<const ktrws::Deck>(std::move(*deck));
    kit::Activity activity(kInfo);
    activity.show();
    auto* page = new ktrws::SortPage(activity, shared, 11);
    activity.setPage(page);
    page->startRound();
    ASSERT_EQ(page->round().questions(), 6);
    ASSERT_TRUE(waitForCard(*page, 0));
    auto groupOf = [&] { return shared->sorting->items[size_t(page->item())].group; };

    const int card = page->item();
    kit::PictureButton* wrong = page->basket(1 - groupOf());
    const QPixmap before = wrong->grab();
    press(wrong);
    QTest::qWait(120);
    EXPECT_NE(wrong->grab().toImage(), before.toImage()) << "the wrong basket does not wiggle";
    EXPECT_EQ(page->round().asked(), 0);
    EXPECT_EQ(page->item(), card);
    press(page->basket(groupOf()));
    EXPECT_EQ(page->round().asked(), 1);
    EXPECT_EQ(page->round().firstTry(), 0);

    for (int q = 1; q < 6; ++q) {
        ASSERT_TRUE(waitForCard(*page, q)) << "card " << q;
        if (q % 2) {
            press(page->basket(groupOf()));
        } else {
            // Dragged from its place and let go over the basket.
            QWidget* window = page->window();
            const QPoint from = page->mapTo(window, page->cardRect().center().toPoint());
            const QPoint to =
                page->basket(groupOf())->mapTo(window, page->basket(groupOf())->rect().center());
            QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, from);
            for (int step = 1; step <= 8; ++step)
                QTest::mouseMove(window->windowHandle(), from + (to - from) * step / 8, 10);
            QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, to);
        }
        EXPECT_EQ(page->round().asked(), q + 1);
        EXPECT_EQ(page->round().firstTry(), q);
    }
    for (int i = 0; i < 200 && activity.progress().stars() == 0; ++i) QTest::qWait(20);
    const int stars = page->round().stars();
    EXPECT_GE(stars, 1);
    EXPECT_EQ(activity.progress().stars(), stars);
    EXPECT_EQ(kit::Progress(kInfo.id, QStringLiteral("分一分")).stars(), stars);
    EXPECT_EQ(kit::Progress(kInfo.id, QStringLiteral("找一找")).stars(), 0);
}

}  // namespace
