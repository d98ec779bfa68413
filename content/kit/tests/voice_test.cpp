// SPDX-License-Identifier: GPL-3.0-or-later
// The voice: Chinese and English texts become speech of a speech-like length and loudness with one
// unit mark per syllable or word; a text it cannot fully read is said as far as it can; playing
// follows the mixer (units in order, one finished), a new say() cuts the old one, and the music is
// lowered while it speaks and put back exactly.
#include <SDL_mixer.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <cmath>

#include "audio/mixer.h"
#include "kit/voice.h"
#include "voice/engine.h"

namespace {

double seconds(const kit::Pcm& pcm) { return double(pcm.samples.size()) / pcm.sampleRate; }

double rms(const std::vector<std::int16_t>& s) {
    double sum = 0;
    for (std::int16_t v : s) sum += double(v) * v;
    return s.empty() ? 0 : std::sqrt(sum / double(s.size()));
}

// Share of 10 ms frames that are loud: speech has pauses between words, but most of it sounds.
double soundingShare(const kit::Pcm& pcm) {
    const int frame = pcm.sampleRate / 100;
    int loud = 0, frames = 0;
    for (std::size_t at = 0; at + frame <= pcm.samples.size(); at += frame, ++frames) {
        double sum = 0;
        for (int i = 0; i < frame; ++i) sum += double(pcm.samples[at + i]) * pcm.samples[at + i];
        if (std::sqrt(sum / frame) > 500) ++loud;
    }
    return frames ? double(loud) / frames : 0;
}

TEST(Voice, TextsBecomeSpeech) {
    const struct {
        const char* name;
        kit::Utterance utterance;
        int units;
        double minSeconds, maxSeconds;
    } cases[] = {
        {"question", kit::zh(QStringLiteral("小狗在哪里？")), 5, 0.8, 3.0},
        {"proofread", kit::zh(QStringLiteral("长大"), QStringLiteral("zhǎng dà")), 2, 0.3, 1.5},
        {"carriers", kit::zhPinyin(QStringLiteral("bō pō mō fó")), 4, 0.7, 3.0},
        {"numbered", kit::zhPinyin(QStringLiteral("ni3 hao3")), 2, 0.3, 1.5},
        {"praise", kit::zh(QStringLiteral("真棒！你答对了。")), 6, 0.9, 3.5},
        {"word", kit::en(QStringLiteral("dog")), 1, 0.2, 1.2},
        {"sentence", kit::en(QStringLiteral("Good morning, little friend!")), 4, 0.8, 3.0},
        {"letters", kit::enLetters(QStringLiteral("ABC")), 3, 0.6, 3.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const kit::Pcm pcm = kit::voice().synthesize({c.utterance});
        EXPECT_GT(seconds(pcm), c.minSeconds);
        EXPECT_LT(seconds(pcm), c.maxSeconds);
        EXPECT_GT(rms(pcm.samples), 1000.0);
        EXPECT_GT(soundingShare(pcm), 0.4);
        ASSERT_EQ(pcm.unitStarts.size(), 1u);
        ASSERT_EQ(int(pcm.unitStarts[0].size()), c.units);
        for (std::size_t k = 0; k < pcm.unitStarts[0].size(); ++k) {
            EXPECT_GE(pcm.unitStarts[0][k], k ? pcm.unitStarts[0][k - 1] : 0);
            EXPECT_LT(pcm.unitStarts[0][k], int(pcm.samples.size()));
        }
    }
}

// A letter is said by its name: in "A cat sat." espeak-ng reads "A" as the article's short "uh";
// spelled (as the voice spells letters) it is the long "ay".
TEST(Voice, LettersByTheirNames) {
    kit::voice_engine::Settings settings;
    settings.voice = "en-us";
    const auto article = kit::voice_engine::synthesize("A cat sat.", settings);
    settings.ssml = true;
    const auto letter = kit::voice_engine::synthesize(
        "<speak><say-as interpret-as=\"characters\">A</say-as> cat sat.</speak>", settings);
    ASSERT_TRUE(article.ok && letter.ok);
    ASSERT_GE(article.wordStarts.size(), 2u);
    ASSERT_GE(letter.wordStarts.size(), 2u);
    const int articleLength = article.wordStarts[1] - article.wordStarts[0];
    const int letterLength = letter.wordStarts[1] - letter.wordStarts[0];
    EXPECT_GT(letterLength, 2 * articleLength);
    // enLetters() spells, and so does en() for a lone letter.
    const kit::Pcm spelled = kit::voice().synthesize({kit::enLetters(QStringLiteral("A"))});
    const kit::Pcm alone = kit::voice().synthesize({kit::en(QStringLiteral("A"))});
    EXPECT_GT(seconds(spelled), 0.2);
    EXPECT_NEAR(seconds(alone), seconds(spelled), 0.02);
}

// The synthesiser is let go of while nothing speaks and comes back for the next word: unloaded for
// real each time (its tables go with it), and a later load speaks exactly as the first did. (Within
// one load espeak-ng cannot be ended twice: the second end never returns.) The first text is said by
// a fresh load too: within one load espeak-ng carries a little of one text's state into the next.
// (Sample for sample they differ: the breath in the voice comes from the C library's random numbers.)
TEST(Voice, EngineReleasedAndLoadedAgain) {
    kit::voice_engine::Settings settings;
    settings.voice = "cmn-latn-pinyin+f3";
    // The voice's worker may still be measuring its pitch (a synthesis): release() waits for nobody.
    QElapsedTimer waited;
    waited.start();
    while (!kit::voice_engine::release() && waited.elapsed() < 10000) QTest::qWait(10);
    ASSERT_LT(waited.elapsed(), 10000);
    const auto first = kit::voice_engine::synthesize("ni3 hao3", settings);
    ASSERT_TRUE(first.ok);
    ASSERT_FALSE(first.samples.empty());
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(kit::voice_engine::release());
        EXPECT_EQ(dlopen("libespeak-ng.so.1", RTLD_NOW | RTLD_NOLOAD), nullptr);
        // Nothing loaded: a second release has nothing to end.
        EXPECT_TRUE(kit::voice_engine::release());
        const auto again = kit::voice_engine::synthesize("ni3 hao3", settings);
        ASSERT_TRUE(again.ok);
        EXPECT_EQ(again.sampleRate, first.sampleRate);
        EXPECT_EQ(again.samples.size(), first.samples.size());
        EXPECT_EQ(again.wordStarts, first.wordStarts);
        EXPECT_NEAR(rms(again.samples), rms(first.samples), 0.05 * rms(first.samples));
    }
}

TEST(Voice, SaysWhatItCanOfTextOutsideTheDictionary) {
    const kit::Utterance u = kit::zh(QStringLiteral("小狗𪚥跑"));
    EXPECT_EQ(kit::voice().pinyinFor(u), QStringLiteral("xiǎo gǒu pǎo"));
    const kit::Pcm pcm = kit::voice().synthesize({u});
    EXPECT_GT(seconds(pcm), 0.4);
    ASSERT_EQ(pcm.unitStarts.size(), 1u);
    EXPECT_EQ(pcm.unitStarts[0].size(), 3u);
    // Nothing sayable at all: no sound, no crash.
    const kit::Pcm none =
        kit::voice().synthesize({kit::zh(QStringLiteral("！？…")), kit::en(QStringLiteral("  "))});
    EXPECT_TRUE(none.samples.empty());
}

TEST(Voice, PlaysUnitsInOrderAndFinishesOnce) {
    ASSERT_TRUE(kit::audio::ready());
    kit::Voice& v = kit::voice();
    QSignalSpy started(&v, &kit::Voice::started);
    QSignalSpy units(&v, &kit::Voice::unitStarted);
    QSignalSpy finished(&v, &kit::Voice::finished);
    v.say(
        {kit::zh(QStringLiteral("小狗"), QStringLiteral("xiǎo gǒu")), kit::en(QStringLiteral("little dog"))});
    EXPECT_TRUE(v.speaking());
    ASSERT_TRUE(finished.wait(10000));
    QTest::qWait(100);
    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(v.speaking());
    const QList<QPair<int, int>> expected = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    ASSERT_EQ(units.count(), expected.size());
    for (int i = 0; i < units.count(); ++i) {
        EXPECT_EQ(units[i][0].toInt(), expected[i].first);
        EXPECT_EQ(units[i][1].toInt(), expected[i].second);
    }
}

TEST(Voice, ANewSayCutsTheOldOne) {
    kit::Voice& v = kit::voice();
    QSignalSpy units(&v, &kit::Voice::unitStarted);
    QSignalSpy finished(&v, &kit::Voice::finished);
    v.say({kit::zh(QStringLiteral("这是一句很长很长的话，会被打断。")),
           kit::en(QStringLiteral("never heard"))});
    QTest::qWait(150);
    v.say(kit::zh(QStringLiteral("好"), QStringLiteral("hǎo")));
    ASSERT_TRUE(finished.wait(10000));
    QTest::qWait(200);
    EXPECT_EQ(finished.count(), 1);
    for (const auto& args : units) EXPECT_EQ(args[0].toInt(), 0);  // the English never started
    // stop() ends it without a finished signal.
    v.say(kit::zh(QStringLiteral("小猫在哪里？")));
    QTest::qWait(100);
    v.stop();
    EXPECT_FALSE(v.speaking());
    EXPECT_FALSE(kit::audio::playing(kit::audio::Channel::Voice));
    QTest::qWait(300);
    EXPECT_EQ(finished.count(), 1);
}

TEST(Voice, MusicIsLoweredWhileSpeakingAndRestoredExactly) {
    ASSERT_TRUE(kit::audio::ready());
    Mix_VolumeMusic(97);
    kit::Voice& v = kit::voice();
    QSignalSpy finished(&v, &kit::Voice::finished);
    v.say(kit::zh(QStringLiteral("听一听"), QStringLiteral("tīng yi tīng")));
    EXPECT_LT(Mix_VolumeMusic(-1), 97);
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(Mix_VolumeMusic(-1), 97);
    // Cut by a new say() and then stopped: still restored once, exactly.
    v.say(kit::zh(QStringLiteral("一二三")));
    v.say(kit::zh(QStringLiteral("四五六")));
    EXPECT_LT(Mix_VolumeMusic(-1), 97);
    v.stop();
    EXPECT_EQ(Mix_VolumeMusic(-1), 97);
}

TEST(Voice, WavFileRoundTrip) {
    const kit::Pcm pcm = kit::voice().synthesize({kit::zh(QStringLiteral("你好"))});
    const QString path = QDir::tempPath() + QStringLiteral("/kalindo-voice-test.wav");
    ASSERT_TRUE(kit::writeWav(path, pcm));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_EQ(bytes.size(), 44 + int(pcm.samples.size()) * 2);
    EXPECT_EQ(bytes.left(4), QByteArray("RIFF"));
    EXPECT_EQ(bytes.mid(8, 4), QByteArray("WAVE"));
    const auto* data = reinterpret_cast<const std::int16_t*>(bytes.constData() + 44);
    EXPECT_TRUE(std::equal(pcm.samples.begin(), pcm.samples.end(), data));
    file.remove();
}

}  // namespace

