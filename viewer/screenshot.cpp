// Alt+S: the back buffer as a 24-bit BMP in the current directory under the
// first free name of "ZOLTVEWR.BMP" to "ZOLTVEWZ.BMP" (the Z name is
// overwritten once all nine exist). Nothing is reported.
//
// The picture is written to a new temporary file beside the target and
// renamed over it only when every byte reached the disk, so a failed write
// (read-only directory, full disk) leaves every file as it was. The rename
// replaces the directory entry itself: a symbolic link of a screenshot's
// name is replaced, never followed, and no other file is ever written. A
// name taken by any entry (a directory, a link) counts as not free.
#include "viewer/program_state.h"

#include "gui/dos_dir.h"
#include "imagefiles/bmp.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <new>
#include <string>

namespace {

constexpr int kNameLetter = 7;

bool EntryExists(const std::string& host) {
    struct stat st;
    return ::lstat(host.c_str(), &st) == 0;
}

bool WriteAll(int fd, const unsigned char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// A new file beside target, created exclusively; its path in *temp.
int CreateTemporary(const std::string& target, std::string* temp) {
    const size_t slash = target.rfind('/');
    const std::string dir = slash == std::string::npos ? std::string(".") : target.substr(0, slash);
    static unsigned serial = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        *temp = dir + "/.zoltshot." + std::to_string(::getpid()) + "." + std::to_string(serial++);
        const int fd = ::open(temp->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

bool SaveReplacing(const Surface& image, const std::string& target) {
    const int size = GetBmp24MemSize(&image);
    if (size <= 0) return false;
    std::unique_ptr<unsigned char[]> bytes(new (std::nothrow) unsigned char[static_cast<size_t>(size)]);
    if (!bytes || !SaveBmp24Mem(&image, bytes.get())) return false;

    std::string temp;
    const int fd = CreateTemporary(target, &temp);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, bytes.get(), static_cast<size_t>(size));
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    ok = ok && std::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

}  // namespace

void WriteScreenshot() {
    std::string target;
    for (char letter = 'R'; letter <= 'Z'; ++letter) {
        ScreenshotName[kNameLetter] = letter;
        target = dos::HostPath(ScreenshotName);
        if (target.empty() || !EntryExists(target)) break;
    }
    if (target.empty()) return;
    SaveReplacing(BackBuffer, target);
}
