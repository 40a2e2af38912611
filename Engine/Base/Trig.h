#pragma once

namespace Engine {

// Sine and cosine of an angle in degrees from plain arithmetic only, so that
// every platform's maths library gives way to the same bits: a rotated
// node's transform may take part in a run's step.
struct SinCos {
    float sin = 0.0f;
    float cos = 1.0f;
};

SinCos sinCosDegrees(float degrees);

}  // namespace Engine
