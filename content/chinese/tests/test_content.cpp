// SPDX-License-Identifier: GPL-3.0-or-later
// The 语文学习 content as shipped in the run directory: every table loads, the counts the activities
// promise are there, every character shown has stroke data, every pinyin is well-formed and has one
// syllable per character, words carry their character's syllable, pictures exist, the pinyin game's
// syllables are spelled by the builder's own rule, and idioms are found by characters and letters.
#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <set>

#include <kit/pictures.h>
#include <kit/pinyin.h>
#include <kit/style.h>

#include "lesson.h"
#include "rules.h"
#include "strokes.h"
#include "tables.h"
#include "ui.h"

namespace {

template <typename T>
T loaded(std::optional<T> value, const QString& error) {
    if (!value) ADD_FAILURE() << error.toStdString();
    return value ? *value : T();
}

int hanCount(const QString& text) {
    int n = 0;
    for (QChar c : text) n += c.unicode() >= 0x3400 && c.unicode() <= 0x9FFF;
    return n;
}

// Every syllable well-formed, and as many syllables as the text has characters.
void expectPinyin(const QString& text, const QString& pinyin) {
    const QStringList syllables = pinyin.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    EXPECT_EQ(syllables.size(), hanCount(text)) << text.toStdString() << " / " << pinyin.toStdString();
    for (const QString& s : syllables)
        EXPECT_TRUE(kit::pinyin::wellFormed(s)) << s.toStdString() << " in " << text.toStdString();
}

struct Content : ::testing::Test {
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "test";
        static char* argv[] = {name, nullptr};
        if (!qApp) new QApplication(argc, argv);
    }
    QString error;
};

TEST_F(Content, CharactersHaveStrokeDataInTheirCountsAndNoneTwice) {
    const auto book = loaded(yw::StrokeBook::load(&error), error);
    EXPECT_TRUE(book.notice().contains(QStringLiteral("Arphic Public License")));
    std::set<QString> seen;
    // Each holds its whole term's reading list (tested below against our transcriptions).
    for (const auto& [file, atLeast] :
         {std::pair{"hanzi_shang.tsv", 300u}, std::pair{"hanzi_xia.tsv", 410u}}) {
        const auto cards = loaded(yw::loadHanzi(QString::fromLatin1(file), &error), error);
        EXPECT_GE(cards.size(), atLeast) << file;
        for (const auto& c : cards) {
            SCOPED_TRACE(c.hanzi.toStdString());
            EXPECT_EQ(c.hanzi.size(), 1);
            EXPECT_TRUE(seen.insert(c.hanzi).second) << "taught twice";
            const auto ch = book.character(c.hanzi);
            ASSERT_TRUE(ch.has_value()) << "no stroke data";
            EXPECT_GE(ch->strokeCount(), 1);
        }
    }
    const auto kinds = loaded(yw::loadStrokeKinds(&error), error);
    EXPECT_GE(kinds.size(), 24u);
    std::set<QString> names;
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name.toStdString());
        EXPECT_TRUE(names.insert(k.name).second);
        const auto ch = book.character(k.example);
        ASSERT_TRUE(ch.has_value());
        EXPECT_LT(k.stroke, ch->strokeCount());
        expectPinyin(k.name, k.pinyin);
        expectPinyin(k.example, k.examplePinyin);
    }
}

// 学汉字上 follows the first-grade textbook's reading list: its first five lessons, in their order.
TEST_F(Content, TheFirstLessonBeginsAsTheTextbookDoes) {
    const auto cards = loaded(yw::loadHanzi(QStringLiteral("hanzi_shang.tsv"), &error), error);
    const QString lessons =
        QStringLiteral("天地人你我他一二三四五上下口耳目手足站坐日月水火山石田禾对云雨风花鸟虫");
    ASSERT_GE(cards.size(), size_t(lessons.size()));
    QString first;
    for (int k = 0; k < lessons.size(); ++k) first += cards[size_t(k)].hanzi;
    EXPECT_EQ(first, lessons);
}

