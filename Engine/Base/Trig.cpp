#include "Engine/Base/Trig.h"

#include <cmath>

namespace Engine {

namespace {

constexpr double PI = 3.14159265358979323846;

// Taylor series on [-pi/4, pi/4], where their terms past these are below a
// float's last bit.
double sinSeries(double x) {
    const double x2 = x * x;
    return x *
           (1.0 - x2 / 6.0 * (1.0 - x2 / 20.0 * (1.0 - x2 / 42.0 * (1.0 - x2 / 72.0 * (1.0 - x2 / 110.0)))));
}

double cosSeries(double x) {
    const double x2 = x * x;
    return 1.0 - x2 / 2.0 * (1.0 - x2 / 12.0 * (1.0 - x2 / 30.0 * (1.0 - x2 / 56.0 * (1.0 - x2 / 90.0))));
}

}  // namespace

SinCos sinCosDegrees(float degrees) {
    // fmod and floor are exact on every platform; quarter turns come out exact.
    double d = std::fmod(static_cast<double>(degrees), 360.0);
    if (d < 0.0) d += 360.0;
    const double quarter = std::floor((d + 45.0) / 90.0);
    const double x = (d - quarter * 90.0) * (PI / 180.0);
    const double s = sinSeries(x);
    const double c = cosSeries(x);
    SinCos result;
    switch (static_cast<int>(quarter) & 3) {
        case 0:
            result.sin = static_cast<float>(s);
            result.cos = static_cast<float>(c);
            break;
        case 1:
            result.sin = static_cast<float>(c);
            result.cos = static_cast<float>(-s);
            break;
        case 2:
            result.sin = static_cast<float>(-s);
            result.cos = static_cast<float>(-c);
            break;
        default:
            result.sin = static_cast<float>(-c);
            result.cos = static_cast<float>(s);
            break;
    }
    return result;
}

}  // namespace Engine
