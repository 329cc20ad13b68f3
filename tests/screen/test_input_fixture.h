// A known headless screen for the keyboard, message and pick-list tests: blank video
// memory, no windows, an empty key script, colour schemes.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "planner/screen/window.h"
#include "platform/terminal/keyboard.h"
#include "platform/terminal/terminal.h"
#include "platform/terminal/video.h"

class HeadlessScreen : public ::testing::Test {
  protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }

    static void reset() {
        win_reset();
        key_script_reset();
        video_reset();
        mono_display = 0;
    }

    // Text of `count` screen cells from (col, row), counted from 0.
    static std::string text(int col, int row, int count) { return screen_text(col, row, count); }
};
