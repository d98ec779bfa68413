// SPDX-License-Identifier: GPL-3.0-or-later
// The eight decks as shipped: sizes, words, pinyin, and every face drawn (pictures resolved and rendered,
// shapes and paints drawn); the deck reader's messages and its checks on a bad card.
#include <gtest/gtest.h>
#include <QApplication>
#include <QImage>
#include <QJsonDocument>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <map>
#include <set>

#include <kit/pictures.h>
#include <kit/pinyin.h>

#include "art.h"
#include "deck.h"
#include "pages.h"

namespace {

struct DeckCase {
    const char* file;
    int atLeast;
};
const DeckCase kDecks[] = {{"ktrws/shapes.json", 16},   {"ktrws/colours.json", 11},
                           {"ktrws/animals.json", 30},  {"ktrws/birds_insects.json", 20},
                           {"ktrws/fruit.json", 20},    {"ktrws/vegetables.json", 19},
                           {"ktrws/vehicles.json", 20}, {"ktrws/people.json", 20}};

// Share of pixels that are not transparent.
double coverage(const QImage& image) {
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) inked += qAlpha(image.pixel(x, y)) > 32;
    return double(inked) / (image.width() * image.height());
}

double pictureCoverage(const QString& name) {
    const QPixmap pixmap = kit::picture(name, 96, 1.0);
    return pixmap.isNull() ? 0 : coverage(pixmap.toImage());
}

void checkWords(const QString& hanzi, const QString& pinyin) {
    SCOPED_TRACE(qPrintable(hanzi + " " + pinyin));
    for (const QString& syllable : pinyin.split(' ', Qt::SkipEmptyParts))
        EXPECT_TRUE(kit::pinyin::wellFormed(syllable)) << qPrintable(syllable);
    // The proofread pinyin agrees with the dictionary on everything but the tones of the neutral syllables
    // and polyphones: compare the bare letters, which catches a syllable typed for the wrong character.
    const QStringList ours = pinyin.split(' ', Qt::SkipEmptyParts);
    const QStringList dictionary = kit::pinyin::perCharacter(hanzi);
    QStringList han;
    for (const QString& s : dictionary)
        if (!s.isEmpty()) han << s;
    ASSERT_EQ(ours.size(), han.size());
    auto bare = [](QString s) {
        s = kit::pinyin::numbered(s);
        s.remove(QRegularExpression("[0-9]"));
        return s.replace("v", "u:").replace("ü", "u:");
    };
    for (int i = 0; i < ours.size(); ++i) EXPECT_EQ(bare(ours[i]), bare(han[i])) << "syllable " << i;
}

TEST(Decks, EveryCardIsCompleteCheckedAndDrawn) {
    for (const DeckCase& c : kDecks) {
        SCOPED_TRACE(c.file);
        QString error;
        const auto deck = ktrws::loadDeck(c.file, &error);
        ASSERT_TRUE(deck.has_value()) << qPrintable(error);
        EXPECT_GE(static_cast<int>(deck->cards.size()), c.atLeast);
        QSet<QString> words, faces;
        for (int i = 0; i < static_cast<int>(deck->cards.size()); ++i) {
            const ktrws::Card& card = deck->cards[i];
            SCOPED_TRACE(qPrintable(card.hanzi));
            // No two cards a child could mix up by name or face.
            EXPECT_FALSE(words.contains(card.hanzi));
            words.insert(card.hanzi);
            const QString face = card.picture + card.shape + card.drawing + card.colour.name();
            EXPECT_FALSE(faces.contains(face));
            faces.insert(face);
            checkWords(card.hanzi, card.pinyin);
            EXPECT_FALSE(card.english.trimmed().isEmpty());
            if (!card.picture.isEmpty()) {
                EXPECT_TRUE(kit::hasPicture(card.picture)) << qPrintable(card.picture);
                EXPECT_GT(pictureCoverage(card.picture), 0.15) << qPrintable(card.picture);
            }
            // Whatever the face, drawn on a card it covers a good part of it.
            QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            {
                QPainter p(&image);
                ktrws::drawCardFace(p, QRectF(0, 0, 200, 200), card, i);
            }
            EXPECT_GT(coverage(image), 0.12);
            for (const ktrws::Thing& thing : card.things) {
                SCOPED_TRACE(qPrintable(thing.hanzi));
                checkWords(thing.hanzi, thing.pinyin);
                EXPECT_TRUE(kit::hasPicture(thing.picture)) << qPrintable(thing.picture);
                EXPECT_GT(pictureCoverage(thing.picture), 0.15) << qPrintable(thing.picture);
            }
        }
    }
}

