// What every user-interface test file includes.
#pragma once
#include "qt.h"
#if __has_include(<QTest>)
#include <QTest>
#endif
#include <gmock/gmock.h>
#include <gtest/gtest.h>