namespace {

// What each job of a test was heard doing, in order: "praise:started", "praise:finished", …
struct Log {
    QStringList events;
    void follow(kit::SpeechJob* job, const QString& name) {
        QObject::connect(job, &kit::SpeechJob::started, [this, name] { events << name + ":started"; });
        QObject::connect(job, &kit::SpeechJob::finished, [this, name] { events << name + ":finished"; });
        QObject::connect(job, &kit::SpeechJob::cut, [this, name] { events << name + ":cut"; });
    }
    bool waitFor(const QString& event, int ms = 15000) {
        QElapsedTimer t;
        t.start();
        while (!events.contains(event) && t.elapsed() < ms) QTest::qWait(20);
        return events.contains(event);
    }
};

}  // namespace

TEST(VoiceJobs, WholeSpeechIsNeverCutByTheNextQuestion) {
    kit::Voice& v = kit::voice();
    v.stop();
    Log log;
    log.follow(v.say(kit::zh(QStringLiteral("这个问题会被回答打断。")), nullptr), QStringLiteral("question"));
    QTest::qWait(100);
    // A right answer: praise and the star phrase said whole, then the next question asked at once.
    log.follow(v.say(kit::zh(QStringLiteral("真棒！"), QStringLiteral("zhēn bàng")), nullptr,
                     kit::Voice::Turn::Whole, 200),
               QStringLiteral("praise"));
    log.follow(v.say(kit::zh(QStringLiteral("下一题。"), QStringLiteral("xià yì tí.")), nullptr),
               QStringLiteral("next"));
    log.follow(v.say(kit::zh(QStringLiteral("三颗星！"), QStringLiteral("sān kē xīng!")), nullptr,
                     kit::Voice::Turn::Whole),
               QStringLiteral("stars"));
    ASSERT_TRUE(log.waitFor(QStringLiteral("next:finished"))) << log.events.join(' ').toStdString();
    EXPECT_EQ(log.events,
              QStringList({"question:started", "question:cut", "praise:started", "praise:finished",
                           "stars:started", "stars:finished", "next:started", "next:finished"}));
    EXPECT_FALSE(v.speaking());
}

