// Directory search with DOS-style patterns and attribute masks.
#include "gui/dos_dir.h"
#include "gui/dos_paths.h"

#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace dos {
namespace {

// * matches any run of bytes, ? one byte, other bytes match without regard
// to case; *.* matches every name. Backtracks only to the last *, so the cost
// stays linear in the pattern times the name.
bool Matches(const std::string& pattern, const char* name) {
    if (pattern == "*.*") return true;
    size_t p = 0;
    size_t n = 0;
    size_t plen = pattern.size();
    size_t nlen = std::strlen(name);
    size_t star = std::string::npos;
    size_t mark = 0;
    while (n < nlen) {
        if (p < plen && pattern[p] == '*') {
            star = p++;
            mark = n;
        } else if (p < plen && (pattern[p] == '?' ||
                                detail::LowerAscii(pattern[p]) == detail::LowerAscii(name[n]))) {
            ++p;
            ++n;
        } else if (star != std::string::npos) {
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (p < plen && pattern[p] == '*') ++p;
    return p == plen;
}

// The attribute byte of an entry, or -1 for entries that are never listed:
// anything but a regular file or a directory, or a link that leads nowhere.
int EntryAttributes(int dirFd, const char* name) {
    struct stat st;
    if (::fstatat(dirFd, name, &st, 0) != 0) return -1;
    int attrib;
    if (S_ISDIR(st.st_mode)) {
        attrib = AttrDirectory;
    } else if (S_ISREG(st.st_mode)) {
        attrib = 0;
    } else {
        return -1;
    }
    bool dotEntry = std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
    if (name[0] == '.' && !dotEntry) attrib |= AttrHidden;
    if (!(st.st_mode & S_IWUSR)) attrib |= AttrReadOnly;
    return attrib;
}

}  // namespace

int findfirst(const char* pattern, int attributes, SearchRecord* record) {
    if (!record) return -1;
    record->Entries.clear();
    record->Next = 0;
    if (!pattern) return -1;

    // Directory part (with its drive) and file part.
    const char* slash = std::strrchr(pattern, '/');
    std::string dirPart;
    const char* filePart = pattern;
    if (slash) {
        dirPart.assign(pattern, slash + 1);
        filePart = slash + 1;
    } else if (detail::DrivePrefix(pattern) >= 0) {
        dirPart.assign(pattern, 2);
        filePart = pattern + 2;
    }
    if (!*filePart) return -1;
    detail::ResolvedPath dir = detail::Resolve(dirPart.c_str());
    if (!dir.Ok) return -1;

    DIR* d = ::opendir(dir.Host.c_str());
    if (!d) return -1;
    bool driveRoot = dir.DosDir == "/";
    int hiddenBits = AttrHidden | AttrSystem | AttrDirectory;
    std::string file(filePart);
    while (const dirent* e = ::readdir(d)) {
        const char* name = e->d_name;
        if (driveRoot && (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)) continue;
        if (!Matches(file, name)) continue;
        int attrib = EntryAttributes(::dirfd(d), name);
        if (attrib < 0 || (attrib & hiddenBits & ~attributes)) continue;
        if (std::strlen(name) >= sizeof record->Name) continue;
        record->Entries.push_back({name, static_cast<uint8_t>(attrib)});
    }
    ::closedir(d);
    return findnext(record);
}

int findnext(SearchRecord* record) {
    if (!record) return -1;
    if (record->Next >= record->Entries.size()) {
        record->Entries = std::vector<FoundEntry>();  // the listing is done with
        record->Next = 0;
        return -1;
    }
    const FoundEntry& e = record->Entries[record->Next++];
    record->Attrib = e.Attrib;
    detail::CopyTruncated(record->Name, e.Name, sizeof record->Name);
    return 0;
}

}  // namespace dos
