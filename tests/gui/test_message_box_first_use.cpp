// The stack of eight slots made by the first box: the ninth box opened in a
// row is not shown. Its own program, so that no other test made the stack.
#include "message_box_fixture.h"

TEST_F(MessageBoxTest, FirstUseMakesEightSlotsAndRefusesTheNinthBox) {
    ASSERT_EQ(MsgBoxFirstUse, 1);
    ASSERT_EQ(MsgBoxStack, nullptr);
    for (int i = 0; i < 9; ++i) ShowMsgBox(desktop, "Box", "Message", "Ok", nullptr, nullptr,
                                           nullptr, nullptr, nullptr);
    EXPECT_EQ(MsgBoxFirstUse, 0);
    EXPECT_EQ(MsgBoxCapacity, 8);
    EXPECT_EQ(MsgBoxCount, 8);
    EXPECT_EQ(WindowCount(), 1 + 8);
    // Closing one makes room for one more.
    TapFrame("Enter");
    EXPECT_EQ(MsgBoxCount, 7);
    ShowMsgBox(desktop, "Box", "Message", "Ok", nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(MsgBoxCount, 8);
    EXPECT_EQ(WindowCount(), 1 + 8);
}
