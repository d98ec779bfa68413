// SPDX-License-Identifier: GPL-3.0-or-later
// voice-wavs DIR [NAME TEXT]...: writes the voice's test utterances (or the Chinese TEXTs given,
// each saved as NAME) twice, as espeak-ng says them (plain-*.wav) and
// with Kalindo's shaped tones (shaped-*.wav), at the synthesiser's own rate, for an outside
// analysis of voice quality (bench/voice/quality, with Praat) to compare.
#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <vector>

#include "kit/voice.h"
#include "voice/tones.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: voice-wavs DIR\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    struct Text {
        QString name;
        kit::Utterance utterance;
    };
    std::vector<Text> texts = {
        {QStringLiteral("ma1"), kit::zh(QStringLiteral("妈"), QStringLiteral("mā"))},
        {QStringLiteral("ma2"), kit::zh(QStringLiteral("麻"), QStringLiteral("má"))},
        {QStringLiteral("ma3"), kit::zh(QStringLiteral("马"), QStringLiteral("mǎ"))},
        {QStringLiteral("ma4"), kit::zh(QStringLiteral("骂"), QStringLiteral("mà"))},
        {QStringLiteral("sentence"),
         kit::zh(QStringLiteral("从前有一只小兔子，它住在大森林里，每天早上都去河边喝水。"))},
    };
    if (argc > 2) texts.clear();
    for (int i = 2; i + 1 < argc; i += 2)
        texts.push_back({QString::fromLocal8Bit(argv[i]), kit::zh(QString::fromUtf8(argv[i + 1]))});
    for (const auto& t : texts) {
        for (const bool shaped : {false, true}) {
            kit::tones::setEnabled(shaped);
            const kit::Pcm pcm = kit::voice().synthesize({t.utterance});
            const QString path =
                dir.filePath(QStringLiteral("%1-%2.wav").arg(shaped ? "shaped" : "plain", t.name));
            if (!kit::writeWav(path, pcm)) {
                std::fprintf(stderr, "voice-wavs: cannot write %s\n", qUtf8Printable(path));
                return 1;
            }
        }
    }
    return 0;
}
