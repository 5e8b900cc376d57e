// The file-open dialog, driven through the real drivers on a temporary tree
// mapped as drive d: (and a drive e: whose directory is missing).
#include "gui/message_box_fixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

constexpr int kDriveD = 3;
constexpr int kDriveE = 4;

std::string gotPath;
int32_t gotType = -2;
int okCalls = 0;
int cancelCalls = 0;
Window* activeAtCallback = nullptr;
Desktop* callbackDesktop = nullptr;

void RecordOk(String* path, int32_t type) {
    gotPath = path->Text;
    gotType = type;
    ++okCalls;
    activeAtCallback = callbackDesktop->ActiveWindow();
}

void RecordCancel() {
    ++cancelCalls;
    activeAtCallback = callbackDesktop->ActiveWindow();
}

Names Texts(StrList* list) {
    Names out;
    for (int32_t i = 0; i < list->Count(); ++i) out.emplace_back(list->Item(i)->Text);
    return out;
}

std::string Wd() {
    char buf[dos::MaxPath + 1];
    return dos::getwd(buf);
}

class FileDialogTest : public MessageBoxTest {
protected:
    const char* const nameTexts[3] = {"images", "jpeg", "All Files(*.*)"};
    const char* const maskTexts[3] = {"*.jpg|*.png", "*.jpg", "*.*"};
    StrList names{3, nameTexts};
    StrList masks{3, maskTexts};
    std::string root, startWd;

    void SetUp() override {
        MessageBoxTest::SetUp();
        if (HasFatalFailure()) return;
        gotPath.clear();
        gotType = -2;
        okCalls = cancelCalls = 0;
        activeAtCallback = nullptr;
        callbackDesktop = desktop;
        startWd = Wd();
        char tmpl[] = "/tmp/zolt_dialog_XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        root = tmpl;
        for (const char* f : {"c.jpg", "b.png", "a.jpg", "notes.txt", "sub/inner.jpg"}) {
            fs::create_directories(fs::path(root + "/" + f).parent_path());
            std::ofstream(root + "/" + f) << "x";
        }
        fs::create_directory(root + "/sub/deep");
        ASSERT_EQ(::mkfifo((root + "/pipe.jpg").c_str(), 0644), 0);
        ASSERT_EQ(dos::MapDrive(kDriveD, root.c_str()), 1);
        ASSERT_EQ(dos::MapDrive(kDriveE, (root + "/gone").c_str()), 1);
        ASSERT_EQ(dos::chdir("d:/"), 0);
    }

    void TearDown() override {
        MessageBoxTest::TearDown();  // error boxes, then the desktop (and the dialog)
        EXPECT_EQ(FileDialogState.DialogWindow, nullptr);
        dos::setdisk(dos::DriveC);
        EXPECT_EQ(dos::chdir(startWd.c_str()), 0);
        dos::MapDrive(kDriveD, nullptr);
        dos::MapDrive(kDriveE, nullptr);
        fs::remove_all(root);
    }

    bool Open(int32_t type = 0, uint8_t sort = 1, StrList* typeNames = nullptr,
              StrList* typeMasks = nullptr) {
        const bool ok = OpenFileDialog(desktop, "Open image", "Open", RecordOk, "Cancel",
                                       RecordCancel, typeNames ? typeNames : &names,
                                       typeMasks ? typeMasks : &masks, type, sort, 1);
        // The file list reports its first selection to the name box on the
        // frames after the fill.
        RunFrames(3);
        return ok;
    }

    static FileDialogStateRecord& S() { return FileDialogState; }
    static Names Files() { return Texts(S().FilesList->Items); }
    static Names Dirs() { return Texts(S().DirsList->Items); }
    static std::string PathLine() { return S().PathLabel->Caption.Text; }
    static std::string Message() { return Top().MessageLabel->Caption.Text; }

