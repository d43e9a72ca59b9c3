#pragma once

namespace Corvane {
namespace Preamp {

// The product's needle meter curve from meter value (0 to 1) to needle angle in degrees (0 to the
// left, 90 straight up): about 41 degrees at 0, 140 at 1. Single precision in this order; the dial
// art puts its scale marks where it sends the readings. No GUI code here: hosts' tests read it too.
inline float VuNeedleAngle(float inValue)
{
    return ((127.049065f * inValue - 44.393497f) * inValue + 16.196016f) * inValue + 41.032314f;
}

} // namespace Preamp
} // namespace Corvane
