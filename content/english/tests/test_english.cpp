// SPDX-License-Identifier: GPL-3.0-or-later
// The English tables as shipped, the game rules, and the voice saying letters as letters.
#include <gtest/gtest.h>

#include <kit/pictures.h>
#include <kit/voice.h>
#include <QFontMetricsF>
#include <QSet>
#include <cmath>
#include <cstdio>
#include <map>
#include <numeric>
#include <set>

#include <kit/kit.h>
#include <QTest>

#include "english.h"
#include "letter_trace.h"
#include "pick_game.h"
#include "rules.h"
#include "scene_art.h"
#include "sing.h"

namespace {

template <typename T>
T loaded(std::optional<T> (*load)(QString*)) {
    QString error;
    auto v = load(&error);
    EXPECT_TRUE(v) << error.toStdString();
    return v ? *v : T{};
}

bool pictureOk(const QString& name) {
    return name.startsWith("colour:") || name.startsWith("number:") || kit::hasPicture(name);
}

}  // namespace

TEST(Tables, LettersWordsSymbolsPhrasesAreCompleteWithPictures) {
    const auto letters = loaded(yyxxs::loadLetters);
    ASSERT_EQ(letters.size(), 26u);
    for (int i = 0; i < 26; ++i) {
        const auto& l = letters[i];
        EXPECT_EQ(l.upper, QString(QChar('A' + i)));
        EXPECT_EQ(l.lower, l.upper.toLower());
        EXPECT_TRUE(kit::hasPicture(l.picture)) << l.picture.toStdString();
        // Every stroke stays on the grid: capitals between the top and base lines, small letters
        // down to the bottom line, and inside the letter's own width.
        for (const auto* f : {&l.upperForm, &l.lowerForm})
            for (const auto& s : f->strokes)
                for (const QPointF& p : s) {
                    EXPECT_GE(p.y(), -0.05) << l.upper.toStdString();
                    EXPECT_LE(p.y(), f == &l.upperForm ? 2.1 : 3.05) << l.upper.toStdString();
                    EXPECT_GE(p.x(), -0.05) << l.upper.toStdString();
                    EXPECT_LE(p.x(), f->width + 0.1) << l.upper.toStdString();
                }
    }

    const auto groups = loaded(yyxxs::loadSymbols);
    int vowels = 0, consonants = 0;
    QSet<QString> ipa;
    for (const auto& g : groups)
        for (const auto& s : g.symbols) {
            (g.kind == "vowel" ? vowels : consonants)++;
            ipa.insert(s.ipa);
            for (const auto& e : s.examples)
                EXPECT_TRUE(kit::hasPicture(e.picture)) << e.picture.toStdString();
        }
    EXPECT_EQ(vowels, 20);
    EXPECT_EQ(consonants, 28);
    EXPECT_EQ(ipa.size(), 48);

    const auto topics = loaded(yyxxs::loadTopics);
    EXPECT_EQ(topics.size(), 10u);
    int words = 0;
    for (const auto& t : topics)
        for (const auto& w : t.words) {
            ++words;
            EXPECT_TRUE(pictureOk(w.picture)) << w.en.toStdString() << " " << w.picture.toStdString();
            EXPECT_FALSE(w.zh.isEmpty()) << w.en.toStdString();
        }
    EXPECT_GE(words, 200);

    const auto phrases = loaded(yyxxs::loadPhrases);
    int scenes = 0;
    for (const auto& g : phrases)
        for (const auto& p : g.phrases) {
            ++scenes;
            for (const QString& pic : QStringList{p.left, p.right} + p.props)
                EXPECT_TRUE(kit::hasPicture(pic) || (p.props.contains(pic) && yyxxs::hasScene(pic)))
                    << p.en.toStdString() << " " << pic.toStdString();
        }
    EXPECT_GE(scenes, 60);
}

// Every English line of 趣味英语 fits its bubble: the 900 px window's stage is 852 px wide, a bubble
// half of it and 50 px more, its text 18 px in from each side ("My favourite toy is my teddy bear." was
// cut at 28 px).
TEST(Layout, EveryPhraseFitsItsBubble) {
    const qreal textWidth = (900 - 48) / 2.0 + 50 - 36;
    const auto groups = loaded(yyxxs::loadPhrases);
    ASSERT_FALSE(groups.empty());
    bool shrunk = false;
    for (const auto& g : groups)
        for (const auto& ph : g.phrases)
            for (const auto& line : ph.lines) {
                const QFont font = yyxxs::bubbleFont(line.en, textWidth);
                EXPECT_LE(QFontMetricsF(font).horizontalAdvance(line.en), textWidth) << line.en.toStdString();
                shrunk = shrunk || font.pixelSize() < yyxxs::kBubbleMaxPixels;
            }
    EXPECT_TRUE(shrunk) << "the long lines are set smaller";
    EXPECT_EQ(yyxxs::bubbleFont(QStringLiteral("Hello!"), textWidth).pixelSize(), yyxxs::kBubbleMaxPixels);
}