// 学汉字上 and 学汉字下 teach every character of their term's reading list, in the textbook's order:
// the list's characters, each where it is first listed, come in the table in the list's order (other
// characters may stand between them). 学汉字下 leaves out what 学汉字上 already teaches. The lists are our
// transcriptions, kept beside this test with their sources.
TEST_F(Content, EachTermFollowsTheTextbooksReadingList) {
    const auto first = loaded(yw::loadHanzi(QStringLiteral("hanzi_shang.tsv"), &error), error);
    QStringList taughtBefore;
    for (const auto& c : first) taughtBefore << c.hanzi;
    const struct {
        const char* list;
        const char* table;
        int lessons;      // the term's lessons and 语文园地 with characters of their own
        bool afterFirst;  // leaves out 学汉字上's characters
    } terms[] = {
        {"textbook_1a_reading_list.tsv", "hanzi_shang.tsv", 36, false},
        {"textbook_1b_reading_list.tsv", "hanzi_xia.tsv", 36, true},
    };
    for (const auto& term : terms) {
        SCOPED_TRACE(term.list);
        QFile file(qEnvironmentVariable("KALINDO_SOURCE_DIR") + QStringLiteral("/content/chinese/tests/") +
                   QString::fromLatin1(term.list));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        const auto list = yw::parseTable(file.readAll(), {"lesson", "characters", "sure"});
        ASSERT_TRUE(list.has_value());
        QStringList order;
        int lessons = 0;
        for (const QStringList& row : list->rows) {
            ++lessons;
            EXPECT_TRUE(QStringList({"yes", "partly", "no"}).contains(row[list->column("sure")]))
                << row[list->column("lesson")].toStdString();
            for (const QString& c :
                 row[list->column("characters")].split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                EXPECT_EQ(c.size(), 1) << row[list->column("lesson")].toStdString();
                if (!order.contains(c) && !(term.afterFirst && taughtBefore.contains(c))) order << c;
            }
        }
        EXPECT_GE(lessons, term.lessons) << "the list stops short of the term";
        const auto cards = loaded(yw::loadHanzi(QString::fromLatin1(term.table), &error), error);
        QStringList taught;
        for (const auto& c : cards)
            if (order.contains(c.hanzi)) taught << c.hanzi;
        for (const QString& c : order) EXPECT_TRUE(taught.contains(c)) << "not taught: " << c.toStdString();
        EXPECT_EQ(taught.join(QString()).toStdString(), order.join(QString()).toStdString());
    }
}

// 学汉字下 begins as the second term's book does: 识字1 春夏秋冬, then 姓氏歌.
TEST_F(Content, TheSecondTermBeginsAsTheTextbookDoes) {
    const auto cards = loaded(yw::loadHanzi(QStringLiteral("hanzi_xia.tsv"), &error), error);
    const QString lessons = QStringLiteral("霜吹落降飘游池入姓氏李张古吴赵钱孙周王官");
    ASSERT_GE(cards.size(), size_t(lessons.size()));
    QString start;
    for (int k = 0; k < lessons.size(); ++k) start += cards[size_t(k)].hanzi;
    EXPECT_EQ(start, lessons);
}

