#pragma once

#include "App/Scene/Action/Overlay.h"

namespace App {
namespace Scene {
namespace Action {

constexpr const char* UI_PAGE_PANEL = "Panel0";
constexpr const char* UI_PREV_BUTTON = "BtnPrev";
constexpr const char* UI_NEXT_BUTTON = "BtnNext";
constexpr const char* UI_CLOSE_BUTTON = "BtnClose";
constexpr int TUTORIAL_PAGE_NUM = 4;

// The how-to pages shown before every run; closing them on any page starts
// the run.
class Tutorial : public Overlay {
public:
    static Tutorial* create();
    bool init() override;

    int getPage() const { return mPage; }

protected:
    Tutorial() = default;
    void showPage();

    int mPage = 0;
};

}  // namespace Action
}  // namespace Scene
}  // namespace App
