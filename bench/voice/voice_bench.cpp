// SPDX-License-Identifier: GPL-3.0-or-later
// voice-bench: synthesis time per text (espeak-ng alone and with the shaped tones), and the time from
// say() until the first sample of the speech has been handed to the mixer, as a card press would see
// it. Run with a sound device, SDL's disk driver or the dummy driver (the mixer clock runs the same).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "audio/mixer.h"
#include "kit/sound.h"
#include "kit/voice.h"
#include "voice/tones.h"

namespace {

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

const struct {
    const char* name;
    kit::Utterance utterance;
} kTexts[] = {
    {"card word 小狗", kit::zh(QStringLiteral("小狗"), QStringLiteral("xiǎo gǒu"))},
    {"question 小狗在哪里？", kit::zh(QStringLiteral("小狗在哪里？"))},
    {"praise 真棒！你答对了。", kit::zh(QStringLiteral("真棒！你答对了。"))},
    {"story sentence (24 syllables)",
     kit::zh(QStringLiteral("从前有一只小兔子，它住在大森林里，每天早上都去河边喝水。"))},
    {"English word dog", kit::en(QStringLiteral("dog"))},
    {"English sentence", kit::en(QStringLiteral("Good morning, little friend! Where is the dog?"))},
};

void synthesisTimes(int runs) {
    std::printf("Synthesis time per text (median of %d, ms) and audio length\n", runs);
    std::printf("  %-32s %10s %10s %10s %8s\n", "text", "espeak-ng", "shaped", "audio s", "x real");
    for (const auto& t : kTexts) {
        double audio = 0;
        std::vector<double> plain, shaped;
        for (int shape = 0; shape < 2; ++shape) {
            kit::tones::setEnabled(shape == 1);
            for (int i = 0; i < runs; ++i) {
                QElapsedTimer timer;
                timer.start();
                const kit::Pcm pcm = kit::voice().synthesize({t.utterance});
                (shape ? shaped : plain).push_back(timer.nsecsElapsed() / 1e6);
                audio = double(pcm.samples.size()) / pcm.sampleRate;
            }
        }
        kit::tones::setEnabled(true);
        std::printf("  %-32s %10.1f %10.1f %10.2f %8.0f\n", t.name, median(plain), median(shaped), audio,
                    audio * 1000 / median(shaped));
    }
}

void firstSample(int runs) {
    if (!kit::audio::ready()) {
        std::printf("\nNo audio device: say() to first sample not measured\n");
        return;
    }
    std::printf(
        "\nFrom say() to the voice's play call (started) and to the first sample handed to the mixer\n"
        "(ms, %d presses each; median / max)\n",
        runs);
    std::printf("  %-32s %16s %16s\n", "text", "started", "first sample");
    for (const auto& t : kTexts) {
        std::vector<double> started, heard;
        for (int i = 0; i < runs; ++i) {
            kit::voice().stop();
            QEventLoop settle;
            QTimer::singleShot(50, &settle, &QEventLoop::quit);
            settle.exec();
            QElapsedTimer timer;
            double startedAt = -1, heardAt = -1;
            QEventLoop loop;
            QTimer poll;
            poll.setTimerType(Qt::PreciseTimer);
            QObject::connect(&poll, &QTimer::timeout, [&] {
                if (kit::audio::elapsedMs(kit::audio::Channel::Voice) > 0 || timer.elapsed() > 3000) {
                    heardAt = timer.nsecsElapsed() / 1e6;
                    loop.quit();
                }
            });
            auto connection = QObject::connect(&kit::voice(), &kit::Voice::started,
                                               [&] { startedAt = timer.nsecsElapsed() / 1e6; });
            timer.start();
            kit::voice().say(t.utterance);
            poll.start(1);
            loop.exec();
            QObject::disconnect(connection);
            if (startedAt >= 0) started.push_back(startedAt);
            if (heardAt >= 0 && heardAt < 3000) heard.push_back(heardAt);
        }
        kit::voice().stop();
        auto row = [](const std::vector<double>& v) {
            return v.empty() ? QStringLiteral("-")
                             : QStringLiteral("%1 / %2")
                                   .arg(median(v), 0, 'f', 1)
                                   .arg(*std::max_element(v.begin(), v.end()), 0, 'f', 1);
        };
        std::printf("  %-32s %16s %16s\n", t.name, qPrintable(row(started)), qPrintable(row(heard)));
    }
}

// A phrase queued behind another (the next question behind the praise): from the end of the one
// before (its job's finished) to the first sample of the queued one at the mixer. The voice leaves a
// breath between queued speech on purpose; what is over it is the queued phrase's synthesis.
void queuedPhrase(int runs) {
    if (!kit::audio::ready()) {
        std::printf("\nNo audio device: queued phrase not measured\n");
        return;
    }
    std::vector<double> gaps;
    for (int i = 0; i < runs; ++i) {
        kit::voice().stop();
        QEventLoop settle;
        QTimer::singleShot(50, &settle, &QEventLoop::quit);
        settle.exec();
        QElapsedTimer timer;
        double endedAt = -1, heardAt = -1;
        QEventLoop loop;
        QTimer poll;
        poll.setTimerType(Qt::PreciseTimer);
        kit::SpeechJob* praise = kit::voice().say(
            kit::zh(QStringLiteral("真棒！"), QStringLiteral("zhēn bàng")), nullptr, kit::Voice::Turn::Whole);
        kit::SpeechJob* next = kit::voice().say(kit::zh(QStringLiteral("小狗在哪里？")));
        QObject::connect(praise, &kit::SpeechJob::finished, [&] {
            endedAt = timer.nsecsElapsed() / 1e6;
            poll.start(1);
        });
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (kit::audio::elapsedMs(kit::audio::Channel::Voice) > 0 || timer.elapsed() > 10000) {
                heardAt = timer.nsecsElapsed() / 1e6;
                loop.quit();
            }
        });
        QObject::connect(next, &kit::SpeechJob::cut, &loop, &QEventLoop::quit);
        timer.start();
        loop.exec();
        if (endedAt >= 0 && heardAt > endedAt && timer.elapsed() < 10000) gaps.push_back(heardAt - endedAt);
    }
    kit::voice().stop();
    if (gaps.empty()) return;
    std::printf(
        "\nQueued phrase: end of the one before to its first sample at the mixer (ms, %d runs; the\n"
        "voice's breath between queued speech is 300 ms)\n  median %.1f / max %.1f\n",
        int(gaps.size()), median(gaps), *std::max_element(gaps.begin(), gaps.end()));
}

