// SPDX-License-Identifier: GPL-3.0-or-later
// The classical texts as the children see them: converted to simplified characters, every character
// with proofread pinyin, known lines exactly right, the explanations where we promise them.
#include <gtest/gtest.h>

#include <kit/data.h>
#include <kit/pictures.h>
#include <kit/pinyin.h>
#include <QFile>
#include <QJsonArray>
#include <QSet>

#include "classic.h"
#include "numbers.h"
#include "poems.h"
#include "surnames.h"

namespace {

struct Loaded {
    jdsds::Text sanzijing, dizigui, baijiaxing;
    std::vector<jdsds::Poem> poems;
};

const Loaded& loaded() {
    static const Loaded all = [] {
        Loaded l;
        QString error;
        auto s = jdsds::loadClassic(jdsds::Classic::Sanzijing, &error);
        EXPECT_TRUE(s) << error.toStdString();
        auto d = jdsds::loadClassic(jdsds::Classic::Dizigui, &error);
        EXPECT_TRUE(d) << error.toStdString();
        auto b = jdsds::loadClassic(jdsds::Classic::Baijiaxing, &error);
        EXPECT_TRUE(b) << error.toStdString();
        auto p = jdsds::loadPoems(&error);
        EXPECT_TRUE(p) << error.toStdString();
        if (s) l.sanzijing = *s;
        if (d) l.dizigui = *d;
        if (b) l.baijiaxing = *b;
        if (p) l.poems = *p;
        return l;
    }();
    return all;
}

// Every line a child can see, with where it comes from.
std::vector<std::pair<QString, jdsds::Line>> allLines() {
    std::vector<std::pair<QString, jdsds::Line>> out;
    for (const auto* t : {&loaded().sanzijing, &loaded().dizigui, &loaded().baijiaxing})
        for (const auto& s : t->sections)
            for (const auto& l : s.lines) out.push_back({t->title, l});
    for (const auto& p : loaded().poems) {
        out.push_back({p.id, p.title});
        out.push_back({p.id, p.author});
        for (const auto& l : p.lines) out.push_back({p.id, l});
    }
    return out;
}

const jdsds::Line* findLine(const QString& text) {
    static const auto lines = allLines();
    for (const auto& [where, line] : lines)
        if (line.text == text) return &line;
    return nullptr;
}

}  // namespace

TEST(Texts, AllLoadWithTheirParts) {
    const Loaded& l = loaded();
    EXPECT_EQ(l.sanzijing.sections.size(), 5u);
    EXPECT_GE(l.sanzijing.lineCount(), 90);
    EXPECT_EQ(l.dizigui.sections.size(), 8u);
    EXPECT_EQ(l.dizigui.sections[0].title, "总叙");
    EXPECT_EQ(l.dizigui.sections[1].title, "入则孝");
    EXPECT_EQ(l.baijiaxing.lineCount(), 71);
    EXPECT_GE(l.poems.size(), 40u);
    for (const auto& p : l.poems) {
        EXPECT_FALSE(p.explanation.isEmpty()) << p.id.toStdString();
        EXPECT_GE(p.scene.size(), 2u) << p.id.toStdString();
        EXPECT_GE(p.lines.size(), 4u) << p.id.toStdString();
    }
}

TEST(Texts, NoTraditionalFormsAreLeft) {
    // The table of known traditional forms (tests/traditional.txt): none may survive the conversion.
    QFile file(qEnvironmentVariable("KALINDO_SOURCE_DIR") + "/content/classics/tests/traditional.txt");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    QSet<QChar> forbidden;
    for (const QByteArray& row : file.readAll().split('\n'))
        if (!row.startsWith('#'))
            for (QChar c : QString::fromUtf8(row)) forbidden.insert(c);
    EXPECT_GT(forbidden.size(), 1000);
    for (const auto& [where, line] : allLines()) {
        for (QChar c : line.text) {
            EXPECT_FALSE(forbidden.contains(c)) << where.toStdString() << ": " << line.text.toStdString()
                                                << " keeps " << QString(c).toStdString();
        }
    }
    // The fixes made after the converter: 苟 (not 茍) in 三字经, the surnames 郤 and 於 in 百家姓.
    EXPECT_TRUE(findLine("苟不教，性乃迁，教之道，贵以专。"));
    EXPECT_TRUE(findLine("凡训蒙，须讲究，详训诂，明句读。"));
    EXPECT_TRUE(findLine("郤璩桑桂，濮牛寿通。"));
    EXPECT_TRUE(findLine("荀羊於惠，甄曲家封。"));
}

