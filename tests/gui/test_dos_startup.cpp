// The drive services take their start-up directory from the process at
// their first use, so this program changes directory before any other call.
#include "gui/gui.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

TEST(DosStartup, LongWorkingDirectoryIsKeptWhole) {
    namespace fs = std::filesystem;
    char tmpl[] = "/tmp/zolt_start_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    const std::string root = tmpl;
    const std::string deep = root + "/" + std::string(200, 'a') + "/" + std::string(200, 'b') +
                             "/" + std::string(200, 'c');
    fs::create_directories(deep);
    std::ofstream(deep + "/x.jpg") << "x";
    const std::string before = fs::current_path().string();
    ASSERT_EQ(::chdir(deep.c_str()), 0);

    // The whole name, past 511 bytes, and nothing written beyond its zero.
    std::vector<char> buf(dos::MaxPath + 2, '#');
    EXPECT_EQ(dos::getwd(buf.data()), buf.data());
    EXPECT_EQ(dos::getdisk(), dos::DriveC);
    EXPECT_EQ(std::string(buf.data()), "c:" + deep);
    EXPECT_EQ(buf[dos::MaxPath + 1], '#');
    EXPECT_EQ(dos::HostPath("x.jpg"), deep + "/x.jpg");
    // The directory can be entered again and listed.
    EXPECT_EQ(dos::chdir(("c:" + deep).c_str()), 0);
    dos::SearchRecord r;
    ASSERT_EQ(dos::findfirst("*.jpg", 0x06, &r), 0);
    EXPECT_STREQ(r.Name, "x.jpg");

    EXPECT_EQ(dos::chdir(before.c_str()), 0);
    fs::remove_all(root);
}
