// Opening outside files for reading: once, without waiting, regular files
// only. Every reader of a file by name goes through here, so a FIFO, a
// device or a directory under a reader's name is refused at once and the
// entry that was checked is the entry that is read. Header-only, so that
// the drivers share it without linking the graphics core.
#pragma once

#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Opens name for binary reading. The open does not wait (a FIFO without a
// writer would otherwise block it), and the stream is kept only when its
// descriptor is a regular file; reads then block as usual. Null when the
// name cannot be opened or is anything but a regular file. Closed with
// std::fclose.
inline std::FILE* OpenRegularFile(const char* name) {
    if (!name || !*name) return nullptr;
    const int fd = ::open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return nullptr;
    struct stat st {};
    const int flags = ::fcntl(fd, F_GETFL);
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (!regular || flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return nullptr;
    }
    std::FILE* f = ::fdopen(fd, "rb");
    if (!f) ::close(fd);
    return f;
}