    // Screen point in the middle of row k of a list box.
    static int RowX(const ListBox* l) { return ScreenX(*l->Owner, l->X1 + 20); }
    static int RowY(const ListBox* l, int k) {
        const int step = FontHeight() + 1;
        return ScreenY(*l->Owner, l->Y2 - 3 - k * step - step / 2);
    }
    void DoubleClickRow(const ListBox* l, int k) {
        ClickAt(RowX(l), RowY(l, k));
        ClickAt(RowX(l), RowY(l, k));
    }
    // Picks item k of a combo box through its drop-down list.
    void PickFromCombo(const ComBox* box, int k) {
        const Window& w = *box->Owner;
        ClickAt(ScreenX(w, box->X1 + 20), ScreenY(w, box->Y1 + 3));
        auto* list = NodeObject<FlyListBox>(desktop->Popups->Newest);
        ASSERT_NE(list, nullptr);
        const int y = list->Y2 - 3 - k * (FontHeight() + 1) - FontHeight() / 2;
        ClickAt(list->X1 + 20, y);
        RunFrame();  // the box takes the pick over at its next scan
    }
};

TEST_F(FileDialogTest, OpensCentredWithTheDrivesAndTheSortedListsOfTheCurrentDirectory) {
    ASSERT_TRUE(Open());
    Window* w = S().DialogWindow;
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->X, 109);
    EXPECT_EQ(w->Y, 79);
    EXPECT_EQ(w->Width, 420);
    EXPECT_EQ(w->Height, 320);
    EXPECT_EQ(desktop->ActiveWindow(), w);
    // The probe finds every mapped drive and leaves the current one selected.
    EXPECT_EQ(Texts(S().DriveCombo->Items), (Names{"c:/", "d:/", "e:/"}));
    EXPECT_EQ(S().DriveCombo->Index, 1);
    EXPECT_EQ(dos::getdisk(), kDriveD);
    EXPECT_EQ(PathLine(), "d:/");
    // The path line is drawn on the screen.
    const Label* line = S().PathLabel;
    int ink = 0;
    for (int y = line->Y1; y <= line->Y2; ++y)
        for (int x = line->X1; x <= line->X2; ++x)
            ink += ScreenPixel(ScreenX(*w, x), ScreenY(*w, y)) == desktop->Ctx->Black;
    EXPECT_GT(ink, 0);
    // A drive root has no "..", and the FIFO is never a file.
    EXPECT_EQ(Dirs(), (Names{"sub"}));
    EXPECT_EQ(Files(), (Names{"a.jpg", "b.png", "c.jpg"}));
    EXPECT_EQ(S().FilesList->Selected, 0);
    EXPECT_EQ(std::string(S().NameBox->Content.Text), "a.jpg");
    EXPECT_EQ(S().DirsList->HasFocus, 1);
    // Tab order is creation order: the path line first, Cancel last.
    EXPECT_EQ(NodeObject<Child>(w->Children->Oldest), S().PathLabel);
    EXPECT_EQ(NodeObject<Child>(w->Children->Newest), S().CancelButton);
    EXPECT_EQ(w->Cancel, S().CancelButton->Node);
    EXPECT_EQ(w->Default, nullptr);
}

TEST_F(FileDialogTest, MasksAreListedPatternByPatternWithDuplicatesUnlessSorted) {
    const char* const n[1] = {"odd"};
    const char* const m[1] = {"*.jpg|*.png|a.*"};
    StrList oddNames{1, n}, oddMasks{1, m};
    ASSERT_TRUE(Open(0, 0, &oddNames, &oddMasks));
    Names files = Files();
    ASSERT_EQ(files.size(), 4u);
    // Unsorted: the *.jpg matches (directory order), then b.png, then a.jpg again.
    EXPECT_EQ(files[2], "b.png");
    EXPECT_EQ(files[3], "a.jpg");
    Names jpgs{files[0], files[1]};
    std::sort(jpgs.begin(), jpgs.end());
    EXPECT_EQ(jpgs, (Names{"a.jpg", "c.jpg"}));
    ClickButton(S().CancelButton);
    ASSERT_TRUE(Open(0, 1, &oddNames, &oddMasks));
    EXPECT_EQ(Files(), (Names{"a.jpg", "a.jpg", "b.png", "c.jpg"}));
}

