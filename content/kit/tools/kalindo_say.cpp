// SPDX-License-Identifier: GPL-3.0-or-later
// kalindo-say [--en] [--pinyin] [--wav FILE] TEXT
// For content authors: hear (or save) what Kalindo's voice says for a text, and see the pinyin it
// reads. Chinese text is read through the pinyin dictionary; text that is already pinyin ("mā má mǎ
// mà", "ma1 ma2") is read as it is; --en reads English.
#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>
#include <QTimer>
#include <cstdio>

#include "kit/voice.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: kalindo-say [--en] [--pinyin] [--wav FILE] TEXT\n"
                 "  --en       read English (default: Chinese, as 汉字 or as pinyin)\n"
                 "  --pinyin   print the pinyin the voice reads\n"
                 "  --wav FILE write the speech to a WAV file instead of playing it\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    bool english = false, showPinyin = false;
    QString wav;
    QStringList words;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--en")) {
            english = true;
        } else if (a == QLatin1String("--pinyin")) {
            showPinyin = true;
        } else if (a == QLatin1String("--wav")) {
            if (++i >= args.size()) return usage();
            wav = args[i];
        } else if (a == QLatin1String("--")) {
            words << args.mid(i + 1);
            break;
        } else if (a.startsWith(QLatin1String("--"))) {
            return usage();
        } else {
            words << a;
        }
    }
    const QString text = words.join(u' ').trimmed();
    if (text.isEmpty()) return usage();

    kit::Utterance utterance;
    if (english) {
        utterance = kit::en(text);
    } else if (text.contains(QRegularExpression(QStringLiteral("\\p{Han}")))) {
        utterance = kit::zh(text);
    } else {
        utterance = kit::zhPinyin(text);
    }

    kit::Voice& voice = kit::voice();
    if (showPinyin) std::printf("%s\n", qUtf8Printable(voice.pinyinFor(utterance)));
    if (!wav.isEmpty()) {
        const kit::Pcm pcm = voice.synthesize({utterance});
        if (pcm.samples.empty()) {
            std::fprintf(stderr, "kalindo-say: nothing to say\n");
            return 1;
        }
        if (!kit::writeWav(wav, pcm)) {
            std::fprintf(stderr, "kalindo-say: cannot write %s\n", qUtf8Printable(wav));
            return 1;
        }
        return 0;
    }
    QObject::connect(&voice, &kit::Voice::finished, &app, &QCoreApplication::quit);
    voice.say(utterance);
    return app.exec();
}
