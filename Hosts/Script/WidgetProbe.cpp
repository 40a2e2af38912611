/*
 * Lets a script read and edit widgets through plain Node pointers, finding the real type by
 * dynamic_cast. A null node needs no check by the caller: the queries then give false or an empty
 * text, and typeInto returns false. Reading and typing share one search for the edit box, so they
 * act on the same box for the same entry.
 */
#include "Hosts/Script/WidgetProbe.h"

#include "Engine/Scene/Node.h"
#include "Engine/Widget/Button.h"
#include "Engine/Widget/EditBox.h"
#include "Engine/Widget/Text.h"
#include "Engine/Widget/TextField.h"
#include "Engine/Widget/Widget.h"

namespace Hosts {

namespace {

// The edit box of a text entry: the node itself, or the box the game's text
// field wraps as a direct child.
Engine::EditBox* findEditBox(const Engine::Node* node) {
    if (node == nullptr) return nullptr;
    if (auto* box = dynamic_cast<Engine::EditBox*>(const_cast<Engine::Node*>(node))) return box;
    for (Engine::Node* child : node->getChildren()) {
        // Only direct children are looked at and the first box wins; a box nested deeper is not
        // found.
        if (auto* box = dynamic_cast<Engine::EditBox*>(child)) return box;
    }
    return nullptr;
}

}  // namespace

bool WidgetProbe::isWidget(const Engine::Node* node) {
    return dynamic_cast<const Engine::Widget*>(node) != nullptr;
}

bool WidgetProbe::isWidgetEnabled(const Engine::Node* node) {
    const Engine::Widget* widget = dynamic_cast<const Engine::Widget*>(node);
    return widget != nullptr && widget->isEnabled();
}

std::string WidgetProbe::textOf(const Engine::Node* node) {
    if (const Engine::Text* text = dynamic_cast<const Engine::Text*>(node)) return text->getString();
    if (const Engine::Button* button = dynamic_cast<const Engine::Button*>(node))
        return button->getTitleText();
    if (const auto* field = dynamic_cast<const Engine::TextField*>(node)) return field->getString();
    // The edit box search comes last because it also looks into the node's children, while the
    // casts above test only the node itself.
    if (const Engine::EditBox* box = findEditBox(node)) return box->getText();
    return "";
}

bool WidgetProbe::typeInto(Engine::Node* node, const std::string& text) {
    Engine::EditBox* box = findEditBox(node);
    if (box == nullptr) return false;
    // Hold a reference over the editing calls, so that the box outlives them even if one of them
    // lets go of it.
    box->retain();
    box->beginEditing();
    box->setEditingText(text);
    box->endEditing(true);
    box->release();
    return true;
}

}  // namespace Hosts
