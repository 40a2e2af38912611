#include <gtest/gtest.h>

#include <string>

#include "Hosts/Desktop/AdStrip.h"

// The strip lies inside the window at every size and shape, clear of its
// edge, and below the lowest panel of the menus.
TEST(AdStripTest, StripStaysInsideTheWindowBelowTheMenusPanels) {
    const int windows[][2] = {{640, 480},   {960, 720},   {1280, 720}, {1280, 960}, {1920, 1080},
                              {2400, 1080}, {2560, 1080}, {1920, 820}, {3840, 2160}};
    const float lowestPanelPoints = 53.0f;
    for (const auto& window : windows) {
        const int width = window[0];
        const int height = window[1];
        const float scale = static_cast<float>(height) / 960.0f;
        struct Placement {
            const char* what;
            Hosts::AdStrip::Rect strip;
        };
        // The game's footer stands 50 device points above the bottom.
        const Placement placements[] = {
            {"bottom", Hosts::AdStrip::place(false, width, height, scale)},
            {"top", Hosts::AdStrip::place(true, width, height, scale)},
            {"footer at its point",
             Hosts::AdStrip::placeAt(static_cast<float>(height) - 50.0f, static_cast<float>(height), width,
                                     height, scale)},
        };
        for (const Placement& p : placements) {
            SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + " " + p.what);
            EXPECT_GT(p.strip.h, 0);
            EXPECT_GE(p.strip.x, 0);
            EXPECT_LE(p.strip.x + p.strip.w, width);
            EXPECT_GT(p.strip.y, 0);
            EXPECT_LT(p.strip.y + p.strip.h, height);
            if (std::string(p.what) != "top") {
                EXPECT_GE(p.strip.y, height - static_cast<int>(lowestPanelPoints * scale));
            }
        }
    }
}
