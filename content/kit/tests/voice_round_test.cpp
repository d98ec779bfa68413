// SPDX-License-Identifier: GPL-3.0-or-later
// A quiz round listened to through SDL's disk audio driver: after a right answer on the last
// question, the praise, the star phrase of the round's end and the next question are each heard
// whole, in that order. The raw output is measured against the lengths the voice synthesises: a cut
// anywhere would shorten what is heard.
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

#include "audio/mixer.h"
#include "kit/activity.h"
#include "kit/voice.h"

namespace {

constexpr int kRate = 44100;  // the mixer's output: 44.1 kHz stereo, 16 bit
constexpr int kFrameMs = 10;

// Loud 10 ms frames of a mono signal.
std::vector<bool> loudFrames(const std::vector<std::int16_t>& mono, int rate, double threshold) {
    const int frame = rate * kFrameMs / 1000;
    std::vector<bool> loud;
    for (std::size_t at = 0; at + frame <= mono.size(); at += frame) {
        double sum = 0;
        for (int i = 0; i < frame; ++i) sum += double(mono[at + i]) * mono[at + i];
        loud.push_back(std::sqrt(sum / frame) > threshold);
    }
    return loud;
}

// From the first loud frame to the last, in ms; -1 when nothing sounds.
int soundingSpanMs(const std::vector<bool>& loud) {
    int first = -1, last = -1;
    for (int i = 0; i < int(loud.size()); ++i) {
        if (!loud[i]) continue;
        if (first < 0) first = i;
        last = i;
    }
    return first < 0 ? -1 : (last - first + 1) * kFrameMs;
}

int spanMs(const kit::Speech& speech) {
    const kit::Pcm pcm = kit::voice().synthesize(speech);
    return soundingSpanMs(loudFrames(pcm.samples, pcm.sampleRate, 300));
}

// The sounding stretches of the recording: runs of loud frames, joined across gaps shorter than
// `joinMs` (the gaps inside a sentence), as {start, end} in ms.
std::vector<std::pair<int, int>> stretches(const std::vector<bool>& loud, int joinMs) {
    std::vector<std::pair<int, int>> found;
    for (int i = 0; i < int(loud.size()); ++i) {
        if (!loud[i]) continue;
        const int at = i * kFrameMs;
        if (!found.empty() && at - found.back().second <= joinMs)
            found.back().second = at + kFrameMs;
        else
            found.push_back({at, at + kFrameMs});
    }
    return found;
}

const kit::ActivityInfo kInfo{"voice_round_test", "认识动物", "rèn shi dòng wù"};

TEST(VoiceRound, PraiseStarPhraseAndNextQuestionAreHeardWholeInOrder) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path() + "/data"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + "/config"));
    const QString raw = home.path() + QStringLiteral("/out.raw");
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(raw));
    ASSERT_TRUE(kit::audio::ready());
    Mix_Volume(int(kit::audio::Channel::Cue), 0);  // the chimes would blur the speech's edges

    const kit::Speech stars{
        kit::zh(QStringLiteral("太棒了！三颗星！"), QStringLiteral("tài bàng le! sān kē xīng!"))};
    const kit::Speech question{
        kit::zh(QStringLiteral("小狗在哪里？"), QStringLiteral("xiǎo gǒu zài nǎ lǐ?"))};
    // The praise is one of the kit's few; each is tried against what was heard.
    const std::vector<kit::Speech> praises{
        {kit::zh(QStringLiteral("真棒！"), QStringLiteral("zhēn bàng"))},
        {kit::zh(QStringLiteral("太好了！"), QStringLiteral("tài hǎo le"))},
        {kit::zh(QStringLiteral("你真厉害！"), QStringLiteral("nǐ zhēn lì hai"))},
        {kit::zh(QStringLiteral("答对了！"), QStringLiteral("dá duì le"))},
        {kit::zh(QStringLiteral("好极了！"), QStringLiteral("hǎo jí le"))},
        {kit::zh(QStringLiteral("真聪明！"), QStringLiteral("zhēn cōng ming"))}};

    kit::Activity a(kInfo);
    a.show();
    auto* page = new QWidget;
    a.setPage(page);
    QTest::qWait(300);
    QFile file(raw);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const qint64 from = file.size();

    // The last question answered right: praise, the round's stars, and the game asks again at once.
    QSignalSpy heard(&kit::voice(), &kit::Voice::finished);
    a.celebrate();
    a.roundFinished(3, page);
    kit::SpeechJob* next = kit::voice().say(question, page);
    QSignalSpy nextHeard(next, &kit::SpeechJob::finished);
    ASSERT_TRUE(nextHeard.wait(20000));
    EXPECT_EQ(heard.count(), 3);  // each heard to its end: none was cut
    QTest::qWait(400);            // the device's buffer reaches the file

    ASSERT_TRUE(file.seek(from));
    const QByteArray bytes = file.readAll();
    std::vector<std::int16_t> mono(bytes.size() / 4);
    const auto* s = reinterpret_cast<const std::int16_t*>(bytes.constData());
    for (std::size_t i = 0; i < mono.size(); ++i) mono[i] = std::int16_t((int(s[2 * i]) + s[2 * i + 1]) / 2);
    const std::vector<bool> loud = loudFrames(mono, kRate, 150);

    // Three stretches of speech with a breath between them (gaps inside a sentence are shorter).
    const auto found = stretches(loud, 200);
    ASSERT_EQ(found.size(), 3u) << "stretches heard: " << found.size();
    const int starsMs = spanMs(stars), questionMs = spanMs(question);
    int praiseError = 1 << 30;
    for (const auto& praise : praises)
        praiseError = std::min(praiseError, std::abs(found[0].second - found[0].first - spanMs(praise)));
    // The voice plays at the volume set for it, so quiet edges may fall below the threshold: allow
    // a little either way, far less than any word.
    constexpr int kToleranceMs = 120;
    EXPECT_LE(praiseError, kToleranceMs);
    EXPECT_NEAR(found[1].second - found[1].first, starsMs, kToleranceMs);
    EXPECT_NEAR(found[2].second - found[2].first, questionMs, kToleranceMs);
    // In order, with the praise after its chime's moment and a breath before each of the others.
    EXPECT_GE(found[1].first - found[0].second, 200);
    EXPECT_GE(found[2].first - found[1].second, 200);
}

}  // namespace
