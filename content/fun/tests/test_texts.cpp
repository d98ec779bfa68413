// SPDX-License-Identifier: GPL-3.0-or-later
// The words of 娱乐综合: every story, riddle, tongue twister, song title and folding step carries a
// well-formed syllable for each of its characters, every picture it names exists, the stories are as
// long as picture books for small children should be, and no book page overflows its text box — laid
// out and drawn with the very functions the page uses. Run at scale 1 and again at scale 2.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QTemporaryDir>
#include <set>

#include <kit/data.h>
#include <kit/mastery.h>
#include <kit/pictures.h>
#include <kit/pinyin.h>
#include <kit/record.h>

#include "book_page.h"
#include "list_page.h"
#include "origami.h"
#include "riddles.h"
#include "scene.h"
#include "song_page.h"
#include "story.h"
#include "text.h"
#include "twisters.h"

using namespace ylzhs;

namespace {

// Every Han character has one well-formed syllable; returns what is wrong, empty when right.
QString pinyinProblem(const QString& text, const QString& pinyin) {
    bool mismatch = false;
    const auto gs = glyphs(text, pinyin, &mismatch);
    if (mismatch) return QStringLiteral("%1 characters, pinyin \"%2\"").arg(text, pinyin);
    for (const auto& g : gs)
        if (g.han >= 0 && !kit::pinyin::wellFormed(g.py))
            return QStringLiteral("%1: \"%2\" is not a syllable").arg(g.ch, g.py);
    return QString();
}

int hanCount(const QString& text) {
    int n = 0;
    for (const auto& g : glyphs(text, QString())) n += g.han >= 0;
    return n;
}

const char* kCollections[] = {"bkgs", "cygs", "jdgs", "thgs", "yygs"};

}  // namespace

TEST(Stories, FiveCollectionsOfTwelveWithPinyinPicturesAndLength) {
    for (const char* c : kCollections) {
        SCOPED_TRACE(c);
        QString error;
        const auto stories =
            loadStories(QStringLiteral("ylzhs/stories/%1.json").arg(QLatin1String(c)), &error);
        ASSERT_GE(stories.size(), 12u) << error.toStdString();
        for (const Story& s : stories) {
            SCOPED_TRACE(s.title.toStdString());
            EXPECT_EQ(pinyinProblem(s.title, s.titlePinyin), QString());
            int length = 0;
            for (const QString& name : s.cover) EXPECT_TRUE(kit::hasPicture(name)) << name.toStdString();
            for (const StoryPage& page : s.pages) {
                SCOPED_TRACE(page.text.toStdString());
                EXPECT_EQ(pinyinProblem(page.text, page.pinyin), QString());
                EXPECT_TRUE(sceneBackgrounds().contains(page.background)) << page.background.toStdString();
                EXPECT_FALSE(page.pictures.isEmpty());
                for (const QString& name : page.pictures)
                    EXPECT_TRUE(kit::hasPicture(name)) << name.toStdString();
                length += hanCount(page.text);
            }
            EXPECT_GE(length, 200);
            EXPECT_LE(length, 600);
        }
    }
}

TEST(Stories, NoPageOverflowsItsTextBoxWithOrWithoutPinyin) {
    const qreal dpr = qApp->devicePixelRatio();
    const QRectF box = bookTextBox();
    for (const char* c : kCollections) {
        QString error;
        for (const Story& s :
             loadStories(QStringLiteral("ylzhs/stories/%1.json").arg(QLatin1String(c)), &error)) {
            for (const StoryPage& page : s.pages) {
                SCOPED_TRACE(page.text.toStdString());
                const auto gs = glyphs(page.text, page.pinyin);
                for (bool withPinyin : {false, true}) {
                    const int size = bookTextSize(gs, withPinyin);
                    ASSERT_GT(size, 0) << "the page does not fit at any size, pinyin " << withPinyin;
                    // Drawn as the page draws it, every character lies inside the box.
                    QImage image(QSize(900, 579) * dpr, QImage::Format_ARGB32_Premultiplied);
                    image.setDevicePixelRatio(dpr);
                    image.fill(Qt::white);
                    QPainter p(&image);
                    const auto layout = layoutRuby(gs, size, withPinyin, box.width());
                    const qreal top = box.top() + std::max<qreal>(0, (box.height() - layout.height) / 2);
                    const auto rects =
                        drawRubyText(p, QRectF(box.left(), top, box.width(), layout.height), gs, layout, size,
                                     withPinyin, 0, static_cast<int>(gs.size()));
                    for (size_t i = 0; i < rects.size(); ++i) {
                        if (rects[i].isNull()) continue;
                        EXPECT_TRUE(box.adjusted(-1, -1, 1, 1).contains(rects[i]))
                            << gs[i].ch.toStdString() << " drawn outside the box, pinyin " << withPinyin;
                    }
                }
            }
        }
    }
}

