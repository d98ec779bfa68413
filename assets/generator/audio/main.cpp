// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the program's sound effects and background tune into the given folder (assets/media).

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "effects.h"
#include "tune.h"
#include "wav_file.h"

namespace {

bool writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "Failed writing %s\n", path.c_str());
        return false;
    }
    std::printf("%s: %zu bytes\n", path.c_str(), bytes.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT-FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "Failed creating %s: %s\n", folder.c_str(), error.message().c_str());
        return 1;
    }
    try {
        bool ok =
            writeFile(folder / "sound_click.wav",
                      audio::encodeWav8(audio::makeClickSound(), audio::kEffectRate, audio::kClickSeed));
        ok = writeFile(folder / "sound_hover.wav",
                       audio::encodeWav8(audio::makeHoverSound(), audio::kEffectRate, audio::kHoverSeed)) &&
             ok;
        ok = writeFile(folder / "music_main.mid", audio::makeMainTune()) && ok;
        return ok ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Failed making the sounds: %s\n", e.what());
        return 1;
    }
}
