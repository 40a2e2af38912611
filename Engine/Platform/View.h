#pragma once

#include <string>

#include "Engine/Base/Ref.h"
#include "Engine/Base/Types.h"

namespace Engine {

enum class ResolutionPolicy {
    EXACT_FIT,
    FIXED_HEIGHT,  // the design height fills the window; the width follows its aspect
    FIXED_WIDTH,
};

// Drawing surface attributes an application asks for before the view exists.
struct SurfaceAttributes {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
};

// The drawing view: the window's size in pixels and the design resolution
// mapped into it. Hosts create it with the window; the application only
// creates one when none exists (headless tests).
class View : public Ref {
public:
    // The view of a frame of that size. The engine has no resolution of its
    // own: until the application sets its design resolution, one point is
    // one pixel of this frame.
    static View* createWithFrameSize(const std::string& name, const Size& frameSize);

    static void setSurfaceAttributes(const SurfaceAttributes& attributes);
    static const SurfaceAttributes& getSurfaceAttributes();

    const std::string& getName() const { return mName; }
    void setFrameSize(const Size& size);
    const Size& getFrameSize() const { return mFrameSize; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    // The design size after the policy was applied.
    const Size& getDesignResolutionSize() const { return mDesignSize; }
    // The design size as asked for, before the policy.
    const Size& getRequestedDesignSize() const { return mRequestedDesignSize; }
    ResolutionPolicy getResolutionPolicy() const { return mPolicy; }
    // Pixels per design point.
    float getScale() const { return mScale; }
    // A window pixel (origin top left, y down) as a design point (origin
    // bottom left, y up).
    Vec2 convertToDesign(const Vec2& pixel) const;

private:
    View() = default;
    void applyPolicy();

    std::string mName;
    Size mFrameSize;
    Size mRequestedDesignSize;
    Size mDesignSize;
    ResolutionPolicy mPolicy = ResolutionPolicy::FIXED_HEIGHT;
    float mScale = 1.0f;
};

}  // namespace Engine
