#!/usr/bin/env python3
"""A network share that stops answering, as a FUSE file system: serves one file
read-only, and holds the reads of its middle until a release file appears.

    stalling_share.py SOURCE MOUNTPOINT HEAD_BYTES TAIL_BYTES STATE_DIR

The file appears as MOUNTPOINT/<name of SOURCE>, with SOURCE's size. Reads within its first
HEAD_BYTES or its last TAIL_BYTES bytes are answered at once; any other read writes
STATE_DIR/stalled and then waits, as a share that stopped answering does (the reader is
held in the kernel), until STATE_DIR/release exists, or a minute has passed (so that a
reader that cannot go on without the read ends in the end). Runs in the foreground until
unmounted or ended by SIGTERM.
"""
import errno
import os
import stat
import sys
import time

from fusepy import FUSE, FuseOSError, Operations

MAX_HOLD_SECONDS = 60


class StallingShare(Operations):
    def __init__(self, source, head, tail, state):
        self.source = source
        self.name = "/" + os.path.basename(source)
        self.size = os.path.getsize(source)
        self.head = head
        self.tail = tail
        self.state = state

    def getattr(self, path, fh=None):
        now = time.time()
        if path == "/":
            return dict(st_mode=stat.S_IFDIR | 0o755, st_nlink=2, st_atime=now, st_mtime=now, st_ctime=now)
        if path != self.name:
            raise FuseOSError(errno.ENOENT)
        return dict(st_mode=stat.S_IFREG | 0o444, st_nlink=1, st_size=self.size,
                    st_atime=now, st_mtime=now, st_ctime=now)

    def readdir(self, path, fh):
        return [".", "..", self.name[1:]]

    def open(self, path, flags):
        if path != self.name:
            raise FuseOSError(errno.ENOENT)
        return 0

    def read(self, path, size, offset, fh):
        end = min(offset + size, self.size)
        if end > self.head and offset < self.size - self.tail:
            open(os.path.join(self.state, "stalled"), "w").close()
            deadline = time.monotonic() + MAX_HOLD_SECONDS
            while not os.path.exists(os.path.join(self.state, "release")) and time.monotonic() < deadline:
                time.sleep(0.02)
        with open(self.source, "rb") as f:
            f.seek(offset)
            return f.read(size)


def main():
    source, mountpoint, head, tail, state = sys.argv[1:6]
    # direct_io: every read reaches this process (no page cache, no read-ahead past it).
    FUSE(StallingShare(source, int(head), int(tail), state), mountpoint, foreground=True, ro=True,
         nothreads=False, direct_io=True)


if __name__ == "__main__":
    main()
