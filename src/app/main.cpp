#include "app/program_entry.h"
#include "media/catalogue.h"
#include "modules/module_table.h"
#include "platform/program.h"

int main(int argc, char** argv) {
    platform::initialize(argc, argv);
    media::registerAssetsWithPlatform();
    platform::setLibraryReleaser(ReleaseAllModules);
    platform::endProgram(ProgramEntry());
}