// A card whose word ends another card's word is often the name of its kind (工人, 建筑工人): shown the
// builder with both words, a child who picks 工人 is right too. Only the pairs below, where the longer
// word is not a kind of the shorter, may share an ending.
TEST(Decks, NoCardIsNamedByTheKindOfAnother) {
    const std::set<std::pair<QString, QString>> notAKind = {
        {"马", "斑马"}, {"马", "河马"}, {"鹿", "长颈鹿"}, {"圆形", "椭圆形"}, {"圆形", "半圆形"},
    };
    for (const DeckCase& c : kDecks) {
        SCOPED_TRACE(c.file);
        QString error;
        const auto deck = ktrws::loadDeck(c.file, &error);
        ASSERT_TRUE(deck.has_value()) << qPrintable(error);
        for (const ktrws::Card& shorter : deck->cards)
            for (const ktrws::Card& longer : deck->cards)
                if (shorter.hanzi != longer.hanzi && longer.hanzi.endsWith(shorter.hanzi)) {
                    EXPECT_TRUE(notAKind.count({shorter.hanzi, longer.hanzi}))
                        << qPrintable(shorter.hanzi + " / " + longer.hanzi);
                }
    }
}

TEST(Decks, ShapesAndColoursHaveWhatTheyPromise) {
    QString error;
    const auto shapes = ktrws::loadDeck("ktrws/shapes.json", &error);
    ASSERT_TRUE(shapes);
    int flat = 0, solid = 0;
    for (const auto& card : shapes->cards) {
        const bool isSolid = card.hanzi.endsWith(QStringLiteral("体"));
        (isSolid ? solid : flat)++;
        EXPECT_EQ(card.things.size(), 1u) << qPrintable(card.hanzi);  // an everyday thing of that shape
    }
    EXPECT_GE(flat, 12);
    EXPECT_GE(solid, 4);
    const auto colours = ktrws::loadDeck("ktrws/colours.json", &error);
    ASSERT_TRUE(colours);
    for (const auto& card : colours->cards) {
        EXPECT_GE(card.things.size(), 2u) << qPrintable(card.hanzi);
        // Said as "黑色的小猫": a thing named by its colour ("黑色的黑猫") says the colour twice.
        for (const auto& thing : card.things)
            EXPECT_FALSE(thing.hanzi.startsWith(card.hanzi.left(1)))
                << qPrintable(card.hanzi + QStringLiteral("的") + thing.hanzi);
    }
    ASSERT_GE(colours->mixes.size(), 3u);
    // Mixing is the same either way round, and the three primaries make the three secondaries.
    auto index = [&](const char* hanzi) {
        for (int i = 0; i < static_cast<int>(colours->cards.size()); ++i)
            if (colours->cards[i].hanzi == QString::fromUtf8(hanzi)) return i;
        return -1;
    };
    const struct {
        const char *a, *b, *result;
    } mixes[] = {{"红色", "黄色", "橙色"}, {"黄色", "蓝色", "绿色"}, {"蓝色", "红色", "紫色"}};
    for (const auto& m : mixes) {
        EXPECT_EQ(ktrws::mixResult(*colours, index(m.a), index(m.b)), index(m.result));
        EXPECT_EQ(ktrws::mixResult(*colours, index(m.b), index(m.a)), index(m.result));
    }
    EXPECT_EQ(ktrws::mixResult(*colours, index("黄色"), index("黑色")), -1);
}

