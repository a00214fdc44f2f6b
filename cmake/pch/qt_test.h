// What every user-interface test file includes. Not <QTest>: it reads the
// test's own build folder from a macro each target defines apart.
#pragma once
#include "qt.h"
#include <gmock/gmock.h>
#include <gtest/gtest.h>