TEST(Rules, ChoicesHaveOneRightAnswerAndNoLookAlikes) {
    std::mt19937 rng(7);
    const std::vector<yyxxs::Word> pool{{"orange", "橙子", "tangerine"}, {"orange", "橙色", "colour:#FB8C00"},
                                        {"ball", "球", "soccer-ball"},   {"kick", "踢", "soccer-ball"},
                                        {"cat", "猫", "cat-face"},       {"dog", "狗", "dog-face"}};
    for (int round = 0; round < 50; ++round) {
        const int answer = round % int(pool.size());
        const auto c = yyxxs::pickChoices(pool, answer, 4, rng);
        EXPECT_EQ(std::count(c.begin(), c.end(), answer), 1);
        QSet<QString> words, pictures;
        for (int i : c) {
            words.insert(pool[i].en);
            pictures.insert(pool[i].picture);
        }
        EXPECT_EQ(words.size(), int(c.size()));
        EXPECT_EQ(pictures.size(), int(c.size()));
        EXPECT_EQ(c.size(), 4u);
    }
    EXPECT_EQ(yyxxs::choicesAtLevel(1), 3);
    EXPECT_EQ(yyxxs::choicesAtLevel(3), 6);
}

// A round of ten in every topic and level: no word three times (a topic with few short words once asked
// "ox" three times), none twice in a row, and every word's tiles inside the window.
TEST(Rules, ARoundSpreadsItsWordsAndTheirTilesFit) {
    const auto topics = loaded(yyxxs::loadTopics);
    ASSERT_FALSE(topics.empty());
    std::mt19937 rng(11);
    for (const auto& topic : topics)
        for (int level = 1; level <= 3; ++level) {
            const auto pool = yyxxs::spellingPool(topic.words, level);
            SCOPED_TRACE(topic.en.toStdString() + " level " + std::to_string(level));
            const int spellable = int(std::count_if(topic.words.begin(), topic.words.end(),
                                                    [](const auto& w) { return yyxxs::spellable(w.en); }));
            ASSERT_GE(int(pool.size()), std::min(yyxxs::kSpellPoolMin, spellable));
            for (int round = 0; round < 50; ++round) {
                yyxxs::Deck deck(rng);
                std::map<int, int> times;
                int last = -1;
                for (int q = 0; q < 10; ++q) {
                    const int w = deck.next(int(pool.size()));
                    ASSERT_TRUE(w >= 0 && w < int(pool.size()));
                    EXPECT_NE(w, last);
                    last = w;
                    ++times[w];
                }
                for (const auto& [w, n] : times) EXPECT_LE(n, (10 + int(pool.size()) - 1) / int(pool.size()));
            }
            for (const auto& w : pool) {
                const int n = int(w.en.size()), gap = 12, width = yyxxs::tileWidth(n, 900 - 48, 80, gap);
                EXPECT_LE(n * width + (n - 1) * gap, 900 - 48) << w.en.toStdString();
                EXPECT_GE(width, 64) << "still a big target";
            }
        }
    // Level 1 asks short words first: only where a topic has fewer than five does it take longer ones.
    std::vector<yyxxs::Word> few = {{"ox"}, {"cat"}, {"zebra"}, {"elephant"}, {"ice cream"}, {"dog"}};
    for (auto& w : few) w.picture = w.en;
    const auto pool = yyxxs::spellingPool(few, 1);
    ASSERT_EQ(pool.size(), 5u);
    EXPECT_EQ(pool[0].en, "ox");
    EXPECT_EQ(pool[3].en, "zebra");
    EXPECT_EQ(pool[4].en, "elephant");
}

// 学习音标's three levels are three different games (level 3 was level 2 again), each harder.
TEST(Rules, SymbolQuizLevelsDiffer) {
    const auto one = yyxxs::symbolQuizAtLevel(1), two = yyxxs::symbolQuizAtLevel(2),
               three = yyxxs::symbolQuizAtLevel(3);
    EXPECT_FALSE(one == two);
    EXPECT_FALSE(two == three);
    EXPECT_LT(one.choices, two.choices);
    EXPECT_TRUE(three.choices > two.choices || (!three.sayExample && two.sayExample));
    // Each kind (vowels, consonants) has enough symbols for the choices of the highest level.
    std::map<QString, int> kinds;
    for (const auto& g : loaded(yyxxs::loadSymbols)) kinds[g.kind] += int(g.symbols.size());
    for (const auto& [kind, n] : kinds) EXPECT_GE(n, three.choices) << kind.toStdString();
}

