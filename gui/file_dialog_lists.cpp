// The file dialog's listing: filling both lists for a drive and a type
// filter, entering a directory, and the searches behind them. Each search
// is one pass over the directory (dos::findfirst takes a snapshot of it),
// each entry one append, and the sort a median-pivot quicksort, so a
// directory of many thousands of files lists in time proportional to
// n log n.
#include "gui/file_dialog.h"

#include "gui/combo_box.h"
#include "gui/desktop.h"
#include "gui/dos_dir.h"
#include "gui/label.h"
#include "gui/list_box.h"
#include "gui/message_box.h"
#include "gui/window.h"

#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr int kDirectorySearch = dos::AttrHidden | dos::AttrSystem | dos::AttrDirectory;
constexpr int kFileSearch = dos::AttrHidden | dos::AttrSystem;

void EmptyList(ListBox* list) {
    list->Selected = -1;
    list->Items->Clear();
}

void EmptyLists() {
    EmptyList(FileDialogState.FilesList);
    EmptyList(FileDialogState.DirsList);
}

// The current directory into the path line. The text can be longer than
// the line's buffer; the assignment grows it.
void ShowCurrentDirectory() {
    char wd[dos::MaxPath + 1];
    dos::getwd(wd);
    Label* line = FileDialogState.PathLabel;
    line->Caption = wd;
    line->Redraw();
}

void ClearPathLine() {
    Label* line = FileDialogState.PathLabel;
    line->Caption = "";
    line->Redraw();
}

void SortIfAsked(ListBox* list) {
    if (FileDialogState.SortLists == 1) list->Items->Sort(FileDialogState.SortAscending);
}

// Every directory of the current one but ".", in the order found.
void ListDirectories() {
    StrList* items = FileDialogState.DirsList->Items;
    dos::SearchRecord r;
    for (int rc = dos::findfirst("*.*", kDirectorySearch, &r); rc == 0; rc = dos::findnext(&r)) {
        if ((r.Attrib & dos::AttrDirectory) && std::strcmp(r.Name, ".") != 0) items->Add(r.Name);
    }
    SortIfAsked(FileDialogState.DirsList);
}

// The regular files of the current directory matching each pattern of the
// mask in turn; the search never yields FIFOs, sockets or devices.
void ListFiles(const String* mask) {
    StrList* items = FileDialogState.FilesList->Items;
    const std::unique_ptr<StrList> patterns(mask->Split('|'));
    const int32_t n = patterns ? patterns->Count() : 0;
    for (int32_t i = 0; i < n; ++i) {
        const String* pattern = patterns->Item(i);
        if (!pattern || pattern->Length() == 0) continue;
        dos::SearchRecord r;
        for (int rc = dos::findfirst(pattern->Text, kFileSearch, &r); rc == 0;
             rc = dos::findnext(&r)) {
            if (!(r.Attrib & dos::AttrDirectory)) items->Add(r.Name);
        }
    }
    SortIfAsked(FileDialogState.FilesList);
}

// The mask of a type index, or null when the index names none.
const String* MaskOf(int32_t typeIndex) {
    StrList* masks = FileDialogState.MaskList;
    if (!masks || typeIndex < 0 || typeIndex >= masks->Count()) return nullptr;
    return masks->Item(typeIndex);
}

// Files of a type filter (none without one), then the first entries
// selected and the focus in the directory list.
void ListFilesAndFinish(int32_t typeIndex) {
    if (const String* mask = MaskOf(typeIndex)) ListFiles(mask);
    SelectFirstEntries();
    FileDialogState.DirsList->SetFocus();
}

}  // namespace

void SelectFirstEntries() {
    for (ListBox* list : {FileDialogState.FilesList, FileDialogState.DirsList}) {
        if (list->Items->Count() == 0) continue;
        list->Selected = 0;
        list->ShowItem(0);
    }
}

void FillFileDialogLists(String* driveItem, int32_t driveIndex, int32_t typeIndex) {
    FileDialogStateRecord& s = FileDialogState;
    if (!s.DialogWindow) return;
    EmptyLists();
    if (driveIndex == -1 || !driveItem || driveItem->Length() == 0) {
        ClearPathLine();
        return;
    }

    const char letter = driveItem->Text[0];
    dos::setdisk(letter - 'a');
    ShowCurrentDirectory();
    // The drive was selected when the current directory is on it: enter that
    // directory again, or what is left of it when it was removed or can no
    // longer be read (its nearest usable parent, else the drive's root);
    // otherwise try the drive's root. Only a drive whose root cannot be
    // entered is refused.
    const std::string wd = s.PathLabel->Caption.Text;
    const std::string target = wd[0] == letter ? wd : std::string(driveItem->Text);
    if (dos::EnterNearest(target.c_str()) != 0) {
        ComBox* drives = s.DriveCombo;
        drives->Index = -1;
        drives->SyncText();
        OnDriveChange(nullptr, -1);
        ClearPathLine();
        RetryDrive = driveIndex;
        ShowErrorBox(s.DialogDesktop, "Invalide drive !", "Retry", OnFileDialogRetry, "Cancel");
        return;
    }

    ListDirectories();
    ShowCurrentDirectory();
    if (typeIndex != -1 && (typeIndex < -1 || !MaskOf(typeIndex))) {
        s.TypeCombo->Index = -1;
        ShowErrorBox(s.DialogDesktop, "Mask file not found !", "Ok", nullptr, nullptr);
        return;
    }
    ListFilesAndFinish(typeIndex);
}

void OnDirActivate(String* item, int32_t index) {
    FileDialogStateRecord& s = FileDialogState;
    if (!s.DialogWindow || index == -1 || !item) return;
    // The item belongs to the list that is about to be emptied.
    const std::string name = item->Text;
    if (dos::chdir(name.c_str()) != 0) {
        ClearPathLine();
        s.DriveCombo->Index = -1;
        EmptyLists();
        ShowErrorBox(s.DialogDesktop, "Directory or drive invalide !", "Ok", nullptr, nullptr);
        return;
    }
    ShowCurrentDirectory();
    EmptyLists();
    ListDirectories();
    ListFilesAndFinish(s.TypeCombo->Index);
}
