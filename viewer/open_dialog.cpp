// The Open dialog of the viewer: the seven type filters, the title that says
// whether the chosen file builds a multi-image list, and the confirmation
// that fills the image list.
#include "viewer/program_state.h"

#include "gui/file_dialog.h"
#include "input/keyboard.h"
#include "viewer/config.h"
#include "viewer/image_list.h"

namespace {

// The type names and masks, index by index; built once, kept for the run
// (the dialog holds on to the masks while it is open).
struct OpenFilters {
    StrList Names, Masks;
    OpenFilters() {
        static constexpr const char* kTable[][2] = {
            {"all supported images", "*.jpg|*.png|*.bmp|*.gif|*.pcx"},
            {"jpeg", "*.jpg"},
            {"png", "*.png"},
            {"bitmap 8/24bpp", "*.bmp"},
            {"GIF 8bpp", "*.gif"},
            {"PCX 8bpp", "*.pcx"},
            {"All Files(*.*)", "*.*"},
        };
        for (const auto& row : kTable) {
            Names.Add(row[0]);
            Masks.Add(row[1]);
        }
    }
};

OpenFilters& Filters() {
    static OpenFilters filters;
    return filters;
}

// The dialog's OK: the path and the filter it was chosen with.
void OnOpenConfirmed(String* path, int32_t typeIndex) { OpenChosenFile(path, typeIndex, MultiMode); }

}  // namespace

void ShowOpenDialogWithAlt(bool altHeld) {
    // Alt inverts the configured multi mode for this opening. The dialog
    // refuses to open while one is on screen, and the multi mode of that one
    // then stays as it was.
    const bool multi = ViewerConfig.EnableDefaultMultiLoad != altHeld;
    OpenFilters& filters = Filters();
    if (OpenFileDialog(MainDesktop, multi ? "Open multi/images" : "Open image", "Open", OnOpenConfirmed, "Cancel",
                       nullptr, &filters.Names, &filters.Masks, ViewerConfig.DefaultTypeOpen, 1, 1))
        MultiMode = multi;
}

// The Open button: Alt held at the moment of the click.
void ShowOpenDialog(ImgButton*) { ShowOpenDialogWithAlt((CurKeyFlags & KeyFlagAlt) != 0); }