TEST(Rules, SpellingTakesTheLettersInOrder) {
    std::mt19937 rng(3);
    yyxxs::Spelling s("apple", rng);
    EXPECT_NE(s.tiles(), "apple");
    EXPECT_EQ(QString(s.tiles()).split("").join("").size(), 5);
    // A wrong tile is refused and changes nothing; the right ones fill the word.
    const int wrong = s.tiles().indexOf('e');
    EXPECT_FALSE(s.touch(wrong));
    EXPECT_EQ(s.placed(), 0);
    for (QChar c : QString("apple")) {
        int tile = -1;
        for (int i = 0; i < s.tiles().size(); ++i)
            if (!s.used(i) && s.tiles()[i] == c) tile = i;
        ASSERT_GE(tile, 0);
        EXPECT_TRUE(s.touch(tile));
        EXPECT_FALSE(s.touch(tile));  // a used tile cannot be used again
    }
    EXPECT_TRUE(s.done());
    for (const char* w : {"cat", "apple", "yo-yo", "ice cream", "", "Tom"})
        EXPECT_EQ(yyxxs::spellable(w), QString(w) == "cat" || QString(w) == "apple") << w;
}

TEST(Rules, TracingAStroke) {
    const yyxxs::Stroke line{{0, 0}, {0, 2}};  // a capital's upright, top line to base line
    auto path = [](std::initializer_list<QPointF> pts) { return std::vector<QPointF>(pts); };
    static const struct {
        const char* what;
        std::vector<QPointF> path;
        bool ok;
    } cases[] = {
        {"along it", path({{0.05, 0}, {0.1, 0.7}, {-0.1, 1.4}, {0, 2}}), true},
        {"backwards", path({{0, 2}, {0, 1}, {0, 0}}), false},
        {"only half", path({{0, 0}, {0, 1}}), false},
        {"beside it", path({{0.8, 0}, {0.8, 1}, {0.8, 2}}), false},
        {"a detour", path({{0, 0}, {0, 0.5}, {1.2, 1}, {0, 1.5}, {0, 2}}), false},
        {"a single touch", path({{0, 0}}), false},
    };
    for (const auto& c : cases) {
        std::vector<QPointF> p = c.path;
        // Fill in the moves between the points as a real pointer would report them.
        std::vector<QPointF> dense;
        for (size_t i = 0; i < p.size(); ++i) {
            if (i > 0)
                for (int k = 1; k < 10; ++k) dense.push_back(p[i - 1] + (p[i] - p[i - 1]) * (k / 10.0));
            dense.push_back(p[i]);
        }
        EXPECT_EQ(yyxxs::traceMatches(line, dense, 0.33), c.ok) << c.what;
    }
    // The shipped strokes trace themselves.
    const auto letters = loaded(yyxxs::loadLetters);
    for (const auto& l : letters)
        for (const auto& s : l.upperForm.strokes)
            EXPECT_TRUE(yyxxs::traceMatches(s, s, 0.33)) << l.upper.toStdString();
}

TEST(Rules, AlphabetSongLightsEveryLetterOnceInOrder) {
    const kit::Tune tune = yyxxs::alphabetTune();
    std::vector<int> lyrics;
    double melodyBeats = 0, bassBeats = 0;
    for (const auto& n : tune.melody) {
        if (n.lyric >= 0) lyrics.push_back(n.lyric);
        melodyBeats += n.beats;
    }
    for (const auto& n : tune.bass) bassBeats += n.beats;
    ASSERT_EQ(lyrics.size(), 26u);
    for (int i = 0; i < 26; ++i) EXPECT_EQ(lyrics[i], i);
    EXPECT_DOUBLE_EQ(melodyBeats, bassBeats);
    EXPECT_FALSE(kit::renderTune(tune).samples.empty());
}

TEST(Voice, LetterNamesAreSaidAsLettersNotAsTheArticle) {
    // "A cat" reads A as the article (a short "uh"); the letter page says its letter by name ("ay"),
    // which lasts several times longer. Compare the first word's sound in both.
    auto firstWordMs = [](const kit::Speech& speech) {
        const kit::Pcm pcm = kit::voice().synthesize(speech);
        EXPECT_GE(pcm.unitStarts.size(), 2u);
        if (pcm.unitStarts.size() < 2) return 0.0;
        return (pcm.unitStarts[1][0] - pcm.unitStarts[0][0]) * 1000.0 / pcm.sampleRate;
    };
    kit::Utterance letter = kit::enLetters("A");
    letter.pauseAfterMs = 0;
    kit::Utterance article = kit::en("a");
    article.pauseAfterMs = 0;
    // As one sentence the article is a unit of its own: its length is up to the next word's start.
    const kit::Pcm sentence = kit::voice().synthesize({kit::en("a cat")});
    ASSERT_EQ(sentence.unitStarts.size(), 1u);
    ASSERT_GE(sentence.unitStarts[0].size(), 2u);
    const double articleMs =
        (sentence.unitStarts[0][1] - sentence.unitStarts[0][0]) * 1000.0 / sentence.sampleRate;
    const double letterMs = firstWordMs({letter, kit::en("cat")});
    EXPECT_GT(letterMs, articleMs * 2) << "letter " << letterMs << " ms, article " << articleMs << " ms";
    // Every letter, said by name, is a real sound of its own.
    for (char c = 'A'; c <= 'Z'; ++c) {
        const kit::Pcm pcm = kit::voice().synthesize({kit::enLetters(QString(QChar(c)))});
        EXPECT_GT(pcm.samples.size(), size_t(pcm.sampleRate / 5)) << c;
    }
}