TEST(Riddles, SixtyRiddlesWithPinyinAndThreeDistinctPictures) {
    QString error;
    const auto riddles = loadRiddles(QStringLiteral("ylzhs/riddles.json"), &error);
    ASSERT_GE(riddles.size(), 60u) << error.toStdString();
    for (const Riddle& r : riddles) {
        SCOPED_TRACE(r.text.toStdString());
        EXPECT_EQ(pinyinProblem(r.text, r.textPinyin), QString());
        EXPECT_EQ(pinyinProblem(r.answer, r.answerPinyin), QString());
        EXPECT_EQ(pinyinProblem(r.explain, r.explainPinyin), QString());
        EXPECT_FALSE(r.text.contains(r.answer)) << "the riddle gives its answer away";
        QStringList pictures = r.others;
        pictures << r.picture;
        pictures.removeDuplicates();
        EXPECT_EQ(pictures.size(), 3);
        for (const QString& name : pictures) EXPECT_TRUE(kit::hasPicture(name)) << name.toStdString();
    }
}

// A child who misses a riddle meets it again before any riddle already solved comes back, and every
// riddle is met once before the solved ones repeat; the record keeps this across a new session.
TEST(Riddles, AMissedRiddleComesBackBeforeSolvedOnesRepeat) {
    QString error;
    const auto riddles = loadRiddles(QStringLiteral("ylzhs/riddles.json"), &error);
    ASSERT_GE(riddles.size(), 60u) << error.toStdString();
    const size_t n = riddles.size();
    for (unsigned seed : {3u, 11u, 2027u}) {
        SCOPED_TRACE(seed);
        QTemporaryDir home;
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
        qint64 now = 1'800'000'000;
        kit::Record::setClock([&now] { return now; });
        std::set<int> solved;
        int missed = -1, missedAgainAt = -1;
        {
            kit::Mastery m(QStringLiteral("ylzhs_yemy"), {}, seed);
            for (int draw = 0; draw < static_cast<int>(n) + 1; ++draw) {
                const int i = nextRiddle(m, riddles);
                ASSERT_GE(i, 0);
                now += 30;
                if (draw == 5) {  // the sixth riddle is answered wrong first
                    missed = i;
                    m.record(riddles[static_cast<size_t>(i)].answer, false);
                    continue;
                }
                if (i == missed && missedAgainAt < 0) missedAgainAt = draw;
                ASSERT_EQ(solved.count(i), 0u)
                    << "a solved riddle came back at draw " << draw << " before all were met";
                m.record(riddles[static_cast<size_t>(i)].answer, true);
                solved.insert(i);
            }
            EXPECT_GT(missedAgainAt, 5) << "the missed riddle never came back";
            EXPECT_EQ(solved.size(), n) << "not every riddle was met";
            ASSERT_TRUE(kit::Record::shared().finishRound(QStringLiteral("ylzhs_yemy"), 1, 1));
        }
        // A new session (the record read again): the missed one, now solved once, is due no sooner
        // than any other; the record remembers it was missed.
        kit::Mastery again(QStringLiteral("ylzhs_yemy"), {}, seed);
        EXPECT_EQ(again.stats(riddles[static_cast<size_t>(missed)].answer).wrong, 1);
        EXPECT_EQ(again.stats(riddles[static_cast<size_t>(missed)].answer).misses, 0);
        EXPECT_GE(nextRiddle(again, riddles), 0);
        kit::Record::setClock({});
    }
}