TEST_F(FileDialogTest, WalksIntoASubdirectoryAndBackSwitchesTypesAndOpensByDoubleClick) {
    ASSERT_TRUE(Open());
    DoubleClickRow(S().DirsList, 0);  // "sub"
    RunFrame();
    EXPECT_EQ(PathLine(), "d:/sub");
    EXPECT_EQ(Wd(), "d:/sub");
    EXPECT_EQ(Dirs(), (Names{"..", "deep"}));
    EXPECT_EQ(Files(), (Names{"inner.jpg"}));
    EXPECT_EQ(S().DirsList->HasFocus, 1);
    // ".." is selected and focused: Enter goes back up.
    Tap("Enter");
    RunFrames(2);
    EXPECT_EQ(PathLine(), "d:/");
    EXPECT_EQ(Dirs(), (Names{"sub"}));

    PickFromCombo(S().TypeCombo, 2);  // "*.*"
    EXPECT_EQ(S().TypeCombo->Index, 2);
    EXPECT_EQ(Files(), (Names{"a.jpg", "b.png", "c.jpg", "notes.txt"}));
    PickFromCombo(S().TypeCombo, 1);  // "*.jpg"
    EXPECT_EQ(Files(), (Names{"a.jpg", "c.jpg"}));

    // A double click on a row passes that file, whatever the name box held.
    S().NameBox->Content = "other.jpg";
    RunFrame();
    DoubleClickRow(S().FilesList, 1);
    EXPECT_EQ(okCalls, 1);
    EXPECT_EQ(gotPath, "d:/c.jpg");
    EXPECT_EQ(gotType, 1);
    EXPECT_EQ(activeAtCallback, app);
    EXPECT_FALSE(desktop->HasWindow(S().DialogWindow));
    EXPECT_EQ(S().DialogWindow, nullptr);
    RunFrames(2);
    EXPECT_EQ(desktop->ActiveWindow(), app);
    EXPECT_EQ(Wd(), "d:/");  // the last directory listed stays current
}

TEST_F(FileDialogTest, SelectsAFileByKeyboardAndOpensItWithEnter) {
    ASSERT_TRUE(Open());
    dos::chdir("d:/sub");
    // From the directory list, Tab runs through the rest and wraps round to
    // the file list (the labels pass the focus on).
    for (int i = 0; i < 10 && !S().FilesList->HasFocus; ++i) {
        Tap("Tab");
        RunFrame();
    }
    ASSERT_EQ(S().FilesList->HasFocus, 1);
    Tap("Down");
    RunFrame();
    EXPECT_EQ(std::string(S().NameBox->Content.Text), "b.png");
    Tap("Enter");
    RunFrame();
    EXPECT_EQ(okCalls, 1);
    // The path is the directory the dialog shows, not the process's current one.
    EXPECT_EQ(gotPath, "d:/b.png");
    EXPECT_EQ(gotType, 0);
}

TEST_F(FileDialogTest, TypedNamesArePassedAsTypedAndOpenThroughHostPath) {
    struct Case {
        const char* typed;
        const char* path;
        std::string host;  // what dos::HostPath makes of it
    };
    const Case cases[] = {
        {"A.JPG", "d:/A.JPG", root + "/a.jpg"},          // another case of a file there
        {"pipe.jpg", "d:/pipe.jpg", root + "/pipe.jpg"},  // a FIFO: reported, never opened
        {"new.jpg", "d:/new.jpg", root + "/new.jpg"},     // nothing checks that it exists
    };
    for (const Case& c : cases) {
        okCalls = 0;
        ASSERT_TRUE(Open());
        S().NameBox->Content = c.typed;
        RunFrame();
        ClickButton(S().OkButton);
        EXPECT_EQ(okCalls, 1) << c.typed;
        EXPECT_EQ(gotPath, c.path);
        EXPECT_EQ(dos::HostPath(gotPath.c_str()), c.host);
    }
}