namespace {

// An independent tracker for the test: the median F0 of [begin, end) by plain autocorrelation over
// 40 ms frames every 10 ms (the lag of the highest normalised correlation between 70 and 500 Hz, taken
// at its first near-best peak), frames with a correlation under 0.7 left out.
double measuredHz(const std::vector<std::int16_t>& s, int rate, int begin, int end, int* voiced) {
    std::vector<double> found;
    const int window = rate / 25, minLag = rate / 500, maxLag = rate / 70;
    for (int at = begin; at + window + maxLag + 1 < end; at += rate / 100) {
        std::vector<double> r(maxLag + 2, 0.0);
        double e = 0;
        for (int i = 0; i < window; ++i) e += double(s[at + i]) * s[at + i];
        if (e < window * 300.0 * 300.0) continue;
        int best = minLag;
        for (int lag = minLag; lag <= maxLag + 1; ++lag) {
            double xy = 0, yy = 0;
            for (int i = 0; i < window; ++i) {
                xy += double(s[at + i]) * s[at + i + lag];
                yy += double(s[at + i + lag]) * s[at + i + lag];
            }
            r[lag] = xy / std::sqrt(e * yy + 1e-9);
            if (lag <= maxLag && r[lag] > r[best]) best = lag;
        }
        if (r[best] < 0.7) continue;
        for (int lag = minLag + 1; lag < best; ++lag)
            if (r[lag] > 0.9 * r[best] && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1]) {
                best = lag;
                break;
            }
        // Parabolic interpolation around the peak for a fraction of a sample.
        const double a = r[best - 1], b = r[best], c = r[best + 1];
        const double shift = (a - 2 * b + c) != 0 ? 0.5 * (a - c) / (a - 2 * b + c) : 0;
        found.push_back(rate / (best + shift));
    }
    *voiced = int(found.size());
    if (found.empty()) return 0;
    std::nth_element(found.begin(), found.begin() + found.size() / 2, found.end());
    return found[found.size() / 2];
}

}  // namespace

// The alphabet song is sung: every letter's note, measured by a tracker of the test's own, lies within
// a quarter tone (50 cents) of the score, and sounds for its note's length, not beyond.
TEST(Song, EveryLetterSungAtItsNotesPitchAndLength) {
    const kit::Tune tune = yyxxs::alphabetTune();
    const kit::Pcm song = yyxxs::singAlphabet(tune);
    ASSERT_FALSE(song.samples.empty());
    // To listen, or to measure it in Praat: KALINDO_SONG_WAV=/tmp/song.wav
    if (qEnvironmentVariableIsSet("KALINDO_SONG_WAV"))
        kit::writeWav(qEnvironmentVariable("KALINDO_SONG_WAV"), song);
    const auto spans = yyxxs::noteSpans(tune, song.sampleRate);
    double worst = 0;
    int letters = 0;
    for (std::size_t k = 0; k < tune.melody.size(); ++k) {
        const kit::Note& note = tune.melody[k];
        const auto& span = spans[k];
        if (note.lyric < 0) {
            // Nothing sung where the score has no letter.
            double e = 0;
            for (int i = span.start; i < span.start + span.length; ++i) e += std::abs(song.samples[i]);
            EXPECT_LT(e / span.length, 50.0) << "note " << k;
            continue;
        }
        ++letters;
        const double want = yyxxs::noteHz(note.pitch + yyxxs::kAlphabetTranspose);
        int voiced = 0;
        // The middle of the note: the letter's consonant and the fades are left out.
        const double hz = measuredHz(song.samples, song.sampleRate, span.start + span.length / 5,
                                     span.start + span.length * 4 / 5, &voiced);
        ASSERT_GT(voiced, 0) << char('A' + note.lyric) << " is not heard";
        const double cents = 1200 * std::log2(hz / want);
        worst = std::max(worst, std::abs(cents));
        EXPECT_LT(std::abs(cents), 50.0)
            << char('A' + note.lyric) << ": " << hz << " Hz for " << want << " Hz";
        // The sound keeps to its note: silent in the last tenth (the breath before the next note).
        double tail = 0;
        for (int i = span.start + span.length * 92 / 100; i < span.start + span.length; ++i)
            tail = std::max(tail, double(std::abs(song.samples[i])));
        EXPECT_LT(tail, 100.0) << char('A' + note.lyric) << " runs into the next note";
    }
    EXPECT_EQ(letters, 26);
    std::printf("alphabet song: 26 letters sung, worst note %.1f cents from the score\n", worst);
}

