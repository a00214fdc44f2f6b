// What every model test file includes.
#pragma once
#include "std.h"
#include <gmock/gmock.h>
#include <gtest/gtest.h>
