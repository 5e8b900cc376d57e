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

ResolvedPath Resolve(const char* path);

// Drive number of a leading "x:" (either case), or -1.
int DrivePrefix(const char* path);

// Copies as much of src as fits in room bytes, always ending it with a zero.
inline void CopyTruncated(char* dst, const std::string& src, size_t room) {
    size_t n = src.size() < room - 1 ? src.size() : room - 1;
    std::memcpy(dst, src.data(), n);
    dst[n] = 0;
}

}  // namespace dos::detail