TEST(Decks, MissingOrDamagedDeckFilesGiveTheMessage) {
    QString error;
    EXPECT_FALSE(ktrws::loadDeck("ktrws/none.json", &error));
    EXPECT_EQ(error, QStringLiteral("内容文件缺失：ktrws/none.json"));

    const struct {
        const char* what;
        const char* json;
    } bad[] = {
        {"one card",
         R"({"cards": [{"picture": "dog", "hanzi": "小狗", "pinyin": "xiǎo gǒu", "english": "dog"}]})"},
        {"pinyin count",
         R"({"cards": [{"picture": "dog", "hanzi": "小狗", "pinyin": "xiǎogǒu", "english": "dog"},
                                      {"picture": "cat", "hanzi": "猫", "pinyin": "māo", "english": "cat"}]})"},
        {"two faces",
         R"({"cards": [{"picture": "dog", "shape": "circle", "hanzi": "狗", "pinyin": "gǒu", "english": "dog"},
                                   {"picture": "cat", "hanzi": "猫", "pinyin": "māo", "english": "cat"}]})"},
        {"no english", R"({"cards": [{"picture": "dog", "hanzi": "狗", "pinyin": "gǒu"},
                                    {"picture": "cat", "hanzi": "猫", "pinyin": "māo", "english": "cat"}]})"},
        {"unknown mix", R"({"cards": [{"colour": "#f00", "hanzi": "红", "pinyin": "hóng", "english": "red"},
                                     {"colour": "#ff0", "hanzi": "黄", "pinyin": "huáng", "english": "yellow"}],
                          "mixes": [{"a": "红", "b": "黄", "result": "橙"}]})"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.what);
        QString why;
        const QJsonDocument doc = QJsonDocument::fromJson(c.json);
        ASSERT_FALSE(doc.isNull());
        EXPECT_FALSE(ktrws::parseDeck(doc, &why));
        EXPECT_FALSE(why.isEmpty());
    }
}

