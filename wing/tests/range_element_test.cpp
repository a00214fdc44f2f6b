/*
 * Checks that a range over wing panels and their stations stays consistent with the panel list it
 * refers to. A range holds its two ends both as indexes and as ids; the indexes lead and the ids
 * are refreshed from them. ValidateRange repairs the indexes first, while IdsFromIndexes takes
 * them as they stand or refuses them. The later tests carry a range through a settings file and
 * add entries to a marker list.
 */
#include "wing/range_element.h"

#include <gtest/gtest.h>

#include <array>

#include "platform/settings_file.h"
#include "platform/testing/temp_dir.h"
#include "wing/project_parts.h"
#include "wing/wing_panel.h"

namespace {

// Three body panels with 2, 5 and 3 stations and a wing tip; panel ids
// 1, 2, 3, 4; station ids of panel p are 10 p + 1, 10 p + 2, ...
struct Panels {
  CPannelli list{nullptr};
  Panels() {
    const int stations[] = {2, 5, 3, 0};
    for (int p = 0; p < 4; ++p) {
      CPannello* panel = list.AddNew();
      panel->IS_WINGTIP = p == 3;
      // The id encodes the position: the station at index 4 of the panel at index 1 gets 10 * 2 +
      // 4 + 1 = 25, so an expected id shows which panel and station it was read from.
      for (int s = 0; s < stations[p]; ++s) panel->Centine.AddCentina()->Id = 10 * (p + 1) + s + 1;
    }
  }
};

CRangeElement Range(int pFrom, int pTo, int sFrom, int sTo) {
  CRangeElement r;
  r.IndPannelloFrom = pFrom;
  r.IndPannelloTo = pTo;
  r.IndCentinaFrom = sFrom;
  r.IndCentinaTo = sTo;
  // No panel or station built above has the id -7, so an id that still reads -7 after a call was
  // not refreshed.
  r.IdPannelloFrom = r.IdPannelloTo = r.IdCentinaFrom = r.IdCentinaTo = -7;  // stale
  return r;
}

TEST(RangeElement, NewElementCoversTheFirstPanel) {
  const CRangeElement r;
  // The array needs its own parentheses, because the macro would otherwise split its arguments at
  // the commas inside the braces.
  EXPECT_EQ((std::array{r.IndPannelloFrom, r.IndPannelloTo, r.IndCentinaFrom, r.IndCentinaTo}),
            (std::array{0, 0, 0, 1}));
  EXPECT_EQ((std::array{r.IdPannelloFrom, r.IdPannelloTo, r.IdCentinaFrom, r.IdCentinaTo}), (std::array{1, 1, 1, 2}));
}

TEST(RangeElement, ValidateRangeClampsOrdersAndRefreshesIds) {
  Panels panels;
  struct Case {
    std::array<int, 4> in;        // panel from, to, station from, to
    std::array<int, 4> indexes;   // after
    std::array<int, 4> ids;       // panel id from, to, station id from, to
  } cases[] = {
      {{3, 1, 0, 0}, {1, 2, 0, 0}, {2, 3, 21, 31}},    // the wing tip is no body panel
      {{1, 1, 4, 2}, {1, 1, 2, 4}, {2, 2, 23, 25}},    // one panel: stations in order
      {{1, 2, 4, 2}, {1, 2, 4, 2}, {2, 3, 25, 33}},    // across panels: each its own
      {{0, 0, -3, 9}, {0, 0, 0, 1}, {1, 1, 11, 12}},   // stations clamped into the panel
      {{2, 0, 1, 7}, {0, 2, 1, 2}, {1, 3, 12, 33}},    // panels swapped, stations clamped to each
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.in));
    CRangeElement r = Range(c.in[0], c.in[1], c.in[2], c.in[3]);
    // In the first case panel 3 is pulled back to 2, the last body panel, and the pair is then
    // ordered as 1, 2. In the last case the panels swap but the stations do not travel with them:
    // 1 stays the start station and fits the two stations of panel 0, and 7 is cut to 2 on panel
    // 2.
    ASSERT_EQ(r.ValidateRange(&panels.list), 1);
    EXPECT_EQ((std::array{r.IndPannelloFrom, r.IndPannelloTo, r.IndCentinaFrom, r.IndCentinaTo}), c.indexes);
    EXPECT_EQ((std::array{r.IdPannelloFrom, r.IdPannelloTo, r.IdCentinaFrom, r.IdCentinaTo}), c.ids);
  }

  CRangeElement r;
  EXPECT_EQ(r.ValidateRange(nullptr), 0);
  CPannelli onlyTip(nullptr);
  onlyTip.AddNew()->IS_WINGTIP = 1;
  EXPECT_EQ(r.ValidateRange(&onlyTip), 0);
  // Without a body panel there is nothing to clamp to, so both refusals must leave the element
  // equal to a new one.
  EXPECT_EQ(r, CRangeElement());
}

