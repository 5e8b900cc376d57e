#include "gui/gui.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Found = std::set<std::string>;  // "name:attrib" in hexadecimal

// The directory as the DOS layer shows it, drive letter included. The text is copied into the
// string before the local buffer goes out of scope.
std::string Wd() {
    char buf[dos::MaxPath + 1];
    return dos::getwd(buf);
}

// Asks the host rather than the DOS layer, so a test can tell when the two differ: with drive 4
// current, `Wd` gives e:/ while this still names the last directory entered.
std::string HostWd() { return fs::current_path().string(); }

// Every entry a search yields, in any order.
Found Search(const std::string& pattern, int mask) {
    // Being a set, this drops the order of the host's listing, and it also merges repeats: an
    // entry yielded twice with the same attributes looks like one.
    Found out;
    dos::SearchRecord r;
    // Any nonzero result ends the loop, so a search that fails at once and one that matches
    // nothing both give an empty set.
    for (int rc = dos::findfirst(pattern.c_str(), mask, &r); rc == 0; rc = dos::findnext(&r)) {
        char attrib[8];
        std::snprintf(attrib, sizeof attrib, "%x", r.Attrib);
        out.insert(std::string(r.Name) + ":" + attrib);
    }
    return out;
}

// A temporary tree of mixed-case names, a dot-file, a read-only file, a
// subdirectory, an unreadable directory, links and entries that are neither
// files nor directories. The test starts inside it on drive c.
class DosDir : public ::testing::Test {
protected:
    // The starting directory is saved before anything changes, since `TearDown` returns to it. The
    // tests count on drive c being current here, as their expected paths begin with "c:".
    void SetUp() override {
        startWd_ = Wd();
        ASSERT_EQ(startWd_, "c:" + HostWd());
        char tmpl[] = "/tmp/zolt_dos_XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        root_ = tmpl;
        // Parents are created as needed, and an existing one is no error. The modes are changed
        // only after the loop, because secret.jpg could not be written into a directory that
        // already had mode 0.
        for (const char* f : {"Photo1.JPG", "photo2.jpg", "notes.txt", ".hidden.jpg", "ro.txt",
                              "Sub/inner.jpg", "locked/secret.jpg"}) {
            fs::create_directories(fs::path(root_ + "/" + f).parent_path());
            std::ofstream(root_ + "/" + f) << "x";
        }
        ::chmod((root_ + "/ro.txt").c_str(), 0444);
        ::chmod((root_ + "/locked").c_str(), 0);
        ASSERT_EQ(::mkfifo((root_ + "/pipe.jpg").c_str(), 0644), 0);
        // Link targets are relative, so they resolve inside the tree wherever it was created. This
        // one points at a name that does not exist.
        fs::create_symlink("nowhere", root_ + "/dead.jpg");
        fs::create_symlink("photo2.jpg", root_ + "/link.jpg");
        fs::create_directory_symlink("Sub", root_ + "/dirlink");
        // Binding is what creates the socket's directory entry; nothing listens on it. The path is
        // short enough for `sun_path`: 20 characters of root plus 9 for "/sock.jpg".
        sock_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr = {};
        addr.sun_family = AF_UNIX;
        std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s/sock.jpg", root_.c_str());
        ASSERT_EQ(::bind(sock_, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        ASSERT_EQ(dos::chdir(root_.c_str()), 0);
    }

    // The order matters. Drive c must be current first, because unmapping the current drive is
    // refused, and the process must leave the tree before it is deleted. The locked directory gets
    // its permissions back so that a user other than root can empty it.
    void TearDown() override {
        dos::setdisk(dos::DriveC);
        EXPECT_EQ(dos::chdir(startWd_.c_str()), 0);
        dos::MapDrive(3, nullptr);
        dos::MapDrive(4, nullptr);
        ::close(sock_);
        ::chmod((root_ + "/locked").c_str(), 0755);
        fs::remove_all(root_);
    }

    // Holds the drive prefix as well, so changing back to it names drive c explicitly.
    std::string startWd_;
    std::string root_;
    int sock_ = -1;
};

}  // namespace

// As the rows show, mask bit 0x10 admits directories and 0x02 hidden names, while read-only
// entries are listed whatever the mask: ro.txt appears even with 0x00. In the results, 11 is a
// directory (10) that is also read-only (1).
TEST_F(DosDir, MatchesPatternsAndAttributeMasks) {
    // Nine of the twelve entries made by `SetUp`, plus the two dot entries. The pipe, the socket
    // and the dead link are left out, and link.jpg shows the attributes of its target.
    const Found all = {".:10", "..:10", ".hidden.jpg:2", "Photo1.JPG:0", "photo2.jpg:0",
                       "notes.txt:0", "ro.txt:1", "Sub:10", "locked:11", "link.jpg:0",
                       "dirlink:10"};
    // Matching ignores case, and "*.*" also takes names without a dot, such as Sub. A pattern
    // ending in a slash has no name part and finds nothing. Only the last part is a pattern; the
    // directory before it may be relative, absolute, on a drive or reached through a link.
    struct Row {
        std::string pattern;
        int mask;
        Found found;
    } rows[] = {
        {"*.*", 0x16, all},
        {"*.jpg", 0x06, {".hidden.jpg:2", "Photo1.JPG:0", "photo2.jpg:0", "link.jpg:0"}},
        {"*.JPG", 0x00, {"Photo1.JPG:0", "photo2.jpg:0", "link.jpg:0"}},
        {"PHOTO?.jpg", 0x06, {"Photo1.JPG:0", "photo2.jpg:0"}},
        {"p*o*2*", 0x06, {"photo2.jpg:0"}},
        {"*.*", 0x00, {"Photo1.JPG:0", "photo2.jpg:0", "notes.txt:0", "ro.txt:1", "link.jpg:0"}},
        {"*", 0x10, {".:10", "..:10", "Photo1.JPG:0", "photo2.jpg:0", "notes.txt:0", "ro.txt:1",
                     "Sub:10", "locked:11", "link.jpg:0", "dirlink:10"}},
        {"photo2.jpg", 0x06, {"photo2.jpg:0"}},
        {"Sub", 0x06, {}},
        {"Sub", 0x10, {"Sub:10"}},
        {"Sub/*.*", 0x16, {".:10", "..:10", "inner.jpg:0"}},
        {"dirlink/*.jpg", 0x06, {"inner.jpg:0"}},
        {"Sub/../*.txt", 0x06, {"notes.txt:0", "ro.txt:1"}},
        {root_ + "/*.txt", 0x06, {"notes.txt:0", "ro.txt:1"}},
        {"c:" + root_ + "/N*", 0x06, {"notes.txt:0"}},
        {"c:*.TXT", 0x06, {"notes.txt:0", "ro.txt:1"}},
        {"pipe.jpg", 0x16, {}},
        {"sock.jpg", 0x16, {}},
        {"dead.jpg", 0x16, {}},
        {"c:/dev/null", 0x16, {}},
        {"c:/dev/NUL?", 0x16, {}},
        {"*.png", 0x16, {}},
        {"Sub/", 0x16, {}},
        {"missing/*.*", 0x16, {}},
        {"notes.txt/*.*", 0x16, {}},
        {"q:/*.*", 0x16, {}},
    };
    for (const Row& r : rows) EXPECT_EQ(Search(r.pattern, r.mask), r.found) << r.pattern;
}

TEST_F(DosDir, SearchRecordOwnsItsListing) {
    dos::SearchRecord r;
    ASSERT_EQ(dos::findfirst("*.jpg", 0x06, &r), 0);
    ASSERT_EQ(dos::findfirst("*.txt", 0x06, &r), 0);  // a new search replaces the old one
    // The tree has two .txt files, so this call gives the second and the following ones must fail.
    // Had the four .jpg matches of the first search been kept, they would still succeed.
    ASSERT_EQ(dos::findnext(&r), 0);
    EXPECT_NE(dos::findnext(&r), 0);
    EXPECT_NE(dos::findnext(&r), 0);
    EXPECT_TRUE(r.Entries.empty());
    dos::SearchRecord abandoned;  // dropped mid-search: freed with the record
    ASSERT_EQ(dos::findfirst("*.*", 0x16, &abandoned), 0);
    EXPECT_NE(dos::findfirst(nullptr, 0x16, &r), 0);
    EXPECT_NE(dos::findfirst("*.*", 0x16, nullptr), 0);
}

// A root has no parent to show, whether it is the host's root or the directory a drive is mapped
// to. One level down, in d:/Sub, the dot entries are back.
TEST_F(DosDir, DriveRootsListNoDotEntries) {
    for (const Found& f : {Search("c:/*.*", 0x16), Search("/*", 0x16)}) {
        EXPECT_EQ(f.count(".:10"), 0u);
        EXPECT_EQ(f.count("..:10"), 0u);
        EXPECT_EQ(f.count("tmp:10"), 1u);
    }
    // Drives are numbered from a: as 0, so 3 is d:.
    ASSERT_EQ(dos::MapDrive(3, root_.c_str()), 1);
    Found d = Search("d:/*.*", 0x16);
    EXPECT_EQ(d.count("..:10"), 0u);
    EXPECT_EQ(d.count("Sub:10"), 1u);
    EXPECT_EQ(Search("d:/Sub/*.*", 0x16).count("..:10"), 1u);
}

TEST_F(DosDir, ChangesDirectoryInStepWithTheProcess) {
    EXPECT_EQ(dos::getdisk(), dos::DriveC);
    EXPECT_EQ(Wd(), "c:" + root_);
    EXPECT_EQ(dos::chdir("Sub"), 0);
    EXPECT_EQ(Wd(), "c:" + root_ + "/Sub");
    EXPECT_EQ(HostWd(), root_ + "/Sub");
    // Opened by the plain library with a relative name, so it succeeds only if the process itself
    // moved into Sub.
    std::ifstream relative("inner.jpg");
    EXPECT_TRUE(relative.good());
    EXPECT_EQ(dos::chdir(".."), 0);
    EXPECT_EQ(Wd(), "c:" + root_);
    EXPECT_EQ(HostWd(), root_);

    // Failures leave both the services and the process where they were.
    for (const char* bad : {"missing", "notes.txt", "pipe.jpg", "dead.jpg", "q:/"}) {
        EXPECT_NE(dos::chdir(bad), 0) << bad;
        EXPECT_EQ(Wd(), "c:" + root_) << bad;
        EXPECT_EQ(HostWd(), root_) << bad;
        EXPECT_EQ(dos::getdisk(), dos::DriveC) << bad;
    }
    EXPECT_NE(dos::chdir(nullptr), 0);

    EXPECT_EQ(dos::chdir("dirlink/.."), 0);  // ".." by name, as the path shows it
    EXPECT_EQ(Wd(), "c:" + root_);
    // A capital drive letter is accepted but shown in lower case. Going up from the root then
    // stays at the root instead of failing.
    EXPECT_EQ(dos::chdir("C:/"), 0);
    EXPECT_EQ(Wd(), "c:/");
    EXPECT_EQ(dos::chdir("../.."), 0);
    EXPECT_EQ(Wd(), "c:/");
}

TEST_F(DosDir, DrivesKeepTheirOwnDirectories) {
    // `setdisk` returns the number of drives even when it refuses the one asked for, so success
    // has to be read from `getdisk`.
    EXPECT_EQ(dos::setdisk(25), 1);  // z: does not exist
    EXPECT_EQ(dos::getdisk(), dos::DriveC);
    ASSERT_EQ(dos::MapDrive(3, root_.c_str()), 1);
    // Mapping accepts a directory that does not exist, but not a relative path or a number past z:
    // (25).
    ASSERT_EQ(dos::MapDrive(4, (root_ + "/gone").c_str()), 1);
    EXPECT_EQ(dos::MapDrive(3, "relative/dir"), 0);
    EXPECT_EQ(dos::MapDrive(26, "/"), 0);

    // The file dialog's way of finding the drives.
    std::string letters;
    int n = dos::setdisk(dos::getdisk());
    EXPECT_EQ(n, 3);
    // A drive exists if `getdisk` echoes the number just set. Numbers 0 and 1 leave c: current and
    // add no letter; 2, 3 and 4 add c, d and e, and the count of three ends the loop with e:
    // current.
    for (int d = 0; d < 255 && static_cast<int>(letters.size()) < n; ++d) {
        dos::setdisk(d);
        if (dos::getdisk() == d) letters += static_cast<char>('a' + d);
    }
    EXPECT_EQ(letters, "cde");

    dos::setdisk(3);
    EXPECT_EQ(Wd(), "d:/");
    EXPECT_EQ(HostWd(), root_);
    EXPECT_EQ(dos::chdir("D:/Sub"), 0);
    EXPECT_EQ(Wd(), "d:/Sub");
    EXPECT_EQ(dos::chdir("../../.."), 0);  // never above the drive's root
    EXPECT_EQ(Wd(), "d:/");
    EXPECT_EQ(dos::chdir("Sub"), 0);
    EXPECT_EQ(dos::MapDrive(3, nullptr), 0);  // the current drive stays

    // A path with a drive letter also makes that drive current. Drive d: remembers /Sub meanwhile,
    // and selecting it again moves the process there too.
    EXPECT_EQ(dos::chdir(("c:" + root_).c_str()), 0);
    EXPECT_EQ(dos::getdisk(), dos::DriveC);
    EXPECT_EQ(Wd(), "c:" + root_);
    dos::setdisk(3);
    EXPECT_EQ(Wd(), "d:/Sub");
    EXPECT_EQ(HostWd(), root_ + "/Sub");

    // Resolved with d:/Sub as the current directory. Climbing stops at the drive's root, so
    // "d:/../../etc/passwd" stays under `root_`. The target need not exist, and an unknown drive
    // gives an empty string.
    struct Row {
        std::string path;
        std::string host;
    } rows[] = {
        {"inner.jpg", root_ + "/Sub/inner.jpg"},
        {"d:/Sub/inner.jpg", root_ + "/Sub/inner.jpg"},
        {"d:inner.jpg", root_ + "/Sub/inner.jpg"},
        {"d:/../../etc/passwd", root_ + "/etc/passwd"},
        {"./../notes.txt", root_ + "/notes.txt"},
        {"c:/etc/passwd", "/etc/passwd"},
        {"c:" + root_ + "/Sub/./x.jpg", root_ + "/Sub/x.jpg"},
        {"e:/a.jpg", root_ + "/gone/a.jpg"},
        {"q:/a.jpg", ""},
    };
    for (const Row& r : rows) EXPECT_EQ(dos::HostPath(r.path.c_str()), r.host) << r.path;

    // A drive whose directory is missing exists but cannot be entered.
    dos::setdisk(4);
    EXPECT_EQ(dos::getdisk(), 4);
    EXPECT_EQ(Wd(), "e:/");
    EXPECT_NE(dos::chdir("e:/"), 0);
    EXPECT_TRUE(Search("e:/*.*", 0x16).empty());
    EXPECT_EQ(HostWd(), root_ + "/Sub");
}

// A directory that went away gives way to what is left of its path: its
// nearest parent that can still be entered, else the drive's root; only a
// drive whose root is missing (or not mapped) is refused.
TEST_F(DosDir, EnterNearestFallsBackToWhatIsLeftOfThePath) {
    struct Case {
        const char* removed;  // under the tree, before the call (null: nothing)
        bool fileInstead;     // a file of that name takes its place
        const char* entered;  // under the tree
    } cases[] = {
        {nullptr, false, "/a/b/c"},  // still there: entered again
        {"a/b/c", false, "/a/b"},
        {"a/b", false, "/a"},        // gone with its parent
        {"a/b", true, "/a"},         // the parent is a file now
    };
    const std::string tree = root_ + "/tree";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entered);
        fs::create_directories(tree + "/a/b/c");
        ASSERT_EQ(dos::chdir((tree + "/a/b/c").c_str()), 0);
        if (c.removed) fs::remove_all(tree + "/" + c.removed);
        if (c.fileInstead) std::ofstream(tree + "/" + c.removed) << "x";
        EXPECT_EQ(dos::EnterNearest(Wd().c_str()), 0);
        EXPECT_EQ(Wd(), "c:" + tree + c.entered);
        EXPECT_EQ(HostWd(), tree + c.entered);
        ASSERT_EQ(dos::chdir(root_.c_str()), 0);
        fs::remove_all(tree);
    }

    // On a mapped drive the root is the last resort; a drive without one
    // (its directory gone) or an unmapped drive is refused.
    fs::create_directories(tree + "/x/y");
    ASSERT_EQ(dos::MapDrive(3, tree.c_str()), 1);
    ASSERT_EQ(dos::chdir("d:/x/y"), 0);
    fs::remove_all(tree + "/x");
    EXPECT_EQ(dos::EnterNearest("d:/x/y"), 0);
    EXPECT_EQ(Wd(), "d:/");
    EXPECT_EQ(HostWd(), tree);
    ASSERT_EQ(dos::chdir(("c:" + root_).c_str()), 0);
    fs::remove_all(tree);
    EXPECT_NE(dos::EnterNearest("d:/x/y"), 0);
    EXPECT_NE(dos::EnterNearest("q:/"), 0);
    EXPECT_EQ(dos::getdisk(), 3);  // the drive named was made current
    fs::create_directories(tree);  // back again: entered
    EXPECT_EQ(dos::EnterNearest("d:/x/y"), 0);
    EXPECT_EQ(Wd(), "d:/");
}

