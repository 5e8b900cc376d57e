// The file-open dialog: a modeless window of its own in which the user picks
// a drive, walks through directories, chooses a type filter and picks or
// types a file name. OK hands the full path ("c:/pics/a.jpg") and the type
// filter's index to the caller's callback; Cancel calls the caller's other
// callback. Both close the dialog after giving the activation back to the
// window that was active when it opened.
//
// The dialog moves the program's current drive and directory as the user
// does (through the dos services) and leaves them where it last listed.
// One dialog at a time: its state is module-wide, and OpenFileDialog refuses
// to open a second one while the first is still on screen.
//
// A mask is one or more file patterns separated by '|' ("*.jpg|*.png"); the
// file list holds the regular files matching each pattern in turn (a file
// matching two patterns appears twice). FIFOs, sockets and devices are never
// listed. A typed name is reported as typed: nothing here opens it.
#pragma once

#include "gui/strlist.h"
#include "gui/text_string.h"

#include <cstdint>

class Button;
class ComBox;
class Desktop;
class Label;
class ListBox;
class TextBox;
class Window;

// The path belongs to the dialog and is deleted when the callback returns.
using FileDialogOkFn = void (*)(String* path, int32_t typeIndex);
using FileDialogCancelFn = void (*)();

struct FileDialogStateRecord {
    Window* DialogWindow = nullptr;    // null while no dialog is open
    Desktop* DialogDesktop = nullptr;  // where the dialog and its error boxes are
    Button* OkButton = nullptr;
    Button* CancelButton = nullptr;
    Label* DirsLabel = nullptr;
    Label* NameLabel = nullptr;
    Label* TypeLabel = nullptr;
    Label* DriveLabel = nullptr;
    Label* FilesLabel = nullptr;
    Label* PathLabel = nullptr;        // the current directory
    TextBox* NameBox = nullptr;
    ComBox* DriveCombo = nullptr;
    ComBox* TypeCombo = nullptr;
    ListBox* FilesList = nullptr;
    ListBox* DirsList = nullptr;
    StrList* MaskList = nullptr;       // the caller's (or DefaultMasks), not copied
    FileDialogOkFn OkCallback = nullptr;
    FileDialogCancelFn CancelCallback = nullptr;
    Window* SavedActive = nullptr;     // active when the dialog opened (checked with HasWindow)
    uint8_t SortLists = 0;             // 1: sort both lists after every fill
    uint8_t SortAscending = 1;         // the order given to StrList::Sort
};

// Cleared at each opening; cleared again when the dialog closes, or when
// its window goes away by other means (its desktop destroyed).
extern FileDialogStateRecord FileDialogState;

extern StrList* DefaultTypeNames;  // "All files(*.*)"
extern StrList* DefaultMasks;      // "*.*"
extern int32_t RetryDrive;         // the drive index whose fill failed last

void InitFileDialogDefaults();
void FreeFileDialogDefaults();

// Opens the dialog centred on the desktop and returns at once; false when it
// could not (no usable desktop, or a dialog is already open). Null texts
// give "Ok" and "Cancel"; null type names give DefaultTypeNames with type 0,
// null masks DefaultMasks. The type names are copied; the masks must live as
// long as the dialog. The type index selects the initial filter when it
// names both a type name and a mask; otherwise the type box starts empty.
bool OpenFileDialog(Desktop* desktop, const char* title, const char* okText,
                    FileDialogOkFn okCallback, const char* cancelText,
                    FileDialogCancelFn cancelCallback, StrList* typeNames, StrList* masks,
                    int32_t typeIndex, uint8_t sort, uint8_t ascending);

// The dialog's widget callbacks.
void OnDriveChange(String* item, int32_t index);
void OnFileTypeChange(String* item, int32_t index);
void OnFileSelect(String* item, int32_t index);
void OnFileActivate(String* item, int32_t index);
void OnDirActivate(String* item, int32_t index);
void OnFileDialogOk(Button* button);
void OnFileDialogCancel(Button* button);
void OnFileDialogRetry();

// Listing (file_dialog_lists.cpp): fills both lists for a drive item of the
// drive box (index -1: none) and a type index, selects their first entries.
void FillFileDialogLists(String* driveItem, int32_t driveIndex, int32_t typeIndex);
void SelectFirstEntries();
