#pragma once

#include "Engine/Scene/Node.h"

namespace Engine {

// The root of what the director runs; its size is the visible design area.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    std::string getDescription() const override { return "Scene"; }
    void onVisibleSizeChanged(const Size& visibleSize) override;

protected:
    Scene() = default;
};

}  // namespace Engine