TEST_F(FileDialogTest, OkJoinsTheNameToASubdirectoryWithASlash) {
    ASSERT_TRUE(Open());
    DoubleClickRow(S().DirsList, 0);
    RunFrame();
    S().NameBox->Content = "x.jpg";
    RunFrame();
    ClickButton(S().OkButton);
    EXPECT_EQ(gotPath, "d:/sub/x.jpg");
}

TEST_F(FileDialogTest, CancelAndEscGiveTheActivationBackAndCallCancel) {
    ASSERT_TRUE(Open());
    ClickButton(S().CancelButton);
    EXPECT_EQ(cancelCalls, 1);
    EXPECT_EQ(activeAtCallback, app);
    EXPECT_EQ(S().DialogWindow, nullptr);
    ASSERT_TRUE(Open());
    Tap("Esc");
    RunFrame();
    EXPECT_EQ(cancelCalls, 2);
    EXPECT_EQ(okCalls, 0);
    EXPECT_EQ(desktop->ActiveWindow(), app);
}

TEST_F(FileDialogTest, ComplaintsOfOkAndOfADirectoryThatWentAway) {
    ASSERT_TRUE(Open());
    S().NameBox->Content = "";
    RunFrame();
    ClickButton(S().OkButton);
    ASSERT_EQ(MsgBoxCount, 1);
    EXPECT_EQ(std::string(Top().BoxWindow->Title.Text), "Error");
    EXPECT_EQ(Message(), "Select a file !");
    TapFrame("Enter");
    EXPECT_EQ(MsgBoxCount, 0);
    EXPECT_EQ(desktop->ActiveWindow(), S().DialogWindow);

    fs::remove_all(root + "/sub");
    S().DirsList->Selected = 0;
    S().DirsList->Action();
    ASSERT_EQ(MsgBoxCount, 1);
    EXPECT_EQ(Message(), "Directory or drive invalide !");
    EXPECT_EQ(PathLine(), "");
    EXPECT_TRUE(Files().empty());
    EXPECT_TRUE(Dirs().empty());
    TapFrame("Enter");
    RunFrame();
    EXPECT_EQ(S().DriveCombo->Index, -1);
    S().NameBox->Content = "a.jpg";
    RunFrame();
    ClickButton(S().OkButton);
    ASSERT_EQ(MsgBoxCount, 1);
    EXPECT_EQ(Message(), "Select a drive !");
    EXPECT_EQ(okCalls, 0);
}

TEST_F(FileDialogTest, AnInvalidDriveComplainsRetriesAndCancelLeavesNoDrive) {
    ASSERT_TRUE(Open());
    PickFromCombo(S().DriveCombo, 2);  // e:, whose directory is missing
    ASSERT_EQ(MsgBoxCount, 1);
    EXPECT_EQ(Message(), "Invalide drive !");
    EXPECT_EQ(std::string(Top().Button1->Caption.Text), "Retry");
    EXPECT_EQ(std::string(Top().Button3->Caption.Text), "Cancel");
    EXPECT_EQ(S().DriveCombo->Index, -1);
    EXPECT_EQ(PathLine(), "");
    EXPECT_TRUE(Files().empty());
    EXPECT_TRUE(Dirs().empty());
    EXPECT_EQ(RetryDrive, 2);

    // Retry once the medium is there: the same drive is filled again.
    fs::create_directories(root + "/gone/inside");
    ClickButton(Top().Button1);
    RunFrame();
    EXPECT_EQ(MsgBoxCount, 0);
    EXPECT_EQ(S().DriveCombo->Index, 2);
    EXPECT_EQ(PathLine(), "e:/");
    EXPECT_EQ(Dirs(), (Names{"inside"}));

    // Gone again: Cancel leaves the drive box empty, and OK then asks for a drive.
    fs::remove_all(root + "/gone");
    PickFromCombo(S().DriveCombo, 1);
    EXPECT_EQ(PathLine(), "d:/");
    PickFromCombo(S().DriveCombo, 2);
    ASSERT_EQ(MsgBoxCount, 1);
    ClickButton(Top().Button3);
    RunFrame();
    EXPECT_EQ(MsgBoxCount, 0);
    EXPECT_EQ(S().DriveCombo->Index, -1);
    S().NameBox->Content = "a.jpg";
    RunFrame();
    ClickButton(S().OkButton);
    ASSERT_EQ(MsgBoxCount, 1);
    EXPECT_EQ(Message(), "Select a drive !");
}

