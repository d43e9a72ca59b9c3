// The common headers and GoogleTest, precompiled once per test folder and shared by its programs.
#pragma once

#include "CommonHeaders.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