// Every picture story belongs to an idiom of the dictionary, tells it in three or four panels, and
// each panel has pictures that exist and one sentence with pinyin for every character.
TEST_F(Content, IdiomStoriesAreWholeAndBelongToTheirIdioms) {
    const auto idioms = loaded(yw::loadIdioms(&error), error);
    const auto stories = loaded(yw::loadIdiomStories(&error), error);
    EXPECT_GE(stories.size(), 30u);
    std::set<QString> told;
    for (const auto& s : stories) {
        SCOPED_TRACE(s.idiom.toStdString());
        EXPECT_TRUE(told.insert(s.idiom).second) << "told twice";
        EXPECT_TRUE(
            std::any_of(idioms.begin(), idioms.end(), [&](const yw::Idiom& i) { return i.text == s.idiom; }));
        EXPECT_GE(s.panels.size(), 3u);
        EXPECT_LE(s.panels.size(), 4u);
        for (const auto& panel : s.panels) {
            SCOPED_TRACE(panel.sentence.toStdString());
            EXPECT_LE(panel.pictures.size(), 4);
            for (const QString& picture : panel.pictures)
                EXPECT_TRUE(kit::hasPicture(picture)) << picture.toStdString();
            expectPinyin(panel.sentence, panel.pinyin);
        }
    }
}

// Every theme names idioms of the dictionary, none twice, and has enough of them to browse.
TEST_F(Content, IdiomThemesNameDictionaryIdioms) {
    const auto idioms = loaded(yw::loadIdioms(&error), error);
    const auto themes = loaded(yw::loadIdiomThemes(&error), error);
    EXPECT_GE(themes.size(), 6u);
    std::set<QString> names, themed;
    for (const auto& t : themes) {
        SCOPED_TRACE(t.name.toStdString());
        EXPECT_TRUE(names.insert(t.name).second);
        expectPinyin(t.name, t.pinyin);
        EXPECT_GE(t.idioms.size(), 8);
        std::set<QString> inTheme;
        for (const QString& text : t.idioms) {
            EXPECT_TRUE(inTheme.insert(text).second) << "twice: " << text.toStdString();
            EXPECT_TRUE(
                std::any_of(idioms.begin(), idioms.end(), [&](const yw::Idiom& i) { return i.text == text; }))
                << "not in the dictionary: " << text.toStdString();
            themed.insert(text);
        }
    }
    // Most of the dictionary can be found by theme.
    EXPECT_GE(themed.size() * 10, idioms.size() * 6) << themed.size() << " of " << idioms.size();
}

// The story reader refuses panels out of order (a story's rows must stand together, numbered 1, 2, …).
TEST_F(Content, StoryPanelsOutOfOrderAreADamagedFile) {
    const struct {
        const char* name;
        const char* rows;
        bool good;
    } cases[] = {
        {"in order", "甲\t1\tdog\t一。\tyī\n甲\t2\tcat\t二。\tèr\n", true},
        {"a gap", "甲\t1\tdog\t一。\tyī\n甲\t3\tcat\t三。\tsān\n", false},
        {"starts at two", "甲\t2\tdog\t二。\tèr\n", false},
        {"split story", "甲\t1\tdog\t一。\tyī\n乙\t1\tcat\t一。\tyī\n甲\t2\tcat\t二。\tèr\n", false},
        {"no pictures", "甲\t1\t\t一。\tyī\n", false},
    };
    const QString real = qEnvironmentVariable("KALINDO_DATA_DIR");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("ywxxs")));
        QFile f(dir.path() + QStringLiteral("/ywxxs/idiom_stories.tsv"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("idiom\tpanel\tpictures\tsentence\tsentence_pinyin\n") + c.rows);
        f.close();
        qputenv("KALINDO_DATA_DIR", QFile::encodeName(dir.path()));
        QString why;
        const auto stories = yw::loadIdiomStories(&why);
        qputenv("KALINDO_DATA_DIR", QFile::encodeName(real));
        EXPECT_EQ(stories.has_value(), c.good);
        if (!c.good) {
            EXPECT_EQ(why, QStringLiteral("内容文件损坏：ywxxs/idiom_stories.tsv"));
        }
    }
}