TEST(Texts, EveryCharacterHasWellFormedPinyin) {
    int checked = 0;
    for (const auto& [where, line] : allLines()) {
        EXPECT_TRUE(jdsds::unread(line).isEmpty())
            << where.toStdString() << ": no pinyin for " << jdsds::unread(line).toStdString();
        for (int i = 0; i < line.text.size(); ++i) {
            if (!jdsds::isHan(line.text[i])) continue;
            ++checked;
            EXPECT_TRUE(kit::pinyin::wellFormed(line.pinyin[i]))
                << where.toStdString() << ": " << QString(line.text[i]).toStdString() << " "
                << line.pinyin[i].toStdString();
        }
    }
    EXPECT_GT(checked, 3000);
}

TEST(Texts, KnownLinesReadExactlyRight) {
    // The school texts and the readings a parent would check first, polyphones in context.
    static const struct {
        const char* text;
        const char* pinyin;
    } cases[] = {
        {"床前明月光，", "chuáng qián míng yuè guāng"},
        {"疑是地上霜，", "yí shì dì shàng shuāng"},
        {"举头望明月，", "jǔ tóu wàng míng yuè"},
        {"低头思故乡。", "dī tóu sī gù xiāng"},
        {"花落知多少。", "huā luò zhī duō shǎo"},
        {"更上一层楼。", "gèng shàng yī céng lóu"},
        {"朝辞白帝彩云间，", "zhāo cí bái dì cǎi yún jiān"},
        {"千里江陵一日还。", "qiān lǐ jiāng líng yī rì huán"},
        {"轻舟已过万重山。", "qīng zhōu yǐ guò wàn chóng shān"},
        {"少小离家老大回，", "shào xiǎo lí jiā lǎo dà huí"},
        {"乡音无改鬓毛衰。", "xiāng yīn wú gǎi bìn máo cuī"},
        {"远上寒山石径斜，", "yuǎn shàng hán shān shí jìng xié"},
        {"人之初，性本善，性相近，习相远。", "rén zhī chū xìng běn shàn xìng xiāng jìn xí xiāng yuǎn"},
        {"为人子，方少时，亲师友，习礼仪。", "wéi rén zǐ fāng shào shí qīn shī yǒu xí lǐ yí"},
        {"融四岁，能让梨，弟于长，宜先知。", "róng sì suì néng ràng lí tì yú zhǎng yí xiān zhī"},
        {"口而诵，心而惟，朝于斯，夕于斯。", "kǒu ér sòng xīn ér wéi zhāo yú sī xī yú sī"},
        {"冬则温 夏则凊 晨则省 昏则定", "dōng zé wēn xià zé qìng chén zé xǐng hūn zé dìng"},
        {"父母呼 应勿缓 父母命 行勿懒", "fù mǔ hū yìng wù huǎn fù mǔ mìng xíng wù lǎn"},
        {"借人物 及时还 后有急 借不难", "jiè rén wù jí shí huán hòu yǒu jí jiè bù nán"},
        {"赵钱孙李，周吴郑王。", "zhào qián sūn lǐ zhōu wú zhèng wáng"},
        {"丁宣贲邓，郁单杭洪。", "dīng xuān bēn dèng yù shàn háng hóng"},
        {"万俟司马，上官欧阳。", "mò qí sī mǎ shàng guān ōu yáng"},
        {"赫连皇甫，尉迟公羊。", "hè lián huáng fǔ yù chí gōng yáng"},
        {"巢关蒯相，查后荆红。", "cháo guān kuǎi xiàng zhā hòu jīng hóng"},
        {"游竺权逯，盖益桓公。", "yóu zhú quán lù gě yì huán gōng"},
        {"曾毋沙乜，养鞠须丰。", "zēng wú shā niè yǎng jū xū fēng"},
    };
    for (const auto& c : cases) {
        const jdsds::Line* line = findLine(QString::fromUtf8(c.text));
        ASSERT_TRUE(line) << c.text;
        EXPECT_EQ(line->reading().toStdString(), c.pinyin) << c.text;
    }
    // 静夜思 is the school text, line by line, under its school title and poet.
    const auto& poems = loaded().poems;
    auto jys =
        std::find_if(poems.begin(), poems.end(), [](const jdsds::Poem& p) { return p.id == "jingyesi"; });
    ASSERT_NE(jys, poems.end());
    EXPECT_EQ(jys->title.text, "静夜思");
    EXPECT_EQ(jys->author.text, "李白");
    QStringList text;
    for (const auto& l : jys->lines) text << l.text;
    EXPECT_EQ(text.join(QString()), "床前明月光，疑是地上霜，举头望明月，低头思故乡。");
}

