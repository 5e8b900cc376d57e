// The drive services take their start-up directory from the process at
// their first use, so this program changes directory before any other call.
#include "gui/gui.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

TEST(DosStartup, LongWorkingDirectoryIsCutSafely) {
    namespace fs = std::filesystem;
    char tmpl[] = "/tmp/zolt_start_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    const std::string root = tmpl;
    const std::string deep = root + "/" + std::string(200, 'a') + "/" + std::string(200, 'b') +
                             "/" + std::string(200, 'c');
    fs::create_directories(deep);
    const std::string before = fs::current_path().string();
    ASSERT_EQ(::chdir(deep.c_str()), 0);

    char buf[600];
    std::fill(buf, buf + sizeof buf, '#');
    EXPECT_EQ(dos::getwd(buf), buf);
    EXPECT_EQ(dos::getdisk(), dos::DriveC);
    EXPECT_EQ(std::string(buf), ("c:" + deep).substr(0, 511));
    EXPECT_EQ(buf[512], '#');
    EXPECT_EQ(dos::HostPath("x.jpg"), deep + "/x.jpg");  // the whole name is still known

    EXPECT_EQ(dos::chdir(before.c_str()), 0);
    fs::remove_all(root);
}
