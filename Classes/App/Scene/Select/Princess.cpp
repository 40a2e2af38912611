/*
 * Fills the princess tile with her looping animation and, when she is selected, sets the title
 * line and hides the panels that only heroes use.
 */
#include "App/Scene/Select/Princess.h"

#include "App/Resource/FilePath.h"
#include "App/Resource/String.h"
#include "App/Scene/Select/Constant.h"
#include "Library/Ui/Ui.h"

namespace App {
namespace Scene {
namespace Select {

Princess* Princess::create() { return Engine::initAndAutorelease(new Princess()); }

void Princess::set() {
    setAnimation(Library::Ui::Ui::create(Resource::FilePath::UI_PRINCESS_ANIMATION), UI_PRINCESS_RUN);
}

void Princess::setInfo(Library::Ui::Ui* pUi) {
    Engine::Node* pPanel = showInfoPanel(pUi, Resource::String::SELECT_TITLE_PRINCESS);
    if (pPanel == nullptr) return;
    // The panel is shared with the hero tiles, and the hero selected before may have left these
    // shown.
    for (const char* name : {UI_INFO_HP_PANEL, UI_INFO_ATK_PANEL, UI_INFO_COIN_PANEL}) {
        if (Engine::Node* pNode = pPanel->getChildByName(name)) pNode->setVisible(false);
    }
}

}  // namespace Select
}  // namespace Scene
}  // namespace App