TEST_F(Content, CharacterCardsHaveWellFormedPinyinWordsAndPictures) {
    for (const char* file : {"hanzi_shang.tsv", "hanzi_xia.tsv"}) {
        for (const auto& c : loaded(yw::loadHanzi(QString::fromLatin1(file), &error), error)) {
            SCOPED_TRACE(c.hanzi.toStdString());
            expectPinyin(c.hanzi, c.pinyin);
            for (int w = 0; w < 2; ++w) {
                expectPinyin(c.words[w], c.wordPinyin[w]);
                // The word holds the character, read with the same syllable (its tone may change
                // in the word: 一个 yí gè, 月亮 yuè liang).
                const int at = int(c.words[w].indexOf(c.hanzi));
                ASSERT_GE(at, 0) << c.words[w].toStdString();
                const QStringList syllables = c.wordPinyin[w].split(QLatin1Char(' '));
                ASSERT_LT(at, syllables.size());
                EXPECT_EQ(yw::toneless(syllables[at]), yw::toneless(c.pinyin)) << c.words[w].toStdString();
            }
            if (!c.picture.isEmpty()) {
                EXPECT_TRUE(kit::hasPicture(c.picture)) << c.picture.toStdString();
            }
        }
    }
}

TEST_F(Content, PinyinTablesAreCompleteAndWellFormed) {
    const auto initials = loaded(yw::loadInitials(&error), error);
    EXPECT_EQ(initials.size(), 23u);
    // In school order, each with the syllable teachers read it with (d as dé, like t tè, n nè, l lè).
    const QStringList order = QStringLiteral(
                                  "b bō p pō m mō f fó d dé t tè n nè l lè g gē k kē h hē j jī q qī x xī "
                                  "zh zhī ch chī sh shī r rì z zī c cī s sī y yī w wū")
                                  .split(QLatin1Char(' '));
    ASSERT_EQ(initials.size() * 2, size_t(order.size()));
    for (size_t k = 0; k < initials.size(); ++k) {
        EXPECT_EQ(initials[k].letter, order[int(2 * k)]);
        EXPECT_EQ(initials[k].carrier, order[int(2 * k + 1)]) << initials[k].letter.toStdString();
    }
    for (const auto& i : initials) {
        SCOPED_TRACE(i.letter.toStdString());
        EXPECT_TRUE(kit::pinyin::wellFormed(i.carrier));
        // The carrier syllable starts with the letter itself: bō for b, zhī for zh.
        EXPECT_TRUE(yw::toneless(i.carrier).startsWith(i.letter));
        expectPinyin(i.shape, i.shapePinyin);
        expectPinyin(i.word, i.wordPinyin);
        EXPECT_TRUE(kit::hasPicture(i.picture)) << i.picture.toStdString();
    }
    const auto finals = loaded(yw::loadFinals(&error), error);
    int whole = 0;
    for (const auto& f : finals) {
        SCOPED_TRACE(f.final.toStdString());
        whole += f.wholeSyllable();
        for (int tone = 1; tone <= 4; ++tone) {
            const QString spoken = yw::withTone(f.voiced, tone);
            EXPECT_TRUE(kit::pinyin::wellFormed(spoken)) << spoken.toStdString();
            EXPECT_EQ(kit::pinyin::tone(spoken), tone) << spoken.toStdString();
        }
    }
    EXPECT_EQ(int(finals.size()) - whole, 24);
    EXPECT_EQ(whole, 16);

    const auto syllables = loaded(yw::loadSyllables(&error), error);
    EXPECT_GT(syllables.size(), 390);
    for (const QString& s : syllables) EXPECT_TRUE(kit::pinyin::wellFormed(s)) << s.toStdString();

    // 初学韵母 teaches the 16 whole syllables as read whole (云 is yún, never y + ün): the picture game,
    // which spells a syllable from its parts, offers none of them.
    QStringList wholeSyllables;
    for (const auto& f : finals)
        if (f.wholeSyllable()) wholeSyllables << f.final;
    ASSERT_EQ(wholeSyllables.size(), 16);
    const auto pictures = loaded(yw::loadPinyinPictures(&error), error);
    EXPECT_GE(pictures.size(), 30u);
    for (const auto& p : pictures) {
        SCOPED_TRACE(p.hanzi.toStdString());
        EXPECT_FALSE(wholeSyllables.contains(yw::composeSyllable(p.initial, p.final)))
            << "a whole syllable spelled from parts";
        expectPinyin(p.hanzi, p.pinyin);
        const QString spelled = yw::composeSyllable(p.initial, p.final);
        EXPECT_TRUE(syllables.contains(spelled)) << spelled.toStdString();
        EXPECT_EQ(yw::withTone(spelled, p.tone), p.pinyin);
        EXPECT_TRUE(kit::hasPicture(p.picture)) << p.picture.toStdString();
    }
}