// A list longer than a screen shows the arrow to the next one clear of every button, laid out as the
// page is made (before it is shown): the buttons used to be spread over it, so the thirteenth folding
// model and every story past the first screen could not be reached.
TEST(Lists, TheArrowToTheNextScreenIsNeverUnderAButton) {
    for (int count : {12, 13, 30}) {
        SCOPED_TRACE(count);
        std::vector<ListItem> items;
        for (int i = 0; i < count; ++i)
            items.push_back({QStringLiteral("star"), QStringLiteral("第%1").arg(i), {}});
        ListPage page(items, [](int) {});
        std::set<QWidget*> buttons;
        for (int i = 0; page.button(i); ++i) buttons.insert(page.button(i));
        int arrows = 0;
        for (auto* arrow : page.findChildren<kit::PictureButton*>()) {
            if (arrow->isHidden() || buttons.count(arrow)) continue;
            ++arrows;
            for (int i = 0; page.button(i); ++i)
                EXPECT_FALSE(page.button(i)->geometry().intersects(arrow->geometry())) << "button " << i;
        }
        EXPECT_EQ(arrows, count > 12 ? 1 : 0);
    }
}

// Turning to a screen with fewer items shows only those: the first screen's buttons stayed (and
// opened their items) on the folding list's second screen around its two models.
TEST(Lists, TheNextScreenShowsOnlyItsOwnItems) {
    for (int count : {13, 14, 24}) {
        SCOPED_TRACE(count);
        std::vector<ListItem> items;
        for (int i = 0; i < count; ++i)
            items.push_back({QStringLiteral("star"), QStringLiteral("第%1").arg(i), {}});
        std::vector<int> opened;
        ListPage page(items, [&](int i) { opened.push_back(i); });
        std::set<QWidget*> first;
        for (int i = 0; page.button(i); ++i) first.insert(page.button(i));
        kit::PictureButton* next = nullptr;
        for (auto* arrow : page.findChildren<kit::PictureButton*>())
            if (!arrow->isHidden() && !first.count(arrow)) next = arrow;
        ASSERT_NE(next, nullptr);
        emit next->clicked();
        int shown = 0;
        for (auto* b : page.findChildren<kit::PictureButton*>())
            if (!b->isHidden() && b->geometry().left() > 60 && b->geometry().right() < page.width() - 60) {
                ++shown;
                EXPECT_FALSE(first.count(b)) << "a button of the first screen is still shown";
            }
        EXPECT_EQ(shown, count - 12);
        ASSERT_NE(page.button(0), nullptr);
        emit page.button(0)->clicked();
        EXPECT_EQ(opened, std::vector<int>{12});
    }
}

TEST(Twisters, ThirtyTwistersWithPinyinAndTheirTrickySoundsInThem) {
    QString error;
    const auto twisters = loadTwisters(QStringLiteral("ylzhs/twisters.json"), &error);
    ASSERT_GE(twisters.size(), 30u) << error.toStdString();
    for (const Twister& t : twisters) {
        SCOPED_TRACE(t.text.toStdString());
        EXPECT_EQ(pinyinProblem(t.title, t.titlePinyin), QString());
        EXPECT_EQ(pinyinProblem(t.text, t.textPinyin), QString());
        EXPECT_TRUE(kit::hasPicture(t.picture)) << t.picture.toStdString();
        // Each sound the twister plays with comes back at least twice, or it is not what is tricky.
        const auto gs = glyphs(t.text, t.textPinyin);
        for (int k = 0; k < t.tricky.size(); ++k) {
            int count = 0;
            for (const auto& g : gs) count += trickyIndex(g, t.tricky) == k;
            EXPECT_GE(count, 2) << t.tricky[k].toStdString();
        }
    }
}

