/*
 * Maps each error code to fixed words and to its effect on a loaded file, both picked in one
 * switch; the string form is built from that same result, so the two cannot differ.
 */
#include "engine/error/EngineError.h"

namespace engine {

// No default: a new error without words does not build (-Werror=switch for this file).
ErrorText explain(EngineError error)
{
    using enum EngineError;
    switch (error) {
    case None: return {"", ErrorEffect::None};
    case FileNotFound: return {"file not found", ErrorEffect::None};
    case NotAFile: return {"not a file (a folder or a device)", ErrorEffect::None};
    case FileUnreadable: return {"the file cannot be read", ErrorEffect::None};
    case EmptyFile: return {"the file is empty", ErrorEffect::None};
    case NotMp3: return {"not an MP3 file", ErrorEffect::None};
    case DecoderFailed: return {"the MP3 decoder could not be started", ErrorEffect::None};
    case FileDamaged: return {"the file ends early (damaged or cut short)", ErrorEffect::FileFails};
    case NoSoundServer: return {"no sound server", ErrorEffect::PlaysSilently};
    case SoundServerLost: return {"the sound server went away", ErrorEffect::PlaysSilently};
    case NoSoundLibrary: return {"the sound library (libpulse) could not be loaded", ErrorEffect::PlaysSilently};
    case FileStalled:
        return {"the file does not answer (its disk or network share has stopped)", ErrorEffect::FileFails};
    }
    // Reached only by a value outside the enumerators, such as 12 cast to the enum (FileStalled is
    // 11); without it such a value would run off the function's end.
    return {"", ErrorEffect::None};
}

std::string describe(EngineError error)
{
    // Every return above gives a literal, so words is never null, which std::string could not be
    // built from.
    return explain(error).words;
}

}  // namespace engine
