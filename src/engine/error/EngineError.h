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

// The errors run from None up to this one without gaps; a new one goes after it and
// becomes the last.
inline constexpr EngineError kLastEngineError = EngineError::FileStalled;

// What an error means for a file that stays loaded: nothing more (the error refuses a
// file, or there is none), the file plays on the silent clock, or the file itself fails
// it (it ends early, or its bytes do not come).
enum class ErrorEffect { None, PlaysSilently, FileFails };

struct ErrorText {
    const char* words;  // "file not found"; "" for None and for a value that names no error
    ErrorEffect effect;
};

// The one place where each error is put into words.
ErrorText explain(EngineError error);
std::string describe(EngineError error);  // explain(error).words

}  // namespace engine
