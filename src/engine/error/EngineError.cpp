#include "engine/error/EngineError.h"

#include <array>
#include <utility>

namespace engine {

namespace {

constexpr std::array<std::pair<EngineError, const char*>, 12> kTexts{{
    {EngineError::None, ""},
    {EngineError::FileNotFound, "file not found"},
    {EngineError::NotAFile, "not a file (a folder or a device)"},
    {EngineError::FileUnreadable, "the file cannot be read"},
    {EngineError::EmptyFile, "the file is empty"},
    {EngineError::NotMp3, "not an MP3 file"},
    {EngineError::DecoderFailed, "the MP3 decoder could not be started"},
    {EngineError::FileDamaged, "the file ends early: it is damaged or was cut short"},
    {EngineError::NoSoundServer, "no sound server: playing silently"},
    {EngineError::SoundServerLost, "the sound server went away: playing silently"},
    {EngineError::NoSoundLibrary, "the sound library (libpulse) could not be loaded: playing silently"},
    {EngineError::FileStalled, "the file does not answer: its disk or network share has stopped responding"},
}};

}  // namespace

std::string describe(EngineError error)
{
    for (const auto& [e, text] : kTexts)
        if (e == error)
            return text;
    return "unknown error";
}

}  // namespace engine
