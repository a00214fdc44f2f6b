#include <gtest/gtest.h>

#include "dxf/dxf_store.h"

TEST(DxfStoreTest, Placeholder) { EXPECT_TRUE(DxfStoreCreate()); }
