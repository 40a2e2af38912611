#include "Hosts/Script/WidgetProbe.h"

#include "Engine/Scene/Node.h"

namespace Hosts {

bool WidgetProbe::isWidget(const Engine::Node* node) { return false; }

bool WidgetProbe::isWidgetEnabled(const Engine::Node* node) { return true; }

std::string WidgetProbe::textOf(const Engine::Node* node) { return ""; }

bool WidgetProbe::typeInto(Engine::Node* node, const std::string& text) { return false; }

}  // namespace Hosts
