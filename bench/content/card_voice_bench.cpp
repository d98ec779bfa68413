// SPDX-License-Identifier: GPL-3.0-or-later
// From a press on a card (看一看) to its first voice sample on the mixer's voice channel, in process:
// the real activity window (offscreen), the real deck, the voice and the kit's mixer on SDL's dummy
// driver. Prints the first press (synthesiser start-up included) and the median of the later ones.
// With a delay, the first press comes that long after the page is shown, as a child's would, while
// the kit is still reading ahead.
//   card_voice_bench [presses] [delay-ms]
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>

#include <kit/activity.h>
#include <kit/voice.h>

#include "audio/mixer.h"
#include "deck.h"
#include "pages.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    QApplication app(argc, argv);
    const int presses = argc > 1 ? std::max(2, atoi(argv[1])) : 31;
    const int delayMs = argc > 2 ? std::max(0, atoi(argv[2])) : 0;

    QString error;
    auto deck = ktrws::loadDeck("ktrws/animals.json", &error);
    if (!deck) {
        std::fprintf(stderr, "card_voice_bench: %s\n", qPrintable(error));
        return 1;
    }
    if (!kit::audio::ready())
        std::fprintf(stderr, "card_voice_bench: no audio device, not even the dummy one\n");
    const kit::ActivityInfo info{"bench_cards", "认识动物", "rèn shi dòng wù"};
    kit::Activity activity(info);
    activity.show();
    ktrws::showBrowse(activity, std::make_shared<const ktrws::Deck>(std::move(*deck)));
    auto* card = activity.page()->findChild<ktrws::CardView*>();
    if (!card) return 1;
    const QPoint at = card->mapTo(&activity, QPoint(card->width() / 2, card->height() / 2 + 40));

    if (delayMs > 0) QTest::qWait(delayMs);

    using Clock = std::chrono::steady_clock;
    std::vector<double> ms;
    for (int i = 0; i < presses; ++i) {
        kit::voice().stop();
        card->setCard(i);
        for (int k = 0; k < 10; ++k) QCoreApplication::processEvents();
        const auto start = Clock::now();
        QTest::mouseClick(activity.windowHandle(), Qt::LeftButton, {}, at);
        bool heard = false;
        while (Clock::now() - start < std::chrono::seconds(3)) {
            if (kit::audio::playing(kit::audio::Channel::Voice)) {
                heard = true;
                break;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        }
        if (!heard) {
            std::fprintf(stderr, "card_voice_bench: press %d: no voice within 3 s\n", i + 1);
            continue;
        }
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        QTest::qWait(60);
    }
    // The voice alone, for comparison: say() of the same words straight to the mixer.
    std::vector<double> direct;
    for (int i = 0; i < presses; ++i) {
        kit::voice().stop();
        card->setCard(i);
        for (int k = 0; k < 10; ++k) QCoreApplication::processEvents();
        const auto start = Clock::now();
        card->speak();
        while (Clock::now() - start < std::chrono::seconds(3)) {
            if (kit::audio::playing(kit::audio::Channel::Voice)) {
                direct.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                break;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        }
        QTest::qWait(60);
    }
    if (ms.size() < 2 || direct.empty()) return 1;
    std::sort(direct.begin(), direct.end());
    std::printf("  of which the voice alone (say() -> mixer): median %.1f ms (max %.1f ms)\n",
                direct[direct.size() / 2], direct.back());
    std::vector<double> later(ms.begin() + 1, ms.end());
    std::sort(later.begin(), later.end());
    std::printf(
        "press on a card -> first voice sample on the mixer: first %.1f ms%s, then median %.1f ms "
        "(max %.1f ms, %zu presses, target <= 50 ms)\n",
        ms.front(), delayMs > 0 ? qPrintable(QStringLiteral(" (%1 ms after the page)").arg(delayMs)) : "",
        later[later.size() / 2], later.back(), ms.size());
    return 0;
}