// Ten quick taps on a song button: from the tenth play() to its first note. Renders for the nine
// before give up as soon as a newer play() comes, so this is about one render, not ten.
void tenTaps(int runs) {
    kit::Tune tune;
    tune.tempo = 100;
    for (int i = 0; i < 32; ++i) tune.melody.push_back({60 + (i * 5) % 12, 1});
    tune.bass = {{36, 8}, {43, 8}, {36, 8}, {43, 8}};
    std::vector<double> waits;
    for (int r = 0; r < runs; ++r) {
        kit::tunePlayer().stop();
        QElapsedTimer timer;
        QEventLoop loop;
        double at = -1;
        auto connection = QObject::connect(&kit::tunePlayer(), &kit::TunePlayer::noteStarted, [&](int) {
            if (at < 0) at = timer.nsecsElapsed() / 1e6;
            loop.quit();
        });
        for (int i = 0; i < 9; ++i) kit::tunePlayer().play(tune);
        timer.start();
        kit::tunePlayer().play(tune);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        QObject::disconnect(connection);
        kit::tunePlayer().stop();
        if (at >= 0) waits.push_back(at);
    }
    if (waits.empty()) return;
    std::printf(
        "\nTen taps on a tune: tenth play() to its first note (ms, %d runs)\n  median %.1f / max %.1f\n",
        int(waits.size()), median(waits), *std::max_element(waits.begin(), waits.end()));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    kit::voice().synthesize({kit::zh(QStringLiteral("预热"))});  // dictionary and espeak-ng loaded first
    synthesisTimes(9);
    firstSample(15);
    queuedPhrase(15);
    tenTaps(5);
    return 0;
}