TEST(VoiceJobs, TheChildsOwnPressCutsEverything) {
    kit::Voice& v = kit::voice();
    Log log;
    log.follow(v.say(kit::zh(QStringLiteral("你真厉害！你真厉害！")), nullptr, kit::Voice::Turn::Whole),
               QStringLiteral("praise"));
    log.follow(v.say(kit::zh(QStringLiteral("下一题。")), nullptr), QStringLiteral("question"));
    QTest::qWait(150);
    log.follow(
        v.say(kit::zh(QStringLiteral("小猫"), QStringLiteral("xiǎo māo")), nullptr, kit::Voice::Turn::Now),
        QStringLiteral("press"));
    ASSERT_TRUE(log.waitFor(QStringLiteral("press:finished")));
    EXPECT_TRUE(log.events.contains(QStringLiteral("praise:cut")));
    EXPECT_TRUE(log.events.contains(QStringLiteral("question:cut")));
    EXPECT_FALSE(log.events.contains(QStringLiteral("question:started")));
}

TEST(VoiceJobs, APageThatGoesAwayEndsOnlyItsOwnSpeech) {
    kit::Voice& v = kit::voice();
    Log log;
    auto* first = new QObject;
    QObject second;
    // Two pages sharing the voice: the first's praise is playing, the second's question waits.
    log.follow(v.say(kit::zh(QStringLiteral("太好了！太好了！太好了！")), first, kit::Voice::Turn::Whole),
               QStringLiteral("first"));
    log.follow(v.say(kit::zh(QStringLiteral("小狗在哪里？")), &second), QStringLiteral("second"));
    QTest::qWait(200);
    delete first;
    EXPECT_TRUE(log.events.contains(QStringLiteral("first:cut")));
    ASSERT_TRUE(log.waitFor(QStringLiteral("second:finished")));
    // The second page's own job, cancelled, does not touch a third page's.
    QObject third;
    log.follow(v.say(kit::zh(QStringLiteral("一")), &third, kit::Voice::Turn::Whole), QStringLiteral("a"));
    kit::SpeechJob* b = v.say(kit::zh(QStringLiteral("二")), &second);
    log.follow(b, QStringLiteral("b"));
    b->cancel();
    ASSERT_TRUE(log.waitFor(QStringLiteral("a:finished")));
    EXPECT_TRUE(log.events.contains(QStringLiteral("b:cut")));
    EXPECT_FALSE(log.events.contains(QStringLiteral("b:started")));
}

