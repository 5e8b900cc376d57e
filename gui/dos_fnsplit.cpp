// Splitting a path into drive, directory, name and extension.
#include "gui/dos_dir.h"
#include "gui/dos_paths.h"

#include <cstring>
#include <string>

namespace dos {

// drive "c:", directory "/pics/" (with its trailing slash), name "photo" and
// extension ".jpg" (with its dot); each part is cut to fit PartSize bytes.
// Null buffers are skipped.
void fnsplit(const char* path, char* drive, char* dir, char* name, char* ext) {
    std::string rest = path ? path : "";
    std::string drivePart;
    if (detail::DrivePrefix(rest.c_str()) >= 0) {
        drivePart = rest.substr(0, 2);
        rest.erase(0, 2);
    }
    size_t slash = rest.rfind('/');
    std::string dirPart = slash == std::string::npos ? std::string() : rest.substr(0, slash + 1);
    std::string file = slash == std::string::npos ? rest : rest.substr(slash + 1);
    size_t dot = file.rfind('.');
    if (file == "." || file == "..") dot = std::string::npos;  // names, not extensions
    std::string namePart = dot == std::string::npos ? file : file.substr(0, dot);
    std::string extPart = dot == std::string::npos ? std::string() : file.substr(dot);
    if (drive) detail::CopyTruncated(drive, drivePart, PartSize);
    if (dir) detail::CopyTruncated(dir, dirPart, PartSize);
    if (name) detail::CopyTruncated(name, namePart, PartSize);
    if (ext) detail::CopyTruncated(ext, extPart, PartSize);
}

}  // namespace dos
