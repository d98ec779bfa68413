#include "app/command_line.h"
#include "app/program_entry.h"
#include "media/catalogue.h"
#include "modules/module_table.h"
#include "platform/program.h"

int main(int argc, char** argv) {
    if (const int answered = AnswerCommandLine(argc, argv); answered >= 0) return answered;
    platform::initialize(argc, argv);
    media::registerAssetsWithPlatform();
    platform::setLibraryReleaser(ReleaseAllModules);
    platform::endProgram(ProgramEntry());
}
