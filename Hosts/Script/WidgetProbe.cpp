#include "Hosts/Script/WidgetProbe.h"

#include "Engine/Scene/Node.h"
#include "Engine/Widget/Button.h"
#include "Engine/Widget/Text.h"
#include "Engine/Widget/Widget.h"

namespace Hosts {

bool WidgetProbe::isWidget(const Engine::Node* node) { return dynamic_cast<const Engine::Widget*>(node) != nullptr; }

bool WidgetProbe::isWidgetEnabled(const Engine::Node* node) {
    const Engine::Widget* widget = dynamic_cast<const Engine::Widget*>(node);
    return widget != nullptr && widget->isEnabled();
}

std::string WidgetProbe::textOf(const Engine::Node* node) {
    if (const Engine::Text* text = dynamic_cast<const Engine::Text*>(node)) return text->getString();
    if (const Engine::Button* button = dynamic_cast<const Engine::Button*>(node)) return button->getTitleText();
    return "";
}

bool WidgetProbe::typeInto(Engine::Node* node, const std::string& text) { return false; }

}  // namespace Hosts