// Re-pitching a plain tone: 200 Hz made 150 and 300 Hz, at the length asked.
TEST(Song, ARepitchedToneHasThePitchAsked) {
    const int rate = 22050;
    std::vector<std::int16_t> tone(rate / 2);
    for (int i = 0; i < int(tone.size()); ++i)
        tone[i] = std::int16_t(8000 * std::sin(2 * M_PI * 200 * i / rate) +
                               3000 * std::sin(4 * M_PI * 200 * i / rate));
    for (double hz : {150.0, 200.0, 300.0}) {
        const auto sung = yyxxs::singNote(tone, rate, hz, rate * 3 / 4);
        ASSERT_EQ(int(sung.size()), rate * 3 / 4);
        int voiced = 0;
        const double got = measuredHz(sung, rate, rate / 8, rate * 5 / 8, &voiced);
        EXPECT_GT(voiced, 10);
        EXPECT_LT(std::abs(1200 * std::log2(got / hz)), 20.0) << got << " Hz for " << hz;
    }
    EXPECT_TRUE(yyxxs::singNote({}, rate, 200, 100) == std::vector<std::int16_t>(100, 0));
}

// 找字母: the letter heard is among the cards once, the cards all different.
TEST(Rules, LetterCardsHoldTheLetterOnce) {
    std::mt19937 rng(3);
    for (int answer = 0; answer < 26; ++answer)
        for (int count : {3, 4, 6, 30}) {
            const auto cards = yyxxs::letterChoices(answer, count, rng);
            EXPECT_EQ(int(cards.size()), std::min(count, 26));
            EXPECT_EQ(std::count(cards.begin(), cards.end(), answer), 1);
            EXPECT_EQ(std::set<int>(cards.begin(), cards.end()).size(), cards.size());
            for (int c : cards) EXPECT_TRUE(c >= 0 && c < 26);
        }
}

// The height of the tallest run of dark rows (text, not the pale face) in `band` of `image`.
int inkHeight(const QImage& image, const QRect& band) {
    int run = 0, tallest = 0;
    for (int y = band.top(); y <= band.bottom(); ++y) {
        bool ink = false;
        for (int x = band.left(); x <= band.right() && !ink; ++x)
            ink = QColor(image.pixel(x, y)).lightness() < 110;
        run = ink ? run + 1 : 0;
        tallest = std::max(tallest, run);
    }
    return tallest;
}

// 趣味英语's tabs: 天气和时间 was squeezed to 12 px in an equal share of the row while 问候 stood at 18.
// The tabs laid out as the page lays them, drawn by the kit's button, each caption's glyphs measured.
TEST(Layout, EveryTabCaptionIsAsLargeAsTheOthers) {
    const auto groups = loaded(yyxxs::loadPhrases);
    QStringList captions;
    for (const auto& g : groups) captions << g.title;
    captions << QString::fromUtf8("玩一玩");
    ASSERT_TRUE(captions.contains(QString::fromUtf8("天气和时间")));
    const std::vector<int> widths = yyxxs::tabWidths(captions, 900 - 48, 100);
    ASSERT_EQ(widths.size(), size_t(captions.size()));
    EXPECT_EQ(std::accumulate(widths.begin(), widths.end(), 0), 900 - 48) << "the row is filled";
    int smallest = 1000, largest = 0;
    for (int i = 0; i < captions.size(); ++i) {
        kit::PictureButton tab(QString(), captions[i]);
        tab.setPainter([](QPainter&, const QRectF&) {});  // an empty picture: only the caption is ink
        tab.resize(widths[size_t(i)], 100);
        const QImage image = tab.grab().toImage().scaled(tab.size());
        const int height = inkHeight(image, QRect(0, 0, tab.width(), tab.height()));
        smallest = std::min(smallest, height);
        largest = std::max(largest, height);
        EXPECT_GE(height, 15) << captions[i].toStdString();
    }
    EXPECT_GE(smallest * 10, largest * 8);
    // Too many captions for the row: equal shares, none left out.
    const std::vector<int> crowded = yyxxs::tabWidths(captions + captions + captions, 400, 100);
    EXPECT_EQ(crowded.size(), size_t(captions.size() * 3));
    EXPECT_EQ(crowded.front(), crowded.back());
}

