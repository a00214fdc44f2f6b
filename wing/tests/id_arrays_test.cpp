/*
 * Checks how CIdArray is stored in a settings section and how it is copied and searched. Entries
 * are read back through Items, which keeps order and repeats, so each comparison covers the whole
 * array. The stored count decides how many entries a load takes.
 */
#include "wing/id_arrays.h"

#include <gtest/gtest.h>

#include "platform/settings_file.h"
#include "platform/testing/temp_dir.h"

namespace {

std::vector<std::uint32_t> Items(const CIdArray& a) {
  std::vector<std::uint32_t> v;
  for (int i = 0; i < a.GetSize(); ++i) v.push_back(a.GetAt(i));
  return v;
}

TEST(IdArray, LoadTakesCountAndEntriesWithDefaults) {
  platform::testing::TempDir dir;
  struct Case {
    const char* text;
    std::vector<std::uint32_t> expected;
  } cases[] = {
      {"[S]\nother=1\n", {}},
      {"[S]\nIdSpars_NumItems=3\nIdSpars_#0=7\nIdSpars_#2=9\n", {7, 0, 9}},
      {"[S]\nIdSpars_NumItems=-4\nIdSpars_#0=7\n", {}},
      {"[S]\nIdSpars_NumItems=2\nIdSpars_#0=5\nIdSpars_#1=5\n", {5, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    CSettingsFile file(dir.Write("ids.ini", c.text), true);
    ASSERT_TRUE(file.LoadCache());
    CIdArray a;
    a.Add(42);  // a load replaces what was there
    a.Load(file, "S", "IdSpars");
    EXPECT_EQ(Items(a), c.expected);
  }
}

TEST(IdArray, SaveWritesCountAndEntriesOnly) {
  platform::testing::TempDir dir;
  CSettingsFile file(dir.File("ids.ini"), true);
  CIdArray five;
  for (std::uint32_t id : {1u, 2u, 3u, 4u, 5u}) five.Add(id);
  five.Save(file, "SparWizard_#0", "IdSpars");
  CIdArray three;
  for (std::uint32_t id : {8u, 9u, 8u}) three.Add(id);
  // The shorter array goes over the five saved before, and the load must not bring back the fourth
  // or fifth id.
  three.Save(file, "SparWizard_#0", "IdSpars");
  CIdArray back;
  back.Load(file, "SparWizard_#0", "IdSpars");
  EXPECT_EQ(Items(back), (std::vector<std::uint32_t>{8, 9, 8}));

  CIdArray().Save(file, "Empty", "IdSpars");
  const CSettingsSection* empty = file.FindSection("Empty", false);
  ASSERT_NE(empty, nullptr);
  ASSERT_EQ(empty->keys.size(), 1u);
  EXPECT_EQ(empty->keys.begin()->first, "IdSpars_NumItems");
  EXPECT_EQ(empty->keys.begin()->second, "0");
}

TEST(IdArray, CopyAndContains) {
  CIdArray source, target;
  target.Add(99);
  EXPECT_FALSE(IdArrayContains(source, 0));
  source.Add(3);
  source.Add(0xFFFFFFFFu);
  CopyIdArray(target, source);
  EXPECT_EQ(Items(target), Items(source));
  EXPECT_TRUE(IdArrayContains(target, 0xFFFFFFFFu));
  EXPECT_FALSE(IdArrayContains(target, 99));
  // Copying onto itself must not empty the array before reading it.
  CopyIdArray(target, target);
  EXPECT_EQ(target.GetSize(), 2);
}

}  // namespace
