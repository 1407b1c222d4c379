/*
 * Serves a file through a Python FUSE process, which is steered and watched through marker files
 * in a state folder beside the mount. The destructor first releases a held read, then ends the
 * process, unmounts and deletes the folder.
 */
#include "StallingShare.h"

#include "Fixtures.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace enginetest {

namespace fs = std::filesystem;

StallingShare::StallingShare(const std::string& source, int64_t headBytes, int64_t tailBytes)
{
    std::string tmpl = (fs::temp_directory_path() / "corvanta-share.XXXXXX").string();
    dir_ = mkdtemp(tmpl.data()) ? tmpl : std::string();
    fs::create_directories(dir_ + "/mount");
    fs::create_directories(dir_ + "/state");
    path_ = dir_ + "/mount/" + fs::path(source).filename().string();
    child_ = spawn({"/usr/bin/python3", CORVANTA_STALLING_SHARE, source, dir_ + "/mount", std::to_string(headBytes),
                    std::to_string(tailBytes), dir_ + "/state"},
                   {}, false, true);
    std::error_code ec;
    const auto size = fs::file_size(source, ec);
    // Until the mount is up, file_size fails and returns a value that no real size equals. A
    // source whose size cannot be read skips the wait.
    mounted_ = !ec && waitUntil([&] { return fs::file_size(path_, ec) == size; });
}

StallingShare::~StallingShare()
{
    release();
    stop(child_, SIGTERM);
    // Detaches the mount even if it is still in use, before remove_all walks the folder.
    run({"fusermount", "-u", "-z", dir_ + "/mount"});
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

bool StallingShare::holdsARead() const
{
    return fs::exists(dir_ + "/state/stalled");
}

bool StallingShare::released() const
{
    return fs::exists(dir_ + "/state/release");
}

void StallingShare::release() const
{
    std::ofstream(dir_ + "/state/release");
}

}  // namespace enginetest
