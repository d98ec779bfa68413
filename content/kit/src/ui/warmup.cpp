// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/warmup.h"

#include <QCoreApplication>
#include <QString>
#include <thread>

#include "kit/pinyin.h"
#include "kit/voice.h"
#include "pictures/warm.h"
#include "voice/engine.h"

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

bool& started() {
    static bool value = false;
    return value;
}

}  // namespace

void start() {
    if (started() || !QCoreApplication::instance()) return;
    const bool first = !reader().joinable();
    started() = true;
    // The voice is a GUI-thread object; creating it sets its worker warming espeak-ng at once, so the
    // first press on anything that speaks finds the synthesiser ready.
    voice();
    // The reader of a start before (long done: what it read was let go of seconds after the last
    // activity closed).
    joinReader();
    // Pictures first: the page asks for them right after the header is painted. The dictionary
    // (tens of milliseconds) is read here rather than on the voice's worker, which stays free for
    // the first thing said. After a release, espeak-ng is loaded here again too, while the window
    // is still being made.
    reader() = std::thread([first] {
        pictures::warm();
        if (!first) voice_engine::prepare();
        pinyin::covers(QStringLiteral("的"));
    });
    if (first) qAddPostRoutine(joinReader);
}

void again() { started() = false; }

}  // namespace kit::warmup
