// Temporary files for the image file tests: one name per test and process,
// removed when the fixture goes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using Bytes = std::vector<uint8_t>;

// Holds just a path: constructing one creates no file, so the file exists once Write or other code
// makes it.
class TempFile {
public:
    explicit TempFile(const char* suffix) {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info ? info->name() : "x";
        // Parameterised test names contain slashes: "Reads/3" becomes "Reads_3" instead of naming
        // a subdirectory.
        for (char& c : name)
            if (c == '/') c = '_';
        // Two objects in one test need different suffixes, or they share a path.
        path_ = testing::TempDir() + "zolt_" + std::to_string(getpid()) + "_" + name + suffix;
    }
    ~TempFile() { std::remove(path_.c_str()); }
    const char* Path() const { return path_.c_str(); }
    void Write(const Bytes& b) const {
        // Opening truncates, so a second Write replaces the contents.
        std::ofstream f(path_, std::ios::binary);
        f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }
    Bytes Read() const {
        std::ifstream f(path_, std::ios::binary);
        // A file that cannot be opened reads as empty.
        return Bytes(std::istreambuf_iterator<char>(f), {});
    }

private:
    std::string path_;
};

// Entries under a reader's name that are not regular files: a FIFO without
// a writer (an open that waited for one would hang the test), a directory
// and a device. Made in a temporary directory, removed with it.
class NonRegularEntries {
public:
    NonRegularEntries() {
        char tmpl[] = "/tmp/zolt_entries_XXXXXX";
        if (::mkdtemp(tmpl)) dir_ = tmpl;
        EXPECT_FALSE(dir_.empty());
        EXPECT_EQ(::mkfifo((dir_ + "/fifo").c_str(), 0600), 0);
        EXPECT_EQ(::mkdir((dir_ + "/folder").c_str(), 0700), 0);
    }
    ~NonRegularEntries() {
        std::remove((dir_ + "/fifo").c_str());
        ::rmdir((dir_ + "/folder").c_str());
        ::rmdir(dir_.c_str());
    }
    std::vector<std::string> Paths() const { return {dir_ + "/fifo", dir_ + "/folder", "/dev/zero"}; }

private:
    std::string dir_;
};
