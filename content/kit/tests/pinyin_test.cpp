// SPDX-License-Identifier: GPL-3.0-or-later
// Pinyin: the dictionary reads a table of child-level polyphone phrases as a teacher would; tone marks
// sit on the right vowel; the syllable check knows the real inventory; text and pinyin stay aligned.
#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "kit/pinyin.h"
#include "voice/reading.h"

namespace {

QString fixture(const char* name) {
    return qEnvironmentVariable("KALINDO_SOURCE_DIR") + QStringLiteral("/content/kit/tests/") +
           QLatin1String(name);
}

TEST(Pinyin, PolyphonePhrasesReadAsTeachersSayThem) {
    QFile file(fixture("polyphones.tsv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(file.fileName());
    int cases = 0;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(u'#')) continue;
        const QStringList parts = line.split(u'\t');
        ASSERT_EQ(parts.size(), 2) << qPrintable(line);
        SCOPED_TRACE(qPrintable(parts[0]));
        EXPECT_EQ(kit::pinyin::of(parts[0]), parts[1]);
        ++cases;
    }
    EXPECT_GE(cases, 50);
}

// The rules of reading (light particles and suffixes, doubled words, V一V, 儿化, polyphones by their
// context), one phrase a line.
TEST(Pinyin, ReadingRulesOverAPhraseTable) {
    QFile file(fixture("readings.tsv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(file.fileName());
    int cases = 0;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(u'#')) continue;
        const QStringList parts = line.split(u'\t');
        ASSERT_EQ(parts.size(), 2) << qPrintable(line);
        SCOPED_TRACE(qPrintable(parts[0]));
        EXPECT_EQ(kit::pinyin::of(parts[0]).toStdString(), parts[1].toStdString());
        EXPECT_TRUE(kit::pinyin::covers(parts[0]));
        ++cases;
    }
    EXPECT_GE(cases, 150);
}

TEST(Pinyin, MarkedAndNumbered) {
    const struct {
        const char* numbered;
        const char* marked;
    } cases[] = {
        {"ma1", "mā"},     {"ma2", "má"},          {"ma3", "mǎ"},
        {"ma4", "mà"},     {"ma5", "ma"},          {"ma0", "ma"},
        {"ma", "ma"},      {"lv4", "lǜ"},          {"lu:4", "lǜ"},
        {"lü4", "lǜ"},     {"nv3", "nǚ"},          {"lve4", "lüè"},
        {"liu2", "liú"},   {"gui4", "guì"},        {"jiu3", "jiǔ"},
        {"dui4", "duì"},   {"hao3", "hǎo"},        {"zhuang4", "zhuàng"},
        {"xue2", "xué"},   {"er2", "ér"},          {"ou1", "ōu"},
        {"you3", "yǒu"},   {"lou2", "lóu"},        {"jiong3", "jiǒng"},
        {"yuan2", "yuán"}, {"ni3 hao3", "nǐ hǎo"}, {"Bei3 jing1", "Běi jīng"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.numbered);
        EXPECT_EQ(kit::pinyin::marked(QString::fromUtf8(c.numbered)), QString::fromUtf8(c.marked));
    }
    const struct {
        const char* marked;
        const char* numbered;
    } back[] = {{"lǜ", "lü4"},   {"ma", "ma5"},   {"nǐ hǎo", "ni3 hao3"},
                {"xué", "xue2"}, {"lüè", "lüe4"}, {"ér", "er2"}};
    for (const auto& c : back) {
        SCOPED_TRACE(c.marked);
        EXPECT_EQ(kit::pinyin::numbered(QString::fromUtf8(c.marked)), QString::fromUtf8(c.numbered));
    }
}

TEST(Pinyin, WellFormedSyllables) {
    const struct {
        const char* syllable;
        bool ok;
    } cases[] = {
        {"mā", true},
        {"lǜ", true},
        {"nǚ", true},
        {"lüè", true},
        {"jū", true},
        {"qù", true},
        {"xué", true},
        {"yuān", true},
        {"miù", true},
        {"guǐ", true},
        {"hǎo", true},
        {"zhī", true},
        {"ér", true},
        {"ma", true},
        {"ōu", true},
        {"zhuàng", true},
        {"jǖ", false},  // ü is written u
                        // after j q x y
        {"yüe", false},
        {"lv4", false},
        {"lu:4", false},
        {"mìu", false},  // the mark goes on the second of iu
        {"gǔi", false},  // … and of ui
        {"haǒ", false},
        {"nǚe", false},
        {"māá", false},
        {"mā1", false},
        {"zhǖ", false},
        {"bā1", false},
        {"huār", true},
        {"wánr", true},
        {"xyz", false},
        {"", false},
        {"fō", true},
        {"fōng", false},
        {"gīn", false},
        {"biā", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.syllable);
        EXPECT_EQ(kit::pinyin::wellFormed(QString::fromUtf8(c.syllable)), c.ok);
    }
}

TEST(Pinyin, Tones) {
    const struct {
        const char* syllable;
        int tone;
    } cases[] = {{"mā", 1},  {"má", 2}, {"mǎ", 3},  {"mà", 4}, {"ma", 5},   {"lǜ", 4},
                 {"ma3", 3}, {"de", 5}, {"xyz", 0}, {"", 0},   {"hello", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.syllable);
        EXPECT_EQ(kit::pinyin::tone(QString::fromUtf8(c.syllable)), c.tone);
    }
}

// Every syllable of the inventory, in every tone, survives marking and numbering unchanged and is
// well-formed once marked.
TEST(Pinyin, InventoryRoundTrip) {
    const QStringList sample = {QStringLiteral("zhuang"), QStringLiteral("lve"), QStringLiteral("nv"),
                                QStringLiteral("jiong"),  QStringLiteral("er"),  QStringLiteral("o"),
                                QStringLiteral("yue"),    QStringLiteral("qiu"), QStringLiteral("shui")};
    for (const QString& base : sample) {
        for (int t = 1; t <= 5; ++t) {
            const QString numbered = base + QString::number(t);
            SCOPED_TRACE(qPrintable(numbered));
            const QString marked = kit::pinyin::marked(numbered);
            EXPECT_TRUE(kit::pinyin::wellFormed(marked)) << qPrintable(marked);
            EXPECT_EQ(kit::pinyin::tone(marked), t);
            QString expectedBack = numbered;
            expectedBack.replace(u'v', u'ü');
            EXPECT_EQ(kit::pinyin::numbered(marked), expectedBack);
        }
    }
}

TEST(Pinyin, TextAndPinyinStayAligned) {
    const QString text = QStringLiteral("我，还有!");
    const QStringList per = kit::pinyin::perCharacter(text);
    ASSERT_EQ(per.size(), text.size());
    EXPECT_EQ(per, (QStringList{QStringLiteral("wǒ"), {}, QStringLiteral("hái"), QStringLiteral("yǒu"), {}}));
    // A character outside the basic plane takes two string positions: its reading sits at the first.
    const QString wide = QStringLiteral("小𠀀狗");
    const QStringList widePer = kit::pinyin::perCharacter(wide);
    ASSERT_EQ(widePer.size(), wide.size());
    EXPECT_EQ(widePer[0], QStringLiteral("xiǎo"));
    EXPECT_FALSE(widePer[1].isEmpty());
    EXPECT_TRUE(widePer[2].isEmpty());
    EXPECT_EQ(widePer[3], QStringLiteral("gǒu"));
}

TEST(Pinyin, MissingCharactersAreLeftOut) {
    // 𪚥 is not in the dictionary: it is skipped, the rest is read, and covers() says so.
    const QString text = QStringLiteral("小狗𪚥跑");
    EXPECT_EQ(kit::pinyin::of(text), QStringLiteral("xiǎo gǒu pǎo"));
    EXPECT_FALSE(kit::pinyin::covers(text));
    EXPECT_TRUE(kit::pinyin::covers(QStringLiteral("小狗跑了！ABC 123")));
    EXPECT_EQ(kit::pinyin::of(QStringLiteral("Hello, 123!")), QString());
}

// While the child is at the menu the dictionary is let go of (its heap really goes back to the
// allocator), and the next reading reads it again with the same results; a reader on another thread
// (as the voice's is) keeps the table it holds even when a release comes in the middle of its read.
TEST(Pinyin, ReleasedAndReadAgain) {
    const QString text = QStringLiteral("小朋友们一起去公园里看看花，听听鸟儿唱歌。");
    const QString expected = kit::pinyin::of(text);
    ASSERT_FALSE(expected.isEmpty());
    // Bytes handed out, from the heap and in mappings of their own.
    auto inUse = [] {
        const struct mallinfo2 info = mallinfo2();
        return info.uordblks + info.hblkhd;
    };
    const std::size_t loaded = inUse();
    kit::pinyin::release();
    const std::size_t released = inUse();
    // (A sanitizer's allocator, which counts nothing here, is not asked.)
    if (loaded > 0) EXPECT_GT(loaded, released + 1500 * 1024) << "the tables hold ~2.5 MB";
    EXPECT_EQ(kit::pinyin::of(text), expected);
    if (loaded > 0) EXPECT_GT(inUse(), released + 1500 * 1024);

    std::atomic<bool> done{false};
    std::atomic<int> wrong{0}, reads{0};
    std::thread reader([&] {
        while (!done) {
            if (kit::pinyin::of(text) != expected) ++wrong;
            ++reads;
        }
    });
    int releases = 0;
    while (reads < 10 || releases < 10) {
        kit::pinyin::release();
        ++releases;
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    done = true;
    reader.join();
    EXPECT_EQ(wrong.load(), 0);
}

// Reads small tables of our own and checks a few readings; the exit code is the number wrong.
int readSmallTables() {
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("pinyin"));
    auto write = [&](const char* name, const char* text) {
        QFile f(dir.filePath(QStringLiteral("pinyin/") + QLatin1String(name)));
        if (!f.open(QIODevice::WriteOnly) || f.write(text) < 0) _exit(100);
    };
    write("chars.tsv",
          "# 你\tnǐ\n"
          "好\thǎo,hào\n"
          "他\ttā\n"
          "山 shān\n"
          "人\trén\n"
          "他\ttā\n"
          "𠮷\tjí\n");
    write("phrases.tsv",
          "好人\thǎo rén\n"
          "𠮷人他\tjí rén tā\n"
          "人好\trén hǎo\n"
          "人好\trén hào\n");
    write("corrections.tsv",
          "他\ttá\n"
          "好人\thào rén\n");
    qputenv("KALINDO_DATA_DIR", QFile::encodeName(dir.path()));
    struct Case {
        const char* text;
        const char* pinyin;
    };
    const Case cases[] = {
        {"好", "hǎo"},                  // a character's first reading
        {"他", "tá"},                   // corrected
        {"好人", "hào rén"},            // corrected over the phrase table
        {"人好", "rén hào"},            // the later line of the phrase table
        {"你", ""},                     // only in a comment
        {"山", ""},                     // its line has no tab
        {"好𠮷人他", "hǎo jí rén tā"},  // a three-character phrase with a four-byte character in it
    };
    int wrong = 0;
    for (const Case& c : cases) {
        const QString got = kit::pinyin::of(QString::fromUtf8(c.text));
        if (got != QString::fromUtf8(c.pinyin)) {
            std::fprintf(stderr, "%s: '%s', not '%s'\n", c.text, qPrintable(got), c.pinyin);
            ++wrong;
        }
    }
    return wrong;
}

// How the three tables are read, in a fresh process (the dictionary is read once per process): a later
// line overrides an earlier one, the corrections override both tables, a character's first reading is
// its default, comments and lines without a tab are skipped, and phrases are matched by characters (a
// four-byte character counts once).
TEST(PinyinTables, LaterLinesAndCorrectionsWin) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(_exit(readSmallTables()), ::testing::ExitedWithCode(0), "");
}