TEST(Texts, ReadingsTheReviewFound) {
    // A song's 曲 is qǔ; 应乎中 is yìng (to answer to); 忆江南 ends in a question; each poem its own button.
    EXPECT_EQ(findLine(QString::fromUtf8("塞下曲"))->reading().toStdString(), "sài xià qǔ");
    ASSERT_TRUE(findLine(QString::fromUtf8("曰南北，曰西东，此四方，应乎中。")));
    EXPECT_EQ(findLine(QString::fromUtf8("曰南北，曰西东，此四方，应乎中。"))->reading().toStdString(),
              "yuē nán běi yuē xī dōng cǐ sì fāng yìng hū zhōng");
    ASSERT_TRUE(findLine(QString::fromUtf8("能不忆江南？"))) << "忆江南 ends with a question mark";
    EXPECT_FALSE(findLine(QString::fromUtf8("能不忆江南。")));
    const auto& poems = loaded().poems;
    QSet<QString> titles;
    for (int i = 0; i < int(poems.size()); ++i) {
        const QString title = jdsds::listTitle(poems, i);
        EXPECT_FALSE(titles.contains(title)) << "two buttons say " << title.toStdString();
        titles.insert(title);
        if (poems[i].id == "jingyesi") EXPECT_EQ(title, QString::fromUtf8("静夜思"));
        if (poems[i].id == "minnong1") EXPECT_EQ(title, QString::fromUtf8("悯农·其一"));
    }
}

// The pictures are Chinese: no Japanese castle or shrine for 黄鹤楼, 鹳雀楼 or 大林寺, and every picture a
// Noto one or one we draw.
TEST(Texts, PoemPicturesAreChinese) {
    const QStringList foreign = {"japanese-castle", "shinto-shrine",   "tokyo-tower",
                                 "mount-fuji",      "european-castle", "castle"};
    for (const auto& p : loaded().poems)
        for (const auto& s : p.scene) {
            EXPECT_FALSE(foreign.contains(s.name)) << p.id.toStdString() << ": " << s.name.toStdString();
            EXPECT_TRUE(kit::hasPicture(s.name) || jdsds::ourDrawings().contains(s.name))
                << p.id.toStdString() << ": " << s.name.toStdString();
        }
    for (const auto& p : loaded().poems)
        if (!p.scene.empty())
            EXPECT_TRUE(kit::hasPicture(p.scene.front().name)) << "the list button's picture";
}

