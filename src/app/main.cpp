// SPDX-License-Identifier: GPL-3.0-or-later
#include <malloc.h>

#include "app/command_line.h"
#include "app/preferences.h"
#include "app/program_entry.h"
#include "app/windows.h"
#include "media/catalogue.h"
#include "modules/module_table.h"
#include "platform/single_copy/single_copy.h"
#include "platform/window/program.h"
#include "platform/window/screen_fit.h"

int main(int argc, char** argv) {
    // Every thread allocates from the one heap. A thread's own arena (the voice's worker, the kit's
    // read-ahead, the toolkit's and the sound's threads) keeps megabytes it once held resident after
    // an activity closes, which malloc_trim does not give back, and the launcher sits at the menu for
    // hours; these threads allocate little, so sharing the heap's lock costs nothing a child notices.
    mallopt(M_ARENA_MAX, 1);
    if (const int answered = AnswerCommandLine(argc, argv); answered >= 0) return answered;
    LoadPreferences(argc, argv);
    platform::setScreenFit(Prefs.fullScreen ? platform::ScreenFit::FullScreen : platform::ScreenFit::Natural);
    platform::initialize(argc, argv);
    // A second start in the same session shows the copy that runs and ends, before any window opens.
    const auto comeForward = [](const std::string& activationToken) {
        platform::useActivationToken(activationToken);
        BringMainWindowForward();
    };
    if (platform::handOverToRunningCopy(comeForward)) platform::exitProcess(0);
    media::registerAssetsWithPlatform();
    platform::setLibraryReleaser(ReleaseAllModules);
    const int code = ProgramEntry();
    // A clean end leaves no socket or lock file behind for the next start to find.
    platform::releaseSingleCopy();
    platform::endProgram(code);
}