TEST(Questions, ChoicesGrowWithTheLevel) {
    const struct {
        int level, deck, choices;
    } cases[] = {{1, 30, 2}, {2, 30, 3}, {3, 30, 4}, {5, 30, 6}, {9, 30, 6}, {0, 30, 2}, {5, 3, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(ktrws::choicesForLevel(c.level, c.deck), c.choices) << c.level << "/" << c.deck;
}

TEST(Questions, EveryCardOnceACycleAndFairChoices) {
    for (int size : {2, 7, 30}) {
        for (int choices = 2; choices <= std::min(6, size); ++choices) {
            SCOPED_TRACE(QString("deck %1, %2 choices").arg(size).arg(choices).toStdString());
            ktrws::QuestionMaker maker(size, 1234 + size * 10 + choices);
            int last = -1;
            for (int cycle = 0; cycle < 3; ++cycle) {
                std::vector<int> asked;
                for (int q = 0; q < size; ++q) {
                    const ktrws::Question question = maker.next(choices);
                    ASSERT_EQ(static_cast<int>(question.choices.size()), choices);
                    EXPECT_EQ(std::count(question.choices.begin(), question.choices.end(), question.answer),
                              1);
                    std::vector<int> sorted = question.choices;
                    std::sort(sorted.begin(), sorted.end());
                    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
                    EXPECT_GE(sorted.front(), 0);
                    EXPECT_LT(sorted.back(), size);
                    EXPECT_NE(question.answer, last);
                    last = question.answer;
                    asked.push_back(question.answer);
                }
                std::sort(asked.begin(), asked.end());
                for (int i = 0; i < size; ++i) EXPECT_EQ(asked[i], i);
            }
        }
    }
}

TEST(Questions, TheQuestionIsTheCardsWordAndPinyin) {
    ktrws::Card dog;
    dog.hanzi = QStringLiteral("小狗");
    dog.pinyin = QStringLiteral("xiǎo gǒu");
    EXPECT_EQ(ktrws::questionText(dog), QStringLiteral("小狗在哪里？"));
    EXPECT_EQ(ktrws::questionSpeech(dog).pinyin, QStringLiteral("xiǎo gǒu zài nǎ lǐ"));
    EXPECT_EQ(ktrws::questionPinyin(dog), (QStringList{"xiǎo", "gǒu", "zài", "nǎ", "lǐ", ""}));
}

}  // namespace

// A card's big picture never lies under the tiles of its everyday things (a wide 五角星 or 扇形 did).
TEST(Decks, TheCardsPictureStaysClearOfItsThings) {
    for (const DeckCase& d : kDecks) {
        QString error;
        auto deck = ktrws::loadDeck(d.file, &error);
        ASSERT_TRUE(deck) << d.file;
        const auto shared = std::make_shared<const ktrws::Deck>(*deck);
        QWidget page;
        ktrws::CardView view(shared, &page);
        view.setGeometry(190, 16, 520, 520);
        for (int i = 0; i < int(shared->cards.size()); ++i) {
            view.setCard(i);
            SCOPED_TRACE(std::string(d.file) + " " + shared->cards[size_t(i)].hanzi.toStdString());
            EXPECT_TRUE(QRectF(view.rect()).contains(view.faceRect()));
            for (int t = 0; t < int(shared->cards[size_t(i)].things.size()); ++t)
                EXPECT_FALSE(view.faceRect().intersects(view.thingRect(t)));
        }
    }
}

namespace {

TEST(Levels, TwoGoodRoundsInARowRaiseTheLevelOneLuckyRoundDoesNot) {
    // Each case: where the child is, whether the round was good, and where it is after.
    const struct {
        int level, streak;
        bool good;
        int levelAfter, streakAfter;
    } cases[] = {
        {1, 0, true, 1, 1}, {1, 1, true, 2, 0}, {1, 1, false, 1, 0}, {3, 0, false, 3, 0},
        {4, 1, true, 5, 0}, {5, 1, true, 5, 0}, {5, 0, true, 5, 1},  {7, 1, true, 7, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "level " << c.level << " streak " << c.streak << " good " << c.good);
        const ktrws::LevelStep after = ktrws::levelAfterRound({c.level, c.streak}, c.good);
        EXPECT_EQ(after.level, c.levelAfter);
        EXPECT_EQ(after.streak, c.streakAfter);
    }
}

TEST(Questions, EachWayToPlaySaysItsOwnQuestionAndNamesTheAnswer) {
    ktrws::Card dog;
    dog.hanzi = QStringLiteral("小狗");
    dog.pinyin = QStringLiteral("xiǎo gǒu");
    dog.english = QStringLiteral("dog");
    using K = ktrws::FindKind;
    const kit::Speech find = ktrws::promptSpeech(K::Picture, dog);
    ASSERT_EQ(find.size(), 1u);
    EXPECT_EQ(find[0].text, QStringLiteral("小狗在哪里？"));
    // 听英语 says the English word (as English), and nothing of the Chinese word before it is found.
    const kit::Speech english = ktrws::promptSpeech(K::English, dog);
    ASSERT_EQ(english.size(), 2u);
    EXPECT_EQ(english[1].language, kit::Utterance::Language::English);
    EXPECT_EQ(english[1].text, QStringLiteral("dog"));
    for (const kit::Utterance& u : english) EXPECT_FALSE(u.text.contains(dog.hanzi));
    // 认一认 must not say the name it asks for.
    for (const kit::Utterance& u : ktrws::promptSpeech(K::Name, dog))
        EXPECT_FALSE(u.text.contains(dog.hanzi));
    // Found: both words heard.
    for (K kind : {K::English, K::Name}) {
        const kit::Speech said = ktrws::answerSpeech(kind, dog);
        ASSERT_EQ(said.size(), 2u);
        EXPECT_EQ(said[0].text, dog.hanzi);
        EXPECT_EQ(said[1].text, dog.english);
    }
    // Each game keeps its own record; the first keeps the activity's.
    EXPECT_TRUE(ktrws::gameKey(K::Picture).isEmpty());
    EXPECT_NE(ktrws::gameKey(K::English), ktrws::gameKey(K::Name));
    EXPECT_FALSE(ktrws::gameKey(K::English).isEmpty());
}

// A child who misses one card at its first try, every time, and knows the rest: that card is asked more
// often than any other, in every game's record.
TEST(Questions, ACardMissedComesBack) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    QString error;
    const auto deck = ktrws::loadDeck("ktrws/animals.json", &error);
    ASSERT_TRUE(deck) << qPrintable(error);
    const QString missed = deck->cards[5].hanzi;
    for (ktrws::FindKind kind : {ktrws::FindKind::Picture, ktrws::FindKind::English, ktrws::FindKind::Name}) {
        for (unsigned seed : {3u, 8u}) {
            SCOPED_TRACE(testing::Message() << ktrws::gameKey(kind).toStdString() << " seed " << seed);
            kit::Mastery mastery(QStringLiteral("ktrws_missed_test"), ktrws::gameKey(kind), seed);
            ktrws::QuestionMaker maker(int(deck->cards.size()), seed);
            std::map<QString, int> asked;
            for (int q = 0; q < 60; ++q) {
                const ktrws::Question question = ktrws::nextQuestion(*deck, maker, mastery, 3);
                ASSERT_EQ(question.choices.size(), 3u);
                const QString word = deck->cards[size_t(question.answer)].hanzi;
                ++asked[word];
                mastery.record(word, word != missed);
            }
            int most = 0;
            for (const auto& [word, n] : asked)
                if (word != missed) most = std::max(most, n);
            EXPECT_GT(asked[missed], most) << "asked " << asked[missed] << " times";
        }
    }
}

// "分一分" in every deck that has it: two groups with words and pictures, every item once, in one group,
// with its picture or card face and the pinyin the dictionary agrees with; the decks whose groups would
// not be facts for every card (colours, people) have none.
TEST(Sorting, EveryDeckSortsIntoTwoGroupsOfFacts) {
    const std::map<QString, std::pair<QString, QString>> groups = {
        {"ktrws/animals.json", {"住在水里的", "住在陆地上的"}},
        {"ktrws/birds_insects.json", {"鸟", "虫子"}},
        {"ktrws/fruit.json", {"水果", "蔬菜"}},
        {"ktrws/vegetables.json", {"蔬菜", "水果"}},
        {"ktrws/vehicles.json", {"会飞的", "不会飞的"}},
        {"ktrws/shapes.json", {"平面的", "立体的"}}};
    for (const DeckCase& c : kDecks) {
        SCOPED_TRACE(c.file);
        QString error;
        const auto deck = ktrws::loadDeck(c.file, &error);
        ASSERT_TRUE(deck) << qPrintable(error);
        const auto expected = groups.find(QString::fromLatin1(c.file));
        if (expected == groups.end()) {
            EXPECT_FALSE(deck->sorting);
            continue;
        }
        ASSERT_TRUE(deck->sorting);
        const ktrws::Sorting& sorting = *deck->sorting;
        EXPECT_EQ(sorting.groups[0].hanzi, expected->second.first);
        EXPECT_EQ(sorting.groups[1].hanzi, expected->second.second);
        for (const ktrws::SortGroup& g : sorting.groups) {
            checkWords(g.hanzi, g.pinyin);
            EXPECT_GT(pictureCoverage(g.picture), 0.05) << qPrintable(g.picture);
        }
        int inGroup[2] = {0, 0};
        for (const ktrws::SortItem& item : sorting.items) {
            SCOPED_TRACE(qPrintable(item.hanzi));
            ++inGroup[item.group];
            checkWords(item.hanzi, item.pinyin);
            if (item.card >= 0)
                EXPECT_EQ(deck->cards[size_t(item.card)].hanzi, item.hanzi);
            else
                EXPECT_GT(pictureCoverage(item.picture), 0.05) << qPrintable(item.picture);
            if (!item.picture.isEmpty()) EXPECT_GT(pictureCoverage(item.picture), 0.05);
        }
        EXPECT_GE(inGroup[0], 3);
        EXPECT_GE(inGroup[1], 3);
    }
}

// A round's cards: as many as the level asks (6 to 10), all different, both groups in it with at least
// two cards each, whatever the draw; and the reader refuses a sort it cannot play.
TEST(Sorting, ARoundHasBothGroupsAndNoCardTwice) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    EXPECT_EQ(ktrws::sortCardsForLevel(1, 30), 6);
    EXPECT_EQ(ktrws::sortCardsForLevel(3, 30), 8);
    EXPECT_EQ(ktrws::sortCardsForLevel(9, 30), 10);
    EXPECT_EQ(ktrws::sortCardsForLevel(5, 7), 7);
    QString error;
    const auto deck = ktrws::loadDeck("ktrws/vehicles.json", &error);  // only three that fly
    ASSERT_TRUE(deck && deck->sorting) << qPrintable(error);
    for (unsigned seed = 1; seed <= 40; ++seed) {
        kit::Mastery mastery(QStringLiteral("ktrws_sort_test"), QStringLiteral("sort"), seed);
        for (int count : {6, 8, 10}) {
            const std::vector<int> round = ktrws::sortRound(*deck->sorting, count, mastery);
            ASSERT_EQ(int(round.size()), count);
            std::set<int> distinct(round.begin(), round.end());
            EXPECT_EQ(distinct.size(), round.size()) << "seed " << seed;
            int inGroup[2] = {0, 0};
            for (int i : round) ++inGroup[deck->sorting->items[size_t(i)].group];
            EXPECT_GE(inGroup[0], 2) << "seed " << seed;
            EXPECT_GE(inGroup[1], 2) << "seed " << seed;
        }
    }
    const QByteArray card = R"({"picture": "dog", "hanzi": "小狗", "pinyin": "xiǎo gǒu", "english": "dog"},
                               {"picture": "cat", "hanzi": "小猫", "pinyin": "xiǎo māo", "english": "cat"})";
    const QByteArray groupsJson = R"("groups": [{"hanzi": "甲", "pinyin": "jiǎ", "picture": "dog"},
                                                {"hanzi": "乙", "pinyin": "yǐ", "picture": "cat"}])";
    auto three = [](const char* group) {
        return QByteArray(R"({"picture": "ant", "hanzi": "一", "pinyin": "yī", "group": )") + group +
               R"(}, {"picture": "ant", "hanzi": "二", "pinyin": "èr", "group": )" + group +
               R"(}, {"picture": "ant", "hanzi": "三", "pinyin": "sān", "group": )" + group + "}";
    };
    const QByteArray good =
        three("0") + ", " + three("1").replace("一", "四").replace("二", "五").replace("三", "六");
    const struct {
        const char* name;
        QByteArray sort;
        bool loads;
    } cases[] = {
        {"two groups of three", "{" + groupsJson + R"(, "items": [)" + good + "]}", true},
        {"one group", R"({"groups": [{"hanzi": "甲", "pinyin": "jiǎ", "picture": "dog"}], "items": []})",
         false},
        {"a group of two",
         "{" + groupsJson + R"(, "items": [)" + three("0") +
             R"(, {"card": "小狗", "group": 1}, {"card": "小猫", "group": 1}]})",
         false},
        {"a card not in the deck",
         "{" + groupsJson + R"(, "items": [)" + good + R"(, {"card": "小牛", "group": 1}]})", false},
        {"a third group", "{" + groupsJson + R"(, "items": [)" + good + R"(, {"card": "小狗", "group": 2}]})",
         false},
        {"no group", "{" + groupsJson + R"(, "items": [)" + good + R"(, {"card": "小狗"}]})", false},
        {"an item twice", "{" + groupsJson + R"(, "items": [)" + good + R"(, {"card": "小狗", "group": 0},
                                 {"card": "小狗", "group": 1}]})",
         false},
        {"pinyin short",
         "{" + groupsJson + R"(, "items": [)" + good +
             R"(, {"picture": "ant", "hanzi": "蚂蚁", "pinyin": "mǎ", "group": 0}]})",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QJsonDocument doc =
            QJsonDocument::fromJson("{\"cards\": [" + card + "], \"sort\": " + c.sort + "}");
        ASSERT_TRUE(doc.isObject());
        QString why;
        EXPECT_EQ(ktrws::parseDeck(doc, &why).has_value(), c.loads) << qPrintable(why);
    }
}

