// The file-open dialog: opening (window, widgets, drive probe), the change
// and selection callbacks, OK, Cancel and Retry.
#include "gui/file_dialog.h"

#include "graphics/font.h"
#include "gui/button.h"
#include "gui/combo_box.h"
#include "gui/desktop.h"
#include "gui/dos_dir.h"
#include "gui/label.h"
#include "gui/list_box.h"
#include "gui/message_box.h"
#include "gui/text_box.h"
#include "gui/window.h"

FileDialogStateRecord FileDialogState;
StrList* DefaultTypeNames = nullptr;
StrList* DefaultMasks = nullptr;
int32_t RetryDrive = 0;

namespace {

constexpr int32_t kWidth = 420;
constexpr int32_t kHeight = 320;
constexpr int32_t kAlignStart = 2;
constexpr int32_t kAlignEnd = 3;
constexpr int kLastDriveProbed = 254;

// The path line. Its teardown, which every way of destroying the dialog's
// window goes through, marks the dialog closed, so that no stale state
// outlives the window (a desktop destroyed with the dialog open, say).
class DialogPathLabel final : public Label {
public:
    using Label::Label;
    ~DialogPathLabel() override {
        if (FileDialogState.PathLabel == this) FileDialogState = FileDialogStateRecord{};
    }
};

// "c:/" for drive number 2.
String DriveText(int drive) {
    String s;
    s = static_cast<char>('a' + drive);
    s += ":/";
    return s;
}

// The valid drives, found by selecting each number in turn and reading the
// current drive back, until as many as there are have been found.
void AddDrives(ComBox* combo) {
    const int current = dos::getdisk();
    const int count = dos::setdisk(current);
    int found = 0;
    for (int d = 0; d <= kLastDriveProbed && found < count; ++d) {
        dos::setdisk(d);
        if (dos::getdisk() != d) continue;
        combo->Items->Add(DriveText(d).Text);
        ++found;
    }
    dos::setdisk(current);
}

bool IsOpen() { return FileDialogState.DialogWindow != nullptr; }

// Closes the dialog: its state is copied and cleared first, so that the
// callback may open a new dialog; the activation goes back, the callback
// runs, then the window goes (unless the callback already took it).
void Close(String* path, int32_t typeIndex, bool ok) {
    const FileDialogStateRecord s = FileDialogState;
    FileDialogState = FileDialogStateRecord{};
    Desktop* desktop = s.DialogDesktop;
    if (s.SavedActive && desktop->HasWindow(s.SavedActive)) s.SavedActive->Activate();
    if (ok) {
        if (s.OkCallback) s.OkCallback(path, typeIndex);
    } else if (s.CancelCallback) {
        s.CancelCallback();
    }
    if (desktop->HasWindow(s.DialogWindow)) delete s.DialogWindow;
}

}  // namespace

void InitFileDialogDefaults() {
    if (!DefaultTypeNames) {
        DefaultTypeNames = new StrList;
        DefaultTypeNames->Add("All files(*.*)");
    }
    if (!DefaultMasks) {
        DefaultMasks = new StrList;
        DefaultMasks->Add("*.*");
    }
}

void FreeFileDialogDefaults() {
    delete DefaultTypeNames;
    DefaultTypeNames = nullptr;
    delete DefaultMasks;
    DefaultMasks = nullptr;
}

