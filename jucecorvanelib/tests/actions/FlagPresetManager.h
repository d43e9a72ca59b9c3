#pragma once

// The preset manager of the action tests that ask it: a preset loads while mLoading is set;
// CopyChild copies in the fake wrapper's table (its loading calls recorded).
#include "jucecorvanelib/tests/PresetManager/FakePresetParams.h"

namespace actionstest {

class FlagPresetManager : public presettest::TestPresetManager
{
public:
    bool IsPresetLoading() override { return mLoading; }

    bool mLoading = false;
};

} // namespace actionstest