// What the sorting game says: the question names both baskets, the answer the right one, the hint the
// one that was wrong; every syllable there.
TEST(Sorting, TheQuestionNamesBothBasketsTheAnswerTheRightOne) {
    QString error;
    const auto deck = ktrws::loadDeck("ktrws/animals.json", &error);
    ASSERT_TRUE(deck && deck->sorting) << qPrintable(error);
    const ktrws::Sorting& s = *deck->sorting;
    const auto dog =
        std::find_if(s.items.begin(), s.items.end(), [](const auto& i) { return i.hanzi == "小狗"; });
    ASSERT_NE(dog, s.items.end());
    const struct {
        kit::Speech said;
        const char* text;
        const char* pinyin;
    } cases[] = {
        {ktrws::sortPrompt(s, *dog), "小狗是住在水里的，还是住在陆地上的？",
         "xiǎo gǒu shì zhù zài shuǐ lǐ de, hái shì zhù zài lù dì shàng de?"},
        {ktrws::sortAnswer(s, *dog), "小狗是住在陆地上的。", "xiǎo gǒu shì zhù zài lù dì shàng de."},
        {ktrws::sortHint(s, *dog, 0), "小狗不是住在水里的。", "xiǎo gǒu bú shì zhù zài shuǐ lǐ de."},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(c.said.size(), 1u);
        EXPECT_EQ(c.said[0].text, QString::fromUtf8(c.text));
        EXPECT_EQ(c.said[0].pinyin, QString::fromUtf8(c.pinyin));
    }
}

