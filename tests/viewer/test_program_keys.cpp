// The frame loop's keys in process, on the viewer as started in a temporary
// directory: the main window's hot keys act only while it is active, a key
// delivered in the frame in which another window takes the activation never
// fires later, and Alt+X and Alt+S work whichever window is active; and
// what the frames copy to the visible page.
#include "program_keys_fixture.h"

#include "gui/file_dialog.h"
#include "gui/graph_box.h"
#include "gui/label.h"
#include "gui/list_box.h"
#include "imagefiles/bmp.h"
#include "input/mouse.h"
#include "platform/core.h"
#include "viewer/config.h"
#include "viewer/image_list.h"
#include "viewer/show_image.h"

#include <cstring>

namespace {

TEST_F(ProgramKeys, MainWindowKeysActOnlyWhileItIsActiveAndNeverFromAStaleCopy) {
    ASSERT_EQ(ModeCombo->Index, 1);
    // The frame that delivers F6 to the main window also opens a message
    // box: the key goes with the activation and never fires later.
    Tap("F6");
    ComposeFrame();
    ASSERT_EQ(MainWindow->KeyCode, 0x40);
    ShowMsgBox(MainDesktop, "Error!", "message", "Ok", nullptr, nullptr, nullptr, nullptr, nullptr);
    ASSERT_FALSE(MainWindow->IsActive);
    EXPECT_TRUE(ActOnFrameKeys());
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(Frame());
    EXPECT_EQ(ModeCombo->Index, 1);

    // With the box active F6 does nothing; Alt+S still writes.
    Tap("F6");
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Frame());
    EXPECT_EQ(ModeCombo->Index, 1);
    KeyboardPress("LAlt");
    Tap("S");
    KeyboardRelease("LAlt");
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Frame());
    EXPECT_TRUE(fs::exists(root_ / "ZOLTVEWR.BMP"));

    // Enter closes the box and gives the activation back; F6 acts once.
    Tap("Enter");
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Frame());
    ASSERT_TRUE(MainWindow->IsActive);
    EXPECT_EQ(ModeCombo->Index, 1);
    Tap("F6");
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(Frame());
    EXPECT_EQ(ModeCombo->Index, 2);

    // Alt+X ends the run, while a box is open too.
    ShowMsgBox(MainDesktop, "Error!", "message", "Ok", nullptr, nullptr, nullptr, nullptr, nullptr);
    KeyboardPress("LAlt");
    Tap("X");
    KeyboardRelease("LAlt");
    bool ended = false;
    for (int i = 0; i < 3 && !ended; ++i) ended = !Frame();
    EXPECT_TRUE(ended);
}

// The Open dialog's directory removed from outside while the dialog shows
// it: the next F3 lists its parent, without a complaint.
TEST_F(ProgramKeys, F3AfterTheDialogsDirectoryWentAwayListsItsParent) {
    fs::create_directories(root_ / "sub" / "inner");
    Tap("F3");
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(Frame());
    ASSERT_NE(FileDialogState.DialogWindow, nullptr);
    ListBox* dirs = FileDialogState.DirsList;
    int32_t sub = -1;
    for (int32_t i = 0; i < dirs->Items->Count(); ++i)
        if (std::string(dirs->Items->Item(i)->Text) == "sub") sub = i;
    ASSERT_GE(sub, 0);
    dirs->Selected = sub;
    dirs->Action();  // entered, as a double click does
    ASSERT_EQ(std::string(FileDialogState.PathLabel->Caption.Text), "c:" + (root_ / "sub").string());

    fs::remove_all(root_ / "sub");
    Tap("Esc");
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Frame());
    ASSERT_EQ(FileDialogState.DialogWindow, nullptr);
    ASSERT_TRUE(MainWindow->IsActive);
    Tap("F3");
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(Frame());
    ASSERT_NE(FileDialogState.DialogWindow, nullptr);
    EXPECT_EQ(MsgBoxCount, 0);
    EXPECT_EQ(std::string(FileDialogState.PathLabel->Caption.Text), "c:" + root_.string());
    EXPECT_GT(FileDialogState.DirsList->Items->Count(), 0);  // "..", "gfx"
    Tap("Esc");
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Frame());
}

// A frame in which nothing changed copies nothing to the visible page and
// tells the display nothing; a pointer move copies what it changed; after a
// show of a wide and of a tall picture (Fit View) the frames are idle again.
TEST_F(ProgramKeys, FramesCopyOnlyWhatChangedToTheVisiblePage) {
    Surface& page = VideoPages[0];
    auto* corner = reinterpret_cast<uint16_t*>(page.Pixels + (page.Height - 2) * page.Pitch + 2 * (page.Width - 2));
    auto expectIdle = [&](const std::string& when) {
        SCOPED_TRACE(when);
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(Frame());
        const uint64_t count = vpc::VideoChangeCount();
        const uint16_t kept = *corner;
        *corner = static_cast<uint16_t>(kept ^ 0xFFFF);  // nothing copies over it
        for (int i = 0; i < 5; ++i) ASSERT_TRUE(Frame());
        EXPECT_EQ(vpc::VideoChangeCount(), count);
        EXPECT_EQ(*corner, kept ^ 0xFFFF);
        *corner = kept;
    };
    expectIdle("started");

    const uint64_t count = vpc::VideoChangeCount();
    SetMousePos(200, 200);
    ASSERT_TRUE(Frame());
    EXPECT_GT(vpc::VideoChangeCount(), count);
    EXPECT_EQ(std::memcmp(page.Pixels, BackBuffer.Pixels, static_cast<size_t>(page.Size)), 0);

    DisplayMode = ModeCombo->Index = FitView;
    for (const auto& [w, h] : {std::pair{2000, 300}, std::pair{300, 2000}}) {
        const std::string name = std::to_string(w) + "x" + std::to_string(h) + ".bmp";
        Surface s{};
        ASSERT_EQ(CreateSurface(&s, w, h, 16), 1);
        std::memset(s.Pixels, 0x5A, static_cast<size_t>(s.Size));
        ASSERT_EQ(SaveBmp24File(&s, name.c_str()), 1);
        DestroySurface(&s);
        ImageList.Clear();
        ImageList.Add(name.c_str());
        ImageIndex = 0;
        ShowCurrentImage();
        ASSERT_TRUE(ImageShown);
        expectIdle("after the show of " + name);
    }
}

// A show paints the image area once (the window's redraw with the new
// title), and the frames after it paint nothing.
TEST_F(ProgramKeys, AShowPaintsTheImageAreaOnce) {
    DisplayMode = ModeCombo->Index = FitView;
    static int paints = 0;
    ImageBox->OnDraw = [](GraphBox* box) {
        ++paints;
        DrawImageBox(box);
    };
    for (const char* name : {"one.bmp", "two.bmp"}) {
        Surface s{};
        ASSERT_EQ(CreateSurface(&s, 800, 600, 16), 1);
        std::memset(s.Pixels, name[0], static_cast<size_t>(s.Size));
        ASSERT_EQ(SaveBmp24File(&s, name), 1);
        DestroySurface(&s);
        ImageList.Add(name);
    }
    ImageIndex = 0;
    ShowCurrentImage();
    ASSERT_TRUE(Frame());
    paints = 0;
    ShowNextImage();
    ASSERT_EQ(ImageIndex, 1);
    EXPECT_EQ(paints, 1);
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(Frame());
    EXPECT_EQ(paints, 1);
}

}  // namespace
