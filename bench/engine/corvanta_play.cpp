// corvanta-play: plays one file through the media engine, for benchmarks and for trying
// the engine by ear.
//
//   corvanta-play [--silent | --unpaced] [--seconds S] [--verbose] FILE
//
// Plays FILE from the start until its end (or for S seconds) and exits 0; exits 1 with the
// engine's error text when the file cannot be played. --silent uses the silent clock,
// --unpaced a silent clock that takes every frame at once (decoding at full speed).
// --verbose prints the position every half second.
#include "engine/Engine.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

using namespace std::chrono_literals;

int main(int argc, char** argv)
{
    engine::EngineOptions options;
    double seconds = -1;
    bool verbose = false;
    std::string file;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--silent"))
            options.output = engine::EngineOptions::Output::Silent;
        else if (!std::strcmp(argv[i], "--unpaced"))
            options.output = engine::EngineOptions::Output::Unpaced;
        else if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc)
            seconds = std::stod(argv[++i]);
        else if (!std::strcmp(argv[i], "--verbose"))
            verbose = true;
        else
            file = argv[i];
    }
    if (file.empty()) {
        std::fprintf(stderr, "usage: corvanta-play [--silent | --unpaced] [--seconds S] [--verbose] FILE\n");
        return 2;
    }
    engine::Engine engine(options);
    engine.open(file);
    engine.sync();
    if (engine.state() == engine::PlayState::NoFile) {
        std::fprintf(stderr, "corvanta-play: %s: %s\n", file.c_str(), engine.errorText().c_str());
        return 1;
    }
    engine.play();
    engine.sync();
    const auto start = std::chrono::steady_clock::now();
    auto lastPrint = start;
    const auto poll = options.output == engine::EngineOptions::Output::Unpaced ? 1ms : 20ms;
    while (engine.state() == engine::PlayState::Playing) {
        const auto now = std::chrono::steady_clock::now();
        if (seconds >= 0 && now - start >= std::chrono::duration<double>(seconds))
            break;
        if (verbose && now - lastPrint >= 500ms) {
            std::printf("%8.3f / %.3f s  %s\n", engine.position(), engine.duration(), engine.errorText().c_str());
            std::fflush(stdout);
            lastPrint = now;
        }
        std::this_thread::sleep_for(poll);
    }
    if (verbose)
        std::printf("end at %.3f s of %.3f s; %s\n", engine.position(), engine.duration(), engine.errorText().c_str());
    return 0;
}