bool OpenFileDialog(Desktop* desktop, const char* title, const char* okText,
                    FileDialogOkFn okCallback, const char* cancelText,
                    FileDialogCancelFn cancelCallback, StrList* typeNames, StrList* masks,
                    int32_t typeIndex, uint8_t sort, uint8_t ascending) {
    if (!desktop || !desktop->IsValid() || IsOpen()) return false;
    InitFileDialogDefaults();

    FileDialogState = FileDialogStateRecord{};
    FileDialogStateRecord& s = FileDialogState;
    s.SortLists = sort;
    s.SortAscending = ascending;
    s.OkCallback = okCallback;
    s.CancelCallback = cancelCallback;
    s.DialogDesktop = desktop;
    s.SavedActive = desktop->ActiveWindow();
    s.MaskList = masks ? masks : DefaultMasks;
    if (!typeNames) {
        typeNames = DefaultTypeNames;
        typeIndex = 0;
    }
    // The initial filter needs a name to show and a mask to list by.
    if (typeIndex < 0 || typeIndex >= s.MaskList->Count() || typeIndex >= typeNames->Count())
        typeIndex = -1;

    const Surface& screen = desktop->Screen;
    auto* window = new Window((screen.MaxX + screen.MinX - kWidth) / 2,
                              (screen.MaxY + screen.MinY - kHeight) / 2, kWidth, kHeight, title,
                              desktop);
    if (!window->IsValid()) {
        delete window;
        FileDialogState = FileDialogStateRecord{};
        return false;
    }
    s.DialogWindow = window;

    const int32_t h = TextState.Height;
    // Creation order is the Tab order.
    s.PathLabel = new DialogPathLabel(10, 263, 400, 285, window, "", kAlignStart);
    s.PathLabel->OneLine = true;  // directory names may hold any byte
    s.FilesList = new ListBox(10, 70, 200, 240, window, nullptr);
    s.FilesList->OnSelect = OnFileSelect;
    s.FilesList->OnActivate = OnFileActivate;
    s.FilesLabel = new Label(10, 242, 190, 260, window, "Files:", kAlignStart);
    s.DirsList = new ListBox(210, 70, 400, 220, window, nullptr);
    s.DirsList->OnActivate = OnDirActivate;
    s.DirsLabel = new Label(210, 222, 380, 240, window, "Directories:", kAlignStart);
    s.DriveCombo = new ComBox(285, 242, 115, 20, window, nullptr, -1);
    AddDrives(s.DriveCombo);
    s.DriveCombo->OnChange = OnDriveChange;
    s.DriveLabel = new Label(210, 242, 280, 260, window, "Drive:", kAlignStart);
    s.NameBox = new TextBox(55, 40, 230, h + 46, window, "", 0);
    s.NameLabel = new Label(10, 40, 50, 60, window, "Name", kAlignEnd);
    s.TypeCombo = new ComBox(55, 10, 175, 22, window, typeNames, typeIndex);
    s.TypeCombo->OnChange = OnFileTypeChange;
    // The box shows its initial type already, and the opening fills the
    // lists for it below: its first scan need not report the new items and
    // list a large directory a second time.
    s.TypeCombo->Items->TakeChanged();
    s.TypeLabel = new Label(10, 10, 50, 30, window, "Type", kAlignEnd);
    s.OkButton = new Button(250, h + 21, 400, 2 * h + 29, window, okText ? okText : "Ok", false,
                            false);
    s.OkButton->OnClick = OnFileDialogOk;
    s.CancelButton =
        new Button(250, 10, 400, h + 18, window, cancelText ? cancelText : "Cancel", false, true);
    s.CancelButton->OnClick = OnFileDialogCancel;

    window->Activate();

    // The current drive's item, shown and listed now, as the drive box's
    // own scan would on seeing its index changed.
    ComBox* drives = s.DriveCombo;
    drives->Index = drives->Items->Find(DriveText(dos::getdisk()).Text, 0);
    drives->SyncText();
    drives->Items->TakeChanged();
    OnDriveChange(drives->Index >= 0 ? drives->Items->Item(drives->Index) : nullptr,
                  drives->Index);
    return true;
}

void OnDriveChange(String* item, int32_t index) {
    if (!IsOpen()) return;
    FillFileDialogLists(item, index, FileDialogState.TypeCombo->Index);
}

void OnFileTypeChange(String*, int32_t index) {
    if (!IsOpen()) return;
    ComBox* drives = FileDialogState.DriveCombo;
    String* item = drives->Index >= 0 && drives->Index < drives->Items->Count()
                       ? drives->Items->Item(drives->Index)
                       : nullptr;
    FillFileDialogLists(item, item ? drives->Index : -1, index);
}

void OnFileSelect(String* item, int32_t index) {
    if (!IsOpen()) return;
    if (index == -1 || !item)
        FileDialogState.NameBox->Content = "";
    else
        FileDialogState.NameBox->Content = item->Text;
}

void OnFileActivate(String* item, int32_t) {
    if (!IsOpen()) return;
    if (item) FileDialogState.NameBox->Content = item->Text;
    OnFileDialogOk(FileDialogState.OkButton);
}

void OnFileDialogOk(Button*) {
    if (!IsOpen()) return;
    const FileDialogStateRecord& s = FileDialogState;
    const int32_t typeIndex = s.TypeCombo->Index;
    if (s.DriveCombo->Index == -1) {
        ShowErrorBox(s.DialogDesktop, "Select a drive !", "Ok", nullptr, nullptr);
        return;
    }
    if (s.NameBox->Content.Length() == 0) {
        ShowErrorBox(s.DialogDesktop, "Select a file !", "Ok", nullptr, nullptr);
        return;
    }
    // A drive root ("c:/") already ends in its separator.
    auto* path = new String(s.PathLabel->Caption.Text);
    if (path->Length() > 3) *path += "/";
    *path += s.NameBox->Content;
    Close(path, typeIndex, true);
    delete path;
}

void OnFileDialogCancel(Button*) {
    if (!IsOpen()) return;
    Close(nullptr, -1, false);
}

void OnFileDialogRetry() {
    if (!IsOpen()) return;
    FileDialogState.DriveCombo->Index = RetryDrive;
}