// Please, Sorry and Excuse me are shown by scenes of our own (a thing could not show what the words
// mean): each used by its phrase, drawn with ink inside the box it is given and nowhere else, each
// unlike the others, each with words for a screen reader; a name that is no scene draws nothing.
TEST(Scenes, EachSceneIsDrawnInItsBoxAndNamed) {
    const auto groups = loaded(yyxxs::loadPhrases);
    std::map<QString, QString> used;  // scene -> the phrase showing it
    for (const auto& g : groups)
        for (const auto& ph : g.phrases)
            for (const QString& prop : ph.props)
                if (prop.startsWith("scene:")) used[prop] = ph.en;
    EXPECT_EQ(used[QStringLiteral("scene:please")], QStringLiteral("Please."));
    EXPECT_EQ(used[QStringLiteral("scene:sorry")], QStringLiteral("Sorry!"));
    EXPECT_EQ(used[QStringLiteral("scene:excuse-me")], QStringLiteral("Excuse me."));
    const QRect box(50, 40, 200, 150);
    std::vector<QImage> drawn;
    for (const auto& [scene, phrase] : used) {
        ASSERT_TRUE(yyxxs::hasScene(scene)) << scene.toStdString();
        EXPECT_FALSE(yyxxs::sceneName(scene).isEmpty()) << scene.toStdString();
        QImage image(300, 230, QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            yyxxs::drawScene(p, box, scene);
        }
        int inside = 0, outside = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255)) ++(box.contains(x, y) ? inside : outside);
        EXPECT_GT(inside, box.width() * box.height() / 8) << scene.toStdString() << " is nearly empty";
        EXPECT_EQ(outside, 0) << scene.toStdString() << " spills out of its box";
        for (const QImage& other : drawn) EXPECT_NE(image, other) << scene.toStdString();
        drawn.push_back(image);
    }
    QImage blank(300, 230, QImage::Format_ARGB32);
    blank.fill(Qt::white);
    QImage none = blank;
    {
        QPainter p(&none);
        yyxxs::drawScene(p, box, QStringLiteral("scene:unknown"));
    }
    EXPECT_EQ(none, blank);
    EXPECT_FALSE(yyxxs::hasScene(QStringLiteral("red-apple")));
}

// 趣味英语's game: in every group the sentence's own picture is among the choices once, no two alike.
TEST(Rules, PhrasePicturesHoldTheRightOneOnce) {
    const auto groups = loaded(yyxxs::loadPhrases);
    std::mt19937 rng(9);
    for (const auto& g : groups)
        for (int answer = 0; answer < int(g.phrases.size()); ++answer)
            for (int count : {3, 4, 6}) {
                const auto choices = yyxxs::phraseChoices(g.phrases, answer, count, rng);
                EXPECT_EQ(std::count(choices.begin(), choices.end(), answer), 1);
                EXPECT_GE(int(choices.size()), std::min(3, int(g.phrases.size())));
                QSet<QString> pictures;
                for (int c : choices) pictures.insert(g.phrases[c].props.value(0));
                EXPECT_EQ(int(pictures.size()), int(choices.size())) << g.title.toStdString();
                EXPECT_FALSE(pictures.contains(QString())) << g.title.toStdString();
            }
}

// The English games draw through the child's record: every item once before any again, never twice
// in a row, and an item missed in one round is among the first of the next (seeded draws).
TEST(Mastery, AMissedLetterComesFirstInTheNextRound) {
    QStringList keys;
    for (char c = 'A'; c <= 'Z'; ++c) keys << QString(QChar(c));
    double missedAt = 0, otherAt = 0;
    constexpr int kSeeds = 40;
    for (unsigned seed = 1; seed <= kSeeds; ++seed) {
        kit::Mastery mastery(QStringLiteral("yyxxs_test_deck_%1").arg(seed), {}, seed);
        kit::Deck deck(mastery);
        yyxxs::dealOnceEach(deck);
        QString last;
        QStringList cycle;
        for (int i = 0; i < 26; ++i) {
            const int k = yyxxs::nextOf(deck, keys);
            ASSERT_TRUE(k >= 0 && k < 26);
            ASSERT_NE(keys[k], last);
            last = keys[k];
            cycle << keys[k];
            // The child knows every letter but Q.
            mastery.record(keys[k], keys[k] != QStringLiteral("Q"));
        }
        ASSERT_EQ(QSet<QString>(cycle.begin(), cycle.end()).size(), 26) << "every letter once";
        QStringList next;
        for (int i = 0; i < 26; ++i) {
            const int k = yyxxs::nextOf(deck, keys);
            ASSERT_NE(keys[k], last) << "not twice in a row across the new deck";
            last = keys[k];
            next << keys[k];
        }
        ASSERT_EQ(QSet<QString>(next.begin(), next.end()).size(), 26);
        missedAt += next.indexOf(QStringLiteral("Q"));
        otherAt += next.indexOf(QStringLiteral("R"));
    }
    // Q weighs 4 against ½ for each known letter: on average among the first few; R anywhere.
    EXPECT_LT(missedAt / kSeeds, 5.0);
    EXPECT_GT(otherAt / kSeeds, 8.0);
    kit::Mastery empty("yyxxs_test_deck_empty", {}, 1);
    kit::Deck none(empty);
    yyxxs::dealOnceEach(none);
    EXPECT_EQ(yyxxs::nextOf(none, {}), -1);
    // Two words with one key: both come round, each cycle asks the key once.
    kit::Mastery twice("yyxxs_test_deck_twice", {}, 2);
    kit::Deck deck(twice);
    yyxxs::dealOnceEach(deck);
    const QStringList words = {"orange", "red", "orange", "blue"};
    std::set<int> asked;
    for (int i = 0; i < 60; ++i) {
        const int k = yyxxs::nextOf(deck, words);
        ASSERT_TRUE(k >= 0 && k < 4);
        asked.insert(k);
    }
    EXPECT_EQ(asked.size(), 4u);
}