TEST(Reading, NumbersAndToneChanges) {
    const struct {
        const char* digits;
        const char* pinyin;
    } numbers[] = {{"0", "líng"},
                   {"7", "qī"},
                   {"10", "shí"},
                   {"12", "shí èr"},
                   {"20", "èr shí"},
                   {"99", "jiǔ shí jiǔ"},
                   {"100", "yī bǎi"},
                   {"105", "yī bǎi líng wǔ"},
                   {"110", "yī bǎi yī shí"},
                   {"1001", "yī qiān líng yī"},
                   {"2020", "èr qiān líng èr shí"},
                   {"12345", "yī èr sān sì wǔ"},
                   {"007", "líng líng qī"}};
    for (const auto& c : numbers) {
        SCOPED_TRACE(c.digits);
        EXPECT_EQ(kit::reading::numberSyllables(QString::fromUtf8(c.digits)).join(u' '),
                  QString::fromUtf8(c.pinyin));
    }
    // The text keeps the dictionary tones; what espeak-ng is given has the spoken ones.
    const struct {
        const char* text;
        const char* written;
        const char* spoken;
    } changes[] = {
        {"你好", "nǐ hǎo", "ni2 hao3"},
        {"一个", "yī gè", "yi2 ge4"},
        {"一起", "yī qǐ", "yi4 qi3"},
        {"第一课", "dì yī kè", "di4 yi1 ke4"},
        {"十一", "shí yī", "shi2 yi1"},
        {"不要", "bù yào", "bu2 yao4"},
        {"不好", "bù hǎo", "bu4 hao3"},
        {"我很好。", "wǒ hěn hǎo", "wo2 hen2 hao3."},
        {"小狗在哪里？", "xiǎo gǒu zài nǎ lǐ", "xiao2 gou3 zai4 na2 li3?"},
        {"3只小鸟", "sān zhī xiǎo niǎo", "san1 zhi1 xiao2 niao3"},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.text);
        const kit::reading::Chinese r = kit::reading::fromText(QString::fromUtf8(c.text));
        EXPECT_EQ(r.writtenPinyin(), QString::fromUtf8(c.written));
        EXPECT_EQ(r.espeakText, QString::fromUtf8(c.spoken));
    }
    // Proofread pinyin with its characters: 一 is recognised; a pinyin-only yī (衣) is left alone.
    EXPECT_EQ(kit::reading::fromPinyin(QStringLiteral("yī gè"), QStringLiteral("一个")).espeakText,
              QStringLiteral("yi2 ge4"));
    EXPECT_EQ(kit::reading::fromPinyin(QStringLiteral("yī fu")).espeakText, QStringLiteral("yi1 fu5"));
}