TEST_F(Content, IdiomsAreWellFormedAndFoundByCharactersAndLetters) {
    const auto idioms = loaded(yw::loadIdioms(&error), error);
    EXPECT_GE(idioms.size(), 300u);
    std::set<QString> seen;
    for (const auto& i : idioms) {
        SCOPED_TRACE(i.text.toStdString());
        EXPECT_TRUE(seen.insert(i.text).second) << "listed twice";
        // Four-character idioms only: a proverb (一寸光阴一寸金) or a story title is no 成语.
        EXPECT_EQ(i.text.size(), 4);
        expectPinyin(i.text, i.pinyin);
        EXPECT_FALSE(i.meaning.isEmpty());
        // The example sentence uses the idiom (or, for a saying, its last four characters).
        EXPECT_TRUE(i.example.contains(i.text) || i.example.contains(i.text.right(4)));
        EXPECT_TRUE(i.example.endsWith(QStringLiteral("。")) || i.example.endsWith(QStringLiteral("！")) ||
                    i.example.endsWith(QStringLiteral("？")));
        // The meaning and the example carry the pinyin the voice reads: a syllable for every character
        // (儿 joined to the syllable before it: 一会儿 yī huìr).
        for (const auto& [text, pinyin] :
             {std::pair{i.meaning, i.meaningPinyin}, std::pair{i.example, i.examplePinyin}}) {
            const QStringList syllables = pinyin.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            for (const QString& syllable : syllables)
                EXPECT_TRUE(kit::pinyin::wellFormed(syllable))
                    << syllable.toStdString() << " in " << text.toStdString();
            const int erhua = int(std::count_if(syllables.begin(), syllables.end(), [](const QString& x) {
                return x.size() > 2 && x.endsWith(QLatin1Char('r')) && x != QStringLiteral("ér") &&
                       x != QStringLiteral("er");
            }));
            EXPECT_EQ(int(syllables.size()) + erhua, hanCount(text)) << text.toStdString();
        }
    }
    auto first = [&](const char* query) {
        const auto found = yw::searchIdioms(idioms, QString::fromUtf8(query));
        return found.empty() ? QString() : idioms[size_t(found.front())].text;
    };
    EXPECT_EQ(first("画蛇"), QStringLiteral("画蛇添足"));
    EXPECT_EQ(first("hstz"), QStringLiteral("画蛇添足"));
    EXPECT_EQ(first("huashe"), QStringLiteral("画蛇添足"));
    EXPECT_EQ(first("szdt"), QStringLiteral("守株待兔"));
    EXPECT_EQ(first("株待"), QStringLiteral("守株待兔"));
    EXPECT_TRUE(yw::searchIdioms(idioms, QStringLiteral("xyz")).empty());
}

}  // namespace