// The directory shown removed from outside: choosing the drive again, or
// the next opening, lists what is left of its path without a complaint.
TEST_F(FileDialogTest, ADirectoryRemovedFromOutsideGivesWayToItsParent) {
    ASSERT_TRUE(Open());
    DoubleClickRow(S().DirsList, 0);  // "sub"
    RunFrame();
    DoubleClickRow(S().DirsList, 1);  // "deep"
    RunFrame();
    ASSERT_EQ(PathLine(), "d:/sub/deep");
    fs::remove_all(root + "/sub/deep");
    PickFromCombo(S().DriveCombo, 0);  // c:, then d: again
    PickFromCombo(S().DriveCombo, 1);
    EXPECT_EQ(MsgBoxCount, 0);
    EXPECT_EQ(S().DriveCombo->Index, 1);
    EXPECT_EQ(PathLine(), "d:/sub");
    EXPECT_EQ(Wd(), "d:/sub");
    EXPECT_EQ(Dirs(), (Names{".."}));
    EXPECT_EQ(Files(), (Names{"inner.jpg"}));

    ClickButton(S().CancelButton);
    fs::remove_all(root + "/sub");
    ASSERT_TRUE(Open());
    EXPECT_EQ(MsgBoxCount, 0);
    EXPECT_EQ(PathLine(), "d:/");
    EXPECT_TRUE(Dirs().empty());
    EXPECT_EQ(Files(), (Names{"a.jpg", "b.png", "c.jpg"}));
    S().NameBox->Content = "a.jpg";
    RunFrame();
    ClickButton(S().OkButton);
    EXPECT_EQ(gotPath, "d:/a.jpg");
}

// A drive whose whole tree went away is refused; Retry lists its root once
// the root is back, whichever directory of it was shown before.
TEST_F(FileDialogTest, RetryWorksOnceTheDrivesDirectoryIsBack) {
    fs::create_directories(root + "/gone/inside");
    ASSERT_TRUE(Open());
    PickFromCombo(S().DriveCombo, 2);
    DoubleClickRow(S().DirsList, 0);  // "inside"
    RunFrame();
    ASSERT_EQ(PathLine(), "e:/inside");
    fs::remove_all(root + "/gone");
    PickFromCombo(S().DriveCombo, 1);
    PickFromCombo(S().DriveCombo, 2);
    ASSERT_EQ(MsgBoxCount, 1);
    EXPECT_EQ(Message(), "Invalide drive !");
    ClickButton(Top().Button1);  // still missing: the same complaint
    RunFrame();
    ASSERT_EQ(MsgBoxCount, 1);
    EXPECT_EQ(Message(), "Invalide drive !");
    fs::create_directories(root + "/gone");
    ClickButton(Top().Button1);
    RunFrame();
    EXPECT_EQ(MsgBoxCount, 0);
    EXPECT_EQ(S().DriveCombo->Index, 2);
    EXPECT_EQ(PathLine(), "e:/");
    EXPECT_TRUE(Dirs().empty());
}

TEST_F(FileDialogTest, InitialTypeIndexNeedsBothANameAndAMask) {
    const char* const twoMasks[2] = {"*.jpg", "*.png"};
    StrList shortMasks{2, twoMasks};
    struct Case {
        int32_t index;
        StrList* masks;
        int32_t expected;
    };
    const Case cases[] = {{1, &masks, 1}, {3, &masks, -1}, {-1, &masks, -1}, {2, &shortMasks, -1}};
    for (const Case& c : cases) {
        ASSERT_TRUE(Open(c.index, 1, &names, c.masks));
        EXPECT_EQ(S().TypeCombo->Index, c.expected) << c.index;
        EXPECT_EQ(MsgBoxCount, 0);
        if (c.expected == -1) {
            EXPECT_TRUE(Files().empty());
        }
        EXPECT_EQ(Dirs(), (Names{"sub"}));
        ClickButton(S().CancelButton);
    }
    // A type name without a mask, chosen by the user, has no files.
    ASSERT_TRUE(Open(0, 1, &names, &shortMasks));
    PickFromCombo(S().TypeCombo, 2);
    ASSERT_EQ(MsgBoxCount, 1);
    EXPECT_EQ(Message(), "Mask file not found !");
    EXPECT_EQ(S().TypeCombo->Index, -1);
    TapFrame("Enter");
    RunFrame();
    EXPECT_TRUE(Files().empty());
}

