// Check boxes and option buttons through the real drivers: clicks, the
// pressed face, the space bar, groups in a window and in a container box,
// hidden members, the setters, right-to-left layout and callbacks that
// destroy buttons of the group or the window.
#include "toolkit_fixture.h"

#include <memory>
#include <utility>
#include <vector>

namespace {

std::vector<std::pair<int, int32_t>> reports;  // (button id, state)
template <int Id>
void Record(int32_t state) {
    reports.emplace_back(Id, state);
}

class CheckBoxTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        reports.clear();
        w = std::make_unique<Window>(100, 100, 400, 250, "Toggles", desktop);
    }
    void TearDown() override {
        TextState.RightToLeft = 0;
        w.reset();
        ToolkitTest::TearDown();
    }
    // Screen point inside the indicator of a widget in the window.
    int IndicatorX(const Child& c) const { return ScreenX(*w, c.X1 + 7); }
    int IndicatorY(const Child& c) const { return ScreenY(*w, c.Y2 - 10); }
    void Click(const Child& c) { ClickAt(IndicatorX(c), IndicatorY(c)); }
    void SpaceFrame() {
        Tap("Space");
        RunFrame();
    }
    std::unique_ptr<Window> w;
};

TEST_F(CheckBoxTest, APressDraggedOutChangesNothingAndTheFaceFollowsThePointer) {
    CocheBox box(10, 10, 150, 30, w.get(), nullptr, "Sound", 0);
    box.OnChange = Record<1>;
    // The interior pixel (a + 2, b + 10), off the check mark.
    const int fx = ScreenX(*w, 10 + 1 + 2), fy = ScreenY(*w, 30 - 16 + 10);
    RunFrame();
    EXPECT_EQ(ScreenPixel(fx, fy), 0xFFFFu);
    MoveMouseTo(IndicatorX(box), IndicatorY(box));
    PressLeft();
    RunFrame();
    EXPECT_EQ(box.NormalFace, 0);
    EXPECT_EQ(ScreenPixel(fx, fy), 0xA534u);
    MoveMouseTo(ScreenX(*w, 300), ScreenY(*w, 100));
    RunFrame();
    EXPECT_EQ(box.NormalFace, 1);
    EXPECT_EQ(ScreenPixel(fx, fy), 0xFFFFu);
    ReleaseLeft();
    RunFrame();
    EXPECT_EQ(box.Checked, 0);
    EXPECT_TRUE(reports.empty());

    Click(box);
    EXPECT_EQ(box.Checked, 1);
    EXPECT_EQ(reports, (std::vector<std::pair<int, int32_t>>{{1, 1}}));
    RunFrame();
    // The check mark's first stroke starts at (a + 3, b + 5).
    EXPECT_EQ(ScreenPixel(ScreenX(*w, 11 + 3), ScreenY(*w, 14 + 5)), 0x0000u);
    Click(box);
    EXPECT_EQ(box.Checked, 0);
    EXPECT_EQ(reports.back(), (std::pair<int, int32_t>{1, 0}));
}

TEST_F(CheckBoxTest, SpaceTogglesAFocusedCheckBoxOnEveryFrameThatDeliversOne) {
    CocheBox box(10, 10, 150, 30, w.get(), nullptr, "Sound", 0);
    SpaceFrame();
    EXPECT_EQ(box.Checked, 0);  // not focused
    box.SetFocus();
    SpaceFrame();
    EXPECT_EQ(box.Checked, 1);
    SpaceFrame();
    EXPECT_EQ(box.Checked, 0);
    box.OnChange = Record<1>;
    SpaceFrame();
    EXPECT_EQ(reports, (std::vector<std::pair<int, int32_t>>{{1, 1}}));
}

TEST_F(CheckBoxTest, SetCheckedReportsOnlyChanges) {
    CocheBox box(10, 10, 150, 30, w.get(), nullptr, "Sound", 1);
    box.OnChange = Record<1>;
    box.SetChecked(1);
    EXPECT_TRUE(reports.empty());
    box = 0;
    box.SetChecked(0);
    EXPECT_EQ(reports, (std::vector<std::pair<int, int32_t>>{{1, 0}}));

    OptionButt opt(10, 40, 150, 60, w.get(), nullptr, "One", 1);
    opt.OnChange = Record<2>;
    opt.SetChecked(1);
    EXPECT_EQ(reports.size(), 1u);
    opt = 0;
    EXPECT_EQ(reports.back(), (std::pair<int, int32_t>{2, 0}));
}

