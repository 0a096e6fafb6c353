// Headers precompiled once per test executable: the modules' set and
// GoogleTest.
#pragma once
#include "tav_pch_lib.h"
#include <random>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
