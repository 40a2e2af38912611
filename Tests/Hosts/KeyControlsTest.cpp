/*
 * Runs a table of key names through Hosts::KeyControls::controlFor and compares each answer with
 * the control expected for that key, where nullptr means that the key presses nothing.
 */
#include <gtest/gtest.h>

#include "Hosts/Common/KeyControls.h"

// The keys of the desktop and the browser, by the names each gives them.
TEST(KeyControlsTest, KeysPressTheRunsControls) {
    struct Case {
        const char* keyName;
        const char* control;
    };
    const Case cases[] = {
        {"Space", "ImageJump"},
        {" ", "ImageJump"},
        {"X", "ImageAttack"},
        {"z", "ImageAttack"},
        {"B", "Boost"},
        {"p", "BtnPause"},
        {"", nullptr},
        {"spacebar", nullptr},
        {"Escape", "Pause/BtnRevival|BtnPause|BtnBack"},
        {"Return", "ErrorPopUp/BtnOk|BtnOk"},
        {"Enter", "ErrorPopUp/BtnOk|BtnOk"},
        {"Tab", nullptr},
    };
    for (const Case& c : cases) {
        // EXPECT_STREQ counts two null pointers as equal and null against a string as a failure,
        // so the nullptr rows need no branch.
        const char* control = Hosts::KeyControls::controlFor(c.keyName);
        EXPECT_STREQ(control, c.control) << '"' << c.keyName << '"';
    }
}