// Every line of 三字经 and 弟子规 is explained, and the explanation can be spoken: proofread pinyin,
// one syllable for every character, well formed.
TEST(Texts, EveryLineExplainedWithItsPinyin) {
    int lines = 0;
    for (const auto* t : {&loaded().sanzijing, &loaded().dizigui})
        for (const auto& s : t->sections)
            for (const auto& l : s.lines) {
                ++lines;
                SCOPED_TRACE(l.text.toStdString());
                EXPECT_FALSE(l.meaning.isEmpty());
                const QStringList syllables = l.meaningReading.split(' ', Qt::SkipEmptyParts);
                EXPECT_EQ(syllables.size(),
                          int(std::count_if(l.meaning.begin(), l.meaning.end(), jdsds::isHan)));
                for (const QString& y : syllables) EXPECT_TRUE(kit::pinyin::wellFormed(y)) << y.toStdString();
                EXPECT_FALSE(l.meaning.contains(QString::fromUtf8("慢慢体会")))
                    << "no line is left for later";
            }
    EXPECT_EQ(lines, 96 + 90);
    // Readings a dictionary gets wrong, as proofread.
    const struct {
        const char* line;
        const char* word;
        const char* pinyin;
    } cases[] = {
        {"夏有禹，商有汤，周文武，称三王。", "夏朝", "xià cháo"},
        {"昔孟母，择邻处，子不学，断机杼。", "孟子", "mèng zǐ"},
        {"借人物 及时还 后有急 借不难", "还回去", "huán huí qù"},
        {"若梁灏，八十二，对大廷，魁多士。", "考中", "kǎo zhòng"},
        {"勿践阈 勿跛倚 勿箕踞 勿摇髀", "叉开", "chǎ kāi"},
        {"人问谁 对以名 吾与我 不分明", "你是谁", "nǐ shì shéi"},
        {"能亲仁 无限好 德日进 过日少", "说不完", "shuō bu wán"},
        {"但力行 不学文 任己见 昧理真", "弄不明白", "nòng bu míng bai"},
        {"凡道字 重且舒 勿急疾 勿模糊", "清清楚楚", "qīng qīng chǔ chǔ"},
        {"墨磨偏 心不端 字不敬 心先病", "是因为心里不专心", "shì yīn wèi xīn lǐ bù zhuān xīn"},
    };
    for (const auto& c : cases) {
        const jdsds::Line* line = findLine(QString::fromUtf8(c.line));
        ASSERT_TRUE(line) << c.line;
        const QString word = QString::fromUtf8(c.word);
        const int at = line->meaning.indexOf(word);
        ASSERT_GE(at, 0) << c.word;
        int before = 0;
        for (int i = 0; i < at; ++i) before += jdsds::isHan(line->meaning[i]) ? 1 : 0;
        EXPECT_EQ(line->meaningReading.split(' ').mid(before, word.size()).join(' ').toStdString(), c.pinyin);
    }
}

// A meaning without proofread pinyin is refused, so that nothing is read from the dictionary unseen.
TEST(Texts, AMeaningWithoutPinyinIsRefused) {
    QJsonObject data{{"lines", QJsonArray{QStringLiteral("人之初，性本善，性相近，习相远。")}}};
    QJsonObject ours{
        {"sections", QJsonArray{QJsonObject{{"from", QStringLiteral("人之初，性本善，性相近，习相远。")},
                                            {"title", QStringLiteral("一")}}}},
        {"meanings", QJsonObject{{QStringLiteral("人之初，性本善，性相近，习相远。"),
                                  QStringLiteral("人生下来都是好的。")}}}};
    QHash<QString, QString> pinyin{
        {QStringLiteral("人之初，性本善，性相近，习相远。"),
         QStringLiteral("rén zhī chū xìng běn shàn xìng xiāng jìn xí xiāng yuǎn")}};
    QString error;
    EXPECT_FALSE(jdsds::buildSanzijing(data, ours, pinyin, &error));
    EXPECT_TRUE(error.contains(QString::fromUtf8("拼音"))) << error.toStdString();
    pinyin.insert(QStringLiteral("人生下来都是好的。"), QStringLiteral("rén shēng xià lái dōu shì hǎo de"));
    const auto text = jdsds::buildSanzijing(data, ours, pinyin, &error);
    ASSERT_TRUE(text) << error.toStdString();
    EXPECT_EQ(text->sections[0].lines[0].meaningReading, QStringLiteral("rén shēng xià lái dōu shì hǎo de"));
}

