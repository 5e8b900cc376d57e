// F3 in process, on the viewer as started in a temporary directory: the
// Open dialog takes the Alt state recorded with the key's press.
#include "program_keys_fixture.h"

namespace {

// F3 opens the multi-image dialog when Alt was held at its press, whatever
// Alt does before the frame that reads it: let go at once (a quick Alt+F3),
// or pressed only after F3.
TEST_F(ProgramKeys, F3TakesTheAltStateOfItsPress) {
    struct Case {
        const char* Name;
        std::vector<std::pair<const char*, bool>> Keys;  // key, pressed (else released)
        const char* Title;
    };
    const Case cases[] = {
        {"quick Alt+F3", {{"LAlt", true}, {"F3", true}, {"F3", false}, {"LAlt", false}}, "Open multi/images"},
        {"F3 alone", {{"F3", true}, {"F3", false}}, "Open image"},
        {"Alt after F3", {{"F3", true}, {"F3", false}, {"LAlt", true}}, "Open image"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        for (const auto& [key, down] : c.Keys) down ? KeyboardPress(key) : KeyboardRelease(key);
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(Frame());
        KeyboardRelease("LAlt");
        Window* dialog = MainDesktop->ActiveWindow();
        ASSERT_NE(dialog, MainWindow);
        EXPECT_TRUE(dialog->Title == c.Title);
        Tap("Esc");
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(Frame());
        ASSERT_TRUE(MainWindow->IsActive);
    }
}

}  // namespace