TEST(VoiceJobs, UnitsCountOnAcrossClauses) {
    // Two clauses in one utterance: the highlight goes on to the third syllable, not back to the first.
    kit::Voice& v = kit::voice();
    QList<int> units;
    kit::SpeechJob* job = v.say(kit::zh(QStringLiteral("小狗，跑"), QStringLiteral("xiǎo gǒu, pǎo")));
    QObject::connect(job, &kit::SpeechJob::unitStarted, [&](int, int unit) { units << unit; });
    QSignalSpy done(job, &kit::SpeechJob::finished);
    ASSERT_TRUE(done.wait(10000));
    EXPECT_EQ(units, QList<int>({0, 1, 2}));
}

TEST(VoiceJobs, SpeechSaidFromACutHandlerIsHeard) {
    // A page that answers "my speech was cut" by saying something again must not lose either job.
    kit::Voice& v = kit::voice();
    Log log;
    kit::SpeechJob* first = v.say(kit::zh(QStringLiteral("这是一句很长很长的话。")));
    log.follow(first, QStringLiteral("first"));
    QObject::connect(first, &kit::SpeechJob::cut, [&] {
        log.follow(v.say(kit::zh(QStringLiteral("好"), QStringLiteral("hǎo"))), QStringLiteral("third"));
    });
    QTest::qWait(100);
    kit::SpeechJob* second = v.say(kit::zh(QStringLiteral("小狗"), QStringLiteral("xiǎo gǒu")));
    // The handler ran once the second was playing, and its say() — the newest — cut it.
    EXPECT_TRUE(second->ended());
    EXPECT_FALSE(second->heardWhole());
    ASSERT_TRUE(log.waitFor(QStringLiteral("third:finished")));
    QTest::qWait(100);
    EXPECT_TRUE(log.events.contains(QStringLiteral("first:cut")));
    EXPECT_FALSE(v.speaking());
}
