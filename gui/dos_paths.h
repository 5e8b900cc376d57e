// Path resolution shared by the drive and directory services.
#pragma once

#include <cstring>
#include <string>

namespace dos::detail {

struct ResolvedPath {
    bool Ok = false;      // false: the path names a drive that is not mapped
    int Drive = 0;
    std::string DosDir;   // normalised, from the drive's root: "/" or "/pics/old"
    std::string Host;     // the host path
};

// Each name of the path is the host's entry of that name, or when there is
// none the entry that differs from it only by case (the first in byte order
// when several do); the names from the first one missing in every case on
// are kept as given. DosDir carries the host's spelling too.
ResolvedPath Resolve(const char* path);

// Drive number of a leading "x:" (either case), or -1.
int DrivePrefix(const char* path);

// ASCII letters to lower case; every other byte as it is. Names are
// compared without regard to case through this.
inline char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Copies as much of src as fits in room bytes, always ending it with a zero.
inline void CopyTruncated(char* dst, const std::string& src, size_t room) {
    size_t n = src.size() < room - 1 ? src.size() : room - 1;
    std::memcpy(dst, src.data(), n);
    dst[n] = 0;
}

}  // namespace dos::detail