// A basket that is a "not" never makes the hint a double negative: an aeroplane put among the things
// that do not fly hears what it is; a car put among the fliers hears what it is not.
TEST(Sorting, TheHintNeverSaysNotNot) {
    QString error;
    const auto deck = ktrws::loadDeck("ktrws/vehicles.json", &error);
    ASSERT_TRUE(deck && deck->sorting) << qPrintable(error);
    const ktrws::Sorting& s = *deck->sorting;
    auto item = [&s](const char* hanzi) {
        return std::find_if(s.items.begin(), s.items.end(),
                            [hanzi](const auto& i) { return i.hanzi == QString::fromUtf8(hanzi); });
    };
    const auto plane = item("飞机");
    const auto car = item("小汽车");
    ASSERT_NE(plane, s.items.end());
    ASSERT_NE(car, s.items.end());
    const struct {
        kit::Speech said;
        const char* text;
        const char* pinyin;
    } cases[] = {
        {ktrws::sortHint(s, *plane, 1), "飞机是会飞的。", "fēi jī shì huì fēi de."},
        {ktrws::sortHint(s, *car, 0), "小汽车不是会飞的。", "xiǎo qì chē bú shì huì fēi de."},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(c.said.size(), 1u);
        EXPECT_EQ(c.said[0].text, QString::fromUtf8(c.text));
        EXPECT_EQ(c.said[0].pinyin, QString::fromUtf8(c.pinyin));
    }
}

}  // namespace