TEST(Pinyin, ProofreadTableAndItsErrors) {
    const auto table = jdsds::parsePinyinTable("# comment\n\n人之初，\trén zhī chū\n");
    ASSERT_TRUE(table);
    auto line = jdsds::makeLine(QStringLiteral("人之初，"), *table);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->pinyin, (QStringList{"rén", "zhī", "chū", ""}));
    EXPECT_EQ(line->charOfSyllable(2), 2);
    EXPECT_EQ(line->charOfSyllable(3), -1);
    // One syllable too few: the text and the table went apart.
    const auto shortRow = jdsds::parsePinyinTable("人之初，\trén zhī\n");
    ASSERT_TRUE(shortRow);
    EXPECT_FALSE(jdsds::makeLine(QStringLiteral("人之初，"), *shortRow));
    EXPECT_FALSE(jdsds::parsePinyinTable("人之初，rén zhī chū\n"));
    EXPECT_FALSE(jdsds::parsePinyinTable("人之初，\t\n"));
    // A line not in the table falls back to the dictionary, still one syllable per character.
    auto guessed = jdsds::makeLine(QStringLiteral("小狗。"), {});
    ASSERT_TRUE(guessed);
    EXPECT_TRUE(jdsds::unread(*guessed).isEmpty());
}

TEST(Surnames, FindMySurname) {
    QString error;
    const auto ours = kit::data::readJson("jdsds/bjx.json", &error);
    ASSERT_TRUE(ours) << error.toStdString();
    QStringList compound, common;
    for (const auto& v : ours->object().value("compound").toArray()) compound << v.toString();
    for (const auto& v : ours->object().value("common").toArray()) common << v.toString();
    const auto all = jdsds::surnamesOf(loaded().baijiaxing.sections[0].lines, compound);
    // 444 single and 60 compound surnames; "百家姓终" closes the text and is none.
    EXPECT_EQ(all.size(), 504u);
    EXPECT_EQ(std::count_if(all.begin(), all.end(), [](const auto& p) { return p.length == 2; }), 60);
    static const struct {
        const char* surname;
        int line, start, length, order;
    } cases[] = {
        {"赵", 0, 0, 1, 1},     {"王", 0, 8, 1, 8},       {"马", 6, 3, 1, 52},    {"司马", 51, 2, 2, -1},
        {"欧阳", 51, 7, 2, -1}, {" 诸葛 ", 52, 2, 2, -1}, {"第五", 70, 0, 2, -1}, {"福", 70, 3, 1, 504},
    };
    for (const auto& c : cases) {
        const auto p = jdsds::findSurname(all, QString::fromUtf8(c.surname));
        EXPECT_EQ(p.line, c.line) << c.surname;
        EXPECT_EQ(p.start, c.start) << c.surname;
        EXPECT_EQ(p.length, c.length) << c.surname;
        if (c.order > 0) {
            EXPECT_EQ(p.order, c.order) << c.surname;
        }
    }
    EXPECT_EQ(jdsds::findSurname(all, QStringLiteral("付")).line, -1);
    EXPECT_EQ(jdsds::findSurname(all, QStringLiteral("百家")).line, -1);
    EXPECT_EQ(jdsds::findSurname(all, QString()).line, -1);
    for (const QString& s : common) EXPECT_GE(jdsds::findSurname(all, s).line, 0) << s.toStdString();
}

TEST(Numbers, ChineseNumerals) {
    static const struct {
        int n;
        const char* text;
    } cases[] = {{1, "一"},         {8, "八"},         {10, "十"},        {15, "十五"},
                 {20, "二十"},      {71, "七十一"},    {100, "一百"},     {108, "一百零八"},
                 {110, "一百一十"}, {504, "五百零四"}, {1005, "一千零五"}};
    for (const auto& c : cases) EXPECT_EQ(jdsds::chineseNumber(c.n).toStdString(), c.text) << c.n;
}

