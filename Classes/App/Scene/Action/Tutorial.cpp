/*
 * Shows one numbered panel at a time and steps through them with two buttons, each hidden at its
 * end of the range. The page index is the only state: a button changes it, then showPage derives
 * the visibility of the panels from it. Closing changes nothing here and only calls the end
 * callback.
 */
#include "App/Scene/Action/Tutorial.h"

#include <string>

#include "App/Resource/FilePath.h"
#include "Library/Ui/Ui.h"
#include "Library/Utility/Utility.h"

namespace App {
namespace Scene {
namespace Action {

namespace {

void setVisibleIfAny(Engine::Widget* widget, bool visible) {
    if (widget != nullptr) widget->setVisible(visible);
}

}  // namespace

Tutorial* Tutorial::create() { return Engine::initAndAutorelease(new Tutorial()); }

bool Tutorial::init() {
    if (!initWithLayout(Resource::FilePath::UI_ACTION_TUTORIAL)) return false;

    mPage = 0;
    showPage();
    setVisibleIfAny(mpUi->searchChildByName(UI_PREV_BUTTON), false);

    setButtonCallback(UI_PREV_BUTTON, [this]() {
        // Keeps the index at 0 or above even if the handler runs on the first page.
        if (mPage <= 0) return;
        mPage -= 1;
        showPage();
        if (mPage == 0) setVisibleIfAny(mpUi->searchChildByName(UI_PREV_BUTTON), false);
        setVisibleIfAny(mpUi->searchChildByName(UI_NEXT_BUTTON), true);
    });
    setButtonCallback(UI_NEXT_BUTTON, [this]() {
        if (mPage >= TUTORIAL_PAGE_NUM - 1) return;
        mPage += 1;
        showPage();
        if (mPage == TUTORIAL_PAGE_NUM - 1) setVisibleIfAny(mpUi->searchChildByName(UI_NEXT_BUTTON), false);
        setVisibleIfAny(mpUi->searchChildByName(UI_PREV_BUTTON), true);
    });
    // The scene removes the tutorial in the callback.
    setButtonCallback(UI_CLOSE_BUTTON, [this]() { call(mEndCallback); });
    return true;
}

void Tutorial::showPage() {
    for (int i = 0; i < TUTORIAL_PAGE_NUM; ++i) {
        // Panels count from 1 and pages from 0, so page 0 shows Panel01 and page 3 shows Panel04.
        const std::string name = std::string(UI_PAGE_PANEL) + Library::Utility::itoa(i + 1, false);
        setVisibleIfAny(mpUi->searchChildByName(name), i == mPage);
    }
}

}  // namespace Action
}  // namespace Scene
}  // namespace App
