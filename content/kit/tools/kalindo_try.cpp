// SPDX-License-Identifier: GPL-3.0-or-later
// kalindo-try MODULE.dll ENTRY: opens one activity without the launcher, as Kalindo would call it (on
// the GUI thread, inside an event handler, with a QApplication already running). For content authors
// and for screenshots of a single activity.
#include <dlfcn.h>
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: kalindo-try MODULE.dll ENTRY\n");
        return 2;
    }
    QApplication app(argc, argv);
    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "kalindo-try: %s\n", dlerror());
        return 1;
    }
    auto entry = reinterpret_cast<void (*)()>(dlsym(library, argv[2]));
    if (!entry) {
        std::fprintf(stderr, "kalindo-try: no entry %s in %s\n", argv[2], argv[1]);
        return 1;
    }
    // A stand-in for the subject window the activity is modal over.
    QWidget parent;
    parent.resize(900, 675);
    parent.setWindowTitle("kalindo-try");
    parent.show();
    QTimer::singleShot(0, &parent, [&] {
        entry();
        app.quit();
    });
    const int code = app.exec();
    dlclose(library);
    return code;
}