// 填一填: the hidden character is among the choices once, the others are characters of the text that
// would not make another line of it, and the same line never comes twice in a row.
TEST(Games, MissingCharacterQuestions) {
    for (const auto* t : {&loaded().sanzijing, &loaded().dizigui}) {
        std::vector<jdsds::Line> lines;
        for (const auto& s : t->sections) lines.insert(lines.end(), s.lines.begin(), s.lines.end());
        QSet<QString> texts;
        for (const auto& l : lines) texts.insert(l.text);
        std::mt19937 rng(5);
        int previous = -1;
        for (int i = 0; i < 2000; ++i) {
            const int count = 3 + i % 3;
            const jdsds::GapQuestion q = jdsds::makeGap(lines, count, rng, previous);
            ASSERT_TRUE(q.line >= 0 && q.line < int(lines.size()));
            ASSERT_NE(q.line, previous);
            const QString& text = lines[q.line].text;
            ASSERT_TRUE(q.ch >= 0 && q.ch < text.size() && jdsds::isHan(text[q.ch]));
            ASSERT_EQ(q.choices.size(), count);
            ASSERT_EQ(q.choices.at(q.answer), QString(text[q.ch]));
            ASSERT_EQ(QSet<QString>(q.choices.begin(), q.choices.end()).size(), count) << "all different";
            for (int k = 0; k < count; ++k) {
                if (k == q.answer) continue;
                QString other = text;
                other[q.ch] = q.choices[k].at(0);
                ASSERT_FALSE(texts.contains(other)) << "a second right answer: " << other.toStdString();
            }
            previous = q.line;
        }
    }
    // A text with too few characters gives what it has.
    auto two = jdsds::makeLine(QStringLiteral("人之"), {});
    ASSERT_TRUE(two);
    std::mt19937 rng(1);
    const auto q = jdsds::makeGap({*two}, 5, rng);
    EXPECT_EQ(q.choices.size(), 2);
    EXPECT_EQ(jdsds::makeGap({}, 3, rng).line, -1);
}

// 填一填 asks through the child's record: a line missed comes back far more often than one known,
// never twice in a row; the question is made on the line asked for.
TEST(Games, AMissedLineComesBack) {
    std::vector<jdsds::Line> lines;
    for (const auto& s : loaded().sanzijing.sections)
        lines.insert(lines.end(), s.lines.begin(), s.lines.end());
    ASSERT_GT(lines.size(), 20u);
    kit::Mastery mastery(QStringLiteral("jdsds_test_gap"), {}, 9);
    for (const auto& l : lines) mastery.record(l.text, true);
    mastery.record(lines[5].text, false);
    std::vector<int> counts(lines.size());
    int previous = -1;
    std::mt19937 rng(4);
    for (int i = 0; i < 4000; ++i) {
        const int line = jdsds::gapLine(lines, mastery);
        ASSERT_NE(line, previous);
        previous = line;
        ++counts[size_t(line)];
        EXPECT_EQ(jdsds::makeGap(lines, 3, rng, -1, line).line, line);
    }
    EXPECT_GT(counts[5], 5 * counts[6]);
    EXPECT_GT(counts[6], 0) << "a known line still comes round";
    EXPECT_EQ(jdsds::gapLine({}, mastery), -1);
}

TEST(Games, TheHintReadsTheLinesStart) {
    auto first =
        jdsds::makeLine(QStringLiteral("人之初，性本善。"),
                        {{QStringLiteral("人之初，性本善。"), QStringLiteral("rén zhī chū xìng běn shàn")}});
    auto second = jdsds::makeLine(
        QStringLiteral("性相近，习相远。"),
        {{QStringLiteral("性相近，习相远。"), QStringLiteral("xìng xiāng jìn xí xiāng yuǎn")}});
    ASSERT_TRUE(first && second);
    const std::vector<jdsds::Line> lines = {*first, *second};
    struct Case {
        int line, ch;
        std::vector<const char*> texts, pinyin;
    };
    const Case cases[] = {
        {0,
         5,
         {"先读前面：", "人之初，性", "下一个字是什么？"},
         {"xiān dú qián miàn", "rén zhī chū xìng", ""}},
        {0, 1, {"先读前面：", "人", "下一个字是什么？"}, {"", "rén", ""}},
        {1,
         0,
         {"上一句是：", "人之初，性本善。", "下一句的头一个字是什么？"},
         {"", "rén zhī chū xìng běn shàn", ""}},
        {0, 0, {"听一听后面：", "之初，性本善。", "前面少了哪个字？"}, {"", "zhī chū xìng běn shàn", ""}},
    };
    for (const Case& c : cases) {
        jdsds::GapQuestion q;
        q.line = c.line;
        q.ch = c.ch;
        const kit::Speech got = jdsds::gapHint(lines, q);
        ASSERT_EQ(got.size(), c.texts.size()) << c.line << "/" << c.ch;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].text, QString::fromUtf8(c.texts[i]));
            if (*c.pinyin[i]) EXPECT_EQ(got[i].pinyin, QString::fromUtf8(c.pinyin[i]));
        }
    }
}
