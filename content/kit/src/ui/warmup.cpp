// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/warmup.h"

#include <QCoreApplication>
#include <QString>
#include <thread>

#include "kit/pinyin.h"
#include "kit/voice.h"
#include "pictures/warm.h"

namespace kit::warmup {

namespace {

std::thread& reader() {
    static std::thread* thread = new std::thread;
    return *thread;
}

// Run by the application's destructor: the reader only reads, but static destructors after it must
// not find it half way. The program itself ends with _exit, which simply ends the thread with it.
void joinReader() {
    if (reader().joinable()) reader().join();
}

}  // namespace

void start() {
    static bool started = false;
    if (started || !QCoreApplication::instance()) return;
    started = true;
    // The voice is a GUI-thread object; creating it sets its worker warming espeak-ng at once, so the
    // first press on anything that speaks finds the synthesiser ready.
    voice();
    // Pictures first: the page asks for them right after the header is painted. The dictionary
    // (tens of milliseconds) is read here rather than on the voice's worker, which stays free for
    // the first thing said.
    reader() = std::thread([] {
        pictures::warm();
        pinyin::covers(QStringLiteral("的"));
    });
    qAddPostRoutine(joinReader);
}

}  // namespace kit::warmup
