// Headers most test sources parse, precompiled once for every test program compiled with the same
// libraries' flags (tolva_use_test_pch): parsing them is most of a test's compile time. The
// libraries' own set comes first.
#pragma once

#include "LibraryHeaders.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
