// Temporary files for the image file tests: one name per test and process,
// removed when the fixture goes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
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
