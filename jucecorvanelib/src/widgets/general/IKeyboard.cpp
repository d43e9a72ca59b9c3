/*
 * Scales a click's fraction of a key's height to a velocity of 1 to 127, never 0, which is what a
 * release sends.
 */
#include "jucecorvanelib/src/widgets/general/IKeyboard.h"

#include <algorithm>

namespace Corvane {
namespace JuceCorvaneLib {

int IKeyboard::VelocityOfRatio(float inRatio)
{
    if (inRatio < 1.0f / 127.0f)
        return 1;
    return static_cast<int>(std::min(inRatio, 1.0f) * 127.0f);
}

float IKeyboard::HeightRatio(int inY, int inHeight)
{
    return inHeight > 0 ? static_cast<float>(inY) / static_cast<float>(inHeight) : 1.0f;
}

} // namespace JuceCorvaneLib
} // namespace Corvane
