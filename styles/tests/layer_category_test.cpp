/*
 * Checks layer categories, which are named lists of filter rows: writing and reading back, default
 * rows, generated names, and reading that stops at newer or damaged data. Streams are either
 * produced by Write or put together by hand where a record must be one that Write would not
 * produce. Reading appends to the list, so what was there before, and what was read before a
 * failure, stays.
 */
#include <gtest/gtest.h>

#include "platform/testing/recording_user_interaction.h"
#include "styles/layer_category.h"

namespace {

using platform::ByteReader;
using platform::ByteWriter;

TEST(LayerCategories, RoundTripKeepsNamesFlagsAndRows) {
  LayerCategoryList list;
  auto& a = list.AddNew();
  a.name = "Structure";
  a.autoSelect = 1;
  // The values change with i, so rows that were swapped or read twice would not compare equal.
  for (int i = 0; i < 3; ++i) {
    auto& row = a.rows.AddNew();
    row.initialId = i;
    row.finalId = 10 + i;
    row.layerName = "W*" + std::to_string(i);
    row.lock = 1;
    row.color = 200 + i;
    row.sourceType = i % 3;
  }
  list.AddNew().name = "Empty";

  ByteWriter w;
  list.Write(w);
  LayerCategoryList back;
  ByteReader r{std::span<const uint8_t>(w.Buffer())};
  ASSERT_TRUE(back.Read(r));
  // The reader has to use up exactly the bytes that were written; in a larger stream a difference
  // would shift whatever follows.
  EXPECT_TRUE(r.AtEnd());
  ASSERT_EQ(back.GetCount(), 2);
  EXPECT_EQ(back.GetAt(0).name, "Structure");
  EXPECT_EQ(back.GetAt(0).autoSelect, 1);
  ASSERT_EQ(back.GetAt(0).rows.GetCount(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(back.GetAt(0).rows.GetAt(i), a.rows.GetAt(i));
  EXPECT_EQ(back.GetAt(1).name, "Empty");
  EXPECT_EQ(back.GetAt(1).rows.GetCount(), 0);
  ByteWriter again;
  back.Write(again);
  EXPECT_EQ(again.Buffer(), w.Buffer());
}

TEST(LayerCategories, DefaultRowReadsBackAsAny) {
  ByteWriter w;
  LayerFilterRow().Write(w);
  LayerFilterRow row;
  // Changed first, so the test fails if Read leaves a field alone when the stored value is the
  // default.
  row.layerName = "changed";
  row.on = 1;
  ByteReader r{std::span<const uint8_t>(w.Buffer())};
  ASSERT_TRUE(row.Read(r));
  EXPECT_EQ(row, LayerFilterRow());
  EXPECT_EQ(row.layerName, "*");
  EXPECT_EQ(row.sourceType, -1);
}

TEST(LayerCategories, NewNamesAvoidPresentOnes) {
  LayerCategoryList list;
  EXPECT_EQ(list.AddNew().name, "Category 1");
  list.GetAt(0).name = "Category 3";
  list.AddNew().name = "category 3~";
  // With two categories the next number is 3. "Category 3" is taken, and so is "Category 3~"
  // because case is ignored, hence the second "~".
  EXPECT_EQ(list.MakeNewName(), "Category 3~~");
  EXPECT_EQ(list.FindByName("CATEGORY 3~"), &list.GetAt(1));
  EXPECT_EQ(list.FindByName("none"), nullptr);
}

TEST(LayerCategories, ReadingAppendsAndStopsAtANewerRecord) {
  ByteWriter w;
  // The list's own version, then the count, then the records, each opening with its own version.
  w.WriteString("v1.00");
  w.WriteI32(3);
  LayerCategory first;
  first.name = "First";
  first.Write(w);
  w.WriteString("v1.01");  // a category of a newer program
  w.WriteString("Second");
  w.WriteI32(0);
  LayerCategory third;
  third.name = "Third";
  third.Write(w);

  platform::testing::RecordingUserInteraction ui;
  LayerCategoryList list;
  list.AddNew().name = "Mine";
  ByteReader r{std::span<const uint8_t>(w.Buffer())};
  // The second category joins the list before its version is checked and remains there; the third
  // is not reached.
  EXPECT_FALSE(list.Read(r, "/d/a.kv1"));
  ASSERT_EQ(list.GetCount(), 3);
  EXPECT_EQ(list.GetAt(0).name, "Mine");
  EXPECT_EQ(list.GetAt(1).name, "First");
  EXPECT_EQ(list.GetAt(2).name, "Category 3");  // refused: keeps its generated name
  EXPECT_EQ(list.FindByName("Third"), nullptr);
  EXPECT_TRUE(ui.Saw("/d/a.kv1"));
}

TEST(LayerCategories, DamagedCountFails) {
  ByteWriter w;
  w.WriteString("v1.00");
  // A million categories cannot fit into a stream that ends here; the read has to fail without
  // adding one.
  w.WriteI32(1000000);
  LayerCategoryList list;
  ByteReader r{std::span<const uint8_t>(w.Buffer())};
  EXPECT_FALSE(list.Read(r));
  EXPECT_EQ(list.GetCount(), 0);
}

}  // namespace
