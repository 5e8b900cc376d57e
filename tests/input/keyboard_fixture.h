// A virtual PC with the timer at 200 Hz and the keyboard driver installed;
// bytes go in at port 60h and virtual time advances in whole ticks.
#pragma once

#include "input/input.h"
#include "platform/machine.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetMachine();
        ASSERT_EQ(InstallTimer(200), -1);
        ASSERT_EQ(InstallKeyboard(), -1);
    }
    void TearDown() override {
        RemoveKeyboard();
        RemoveTimer();
    }
    static void Send(std::initializer_list<int> bytes) {
        for (int b : bytes) KeyboardSendByte(static_cast<uint8_t>(b));
    }
    static void Ticks(uint32_t n) {
        const uint32_t start = TimerTicks;
        while (TimerTicks - start < n) AdvanceClocks(1193180 / 200 / 4);
    }
    static std::string TakeChars() {
        std::string s;
        uint8_t ch = 0;
        KeyFlags f = 0;
        while (PopChar(&ch, &f)) s.push_back(static_cast<char>(ch));
        return s;
    }
};
