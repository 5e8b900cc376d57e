// The drive table, the current drive and directory, and path resolution.
// The host's names are matched without regard to case, as the searches
// match them, so that a name a search finds under a different case also
// opens and can be entered.
#include "gui/dos_dir.h"
#include "gui/dos_paths.h"

#include <cerrno>
#include <climits>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace dos {

static_assert(MaxHostPath < PATH_MAX, "a host path of MaxHostPath bytes must reach the host's calls whole");

namespace {

struct Drive {
    bool Mapped = false;
    std::string Root;       // host directory of the drive's root, no trailing '/'
    std::string Dir = "/";  // current directory of the drive, from its root
};

// Names separated by '/', with "." dropped and ".." taking away the name
// before it (never more than there are): "/" or "/a/b".
std::string Normalize(const std::string& path) {
    std::vector<std::string> names;
    size_t i = 0;
    while (i <= path.size()) {
        size_t j = path.find('/', i);
        if (j == std::string::npos) j = path.size();
        std::string name = path.substr(i, j - i);
        if (name == "..") {
            if (!names.empty()) names.pop_back();
        } else if (!name.empty() && name != ".") {
            names.push_back(name);
        }
        i = j + 1;
    }
    std::string out;
    for (const std::string& name : names) out += "/" + name;
    return out.empty() ? "/" : out;
}

// The directory above a normalised path ("/a/b" gives "/a", "/a" gives "/").
std::string ParentOf(const std::string& dir) {
    const size_t slash = dir.rfind('/');
    return slash == 0 || slash == std::string::npos ? std::string("/") : dir.substr(0, slash);
}

bool CanList(const std::string& hostDir) {
    DIR* d = ::opendir(hostDir.c_str());
    if (!d) return false;
    ::closedir(d);
    return true;
}

bool SameIgnoringCase(const char* a, const std::string& b) {
    size_t i = 0;
    for (; a[i] && i < b.size(); ++i) {
        if (detail::LowerAscii(a[i]) != detail::LowerAscii(b[i])) return false;
    }
    return !a[i] && i == b.size();
}

// The entry of a host directory that is named name, or, when there is none,
// the one whose name differs from it only by case (the first in byte order
// when there are several); an empty text when neither exists.
std::string FindEntry(const std::string& hostDir, const std::string& name) {
    std::string exact = hostDir + "/" + name;
    struct stat st;
    if (::lstat(exact.c_str(), &st) == 0) return name;
    DIR* d = ::opendir(hostDir.empty() ? "/" : hostDir.c_str());
    if (!d) return std::string();
    std::string best;
    while (const dirent* e = ::readdir(d)) {
        if (SameIgnoringCase(e->d_name, name) && (best.empty() || best.compare(e->d_name) > 0)) {
            best = e->d_name;
        }
    }
    ::closedir(d);
    return best;
}

// The host path of a normalised directory path under a drive's root, each
// name spelt as the host has it; dosDir takes the same spelling. The names
// from the first one that is missing in every case on are kept as given.
std::string ResolveCase(const std::string& root, std::string& dosDir) {
    std::string host = root;
    size_t i = 1;
    while (i < dosDir.size()) {
        size_t j = dosDir.find('/', i);
        if (j == std::string::npos) j = dosDir.size();
        std::string name = dosDir.substr(i, j - i);
        std::string found = FindEntry(host, name);
        if (found.empty()) return host + dosDir.substr(i - 1);
        dosDir.replace(i, j - i, found);  // same length: only the case differs
        host += "/" + found;
        i = j + 1;
    }
    return host.empty() ? "/" : host;
}

struct DriveTable {
    Drive Drives[DriveCount];
    int Current = DriveC;

    DriveTable() {
        // c: is the host's root; start where the process was started.
        Drive& c = Drives[DriveC];
        c.Mapped = true;
        std::string cwd(4096, '\0');
        while (!::getcwd(cwd.data(), cwd.size())) {
            if (errno != ERANGE) {
                cwd.assign(1, '/');
                break;
            }
            cwd.resize(cwd.size() * 2);
        }
        c.Dir = Normalize(cwd.c_str());
        // Deeper than any path the host's calls take: start as deep as they go.
        while (c.Dir.size() > static_cast<size_t>(MaxHostPath)) c.Dir = ParentOf(c.Dir);
    }

