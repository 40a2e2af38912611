#pragma once

#include "App/Scene/Action/Overlay.h"
#include "App/Scene/Action/OverlayNames.h"

namespace App {
namespace Scene {
namespace Action {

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
