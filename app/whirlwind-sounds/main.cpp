// Renders every sound and tune of the game to WAV files in a folder, to listen to them and to
// measure them (length, peak, clipping) with ordinary audio tools.
#include "engine/audio/WavFile.h"
#include "services/SoundBank.h"

#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>

int main(int argc, char** argv) {
    if (argc != 2 || std::string_view(argv[1]) == "--help") {
        std::fprintf(stderr, "usage: whirlwind-sounds DIR   (writes one WAV file per sound into DIR)\n");
        return argc == 2 ? 0 : 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "whirlwind-sounds: cannot create %s: %s\n", folder.c_str(), error.message().c_str());
        return 1;
    }
    for (const GameSound sound : kAllGameSounds) {
        const engine::SoundClip clip = SoundBank::Render(sound);
        const std::filesystem::path file = folder / (clip.name + ".wav");
        if (!engine::WriteWav(file, clip)) {
            std::fprintf(stderr, "whirlwind-sounds: cannot write %s\n", file.c_str());
            return 1;
        }
        std::printf("%s %.3f s\n", file.c_str(), clip.Seconds());
    }
    return 0;
}
