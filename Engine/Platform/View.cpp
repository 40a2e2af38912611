/*
 * Maps a window measured in pixels onto a design area measured in points. The frame size, the
 * requested design size and the policy are the inputs. Changing them runs applyPolicy, which
 * derives the scale and the final design size that convertToDesign then reads.
 */
#include "Engine/Platform/View.h"

namespace Engine {

namespace {
// One copy for the process, not one per view.
SurfaceAttributes sSurfaceAttributes;
}

View* View::createWithFrameSize(const std::string& name, const Size& frameSize) {
    View* view = new View();
    view->mName = name;
    view->mFrameSize = frameSize;
    view->mRequestedDesignSize = frameSize;
    view->applyPolicy();
    view->autorelease();
    return view;
}

void View::setSurfaceAttributes(const SurfaceAttributes& attributes) { sSurfaceAttributes = attributes; }

const SurfaceAttributes& View::getSurfaceAttributes() { return sSurfaceAttributes; }

void View::setFrameSize(const Size& size) {
    mFrameSize = size;
    applyPolicy();
}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    mRequestedDesignSize = Size(width, height);
    mPolicy = policy;
    applyPolicy();
}

void View::applyPolicy() {
    if (mFrameSize.width <= 0.0f || mFrameSize.height <= 0.0f || mRequestedDesignSize.width <= 0.0f ||
        mRequestedDesignSize.height <= 0.0f) {
        // A side of zero or less gives no usable ratio, so the request stands at scale 1 and the
        // divisions below are not reached.
        mDesignSize = mRequestedDesignSize;
        mScale = 1.0f;
        return;
    }
    switch (mPolicy) {
        case ResolutionPolicy::FIXED_HEIGHT:
            // A 1600x800 frame with a 600x400 design gives scale 2 and a design size of 800x400.
            mScale = mFrameSize.height / mRequestedDesignSize.height;
            mDesignSize = Size(mFrameSize.width / mScale, mRequestedDesignSize.height);
            break;
        case ResolutionPolicy::FIXED_WIDTH:
            mScale = mFrameSize.width / mRequestedDesignSize.width;
            mDesignSize = Size(mRequestedDesignSize.width, mFrameSize.height / mScale);
            break;
        case ResolutionPolicy::EXACT_FIT:
            // The axes may stretch differently here, so this scale describes the vertical one;
            // convertToDesign takes a ratio per axis instead.
            mScale = mFrameSize.height / mRequestedDesignSize.height;
            mDesignSize = mRequestedDesignSize;
            break;
    }
}

Vec2 View::convertToDesign(const Vec2& pixel) const {
    if (mPolicy == ResolutionPolicy::EXACT_FIT) {
        return Vec2(pixel.x * mDesignSize.width / mFrameSize.width,
                    (mFrameSize.height - pixel.y) * mDesignSize.height / mFrameSize.height);
    }
    // In a frame 800 high at scale 2, pixel (100, 200) becomes point (50, 300).
    return Vec2(pixel.x / mScale, (mFrameSize.height - pixel.y) / mScale);
}

}  // namespace Engine
