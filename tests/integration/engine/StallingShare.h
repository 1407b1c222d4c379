#pragma once

#include "Processes.h"

#include <cstdint>
#include <string>

namespace enginetest {

// One file served by tests/integration/engine/stalling_share.py, a FUSE file system that
// acts as a network share that stopped answering: the file's first headBytes and last
// tailBytes are answered, a read of anything between is held in the kernel until
// release(). Mounted in a temporary folder for the object's life.
class StallingShare {
public:
    StallingShare(const std::string& source, int64_t headBytes, int64_t tailBytes);
    ~StallingShare();
    StallingShare(const StallingShare&) = delete;
    StallingShare& operator=(const StallingShare&) = delete;

    // False where no FUSE file system could be mounted (it needs /dev/fuse, fusermount
    // and python3-fusepy).
    bool mounted() const { return mounted_; }
    const std::string& path() const { return path_; }
    // A read is being held now, or was.
    bool holdsARead() const;
    bool released() const;
    void release() const;

private:
    std::string dir_;
    std::string path_;
    Child child_;
    bool mounted_ = false;
};

}  // namespace enginetest
