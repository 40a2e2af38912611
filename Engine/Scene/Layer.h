#pragma once

#include "Engine/Scene/Node.h"

namespace Engine {

// A full-screen node: sized to the visible design area, placed by its
// corner.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
    std::string getDescription() const override { return "Layer"; }

protected:
    Layer() = default;
};

}  // namespace Engine
