/*
 * Exercises three sorted arrays through the same contract: 32-bit numbers, double keys that carry
 * two values, and strings. InsertUnique returns the index the new element took, or -1 when an
 * equal one is already held. Find gives an index either way, and its flag tells a match from the
 * place where an insertion would go. The tests build their own arrays, so their order does not
 * matter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "geometry/sorted_arrays.h"

namespace {

TEST(SortedDWordArray, InsertUniqueKeepsOrder) {
  CSortedDWordArray a;
  EXPECT_EQ(a.InsertUnique(5), 0);
  EXPECT_EQ(a.InsertUnique(1), 0);
  EXPECT_EQ(a.InsertUnique(3), 1);
  EXPECT_EQ(a.InsertUnique(3), -1);
  EXPECT_EQ(a.Values(), (std::vector<uint32_t>{1, 3, 5}));
  bool found = true;
  // 4 is absent from {1, 3, 5}, so Find gives 2, the place it would take; 9 lies past the end and
  // gives 3, the size.
  EXPECT_EQ(a.Find(4, found), 2);
  EXPECT_FALSE(found);
  EXPECT_EQ(a.Find(9, found), 3);
  EXPECT_TRUE(a.Contains(5));
  a.RemoveAt(0);
  EXPECT_FALSE(a.Contains(1));
}

TEST(SortedDWordArray, ValuesFarApartCompareCorrectly) {
  // Differences beyond 2^31 would flip sign in 32 bits.
  CSortedDWordArray a;
  // 0xFFFFFFFF minus 0, read as a signed 32-bit number, is -1 and would put the largest value
  // first.
  for (uint32_t v : {0u, 0x90000000u, 0xFFFFFFFFu, 0x7FFFFFFFu, 1u}) ASSERT_GE(a.InsertUnique(v), 0) << v;
  EXPECT_EQ(a.Values(), (std::vector<uint32_t>{0u, 1u, 0x7FFFFFFFu, 0x90000000u, 0xFFFFFFFFu}));
  for (uint32_t v : {0u, 0x90000000u, 0xFFFFFFFFu}) EXPECT_TRUE(a.Contains(v)) << v;
  EXPECT_FALSE(a.Contains(0x80000000u));
}

TEST(SortedDWordArray, RandomInsertionsMatchASortedSet) {
  // The fixed seed keeps failures repeatable. 500 draws from 201 possible values must contain
  // duplicates, so the -1 branch is reached.
  std::mt19937 gen(7);
  std::uniform_int_distribution<uint32_t> dist(0, 200);
  CSortedDWordArray a;
  std::vector<uint32_t> reference;
  for (int i = 0; i < 500; ++i) {
    const uint32_t v = dist(gen);
    const bool present = std::binary_search(reference.begin(), reference.end(), v);
    const int index = a.InsertUnique(v);
    if (present) {
      EXPECT_EQ(index, -1);
    } else {
      // The first element not below v marks the index InsertUnique must report; it is compared
      // before the insert, which may invalidate the iterator.
      const auto at = std::lower_bound(reference.begin(), reference.end(), v);
      EXPECT_EQ(index, at - reference.begin());
      reference.insert(at, v);
    }
  }
  EXPECT_EQ(a.Values(), reference);
}

TEST(SortedKeyArray, KeysWithinToleranceAreEqual) {
  CSortedKeyArray a;
  EXPECT_EQ(a.InsertUnique(1, 1.0, 10), 0);
  EXPECT_EQ(a.InsertUnique(2, 2.0, 20), 1);
  // This key is only 5e-8 away from 1.0, so it counts as a duplicate.
  EXPECT_EQ(a.InsertUnique(3, 1.00000005, 30), -1);
  EXPECT_EQ(a.InsertUnique(4, 1.5, 40), 1);
  EXPECT_EQ(a.InsertUnique(5, -3.0, 50), 0);
  ASSERT_EQ(a.GetSize(), 4);
  EXPECT_EQ(a.GetAt(2)->value, 4);
  EXPECT_EQ(a.GetAt(2)->value2, 40);
  bool found = false;
  // The keys are now -3.0, 1.0, 1.5 and 2.0; one 9e-8 above 2.0 still matches at index 3.
  EXPECT_EQ(a.Find(2.00000009, found), 3);
  EXPECT_TRUE(found);
  a.RemoveAt(0);
  EXPECT_EQ(a.GetAt(0)->key, 1.0);
  a.DeleteAll();
  EXPECT_EQ(a.GetSize(), 0);
}

TEST(SortedStringArray, CaseSensitivity) {
  CSortedStringArray insensitive(true);
  EXPECT_EQ(insensitive.InsertUnique("Layer"), 0);
  EXPECT_EQ(insensitive.InsertUnique("LAYER"), -1);
  EXPECT_TRUE(insensitive.Contains("layer"));
  // Lower-cased comparison puts '_' (0x5F) before letters.
  EXPECT_EQ(insensitive.InsertUnique("_x"), 0);
  EXPECT_EQ(insensitive.InsertUnique("b"), 1);

  CSortedStringArray sensitive(false);
  EXPECT_EQ(sensitive.InsertUnique("Layer"), 0);
  EXPECT_EQ(sensitive.InsertUnique("LAYER"), 0);  // upper case first byte-wise
  EXPECT_EQ(sensitive.InsertUnique("Lay"), 1);    // a prefix sorts first
  EXPECT_EQ(sensitive.GetAt(2), "Layer");
  EXPECT_FALSE(sensitive.Contains("layer"));
  EXPECT_TRUE(sensitive.Remove("LAYER"));
  EXPECT_FALSE(sensitive.Remove("LAYER"));
  EXPECT_EQ(sensitive.GetSize(), 2);
}

TEST(SortedArrays, FindOnEmptyArrays) {
  // The flag is set to true before each call, so a Find that returns early without writing it is
  // caught.
  bool found = true;
  EXPECT_EQ(CSortedDWordArray().Find(3, found), 0);
  EXPECT_FALSE(found);
  found = true;
  EXPECT_EQ(CSortedKeyArray().Find(3.0, found), 0);
  EXPECT_FALSE(found);
  found = true;
  EXPECT_EQ(CSortedStringArray(true).Find("a", found), 0);
  EXPECT_FALSE(found);
}

}  // namespace