    std::string HostOf(int drive, const std::string& dosDir) const {
        return Drives[drive].Root + dosDir;
    }

    // Brings the process's working directory to the current drive's directory.
    void SyncWorkingDir() const {
        const Drive& d = Drives[Current];
        if (::chdir(HostOf(Current, d.Dir).c_str()) != 0) {
            // The drive's directory is gone; the process stays where it was.
        }
    }

    int MappedCount() const {
        int n = 0;
        for (const Drive& d : Drives) n += d.Mapped;
        return n;
    }
};

DriveTable& Table() {
    static DriveTable table;
    return table;
}

}  // namespace

namespace detail {

int DrivePrefix(const char* path) {
    if (!path) return -1;
    char c = path[0];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c < 'a' || c > 'z' || path[1] != ':') return -1;
    return c - 'a';
}

ResolvedPath Resolve(const char* path) {
    DriveTable& t = Table();
    ResolvedPath r;
    if (!path) path = "";
    r.Drive = t.Current;
    int prefix = DrivePrefix(path);
    if (prefix >= 0) {
        r.Drive = prefix;
        path += 2;
    }
    const Drive& d = t.Drives[r.Drive];
    if (!d.Mapped) return r;
    r.DosDir = Normalize(path[0] == '/' ? std::string(path) : d.Dir + "/" + path);
    r.Host = ResolveCase(d.Root, r.DosDir);
    r.Ok = true;
    return r;
}

}  // namespace detail

std::string HostPath(const char* path) {
    detail::ResolvedPath r = detail::Resolve(path);
    return r.Ok ? r.Host : std::string();
}

int MapDrive(int drive, const char* hostDir) {
    DriveTable& t = Table();
    if (drive < 0 || drive >= DriveCount) return 0;
    Drive& d = t.Drives[drive];
    if (!hostDir) {
        if (drive == t.Current) return 0;
        d = Drive();
        return 1;
    }
    if (hostDir[0] != '/') return 0;
    std::string root = Normalize(hostDir);
    d.Mapped = true;
    d.Root = root == "/" ? std::string() : root;
    d.Dir.assign(1, '/');
    if (drive == t.Current) t.SyncWorkingDir();
    return 1;
}

int getdisk() { return Table().Current; }

int setdisk(int drive) {
    DriveTable& t = Table();
    if (drive >= 0 && drive < DriveCount && t.Drives[drive].Mapped && drive != t.Current) {
        t.Current = drive;
        t.SyncWorkingDir();
    }
    return t.MappedCount();
}

int chdir(const char* path) {
    if (!path) return -1;
    DriveTable& t = Table();
    int prefix = detail::DrivePrefix(path);
    if (prefix >= 0) {
        if (!t.Drives[prefix].Mapped) return -1;
        setdisk(prefix);  // a leading drive becomes current first
    }
    detail::ResolvedPath r = detail::Resolve(path);
    if (!r.Ok) return -1;
    // A directory deeper than the host's calls reach is not entered (getwd
    // could not show it whole either).
    if (r.DosDir.size() > static_cast<size_t>(MaxHostPath)) return -1;
    if (::chdir(r.Host.c_str()) != 0) {
        t.SyncWorkingDir();
        return -1;
    }
    t.Drives[r.Drive].Dir = r.DosDir;
    return 0;
}

int EnterNearest(const char* path) {
    if (!path) return -1;
    DriveTable& t = Table();
    const int prefix = detail::DrivePrefix(path);
    if (prefix >= 0) {
        if (!t.Drives[prefix].Mapped) return -1;
        setdisk(prefix);
    }
    const detail::ResolvedPath r = detail::Resolve(path);
    if (!r.Ok) return -1;
    const std::string drive{static_cast<char>('a' + r.Drive), ':'};
    for (std::string dir = r.DosDir; dir != "/"; dir = ParentOf(dir)) {
        if (chdir((drive + dir).c_str()) == 0 && CanList(t.HostOf(r.Drive, t.Drives[r.Drive].Dir))) return 0;
    }
    return chdir((drive + "/").c_str());
}

char* getwd(char* buffer) {
    if (!buffer) return nullptr;
    const DriveTable& t = Table();
    std::string text;
    text += static_cast<char>('a' + t.Current);
    text += ':';
    text += t.Drives[t.Current].Dir;
    detail::CopyTruncated(buffer, text, MaxPath + 1);
    return buffer;
}

}  // namespace dos
