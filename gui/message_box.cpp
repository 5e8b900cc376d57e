#include "gui/message_box.h"

#include "graphics/font.h"
#include "graphics/text.h"
#include "gui/button.h"
#include "gui/desktop.h"
#include "gui/label.h"
#include "gui/window.h"

#include <algorithm>

MsgBoxSlot* MsgBoxStack = nullptr;
int32_t MsgBoxCount = 0;
int32_t MsgBoxCapacity = 8;
int32_t MsgBoxFirstUse = 1;

namespace {

constexpr int32_t kDefaultCapacity = 8;

void ReplaceStack(int32_t n) {
    delete[] MsgBoxStack;
    MsgBoxCapacity = std::max<int32_t>(n, 0);
    MsgBoxStack = new MsgBoxSlot[static_cast<size_t>(MsgBoxCapacity)]();
    MsgBoxCount = 0;
    MsgBoxFirstUse = 0;
}

const char* OrEmpty(const char* text) { return text ? text : ""; }

// Where the box's parts go, for a font of height h on a desktop of the
// given size.
struct Layout {
    int32_t ButtonWidth, RowWidth, Width, X, Y;
};

Layout Measure(int32_t desktopWidth, int32_t desktopHeight, int32_t h, const char* message,
               const char* const texts[], int n) {
    Layout l{};
    int32_t widest = 0;
    for (int i = 0; i < n; ++i) widest = std::max(widest, TextWidth(texts[i]));
    l.ButtonWidth = std::max(widest + 30, 90);
    l.RowWidth = n * l.ButtonWidth + 10 * (n - 1);
    l.Width = std::max({l.RowWidth + 30, TextWidth(message) + 30, 150});
    l.X = desktopWidth / 2 - l.Width / 2;
    l.Y = desktopHeight / 2 - 4 * h;
    return l;
}

// The roles of a box's buttons: the text and callback slot each one takes.
struct ButtonRole {
    const char* Text;
    Button* MsgBoxSlot::*Field;
    void (*Handler)(Button*);
    bool IsDefault, IsCancel;
};

void Show(Desktop* desktop, const char* title, const char* message, const char* text1,
          const char* text2, const char* text3, MsgBoxCallback callback1,
          MsgBoxCallback callback2, MsgBoxCallback callback3) {
    if (!desktop) return;
    if (MsgBoxFirstUse)
        ReplaceStack(kDefaultCapacity);
    else if (MsgBoxCount >= MsgBoxCapacity)
        return;

    message = OrEmpty(message);
    ButtonRole roles[3]{};
    int n = 0;
    roles[n++] = ButtonRole{OrEmpty(text1), &MsgBoxSlot::Button1, OnMsgBoxButton1, true, false};
    if (text2) roles[n++] = ButtonRole{text2, &MsgBoxSlot::Button2, OnMsgBoxButton2, false, false};
    if (text3) roles[n++] = ButtonRole{text3, &MsgBoxSlot::Button3, OnMsgBoxButton3, false, true};
    if (n == 1) roles[0].IsCancel = true;

    const char* texts[3]{};
    for (int i = 0; i < n; ++i) texts[i] = roles[i].Text;
    const int32_t h = TextState.Height;
    const Layout l = Measure(desktop->Screen.Width, desktop->Screen.Height, h, message, texts, n);

    // Read before the box's window exists: a window built while none is
    // active makes itself the active one.
    Window* const previous = desktop->ActiveWindow();
    auto* window = new Window(l.X, l.Y, l.Width, 8 * h, title, desktop);
    if (!window->IsValid()) {  // too tall, or no bitmap: nothing to show
        delete window;
        return;
    }

    MsgBoxSlot& slot = MsgBoxStack[MsgBoxCount];
    slot = MsgBoxSlot{};
    slot.OnButton1 = callback1;
    slot.OnButton2 = callback2;
    slot.OnButton3 = callback3;
    slot.PrevActive = previous;
    slot.BoxWindow = window;

    const int32_t maxY = window->Client.MaxY;
    slot.MessageLabel = new Label(0, maxY - 3 * h, l.Width - 7, maxY - h, window, message, 1);

    int32_t x = (l.Width - 6) / 2 - l.RowWidth / 2;
    for (int i = 0; i < n; ++i) {
        const ButtonRole& r = roles[i];
        // Each button ends one pixel before x + width, so neighbours are
        // exactly 10 pixels apart.
        auto* b = new Button(x, 10, x + l.ButtonWidth - 1, h + 21, window, r.Text, r.IsDefault,
                             r.IsCancel);
        b->OnClick = r.Handler;
        slot.*r.Field = b;
        x += l.ButtonWidth + 10;
    }

    window->Activate();
    ++MsgBoxCount;
}

// Closes the box the button belongs to. The slot is found by the button's
// own window and taken off the stack before anything is called back, so a
// callback that opens a further box neither loses its window nor gets it
// deleted here.
void Press(Button* button, MsgBoxCallback MsgBoxSlot::*which) {
    if (!button || !MsgBoxStack) return;
    int32_t index = MsgBoxCount - 1;
    while (index >= 0 && MsgBoxStack[index].BoxWindow != button->Owner) --index;
    if (index < 0) return;

    const MsgBoxSlot box = MsgBoxStack[index];
    std::copy(MsgBoxStack + index + 1, MsgBoxStack + MsgBoxCount, MsgBoxStack + index);
    --MsgBoxCount;
    MsgBoxStack[MsgBoxCount] = MsgBoxSlot{};

    Desktop* desktop = box.BoxWindow->Owner;
    // The window that was active may have been destroyed since.
    if (box.PrevActive && desktop->HasWindow(box.PrevActive)) box.PrevActive->Activate();
    if (MsgBoxCallback callback = box.*which) callback();
    if (desktop->HasWindow(box.BoxWindow)) delete box.BoxWindow;
}

}  // namespace

void ShowMsgBox(Desktop* desktop, const char* title, const char* message, const char* text1,
                MsgBoxCallback callback1, const char* text2, MsgBoxCallback callback2,
                const char* text3, MsgBoxCallback callback3) {
    Show(desktop, title, message, text1, text2, text3, callback1, callback2, callback3);
}

void ShowErrorBox(Desktop* desktop, const char* message, const char* text1,
                  MsgBoxCallback callback1, const char* text2) {
    // The second text's button is the cancel button, which carries the
    // third handler; it has no callback.
    Show(desktop, "Error", message, text1, nullptr, text2, callback1, nullptr, nullptr);
}

void SetMsgBoxCapacity(int32_t n) {
    for (int32_t i = 0; i < MsgBoxCount; ++i) delete MsgBoxStack[i].BoxWindow;
    ReplaceStack(n);
}

void OnMsgBoxButton1(Button* button) { Press(button, &MsgBoxSlot::OnButton1); }
void OnMsgBoxButton2(Button* button) { Press(button, &MsgBoxSlot::OnButton2); }
void OnMsgBoxButton3(Button* button) { Press(button, &MsgBoxSlot::OnButton3); }