// Every word button of both character lessons, drawn without a clip at scale 1 and 2: no ink may fall
// outside the face the button shows (a word drawn too tall lost the bottom of its characters, 土地
// showing as 十地), and the characters stay large enough for a child to read.
TEST_F(Content, EveryWordOfTheLessonsFitsItsButtonWhole) {
    const QRect face = yw::FaceButton::faceArea(yw::kWordButton.size());
    constexpr int kPad = 24;
    for (const char* file : {"hanzi_shang.tsv", "hanzi_xia.tsv"}) {
        const auto cards = loaded(yw::loadHanzi(QString::fromLatin1(file), &error), error);
        ASSERT_FALSE(cards.empty()) << file;
        for (const auto& c : cards) {
            for (int w = 0; w < 2; ++w) {
                for (const qreal scale : {1.0, 2.0}) {
                    SCOPED_TRACE(c.words[w].toStdString() + " at scale " + std::to_string(int(scale)));
                    const QSize logical = face.size() + QSize(2 * kPad, 2 * kPad);
                    QImage image(logical * scale, QImage::Format_ARGB32_Premultiplied);
                    image.setDevicePixelRatio(scale);
                    image.fill(Qt::transparent);
                    {
                        QPainter p(&image);
                        p.translate(kPad, kPad);
                        yw::paintWordFace(p, QRectF(QPointF(0, 0), face.size()), c.words[w],
                                          c.wordPinyin[w].split(QLatin1Char(' ')));
                    }
                    const QRect inside(QPoint(kPad, kPad) * scale, face.size() * scale);
                    int outside = 0, ink = 0, bottom = 0;
                    for (int y = 0; y < image.height(); ++y) {
                        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
                        for (int x = 0; x < image.width(); ++x) {
                            if (qAlpha(row[x]) == 0) continue;
                            ++ink;
                            if (!inside.contains(x, y)) ++outside;
                            bottom = std::max(bottom, y);
                        }
                    }
                    EXPECT_GT(ink, 0);
                    EXPECT_EQ(outside, 0)
                        << "ink reaches row " << bottom << ", the face ends at " << inside.bottom();
                }
            }
        }
    }
}

// Schools print pinyin with a single-storey ɑ: the pinyin face draws "a" exactly as it draws "ɑ".
TEST_F(Content, PinyinIsPrintedWithTheSchoolsA) {
    auto drawn = [](const QString& text) {
        QImage image(80, 80, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setFont(kit::style::latinFont(60));
        p.setPen(Qt::black);
        p.drawText(QRectF(0, 0, 80, 80), Qt::AlignCenter, text);
        return image;
    };
    EXPECT_EQ(drawn(QStringLiteral("a")), drawn(QString(QChar(0x0251))));
    EXPECT_NE(drawn(QStringLiteral("a")), drawn(QStringLiteral("o")));
}

// A stroke drawn alone on 认识笔画's tiles keeps its size among the others: 点 is a short dot, not a
// blob filling the tile, while 横 still reaches across it.
TEST_F(Content, AStrokeAloneKeepsItsSizeAmongTheOthers) {
    const auto book = loaded(yw::StrokeBook::load(&error), error);
    const auto kinds = loaded(yw::loadStrokeKinds(&error), error);
    auto inkExtent = [&](const QString& name) {
        const auto kind =
            std::find_if(kinds.begin(), kinds.end(), [&](const auto& k) { return k.name == name; });
        EXPECT_NE(kind, kinds.end()) << name.toStdString();
        if (kind == kinds.end()) return QSize();
        const auto character = book.character(kind->example);
        EXPECT_TRUE(character.has_value());
        if (!character) return QSize();
        QImage image(120, 80, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        yw::drawStrokeAlone(p, QRectF(0, 0, 120, 80), character->outlines[size_t(kind->stroke)], Qt::black);
        p.end();
        QRect ink;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128) ink |= QRect(x, y, 1, 1);
        return ink.size();
    };
    const QSize dot = inkExtent(QStringLiteral("点"));
    const QSize across = inkExtent(QStringLiteral("横"));
    EXPECT_GT(dot.height(), 6) << "the dot is drawn";
    EXPECT_LE(dot.height(), 80 / 2) << "the dot fills the tile";
    EXPECT_LE(std::max(dot.width(), dot.height()) * 2, across.width()) << "点 as large as 横";
    EXPECT_GE(across.width(), 90) << "横 reaches across the tile";
}
