// Names with control characters in the widgets that show file names: list
// rows, the window title and a one-line label draw each control character
// as the placeholder, so a name holding a line feed stays on its own row;
// other text keeps the renderer's line breaks.
#include "gui/one_line_text.h"
#include "gui/toolkit_fixture.h"

#include <memory>
#include <string>
#include <vector>

namespace {

TEST(OneLineText, ReplacesExactlyTheControlCharacters) {
    struct Case {
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {"", ""},
        {"plain name.jpg", "plain name.jpg"},
        {"two\nlines.jpg", "two?lines.jpg"},
        {"\t\r\x01\x1f\x7f", "?????"},
        {"\x20\x7e\x80\xa0\xe9\xff", "\x20\x7e\x80\xa0\xe9\xff"},  // printable and high bytes stay
    };
    for (const Case& c : cases) {
        std::string storage;
        EXPECT_STREQ(OneLineText(c.text, &storage), c.shown) << c.shown;
    }
    std::string storage;
    const char* plain = "plain";
    EXPECT_EQ(OneLineText(plain, &storage), plain);  // no copy when nothing is replaced
    EXPECT_STREQ(OneLineText(nullptr, &storage), "");
}

class OneLineWidgets : public ToolkitTest {
protected:
    // The pixels of a window's whole rectangle on the desktop's screen.
    std::vector<uint32_t> WindowPixels(const Window& w) {
        RunFrame();
        std::vector<uint32_t> out;
        for (int y = w.Y; y <= w.Y2; ++y)
            for (int x = w.X; x <= w.X2; ++x) out.push_back(ScreenPixel(x, y));
        return out;
    }

    // A window titled `title` with a list box of `items` and a one-line
    // label showing `label`.
    std::vector<uint32_t> Draw(const char* title, const std::vector<const char*>& items, const char* label) {
        Window w(20, 20, 400, 300, title, desktop);
        w.Activate();  // its widgets are scanned
        StrList list;
        for (const char* item : items) list.Add(item);
        ListBox box(10, 10, 200, 200, &w, &list);
        Label path(210, 150, 380, 172, &w, "", 2);  // as the file dialog sets its path line
        path.OneLine = true;
        path.Caption = label;
        return WindowPixels(w);
    }
};

TEST_F(OneLineWidgets, ControlCharactersOfNamesDrawAsThePlaceholder) {
    // The placeholder has ink in the interface font.
    const Glyph& q = TextState.GlyphTable[static_cast<unsigned char>(kControlPlaceholder)];
    ASSERT_GT(q.Rows, 0);
    ASSERT_GT(q.Advance, 0);

    const std::vector<uint32_t> shown =
        Draw("Viewer<a\nb.jpg>", {"first\nsecond.jpg", "tab\there.jpg", "third.jpg"}, "d:/x\ny\rz");
    const std::vector<uint32_t> expected =
        Draw("Viewer<a?b.jpg>", {"first?second.jpg", "tab?here.jpg", "third.jpg"}, "d:/x?y?z");
    EXPECT_EQ(shown, expected);
}

// The line break still works for text that is not a name: only the one-line
// label draws the placeholder.
TEST_F(OneLineWidgets, OtherLabelsKeepTheirLineBreaks) {
    Window w(20, 20, 400, 300, "Box", desktop);
    w.Activate();
    Label message(10, 60, 380, 200, &w, "Error loading image File a\nb", 2);
    const std::vector<uint32_t> twoLines = WindowPixels(w);
    message.Caption = "Error loading image File a?b";
    EXPECT_NE(WindowPixels(w), twoLines);
}

}  // namespace