TEST_F(CheckBoxTest, CheckingAnOptionUnchecksTheOthersOfItsGroupFirst) {
    OptionButt a(10, 100, 150, 120, w.get(), nullptr, "A", 1);
    OptionButt b(10, 70, 150, 90, w.get(), nullptr, "B", 0);
    OptionButt c(10, 40, 150, 60, w.get(), nullptr, "C", 0);
    a.OnChange = Record<1>;
    b.OnChange = Record<2>;
    c.OnChange = Record<3>;
    Click(b);
    EXPECT_EQ(reports, (std::vector<std::pair<int, int32_t>>{{1, 0}, {2, 1}}));
    EXPECT_EQ(a.Checked + b.Checked + c.Checked, 1);
    RunFrame();
    // The centre dot of b, none in a.
    EXPECT_EQ(ScreenPixel(ScreenX(*w, 11 + 6), ScreenY(*w, 74 + 6)), 0x0000u);
    EXPECT_EQ(ScreenPixel(ScreenX(*w, 11 + 6), ScreenY(*w, 104 + 6)), 0xFFFFu);

    reports.clear();
    Click(b);  // already checked: nothing
    EXPECT_TRUE(reports.empty());
    SpaceFrame();
    EXPECT_TRUE(reports.empty());

    // A hidden button keeps its state; space checks a focused unchecked one.
    a.SetChecked(0);
    c.Checked = 1;
    c.Hide();
    reports.clear();
    a.SetFocus();
    SpaceFrame();
    EXPECT_EQ(reports, (std::vector<std::pair<int, int32_t>>{{2, 0}, {1, 1}}));
    EXPECT_EQ(c.Checked, 1);
}

TEST_F(CheckBoxTest, OptionButtonsInABoxFormAGroupApartFromTheWindows) {
    OptionButt top(10, 180, 150, 200, w.get(), nullptr, "Top", 1);
    ContBox box(10, 10, 300, 150, w.get(), "Inner");
    OptionButt in1(0, 40, 150, 60, w.get(), &box, "In 1", 1);
    OptionButt in2(0, 10, 150, 30, w.get(), &box, "In 2", 0);
    OptionButt bottom(200, 180, 350, 200, w.get(), nullptr, "Bottom", 0);
    ClickAt(ScreenX(*w, box.ChildView.OrgX - w->Client.OrgX + 7),
            ScreenY(*w, box.ChildView.OrgY - w->Client.OrgY + 20));
    EXPECT_EQ(in2.Checked, 1);
    EXPECT_EQ(in1.Checked, 0);
    EXPECT_EQ(top.Checked, 1);
    Click(bottom);
    EXPECT_EQ(bottom.Checked, 1);
    EXPECT_EQ(top.Checked, 0);
    EXPECT_EQ(in2.Checked, 1);
}

TEST_F(CheckBoxTest, RightToLeftTextPutsTheIndicatorAtTheRightEnd) {
    struct Case {
        uint8_t rightToLeft;
        int fieldLeft;  // client x of the indicator's outer left edge
    } cases[] = {{0, 11}, {1, 150 - 13}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.rightToLeft});
        TextState.RightToLeft = c.rightToLeft;
        CocheBox box(10, 10, 150, 30, w.get(), nullptr, "Sound", 0);
        RunFrame();
        // The field frame: dark grey outer left edge, white interior.
        EXPECT_EQ(ScreenPixel(ScreenX(*w, c.fieldLeft), ScreenY(*w, 14 + 6)), 0x630Cu);
        EXPECT_EQ(ScreenPixel(ScreenX(*w, c.fieldLeft + 4), ScreenY(*w, 14 + 10)), 0xFFFFu);
        EXPECT_EQ(ScreenPixel(ScreenX(*w, c.fieldLeft + 12), ScreenY(*w, 14 + 6)), 0xE71Cu);
    }
}

std::vector<OptionButt*> victims;
Window* doomed = nullptr;
void DestroyOthers(int32_t) {
    for (OptionButt* v : victims) delete v;
    victims.clear();
}
void DestroyWindow(int32_t) {
    delete doomed;
    doomed = nullptr;
}

TEST_F(CheckBoxTest, AGroupClearSurvivesCallbacksThatDestroyButtonsOrTheWindow) {
    auto* a = new OptionButt(10, 100, 150, 120, w.get(), nullptr, "A", 1);
    auto* b = new OptionButt(10, 70, 150, 90, w.get(), nullptr, "B", 1);
    auto* c = new OptionButt(10, 40, 150, 60, w.get(), nullptr, "C", 1);
    auto* d = new OptionButt(10, 10, 150, 30, w.get(), nullptr, "D", 0);
    a->OnChange = DestroyOthers;  // a's clear takes b and c away mid-walk
    victims = {b, c};
    c->OnChange = Record<3>;
    d->OnChange = Record<4>;
    Click(*d);
    EXPECT_EQ(reports, (std::vector<std::pair<int, int32_t>>{{4, 1}}));
    EXPECT_EQ(a->Checked, 0);
    EXPECT_EQ(d->Checked, 1);

    a->OnChange = DestroyWindow;
    doomed = w.release();
    d->SetChecked(0);
    a->Checked = 1;
    d->SetChecked(1);  // a's report destroys the window, d with it
    EXPECT_EQ(doomed, nullptr);
    RunFrame();
}

}  // namespace