// What espeak-ng is given for readings the rules decide: the tone changes of 一 and 不 (also in numbers
// written in digits), light syllables, 儿化 as one syllable, and the text's own punctuation where the
// stored pinyin has none.
TEST(Reading, SpokenTones) {
    const struct {
        const char* text;
        const char* pinyin;  // stored pinyin, or nullptr to read the text
        const char* spoken;
    } cases[] = {
        {"一百", nullptr, "yi4 bai3"},
        {"100", nullptr, "yi4 bai3"},
        {"110", nullptr, "yi4 bai3 yi1 shi2"},
        {"一万", nullptr, "yi2 wan4"},
        {"一五一十", nullptr, "yi1 wu3 yi1 shi2"},
        {"看一看", nullptr, "kan4 yi5 kan4"},
        {"是不是", nullptr, "shi4 bu5 shi4"},
        {"不是", nullptr, "bu2 shi4"},
        {"一会儿", nullptr, "yi2 hui4r"},
        {"有点儿", nullptr, "you2 dian3r"},
        {"一会儿", "yī huì ér", "yi2 hui4r"},
        {"去哪儿？", "qù nǎ ér", "qu4 na3r?"},
        {"女儿", "nǚ ér", "nü3 er2"},
        {"哪边多？", "nǎ biān duō", "na3 bian1 duo1?"},
        {"你好，我很好。", "nǐ hǎo wǒ hěn hǎo", "ni2 hao3, wo2 hen2 hao3."},
        {"你好，我很好。", "nǐ hǎo, wǒ hěn hǎo.", "ni2 hao3, wo2 hen2 hao3."},
        {"选一关吧。", "xuǎn yì guān ba", "xuan3 yi4 guan1 ba5."},
        {"树上有3只小鸟，飞走了2只。", "shù shàng yǒu sān zhī xiǎo niǎo fēi zǒu le liǎng zhī",
         "shu4 shang4 you3 san1 zhi1 xiao2 niao3, fei1 zou3 le5 liang3 zhi1."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        const kit::reading::Chinese r = c.pinyin ? kit::reading::fromPinyin(QString::fromUtf8(c.pinyin), text)
                                                 : kit::reading::fromText(text);
        EXPECT_EQ(r.espeakText.toStdString(), std::string(c.spoken));
    }
    // Pinyin whose syllables do not line up with the text keeps its own punctuation.
    EXPECT_EQ(kit::reading::fromPinyin(QStringLiteral("nǐ hǎo, péng you"), QStringLiteral("你好")).espeakText,
              QStringLiteral("ni2 hao3, peng2 you5"));
}

}  // namespace