TEST(Rules, HintsHelpWithThisVeryQuestion) {
    struct Case {
        kit::Speech got;
        std::vector<const char*> texts;
    };
    yyxxs::Letter a;
    a.upper = "A";
    a.word = "apple";
    yyxxs::Symbol ae;
    ae.phonemes = "a";
    ae.examples = {{"cat", "猫", "cat"}};
    const Case cases[] = {
        {yyxxs::letterHint(a), {"再听一遍：", "A", "apple"}},
        {yyxxs::wordHint({"cat", "猫", "cat"}), {"再听一遍：", "cat", "第一个字母是", "C"}},
        {yyxxs::wordHint({"ice cream", "冰激凌", "x"}), {"再听一遍：", "ice cream", "第一个字母是", "I"}},
        {yyxxs::spellHint("cat", 0), {"再听一遍：", "cat", "下一个字母是", "C"}},
        {yyxxs::spellHint("cat", 2), {"再听一遍：", "cat", "下一个字母是", "T"}},
        {yyxxs::spellHint("cat", 3), {"再听一遍：", "cat"}},
        {yyxxs::symbolHint(ae),
         {"再听一遍：", yyxxs::phonemeText("a").toUtf8().constData(), "就是这个词里的音：", "cat"}},
        {yyxxs::phraseHint("Good morning!"), {"再慢慢地听一遍：", "Good morning!"}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(c.got.size(), c.texts.size()) << c.texts[1];
        for (size_t i = 0; i < c.texts.size(); ++i) EXPECT_EQ(c.got[i].text, QString::fromUtf8(c.texts[i]));
        // The English said again is slow; a letter is said as a letter.
        EXPECT_LT(c.got[1].rate, 1.0) << c.texts[1];
        for (const kit::Utterance& u : c.got)
            if (u.text.size() == 1 && u.text.at(0).isUpper()) EXPECT_TRUE(u.spellLetters) << c.texts[1];
    }
}

namespace {
// The shared "hear and pick" page with three items of its own.
class ThreeCards : public yyxxs::PickGame {
public:
    ThreeCards(kit::Activity& a, unsigned seed)
        : PickGame(
              a, [] {}, 0) {
        this->seed(seed);
        begin();
    }
    int hints = 0;

protected:
    void ask() override {
        m_answer = nextItem(m_keys);
        grid()->setChoices(
            {{QString(), m_keys[0], {}}, {QString(), m_keys[1], {}}, {QString(), m_keys[2], {}}});
        setQuestion(m_answer, m_keys[m_answer]);
    }
    void say() override {}
    kit::Speech hint() const override {
        ++const_cast<ThreeCards*>(this)->hints;
        return {};
    }

private:
    QStringList m_keys{"red", "green", "blue"};
    int m_answer = 0;
};
}  // namespace

// A wrong card is recorded once as the question's first answer and gets the hint; a right card tapped
// twice is one answer (the second tap of 学习音标 once counted and skipped a question).
TEST(PickGame, FirstAnswersRecordedAndADoubleTapIsOneAnswer) {
    const kit::ActivityInfo info{"yyxxs_test_pick", "英文字母", "yīng wén zì mǔ"};
    kit::Activity a(info);
    a.show();
    auto* page = new ThreeCards(a, 3);
    a.setPage(page);
    std::map<QString, std::pair<int, int>> expected;  // item: seen, wrong
    for (int q = 0; q < 10; ++q) {
        const int right = page->rightChoice();
        const QString item = page->item();
        ASSERT_FALSE(item.isEmpty());
        const bool miss = q % 3 == 0;
        if (miss) {
            QTest::mouseClick(page->grid()->button((right + 1) % 3), Qt::LeftButton);
            QTest::mouseClick(page->grid()->button((right + 2) % 3), Qt::LeftButton);
        }
        QTest::mouseClick(page->grid()->button(right), Qt::LeftButton);
        QTest::mouseClick(page->grid()->button(right), Qt::LeftButton);
        EXPECT_EQ(page->round().asked(), q + 1) << "one question per right card, however often tapped";
        expected[item].first += 1;
        expected[item].second += miss;
        if (q < 9) {
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return page->round().asked() == q + 1 && page->item() != item; }, 5000));
        }
    }
    EXPECT_EQ(page->hints, 2 * 4) << "each wrong card is met with its hint";
    EXPECT_EQ(page->round().firstTry(), 6);
    // Written with the round: read back as the next time the activity opens.
    const auto seen = [&] {
        int n = 0;
        const kit::Mastery record(QString::fromUtf8(info.id), {}, 1);
        for (const auto& [item, counts] : expected) n += record.stats(item).seen;
        return n;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen() == 10; }, 5000));
    const kit::Mastery record(QString::fromUtf8(info.id), {}, 1);
    for (const auto& [item, counts] : expected) {
        EXPECT_EQ(record.stats(item).seen, counts.first) << item.toStdString();
        EXPECT_EQ(record.stats(item).wrong, counts.second) << item.toStdString();
    }
}

