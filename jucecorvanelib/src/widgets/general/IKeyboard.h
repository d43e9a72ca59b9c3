#pragma once

namespace Corvane {
namespace JuceCorvaneLib {

// Turns the height of a click on a key into a MIDI velocity.
class IKeyboard
{
public:
    virtual ~IKeyboard() = default;

    // 1..127 from y / keyHeight; a black key reaches 127 sooner unless inNoBlackKeyRule is set.
    virtual int ComputeVelocity(bool inIsBlackKey, bool inNoBlackKeyRule, const int& inY, const int& inKeyHeight) = 0;

    // The velocity of a click at the fraction inRatio of a key's height: 1 near the top, 127 at
    // the bottom and below.
    static int VelocityOfRatio(float inRatio);
    // y / height; a key without height counts every click as at its bottom.
    static float HeightRatio(int inY, int inHeight);
    static constexpr bool IsWhiteKey(int inNote)
    {
        const int pitchClass = ((inNote % 12) + 12) % 12;
        return pitchClass == 0 || pitchClass == 2 || pitchClass == 4 || pitchClass == 5 || pitchClass == 7 ||
               pitchClass == 9 || pitchClass == 11;
    }
};

} // namespace JuceCorvaneLib
} // namespace Corvane
