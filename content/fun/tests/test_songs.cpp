// SPDX-License-Identifier: GPL-3.0-or-later
// The songs: every score adds up bar by bar and gives each lyric syllable its note, a song rendered
// through the synthesiser lasts as long as its score and is not silent, the words light in order as the
// notes are heard, and the menu music is paused while a song plays and playing again after it — whether
// the song ends by itself or the child leaves it.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <cmath>

#include <kit/sing.h>
#include <kit/sound.h>
#include <kit/voice.h>

#include "song_page.h"

using namespace ylzhs;

namespace {

double rms(const std::vector<std::int16_t>& s, size_t from, size_t to) {
    double sum = 0;
    to = std::min(to, s.size());
    for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
    return to > from ? std::sqrt(sum / (to - from)) : 0;
}

// A music the program would play: one second of a quiet hum, looped.
Mix_Music* menuMusic(const QString& dir) {
    const QString path = dir + QStringLiteral("/hum.wav");
    std::vector<std::int16_t> samples(22050);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = std::int16_t(3000 * std::sin(i * 0.05));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return nullptr;
    auto u32 = [&](quint32 v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](quint16 v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF");
    u32(36 + samples.size() * 2);
    f.write("WAVEfmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(22050);
    u32(44100);
    u16(2);
    u16(16);
    f.write("data");
    u32(samples.size() * 2);
    f.write(reinterpret_cast<const char*>(samples.data()), qint64(samples.size() * 2));
    f.close();
    return Mix_LoadMUS(path.toLocal8Bit().constData());
}

Song shortSong() {
    QString error;
    auto song = parseSong(QJsonObject{{QStringLiteral("title"), QStringLiteral("Do Re Mi")},
                                      {QStringLiteral("tempo"), 240},
                                      {QStringLiteral("notes"), QStringLiteral("1 2 3 ~3")},
                                      {QStringLiteral("chords"), QStringLiteral("1")},
                                      {QStringLiteral("lyrics"), QStringLiteral("do re mi")}},
                          &error);
    EXPECT_TRUE(song.has_value()) << error.toStdString();
    return *song;
}

// The pitch of s[from, to) by normalised autocorrelation (70–500 Hz): the highest peak, then its half
// lag if that correlates nearly as well (so a sung note is not heard an octave low), with parabolic
// interpolation. 0 when nothing repeats (r below 0.5). Taking instead the first of several near-equal
// peaks, as trackers for speech do, mistakes a close vowel's formant ringing (i at 260 Hz sung at
// 247) for its pitch.
double pitchOf(const std::vector<std::int16_t>& s, int rate, int from, int to) {
    const int minLag = rate / 500, maxLag = rate / 70;
    const int window = to - from - maxLag - 2;
    if (from < 0 || window < rate / 50 || to > int(s.size())) return 0;
    std::vector<double> r(size_t(maxLag + 2), 0.0);
    int best = minLag;
    for (int lag = minLag; lag <= maxLag + 1; ++lag) {
        double xy = 0, xx = 0, yy = 0;
        for (int i = 0; i < window; ++i) {
            const double x = s[size_t(from + i)], y = s[size_t(from + i + lag)];
            xy += x * y;
            xx += x * x;
            yy += y * y;
        }
        r[size_t(lag)] = xy / std::sqrt(xx * yy + 1e-9);
        if (lag <= maxLag && r[size_t(lag)] > r[size_t(best)]) best = lag;
    }
    if (r[size_t(best)] < 0.5) return 0;
    for (int half = best / 2 - 1; half <= best / 2 + 1; ++half)
        if (half > minLag && r[size_t(half)] > 0.9 * r[size_t(best)] &&
            r[size_t(half)] >= r[size_t(half - 1)] && r[size_t(half)] >= r[size_t(half + 1)]) {
            best = half;
            break;
        }
    const double a = r[size_t(best - 1)], b = r[size_t(best)], c = r[size_t(best + 1)];
    const double shift = (a - 2 * b + c) != 0 ? 0.5 * (a - c) / (a - 2 * b + c) : 0;
    return rate / (best + shift);
}

}  // namespace

TEST(Songs, EveryScoreAddsUpAndGivesEachSyllableItsNote) {
    for (const char* file : {"ylzhs/songs_zh.json", "ylzhs/songs_en.json"}) {
        SCOPED_TRACE(file);
        QString error;
        const auto songs = loadSongs(QString::fromLatin1(file), &error);
        ASSERT_GE(songs.size(), 12u) << error.toStdString();
        for (const Song& s : songs) {
            SCOPED_TRACE(s.title.toStdString());
            EXPECT_EQ(scoreProblems(s), QStringList())
                << scoreProblems(s).join(QStringLiteral("; ")).toStdString();
            // The lyric units are sung in order, each once.
            int expected = 0;
            for (const auto& note : s.tune.melody) {
                if (note.lyric < 0) continue;
                EXPECT_EQ(note.lyric, expected);
                ++expected;
            }
            for (const auto& note : s.tune.melody) {
                if (note.pitch > 0) {
                    EXPECT_TRUE(note.pitch >= 48 && note.pitch <= 84) << "out of a child's range";
                }
            }
        }
    }
}

TEST(Songs, TheScoreCheckFindsAWrongBarAndAMissingSyllable) {
    QString error;
    const auto bad = parseSong(QJsonObject{{QStringLiteral("title"), QStringLiteral("x")},
                                           {QStringLiteral("notes"), QStringLiteral("1 2 3 | 1 2")},
                                           {QStringLiteral("chords"), QStringLiteral("1 1")},
                                           {QStringLiteral("lyrics"), QStringLiteral("one two three four")}},
                               &error);
    ASSERT_TRUE(bad.has_value());
    const QStringList problems = scoreProblems(*bad);
    EXPECT_EQ(problems.size(), 3) << problems.join(QStringLiteral("; ")).toStdString();
    EXPECT_FALSE(parseSong(QJsonObject{{QStringLiteral("title"), QStringLiteral("x")},
                                       {QStringLiteral("notes"), QStringLiteral("1 9")}},
                           &error));
    EXPECT_TRUE(error.contains(QStringLiteral("9")));
}

TEST(Songs, ARenderedSongLastsAsLongAsItsScoreAndIsNeverSilent) {
    for (const char* file : {"ylzhs/songs_zh.json", "ylzhs/songs_en.json"}) {
        QString error;
        for (const Song& s : loadSongs(QString::fromLatin1(file), &error)) {
            SCOPED_TRACE(s.title.toStdString());
            const kit::Pcm pcm = kit::renderTune(s.tune);
            ASSERT_FALSE(pcm.samples.empty()) << "no synthesiser";
            const double scored = s.beats() * 60.0 / s.tune.tempo;
            const double heard = double(pcm.samples.size()) / pcm.sampleRate;
            EXPECT_GE(heard, scored - 0.1);
            EXPECT_LE(heard, scored + 1.5);
            // Every half second of the score has sound in it (the songs have no long rests).
            const size_t window = pcm.sampleRate / 2;
            for (size_t at = 0; at + window <= size_t(scored * pcm.sampleRate); at += window)
                EXPECT_GT(rms(pcm.samples, at, at + window), 40)
                    << "silent at " << double(at) / pcm.sampleRate << " s";
        }
    }
}

// The songs are sung: every syllable of each song's first line, measured by the tracker above (not
// the singer's own period marks), lies within a quarter tone (50 cents) of its note an octave
// down, is heard, and keeps to its note's length. KALINDO_SONG_WAV=<dir> writes each line to listen.
TEST(Songs, EveryFirstLineIsSungOnItsNotes) {
    double worst = 0;
    int sung = 0, lines = 0;
    for (const char* file : {"ylzhs/songs_zh.json", "ylzhs/songs_en.json"}) {
        QString error;
        for (const Song& full : loadSongs(QString::fromLatin1(file), &error)) {
            SCOPED_TRACE(full.title.toStdString());
            ASSERT_FALSE(full.lines.empty());
            // The song up to the end of its first line.
            Song s = full;
            const int lineEnd = full.lines.front().second;  // the first unit of the second line
            size_t end = 0;
            while (end < s.tune.melody.size() && s.tune.melody[end].lyric < lineEnd) ++end;
            s.tune.melody.resize(end);
            const kit::Pcm pcm = singSong(s);
            ASSERT_FALSE(pcm.samples.empty());
            if (qEnvironmentVariableIsSet("KALINDO_SONG_WAV"))
                kit::writeWav(
                    qEnvironmentVariable("KALINDO_SONG_WAV") + QStringLiteral("/%1.wav").arg(full.title),
                    pcm);
            const auto spans = kit::noteSpans(s.tune, pcm.sampleRate);
            ++lines;
            int inLine = 0;
            for (size_t k = 0; k < s.tune.melody.size(); ++k) {
                const kit::Note& note = s.tune.melody[k];
                if (note.lyric < 0 || note.pitch <= 0) continue;
                const QString unit = s.units.value(note.lyric);
                // The middle of the note: its consonant and its fades left out.
                const int from = spans[k].start + spans[k].length / 5,
                          to = spans[k].start + spans[k].length * 4 / 5;
                const double hz = pitchOf(pcm.samples, pcm.sampleRate, from, to);
                ASSERT_GT(hz, 0) << unit.toStdString() << " is not heard";
                const double want = kit::noteHz(note.pitch + kSingTranspose);
                const double cents = 1200 * std::log2(hz / want);
                worst = std::max(worst, std::abs(cents));
                EXPECT_LT(std::abs(cents), 50.0)
                    << unit.toStdString() << ": " << hz << " Hz for " << want << " Hz";
                double tail = 0;
                for (int i = spans[k].start + spans[k].length * 92 / 100;
                     i < spans[k].start + spans[k].length; ++i)
                    tail = std::max(tail, double(std::abs(pcm.samples[size_t(i)])));
                EXPECT_LT(tail, 100.0) << unit.toStdString() << " runs into the next note";
                ++sung;
                ++inLine;
            }
            EXPECT_EQ(inLine, lineEnd - full.lines.front().first) << "a syllable of the line is not sung";
        }
    }
    std::printf("songs: %d syllables of %d first lines sung, worst %.1f cents from the score\n", sung, lines,
                worst);
}

// The voice's instructions are never cut flat at full scale: re-pitching adds up above espeak-ng's
// own peaks, and the sample conversion used to clamp them (17 samples in 打地鼠's instruction, 26 in
// the song list's). Each case: a sentence as the activity says it.
TEST(Songs, SpokenInstructionsAreNeverClipped) {
    const struct {
        const char* where;
        const char* hanzi;
        const char* pinyin;
    } cases[] = {
        {"打地鼠", "快用小锤子敲一敲！", "kuài yòng xiǎo chuí zi qiāo yi qiāo"},
        {"打地鼠", "小地鼠钻出来了，", "xiǎo dì shǔ zuān chū lai le"},
        {"儿歌", "选一首儿歌，我们一起唱吧！", "xuǎn yī shǒu ér gē wǒ men yī qǐ chàng ba"},
        {"praise", "太好了！", "tài hǎo le"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hanzi);
        const kit::Pcm pcm =
            kit::voice().synthesize({kit::zh(QString::fromUtf8(c.hanzi), QString::fromUtf8(c.pinyin))});
        ASSERT_FALSE(pcm.samples.empty()) << "no voice";
        int fullScale = 0, peak = 0;
        for (std::int16_t v : pcm.samples) {
            fullScale += std::abs(int(v)) >= 32767;
            peak = std::max(peak, std::abs(int(v)));
        }
        EXPECT_EQ(fullScale, 0) << c.where << ": samples at full scale";
        EXPECT_GT(peak, 8000) << "spoken too quietly to measure";
    }
}

TEST(Songs, TheWordsLightInOrderAndTheMenuMusicPausesAndComesBack) {
    QTemporaryDir dir;
    Mix_Music* music = menuMusic(dir.path());
    ASSERT_NE(music, nullptr) << Mix_GetError();
    ASSERT_EQ(Mix_PlayMusic(music, -1), 0);
    ASSERT_EQ(Mix_PausedMusic(), 0);

    // Ends by itself: the units light 0, 1, 2 as the notes are heard; the music comes back.
    {
        SongPage page(shortSong());
        std::vector<int> lit;
        QObject::connect(&kit::tunePlayer(), &kit::TunePlayer::noteStarted, &page, [&] {
            if (lit.empty() || lit.back() != page.litUnit()) lit.push_back(page.litUnit());
        });
        QSignalSpy finished(&kit::tunePlayer(), &kit::TunePlayer::finished);
        page.play();
        EXPECT_EQ(Mix_PausedMusic(), 1) << "the menu music plays on under the song";
        ASSERT_TRUE(finished.wait(15000));
        EXPECT_EQ(lit, (std::vector<int>{0, 1, 2}));
        EXPECT_EQ(page.litUnit(), -1);
        EXPECT_EQ(Mix_PausedMusic(), 0) << "the menu music did not come back";
    }
    // Left half way (back or exit deletes the page): the music comes back too.
    {
        auto* page = new SongPage(shortSong());
        page->play();
        EXPECT_EQ(Mix_PausedMusic(), 1);
        delete page;
        EXPECT_FALSE(kit::tunePlayer().playing());
        EXPECT_EQ(Mix_PausedMusic(), 0);
    }
    Mix_HaltMusic();
    Mix_FreeMusic(music);
}

// A word sung over several notes is cut from the word said whole: each cut falls in the quiet between
// its syllables, even where that is far from the letters' share, and the pieces together are the
// word without its silence around it. Each case: syllables as loud bursts (start, length in ms)
// with quiet gaps between them, the parts as written, and where the cuts must fall (ms).
TEST(Songs, AWordIsCutInTheQuietBetweenItsSyllables) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> bursts;
        QStringList parts;
        std::vector<std::pair<int, int>> cutWithin;  // each cut's allowed range
    };
    const Case cases[] = {
        // "twin" is four letters of seven, but here its sound is short: the cut follows the sound.
        {"twin-kle", {{50, 130}, {200, 230}}, {"twin", "kle"}, {{180, 200}}},
        {"ba-na-na", {{40, 150}, {210, 150}, {380, 200}}, {"ba", "na", "na"}, {{190, 210}, {360, 380}}},
        {"hap-py", {{20, 300}, {340, 100}}, {"hap", "py"}, {{320, 340}}},
    };
    constexpr int rate = 22050;
    const auto ms = [](int m) { return m * rate / 1000; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int end = 0;
        for (auto [start, length] : c.bursts) end = std::max(end, start + length);
        std::vector<std::int16_t> word(size_t(ms(end + 60)), 0);
        for (auto [start, length] : c.bursts)
            for (int i = ms(start); i < ms(start + length); ++i)
                word[size_t(i)] = std::int16_t(8000 * std::sin(2 * M_PI * 150.0 * i / rate));
        const auto pieces = splitWord(word, rate, c.parts);
        ASSERT_EQ(pieces.size(), size_t(c.parts.size()));
        // Glued back together, the pieces are the word from its first sound to its last.
        std::vector<std::int16_t> glued;
        for (const auto& p : pieces) {
            EXPECT_FALSE(p.empty());
            glued.insert(glued.end(), p.begin(), p.end());
        }
        size_t first = 0, last = word.size();
        while (first < last && std::abs(word[first]) < 300) ++first;
        while (last > first && std::abs(word[last - 1]) < 300) --last;
        EXPECT_TRUE(
            std::equal(glued.begin(), glued.end(), word.begin() + long(first), word.begin() + long(last)) &&
            glued.size() == last - first);
        size_t at = first;
        for (size_t k = 0; k + 1 < pieces.size(); ++k) {
            at += pieces[k].size();
            const double cutMs = at * 1000.0 / rate;
            EXPECT_GE(cutMs, c.cutWithin[k].first) << "cut " << k;
            EXPECT_LE(cutMs, c.cutWithin[k].second) << "cut " << k;
        }
    }
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // As inside Kalindo: the program has opened the mixer and plays its music before any activity.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        std::fprintf(stderr, "no audio device, not even the silent one: %s\n", SDL_GetError());
        return 1;
    }
    Mix_AllocateChannels(16);
    QApplication app(argc, argv);
    const int result = RUN_ALL_TESTS();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return result;
}
