// The viewer started in process in a temporary directory, its frames run
// one at a time on virtual time, keys pressed by name. Start-up keeps what
// it loads for the whole run, so each test program holds one such test.
#pragma once

#include "program_run.h"

#include "gui/combo_box.h"
#include "gui/desktop.h"
#include "gui/message_box.h"
#include "gui/window.h"
#include "gui/dos_dir.h"
#include "platform/machine.h"
#include "viewer/program_state.h"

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