// Each part of a path is resolved in turn: an exact name first, then a match without regard to
// case, then the name as typed. The tree needs a case-sensitive file system, since it holds both
// Outer and outer.
TEST_F(DosDir, NamesResolveWithoutRegardToCase) {
    // Each file holds its own host name, so an open shows which one it reached.
    for (const char* f : {"Outer/Mid/File.TXT", "Outer/Mid/file.TXT", "Outer/Mid/Dup.jpg",
                          "Outer/Mid/DUP.jpg", "Outer/Mid/dUP.jpg", "outer/only.txt"}) {
        fs::create_directories(fs::path(root_ + "/" + f).parent_path());
        std::ofstream(root_ + "/" + f) << f;
    }
    const std::string outer = root_ + "/Outer/Mid/";
    // Capitals sort before small letters in byte order, so OUTER picks Outer over outer, and
    // dup.JPG picks DUP.jpg over Dup.jpg and dUP.jpg. An exact directory is final: Outer/only.txt
    // is not looked for again in outer.
    struct Row {
        std::string path;
        std::string host;
    } rows[] = {
        {"OUTER/mid/file.TXT", outer + "file.TXT"},   // the exact name wins
        {"OUTER/MID/FILE.TXT", outer + "File.TXT"},   // several: the first in byte order
        {"oUTER/Mid/dup.JPG", outer + "DUP.jpg"},
        {"outer/only.TXT", root_ + "/outer/only.txt"},  // the exact directory wins
        {"Outer/only.txt", root_ + "/Outer/only.txt"},  // no such file under this one
        {"c:" + root_ + "/oUTER/mID/dup.jpg", outer + "DUP.jpg"},
        {"OUTER/New/Out.BMP", root_ + "/Outer/New/Out.BMP"},  // missing names kept as given
        {"sub/../OUTER/mid", root_ + "/Outer/Mid"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(dos::HostPath(r.path.c_str()), r.host) << r.path;
        // Rows naming a directory or a missing file have no contents to compare. The names hold no
        // spaces, so one `>>` reads the whole text.
        if (fs::is_regular_file(r.host)) {
            std::string text;
            std::ifstream(dos::HostPath(r.path.c_str())) >> text;
            EXPECT_EQ(root_ + "/" + text, r.host) << r.path;
        }
    }

    // What a search finds under a typed name opens; a directory of another
    // case can be searched and entered, and shows the host's spelling.
    EXPECT_EQ(Search("OUTER/mid/file.txt", 0x06), (Found{"File.TXT:0", "file.TXT:0"}));
    EXPECT_EQ(Search("OUTER/MID/*.jpg", 0x06), (Found{"Dup.jpg:0", "DUP.jpg:0", "dUP.jpg:0"}));
    EXPECT_EQ(dos::chdir("OUTER/MID"), 0);
    EXPECT_EQ(Wd(), "c:" + root_ + "/Outer/Mid");
    EXPECT_EQ(HostWd(), root_ + "/Outer/Mid");
    EXPECT_EQ(dos::HostPath("DUP.JPG"), outer + "DUP.jpg");
    EXPECT_EQ(dos::chdir("../../sub"), 0);
    EXPECT_EQ(Wd(), "c:" + root_ + "/Sub");
    EXPECT_NE(dos::chdir("../OUTER/mid/file.txt"), 0);

    ASSERT_EQ(dos::MapDrive(3, (root_ + "/Outer").c_str()), 1);
    EXPECT_EQ(dos::HostPath("D:/MID/dup.jpg"), outer + "DUP.jpg");
    EXPECT_EQ(dos::HostPath("d:/"), root_ + "/Outer");
}

// The entry itself is listed either way, because its attributes are read from the parent
// directory; only looking inside or entering depends on the user.
TEST_F(DosDir, UnreadableDirectory) {
    EXPECT_EQ(Search("lock*", 0x10), Found{"locked:11"});
    if (::geteuid() == 0) {
        // Permission bits do not stop root: the directory opens like any other.
        EXPECT_EQ(Search("locked/*.jpg", 0x06), Found{"secret.jpg:0"});
        EXPECT_EQ(dos::chdir("locked"), 0);
        EXPECT_EQ(Wd(), "c:" + root_ + "/locked");
    } else {
        EXPECT_TRUE(Search("locked/*.*", 0x16).empty());
        EXPECT_NE(dos::chdir("locked"), 0);
        EXPECT_EQ(Wd(), "c:" + root_);
        EXPECT_EQ(HostWd(), root_);
    }
}

// Any depth the host's calls take: entered step by step, shown whole by
// getwd, listed, and its files found by their full names.
TEST_F(DosDir, DeepDirectoriesAreEnteredAndShownWhole) {
    const std::string name(200, 'n');
    fs::create_directories(root_ + "/" + name + "/" + name + "/" + name);
    std::ofstream(root_ + "/" + name + "/" + name + "/" + name + "/deep.jpg") << "x";
    for (int i = 0; i < 3; ++i) ASSERT_EQ(dos::chdir(name.c_str()), 0) << i;
    const std::string here = "c:" + root_ + "/" + name + "/" + name + "/" + name;
    ASSERT_GT(here.size(), 600u);
    EXPECT_EQ(Wd(), here);
    EXPECT_EQ(HostWd(), here.substr(2));
    EXPECT_EQ(Search("*.jpg", 0x06), Found{"deep.jpg:0"});
    EXPECT_EQ(dos::HostPath((here + "/deep.jpg").c_str()), here.substr(2) + "/deep.jpg");
    EXPECT_EQ(dos::chdir(".."), 0);
    EXPECT_EQ(dos::chdir(here.c_str()), 0);
    EXPECT_EQ(Wd(), here);
}

TEST(DosPaths, SplitsPathsIntoParts) {
    // The extension starts at the last dot of the name, so ".profile" is all extension, yet ".."
    // counts as a name. A backslash is an ordinary character. Long parts are cut to 255
    // characters, and the extension survives a cut name because it is found in the full path.
    struct Row {
        std::string path;
        std::string drive, dir, name, ext;
    } rows[] = {
        {"c:/pics/photo.jpg", "c:", "/pics/", "photo", ".jpg"},
        {"photo.jpg", "", "", "photo", ".jpg"},
        {"D:/a.b/c", "D:", "/a.b/", "c", ""},
        {"archive.tar.gz", "", "", "archive.tar", ".gz"},
        {"c:/pics/", "c:", "/pics/", "", ""},
        {"c:", "c:", "", "", ""},
        {"sub/..", "", "sub/", "..", ""},
        {".profile", "", "", "", ".profile"},
        {"a\\b.jpg", "", "", "a\\b", ".jpg"},
        {"", "", "", "", ""},
        {"/" + std::string(300, 'n') + ".jpg", "", "/", std::string(255, 'n'), ".jpg"},
        {"/" + std::string(300, 'd') + "/x", "", "/" + std::string(254, 'd'), "x", ""},
    };
    for (const Row& r : rows) {
        // One byte more than a part may use. The '#' placed there must still be present after the
        // split, which shows that even the 300-character rows stay within `PartSize`, terminator
        // included.
        char drive[dos::PartSize + 1], dir[dos::PartSize + 1], name[dos::PartSize + 1],
            ext[dos::PartSize + 1];
        for (char* b : {drive, dir, name, ext}) b[dos::PartSize] = '#';
        dos::fnsplit(r.path.c_str(), drive, dir, name, ext);
        EXPECT_EQ(drive, r.drive) << r.path;
        EXPECT_EQ(dir, r.dir) << r.path;
        EXPECT_EQ(name, r.name) << r.path;
        EXPECT_EQ(ext, r.ext) << r.path;
        for (char* b : {drive, dir, name, ext}) EXPECT_EQ(b[dos::PartSize], '#') << r.path;
    }
    char name[dos::PartSize];
    // Null outputs are skipped, so a caller can ask for one part alone.
    dos::fnsplit("c:/x/y.z", nullptr, nullptr, name, nullptr);
    EXPECT_STREQ(name, "y");
    // The buffer still holds "y" from the call above, so an empty result proves that a null path
    // clears the outputs rather than leaving them untouched.
    dos::fnsplit(nullptr, nullptr, nullptr, name, nullptr);
    EXPECT_STREQ(name, "");
}
