// The viewer started in process in a temporary directory, its frames run
// one at a time on virtual time, keys pressed by name. Start-up keeps what
// it loads for the whole run; the tear-down frees it, so that the next
// test's start-up in the same program loads it anew.
#pragma once

#include "program_run.h"

#include "gui/combo_box.h"
#include "gui/desktop.h"
#include "gui/message_box.h"
#include "gui/window.h"
#include "gui/dos_dir.h"
#include "input/kbmap.h"
#include "platform/machine.h"
#include "viewer/image_list.h"
#include "viewer/program_state.h"
#include "viewer/show_image.h"

class ProgramKeys : public ProgramDirectory {
protected:
    void SetUp() override {
        ProgramDirectory::SetUp();
        char buf[dos::MaxPath + 1];
        startWd_ = dos::getwd(buf);
        ASSERT_EQ(dos::chdir(root_.c_str()), 0);
        ResetMachine();
        ASSERT_TRUE(StartViewer());
        BuildUserInterface();
    }
    void TearDown() override {
        SetMsgBoxCapacity(8);
        ShutDownViewer();
        delete MainDesktop;
        MainDesktop = nullptr;
        // What start-up loaded stays past shut-down until the program ends;
        // the next test's start-up in this process would lose it.
        for (Surface& s : ToolbarBitmaps) DestroySurface(&s);
        for (Surface* s : {&CursorImage, &CursorImage8, &BackBuffer}) DestroySurface(s);
        FreeFont(&GuiFont);
        DropKbMap();
        FreeKbMap(LoadedKbMap);
        LoadedKbMap = nullptr;
        ImageList.Clear();
        ImageIndex = 0;
        ImageShown = false;  // shut-down freed the image
        ShownImage = SmoothedImage = Surface{};
        EXPECT_EQ(dos::chdir(startWd_.c_str()), 0);
        ProgramDirectory::TearDown();
    }
    // One frame of the loop; false when it would end the run.
    static bool Frame() {
        AdvanceMilliseconds(17);
        ComposeFrame();
        return ActOnFrameKeys();
    }
    static void Tap(const char* key) {
        KeyboardPress(key);
        KeyboardRelease(key);
    }
    std::string startWd_;
};
