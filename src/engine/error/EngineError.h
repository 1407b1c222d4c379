#pragma once

#include <string>

namespace engine {

// Why the engine cannot do what it was asked; each has one plain-words text.
enum class EngineError : int {
    None,
    FileNotFound,     // no such file
    NotAFile,         // a folder or a device
    FileUnreadable,   // no permission, or a read error
    EmptyFile,        // zero bytes
    NotMp3,           // no MPEG audio in it (random bytes, WAV, Ogg, a lone tag)
    DecoderFailed,    // the decoder could not be set up
    FileDamaged,      // decoding stopped early: damage, or the file shrank while playing
    NoSoundServer,    // none reachable: playing on the silent clock
    SoundServerLost,  // it went away while playing: playing on the silent clock
    NoSoundLibrary,   // libpulse is missing or incomplete: playing on the silent clock
    FileStalled,      // its reads have not been answered for seconds (a network share gone quiet)
};

std::string describe(EngineError error);

}  // namespace engine
