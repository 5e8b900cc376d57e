// The show-image pipeline in a temporary current directory, with the user
// interface hooks recording what the pipeline asks of them and an image area
// of 629 x 427 (the area of a 640 x 480 screen).
#pragma once

#include "viewer/viewer.h"

#include "gui/gui.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

struct GlueRecord {
    std::vector<std::string> Messages;  // "title|message"
    std::string Title;
    int Redraws = 0;
    int32_t ViewWidth = 629, ViewHeight = 427;
};
inline GlueRecord Glue;

class ViewerDirectory : public ::testing::Test {
protected:
    void SetUp() override {
        char buf[dos::MaxPath + 1];
        startWd_ = dos::getwd(buf);
        char tmpl[] = "/tmp/zolt_view_XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        root_ = tmpl;
        ASSERT_EQ(dos::chdir(root_.c_str()), 0);
        Glue = GlueRecord{};
        ViewerGlue.ShowMessage = [](const char* t, const char* m) {
            Glue.Messages.push_back(std::string(t) + "|" + m);
        };
        ViewerGlue.SetWindowTitle = [](const String& s) { Glue.Title = s.Text; };
        ViewerGlue.GetImageViewSize = [](int32_t* w, int32_t* h) {
            *w = Glue.ViewWidth;
            *h = Glue.ViewHeight;
        };
        ViewerGlue.RedrawAfterShow = [] { ++Glue.Redraws; };
        ViewerGlue.FocusImageArea = nullptr;
    }

    void TearDown() override {
        ImageList.Clear();
        ImageIndex = 0;
        ShowCurrentImage();  // the empty list drops the image
        ViewerGlue = ViewerHooks{};
        ViewerConfig = ViewerConfigRecord();
        EXPECT_EQ(dos::chdir(startWd_.c_str()), 0);
        std::filesystem::remove_all(root_);
    }

    std::string Path(const std::string& name) const { return root_ + "/" + name; }

    std::string root_, startWd_;
};