TEST(RangeElement, IdsFromIndexesRefusesOffRangeIndexesWithoutReordering) {
  Panels panels;
  CRangeElement r = Range(2, 1, 2, 4);
  ASSERT_EQ(r.IdsFromIndexes(panels.list), 1);
  EXPECT_EQ((std::array{r.IndPannelloFrom, r.IndPannelloTo, r.IndCentinaFrom, r.IndCentinaTo}),
            (std::array{2, 1, 2, 4}));
  EXPECT_EQ((std::array{r.IdPannelloFrom, r.IdPannelloTo, r.IdCentinaFrom, r.IdCentinaTo}), (std::array{3, 2, 33, 25}));

  // The wing tip as the end panel, or a negative index: nothing changes.
  for (const CRangeElement& bad : {Range(0, 3, 0, 0), Range(-1, 0, 0, 0)}) {
    CRangeElement r2 = bad;
    EXPECT_EQ(r2.IdsFromIndexes(panels.list), 0);
    EXPECT_EQ(r2, bad);
  }
  // A station off its panel: the panel ids are refreshed, the station ids not.
  CRangeElement off = Range(0, 1, 2, 0);
  // Panel 0 has station indexes 0 and 1, so 2 is one past its end. The end station 0 would fit
  // panel 1, yet its id stays stale too.
  EXPECT_EQ(off.IdsFromIndexes(panels.list), 0);
  EXPECT_EQ((std::array{off.IdPannelloFrom, off.IdPannelloTo, off.IdCentinaFrom, off.IdCentinaTo}),
            (std::array{1, 2, -7, -7}));
}

TEST(RangeElement, ElementListStoresTheRangeAndKeepsOtherKeys) {
  platform::testing::TempDir dir;
  CSettingsFile in(dir.Write("in.ini",
                             "[LEs]\nNum=2\n[LE_#0]\nId=4\nNome=Front\nIndPannelloTo=2\nIdCentinaTo=9\nLarghezzaMM=6.5\n"
                             "[LE_#1]\nId=5\n"),
                   true);
  ASSERT_TRUE(in.LoadCache());
  CStoredElementList list("LEs", "LE_#%i");
  LoadProblems problems;
  list.Load(in, problems);
  ASSERT_EQ(list.GetSize(), 2);
  CRangeElement expected;
  expected.IndPannelloTo = 2;
  expected.IdCentinaTo = 9;
  // The cast limits the comparison to the range part of the stored element.
  EXPECT_EQ(static_cast<const CRangeElement&>(*list.items[0]), expected);
  EXPECT_EQ(static_cast<const CRangeElement&>(*list.items[1]), CRangeElement()) << "missing keys keep the defaults";

  list.items[1]->IndCentinaFrom = 3;
  CSettingsFile out(dir.File("out.ini"), true);
  list.Save(out);
  EXPECT_EQ(out.GetString("LE_#0", "LarghezzaMM"), "6.5");
  // The fallback text shows that a key is written even when its value is the default: LE_#1 was
  // read with nothing but its Id.
  for (const char* key : {"IdPannelloFrom", "IdPannelloTo", "IndPannelloFrom", "IndPannelloTo", "IdCentinaFrom",
                          "IdCentinaTo", "IndCentinaFrom", "IndCentinaTo"})
    EXPECT_NE(out.GetString("LE_#1", key, "missing"), "missing") << key;
  CStoredElementList back("LEs", "LE_#%i");
  back.Load(out, problems);
  ASSERT_EQ(back.GetSize(), 2);
  EXPECT_EQ(back.items[1]->IndCentinaFrom, 3);
  EXPECT_EQ(static_cast<const CRangeElement&>(*back.items[0]), expected);
}

TEST(PathMarkerList, AddReturnsTheIndexOfTheNewMarker) {
  CPathMarkerList markers;
  EXPECT_EQ(markers.Add("a: Start", 1, 1, 3, 0), 0);
  EXPECT_EQ(markers.Add("a: End", 0, 0, 3, 1), 1);
  EXPECT_EQ(markers.Add("b", 1, 0, -1, -1), 2);
  EXPECT_EQ(markers.GetAt(1).text, "a: End");
  EXPECT_EQ(markers.GetAt(1).active, 0);
  EXPECT_EQ(markers.GetAt(0).owner, 3);
}

}  // namespace
