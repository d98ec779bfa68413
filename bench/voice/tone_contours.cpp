// SPDX-License-Identifier: GPL-3.0-or-later
// voice-tone-contours [PINYIN [HANZI]]: the measured contour of each syllable, espeak-ng's own pitch
// against Kalindo's shaped tones, as a table (range in semitones, start/end against the utterance's
// median pitch).
#include <QCoreApplication>
#include <QFile>
#include <cmath>
#include <cstdio>
#include <string>

#include "tone_table.h"
#include "voice/tones.h"

namespace {

void print(const char* title, const std::vector<kit::tonetable::Row>& rows) {
    std::printf("%s\n", title);
    std::printf("  %-8s %-5s %-12s %-12s %7s %7s %7s %s\n", "syllable", "tone", "expected", "measured",
                "start", "end", "range", "ok");
    int good = 0;
    for (const auto& row : rows) {
        const auto want = kit::tonetable::expected(row.spokenTone, row.beforePause);
        const bool ok = want == row.shape.contour;
        good += ok;
        std::printf("  %-8s %d%-4s %-12s %-12s %+7.1f %+7.1f %7.1f %s\n", qUtf8Printable(row.syllable),
                    row.tone,
                    row.spokenTone != row.tone ? qPrintable(QStringLiteral("→%1").arg(row.spokenTone)) : "",
                    kit::pitch::name(want), kit::pitch::name(row.shape.contour), row.shape.startSt,
                    row.shape.endSt, row.shape.rangeSt, ok ? "yes" : "NO");
    }
    std::printf("  %d of %zu as their tone says\n\n", good, rows.size());
}

}  // namespace

// The frame-by-frame pitch of both versions, for looking closely at one utterance.
void dumpFrames(const QString& pinyinText) {
    kit::Pcm pcm[2];
    for (int shaped = 0; shaped < 2; ++shaped) {
        kit::tones::setEnabled(shaped == 1);
        pcm[shaped] = kit::voice().synthesize({kit::zhPinyin(pinyinText)});
    }
    const int hop = pcm[0].sampleRate / 200;
    const auto a =
        kit::pitch::track(pcm[0].samples.data(), int(pcm[0].samples.size()), pcm[0].sampleRate, hop);
    const auto b =
        kit::pitch::track(pcm[1].samples.data(), int(pcm[1].samples.size()), pcm[1].sampleRate, hop);
    const std::vector<int>& starts = pcm[0].unitStarts[0];
    std::printf("frame  ms  unit  plainHz  shapedHz\n");
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        int unit = -1;
        for (std::size_t k = 0; k < starts.size(); ++k) {
            if (a[i].centre >= starts[k]) unit = int(k);
        }
        std::printf("%5zu %5d %3d %8.1f %8.1f\n", i, a[i].centre * 1000 / pcm[0].sampleRate, unit, a[i].f0,
                    b[i].f0);
    }
}

// The pitch of a WAV file (16-bit mono, e.g. from kalindo-say --wav or SDL's disk driver turned into
// mono with sox) every 20 ms, with a bar for the eye.
int trackFile(const char* path) {
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly)) return 1;
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 44 || !bytes.startsWith("RIFF")) return 1;
    const int rate = *reinterpret_cast<const qint32*>(bytes.constData() + 24);
    const int channels = *reinterpret_cast<const qint16*>(bytes.constData() + 22);
    if (channels != 1) return 1;
    const auto* samples = reinterpret_cast<const std::int16_t*>(bytes.constData() + 44);
    const int count = int((bytes.size() - 44) / 2);
    const auto frames = kit::pitch::track(samples, count, rate, rate / 50);
    const double reference = kit::pitch::medianF0(frames);
    std::printf("median %.1f Hz\n", reference);
    for (const auto& f : frames) {
        if (f.f0 <= 0) {
            std::printf("%6d ms      -\n", f.centre * 1000 / rate);
            continue;
        }
        const double st = 12 * std::log2(f.f0 / reference);
        std::printf("%6d ms %6.1f Hz %+5.1f st %s\n", f.centre * 1000 / rate, f.f0, st,
                    std::string(std::size_t(std::max(0.0, st + 10) * 2), '#').c_str());
    }
    return 0;
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc > 2 && QByteArray(argv[1]) == "--track") return trackFile(argv[2]);
    if (argc > 2 && QByteArray(argv[1]) == "--frames") {
        dumpFrames(QString::fromUtf8(argv[2]));
        return 0;
    }
    std::vector<std::pair<QString, QString>> texts;
    if (argc > 1) {
        texts.push_back({QString::fromUtf8(argv[1]), argc > 2 ? QString::fromUtf8(argv[2]) : QString()});
    } else {
        texts = {
            {QStringLiteral("mā má mǎ mà"), {}},
            {QStringLiteral("mā, má, mǎ, mà."), {}},
            {QStringLiteral("xiǎo gǒu zài nǎ lǐ?"), QStringLiteral("小狗在哪里？")},
            {QStringLiteral("wǒ men yì qǐ qù gōng yuán wán ba."), QStringLiteral("我们一起去公园玩吧。")},
            {QStringLiteral("tiān shàng yǒu hěn duō xīng xing."), QStringLiteral("天上有很多星星。")}};
    }
    for (const auto& [pinyinText, hanzi] : texts) {
        std::printf("== %s %s\n", qUtf8Printable(pinyinText), qUtf8Printable(hanzi));
        kit::tones::setEnabled(false);
        print("espeak-ng's own pitch:", kit::tonetable::measure(pinyinText, hanzi));
        kit::tones::setEnabled(true);
        print("Kalindo's shaped tones:", kit::tonetable::measure(pinyinText, hanzi));
    }
    return 0;
}
