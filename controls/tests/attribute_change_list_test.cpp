/*
 * Checks that old attribute values noted in a change list can be put back on the entities of a
 * CQvxCurves. Each test notes a value under the entity's id, overwrites it on the entity, then
 * calls Restore and compares. The last test covers the separate list of point changes, which is
 * only filled, read and emptied.
 */
#include "controls/attribute_change_list.h"

#include <gtest/gtest.h>

#include "drawing/qvx_curves.h"

namespace {

CQvxCurve& AddLine(CQvxCurves& c, int colour) {
  CQvxCurve& e = *c.GetAt(c.AddNew());
  e.SetKind(drawing::kKindLine);
  e.SetAsLine(CPoint2D(0, 0), CPoint2D(1, colour));
  e.SetColor(colour);
  return e;
}

TEST(AttributeChangeListTest, ColourChangesOfThreeEntitiesAreRestored) {
  CQvxCurves c;
  AttributeChangeList list;
  for (int colour : {1, 2, 3}) {
    CQvxCurve& e = AddLine(c, colour);
    // The old colour is noted before it is overwritten, since the list stores the value it is
    // handed.
    list.AddColorChange(e.GetId(), e.GetColor());
    e.SetColor(7);
  }
  ASSERT_EQ(list.GetCount(), 3);
  for (int i = 0; i < 3; ++i) {
    const AttributeChange& r = list.GetAt(i);
    EXPECT_EQ(r.colour, i + 1);
    // A colour record leaves its other fields at kUnchanged, so one record speaks for one
    // attribute.
    for (int16_t other : {r.layer, r.linetype, r.lineweight, r.fillColour, r.fillTransparency, r.hatchStyle})
      EXPECT_EQ(other, AttributeChange::kUnchanged);
    EXPECT_EQ(r.textFormat, nullptr);
  }
  c.RemoveAt(1);  // gone meanwhile: skipped
  // The removal shifts the third entity to index 1. It still gets its own colour 3 back, because
  // records go by id and not by position.
  EXPECT_EQ(list.Restore(c), 2);
  EXPECT_EQ(c.GetAt(0)->GetColor(), 1);
  EXPECT_EQ(c.GetAt(1)->GetColor(), 3);
  list.RemoveAllChanges();
  EXPECT_EQ(list.GetCount(), 0);
}

TEST(AttributeChangeListTest, LayerAndRegionFillChanges) {
  CQvxCurves c;
  CQvxCurve& region = *c.GetAt(c.AddNew());
  for (auto [x, y] : {std::pair{0.0, 0.0}, {4.0, 0.0}, {4.0, 4.0}, {0.0, 0.0}}) region.AddVertex(CPoint2D(x, y));
  region.SetKind(drawing::kKindRegion);
  auto data = std::make_unique<CRegionData>();
  data->fillColour = 5;
  data->transparency = 20;
  region.SetPayload(std::move(data));
  region.SetLayer(0);

  AttributeChangeList list;
  list.AddLayerChange(region.GetId(), 0);
  list.AddFillColorChange(region.GetId(), 5);
  list.AddFillTransparencyChange(region.GetId(), 20);
  region.SetLayer(3);
  region.GetRegionData()->fillColour = 9;
  region.GetRegionData()->transparency = 60;
  // The count is of changes put back, not of entities: one region with three records gives 3.
  EXPECT_EQ(list.Restore(c), 3);
  EXPECT_EQ(region.GetLayer(), 0);
  EXPECT_EQ(region.GetRegionData()->fillColour, 5);
  EXPECT_EQ(region.GetRegionData()->transparency, 20);
}

TEST(AttributeChangeListTest, PointChangesAreOwnedByTheList) {
  PointChangeList points;
  points.Add({4, 1, 2, 3, 4, "Star"});
  ASSERT_EQ(points.GetCount(), 1);
  EXPECT_EQ(points.GetAt(0).label, "Star");
  points.RemoveAllChanges();
  EXPECT_EQ(points.GetCount(), 0);
}

}  // namespace