// 英文字母's 写一写 from the keyboard alone: after 看一看, Tab reaches the page; Space held writes one
// stroke a press, capital then small; an arrow held moves the pen only the way the line runs (L: down,
// round the corner with Right; l: down), and the wrong way leaves it where it is.
TEST(TraceKeys, LettersTracedWithTheKeys) {
    auto letters = std::make_shared<const std::vector<yyxxs::Letter>>(loaded(yyxxs::loadLetters));
    ASSERT_EQ(letters->size(), 26u);
    const kit::ActivityInfo info{"yyxxs_test_trace_keys", "英文字母", "yīng wén zì mǔ"};
    kit::Activity a(info);
    a.show();
    a.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&a));
    // Holds `keys` until the writing stops moving on (looked at three times in a row), then lets go.
    auto hold = [](yyxxs::LetterTracePage* page, std::vector<Qt::Key> keys) {
        for (Qt::Key k : keys) QTest::keyPress(page, k);
        int still = 0, place = -1;
        while (page->form() < 2 && still < 3) {
            const int now = (page->form() * 100 + page->stroke()) * 10000 + page->pathPoints();
            still = now == place ? still + 1 : 0;
            place = now;
            QTest::qWait(150);
        }
        for (Qt::Key k : keys) QTest::keyRelease(page, k);
    };
    auto open = [&](int index) {
        auto* page = new yyxxs::LetterTracePage(a, letters, index);
        a.setPage(page);
        // 看一看 begins by itself as the page opens; the keys wait for it.
        EXPECT_TRUE(QTest::qWaitFor([&] { return page->demonstrating(); }, 5000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !page->demonstrating(); }, 15000));
        for (int i = 0; i < 30 && !page->hasFocus(); ++i)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &a, Qt::Key_Tab);
        EXPECT_TRUE(page->hasFocus()) << "reached by Tab";
        return page;
    };
    // Space: one press a stroke, for letters of straight and round strokes.
    for (const char* upper : {"L", "A", "s"}) {
        const int index = QChar::fromLatin1(upper[0]).toUpper().unicode() - 'A';
        const yyxxs::Letter& l = (*letters)[size_t(index)];
        yyxxs::LetterTracePage* page = open(index);
        ASSERT_FALSE(page->demonstrating());
        const int strokes = int(l.upperForm.strokes.size() + l.lowerForm.strokes.size());
        int presses = 0;
        while (page->form() < 2 && presses < strokes + 2) {
            const int before = page->form() * 100 + page->stroke();
            hold(page, {Qt::Key_Space});
            ++presses;
            EXPECT_NE(page->form() * 100 + page->stroke(), before) << upper << ": the stroke was written";
        }
        EXPECT_EQ(page->form(), 2) << upper;
        EXPECT_EQ(presses, strokes) << upper << ": one press a stroke";
    }
    // The arrows, along the lines' ways.
    yyxxs::LetterTracePage* page = open('L' - 'A');
    struct Step {
        std::vector<Qt::Key> keys;
        int form, stroke;  // where the writing is after the keys are let go
    };
    const Step steps[] = {
        {{Qt::Key_Up}, 0, 0},     // L's stroke goes down: up does nothing
        {{Qt::Key_Down}, 0, 0},   // down to the corner, and there the pen waits
        {{Qt::Key_Right}, 1, 0},  // round the corner to the end: the capital is written
        {{Qt::Key_Left}, 1, 0},   // l's stroke goes down
        {{Qt::Key_Down}, 2, 0},
    };
    for (const Step& s : steps) {
        hold(page, s.keys);
        EXPECT_EQ(page->form(), s.form) << "after key " << s.keys.front();
        EXPECT_EQ(page->stroke(), s.stroke) << "after key " << s.keys.front();
    }
}