TEST_F(FileDialogTest, DefaultsWithoutTypeNamesOrTexts) {
    ASSERT_TRUE(OpenFileDialog(desktop, "T", nullptr, RecordOk, nullptr, nullptr, nullptr,
                               nullptr, 5, 1, 1));
    RunFrame();
    EXPECT_EQ(S().TypeCombo->Index, 0);
    EXPECT_EQ(Texts(S().TypeCombo->Items), (Names{"All files(*.*)"}));
    EXPECT_EQ(std::string(S().OkButton->Caption.Text), "Ok");
    EXPECT_EQ(std::string(S().CancelButton->Caption.Text), "Cancel");
    EXPECT_EQ(Files(), (Names{"a.jpg", "b.png", "c.jpg", "notes.txt"}));
    ClickButton(S().CancelButton);  // no Cancel callback: just closes
    EXPECT_EQ(S().DialogWindow, nullptr);
}

// The OK callback of a dialog opens the next one: the first dialog's state
// was copied before the call, so closing it leaves the new one alone.
void ReopenOnOk(String* path, int32_t type) {
    RecordOk(path, type);
    OpenFileDialog(callbackDesktop, "Again", nullptr, RecordOk, nullptr, nullptr, nullptr,
                   nullptr, 0, 1, 1);
}

TEST_F(FileDialogTest, OneDialogAtATimeAndACallbackMayOpenTheNext) {
    ASSERT_TRUE(Open());
    Window* first = S().DialogWindow;
    EXPECT_FALSE(Open());
    EXPECT_EQ(S().DialogWindow, first);

    S().OkCallback = ReopenOnOk;
    ClickButton(S().OkButton);
    EXPECT_EQ(okCalls, 1);
    EXPECT_FALSE(desktop->HasWindow(first));
    ASSERT_NE(S().DialogWindow, nullptr);
    EXPECT_TRUE(desktop->HasWindow(S().DialogWindow));
    EXPECT_EQ(std::string(S().DialogWindow->Title.Text), "Again");
    EXPECT_EQ(S().SavedActive, app);
    RunFrames(2);
    EXPECT_EQ(Files().size(), 4u);

    // A desktop destroyed with the dialog open takes the dialog with it.
    SetMsgBoxCapacity(8);
    delete desktop;
    desktop = new Desktop(kScreenWidth, kScreenHeight, 16, kBackground, nullptr);
    callbackDesktop = desktop;
    app = new Window(10, 10, 200, 150, "Main", desktop);
    EXPECT_EQ(S().DialogWindow, nullptr);
    EXPECT_TRUE(Open());
}

// Longer than the label's buffer and than 511 bytes: shown, listed and
// joined whole.
TEST_F(FileDialogTest, APathLongerThanTheLabelsBufferGrowsIt) {
    std::string rel;
    while (rel.size() < 620) rel += "/" + std::string(40, 'd');
    fs::create_directories(root + rel);
    ASSERT_EQ(dos::chdir(("d:" + rel).c_str()), 0);
    ASSERT_TRUE(Open());
    EXPECT_EQ(PathLine(), "d:" + rel);
    EXPECT_GT(S().PathLabel->Caption.Size, String::DefaultCapacity);
    EXPECT_EQ(Dirs(), (Names{".."}));
    EXPECT_EQ(MsgBoxCount, 0);
    S().NameBox->Content = "f.jpg";
    RunFrame();
    ClickButton(S().OkButton);
    EXPECT_EQ(gotPath, "d:" + rel + "/f.jpg");
}

}  // namespace