TEST(Twisters, InitialsOfSyllables) {
    const struct {
        const char* syllable;
        const char* initial;
    } cases[] = {{"shí", "sh"}, {"sì", "s"}, {"zhī", "zh"}, {"zǎo", "z"},
                 {"ān", ""},    {"lǜ", "l"}, {"ér", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(initialOf(QString::fromUtf8(c.syllable)), QString::fromUtf8(c.initial)) << c.syllable;
}

TEST(Words, SongTitlesAndFoldingStepsHavePinyin) {
    QString error;
    for (const Song& s : loadSongs(QStringLiteral("ylzhs/songs_zh.json"), &error)) {
        EXPECT_EQ(pinyinProblem(s.title, s.titlePinyin), QString());
        EXPECT_TRUE(kit::hasPicture(s.picture)) << s.picture.toStdString();
    }
    for (const Song& s : loadSongs(QStringLiteral("ylzhs/songs_en.json"), &error))
        EXPECT_TRUE(kit::hasPicture(s.picture)) << s.picture.toStdString();
    for (const auto& m : origami::loadModels(QStringLiteral("ylzhs/origami.json"), &error)) {
        EXPECT_EQ(pinyinProblem(m.title, m.titlePinyin), QString());
        for (const auto& step : m.steps) EXPECT_EQ(pinyinProblem(step.text, step.textPinyin), QString());
    }
}

TEST(Text, SentencesAndClausesAreCutWhereTheTextPauses) {
    const auto gs = glyphs(QStringLiteral("妈妈说：“你好！”我们走吧。"),
                           QStringLiteral("mā ma shuō nǐ hǎo wǒ men zǒu ba"));
    const auto sentences = pieces(gs, false);
    ASSERT_EQ(sentences.size(), 2u);
    EXPECT_EQ(sentences[0], std::make_pair(0, 9));  // the closing quote stays with its sentence
    EXPECT_EQ(pieces(gs, true).size(), 3u);
    const auto speech = speechOf(gs, sentences);
    ASSERT_EQ(speech.size(), 2u);
    EXPECT_EQ(speech[1].pinyin, QStringLiteral("wǒ men zǒu ba"));
    // A line never starts with closing punctuation.
    const auto layout = layoutRuby(gs, 30, true, 7 * 36);
    for (const auto& line : layout.lines)
        EXPECT_FALSE(QStringLiteral("，。！？：”").contains(gs[line.from].ch))
            << gs[line.from].ch.toStdString();
}

// A line that must break ends at the text's last pause when that keeps most of the line, so a riddle
// is not read "……越用 / 越短小"; a pause near the line's start leaves the line full.
TEST(Text, ALineEndsAtAPauseRatherThanInsideAPhrase) {
    const QString pauses = QStringLiteral("，。！？、；：”");
    const auto riddle = glyphs(QStringLiteral("一根小棍儿，身穿花衣裳，写字又画画，越用越短小。"),
                               QStringLiteral("yì gēn xiǎo gùn er shēn chuān huā yī shang xiě zì yòu huà huà "
                                              "yuè yòng yuè duǎn xiǎo"));
    // As the riddle page lays it out (its text box on the stage, its largest size).
    const auto page = layoutRuby(riddle, 34, true, 900 - 80 - 48);
    ASSERT_EQ(page.lines.size(), 2u);
    EXPECT_EQ(riddle[page.lines[0].to - 1].ch, QStringLiteral("，"));
    const auto quoted = glyphs(QStringLiteral("妈妈说：“你好！”我们走吧，好不好？"),
                               QStringLiteral("mā ma shuō nǐ hǎo wǒ men zǒu ba hǎo bu hǎo"));
    const auto early = glyphs(QStringLiteral("好，我们一起去公园里看小鸟飞呀飞，看小鱼游呀游。"),
                              QStringLiteral("hǎo wǒ men yì qǐ qù gōng yuán lǐ kàn xiǎo niǎo fēi ya fēi kàn "
                                             "xiǎo yú yóu ya yóu"));
    for (const auto* gs : {&riddle, &quoted, &early}) {
        for (int width = 200; width <= 700; width += 25) {
            SCOPED_TRACE(width);
            const auto layout = layoutRuby(*gs, 30, true, width);
            for (const auto& line : layout.lines) {
                EXPECT_LE(line.width, width);
                if (&line == &layout.lines.back() || pauses.contains((*gs)[line.to - 1].ch)) continue;
                // Ended inside a phrase: only where the line's last pause lies in its first 70 %.
                for (int i = line.from + (line.to - line.from) * 7 / 10 + 1; i < line.to; ++i)
                    EXPECT_FALSE(pauses.contains((*gs)[i - 1].ch)) << (*gs)[i - 1].ch.toStdString();
            }
        }
    }
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
