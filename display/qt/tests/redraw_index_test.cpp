// The paint through the box index against the walk over every entity it
// replaced: the same pixels and on-screen flags, edits and undo seen, and a
// pan that leaves the entities outside the view untouched.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <memory>
#include <span>
#include <vector>

#include "display/collection_drawing.h"
#include "display/drawing_context.h"
#include "display/entity_drawing.h"
#include "display/qt/qt_painter.h"
#include "drawing/block_reference.h"
#include "drawing/block_table.h"
#include "drawing/cad_drawing.h"
#include "drawing/entity_box_index.h"
#include "drawing/qvx_curves.h"
#include "platform/testing/recording_user_interaction.h"
#include "styles/layer_table.h"

namespace {

// Today's painting before the index and line lists: every piece of a path
// drawn as a line of its own.
class SingleLinePainter : public display::qt::QtPainter {
 public:
  using QtPainter::QtPainter;
  void LineChain(std::span<const display::DevicePoint> points) override { Painter::LineChain(points); }
};

constexpr int kWidth = 640, kHeight = 400;
constexpr int kColumns = 60;

// Lines, arcs, circles, polylines and points on a grid of 3-unit cells,
// with a few entities that a box alone cannot place: an infinite line, a
// polyline across the whole drawing, an erased entity, one on a hidden
// layer and a selected one (dotted).
void FillScene(CQvxCurves& c, int count) {
  for (int i = 0; i < count; ++i) {
    CQvxCurve& e = *c.GetAt(c.AddNew());
    const double x = (i % kColumns) * 3.0, y = (i / kColumns) * 3.0;
    switch (i % 5) {
      case 0: e.SetKind(drawing::kKindLine), e.SetAsLine(CPoint2D(x, y), CPoint2D(x + 2, y + 1)); break;
      case 1:
        e.AddVertex(CPoint2D(x, y));
        e.AddVertexWithBulge(x + 2, y, 0.4);
        e.SetKind(drawing::kKindArc);
        break;
      case 2: e.MakeCircle(CPoint2D(x + 1, y + 1), 1.0); break;
      case 3:
        for (int k = 0; k < 8; ++k) e.AddVertex(CPoint2D(x + k * 0.25, y + std::sin(k)));
        e.SetKind(drawing::kKindPolyline);
        break;
      default: e.MakePoint(CPoint2D(x, y), 0, 0, 1.0, "", 0.0); break;
    }
    e.SetColor(1 + i % 7);
  }
  CQvxCurve& across = *c.GetAt(c.AddNew());
  across.AddVertex(CPoint2D(-5, -5));
  across.AddVertex(CPoint2D(kColumns * 3.0 + 5, count / kColumns * 3.0 + 5));
  across.SetKind(drawing::kKindPolyline);
  CQvxCurve& infinite = *c.GetAt(c.AddNew());
  infinite.MakeSegment(CPoint2D(0, 7), CPoint2D(1, 7.5), drawing::kKindConstructionLine);
  // References of a block large enough to be drawn through an index of its
  // own, inside the drawing's.
  CBlockDefinition& big = *c.GetBlocks()->Add(c, "BIG");
  for (int i = 0; i < drawing::EntityBoxIndex::kLeastIndexedCount + 100; ++i) {
    CQvxCurve& piece = *big.entities->GetAt(big.entities->AddNew());
    piece.SetKind(drawing::kKindLine);
    piece.SetAsLine(CPoint2D(i % 25, i / 25), CPoint2D(i % 25 + 0.7, i / 25 + 0.4));
    piece.SetColor(-2);
  }
  for (int r = 0; r < 3; ++r) {
    CQvxCurve& ref = *c.GetAt(c.AddNew());
    ref.SetColor(2 + r);
    drawing::MakeBlockReference(ref, big, nullptr, c, CPoint2D(10 + 45 * r, 20 + 30 * r), 0, 0, 1, 1, 0.3 * r);
  }
  c.GetAt(10)->SetErasedMark(1);
  Layer hidden("hidden");
  hidden.on = 0;
  c.GetAt(11)->SetLayer(static_cast<int16_t>(c.GetLayers()->Add(hidden)));
  CQvxCurve::SelectEntity(*c.GetAt(12), true, 1);
}

class RedrawIndexTest : public ::testing::Test {
 protected:
  RedrawIndexTest() : image_(kWidth, kHeight, QImage::Format_RGB32) {}

  // The view of scale pixels per unit with its lower-left corner at (x, y).
  void View(double x, double y, double scale) {
    mapping_.scaleX = scale;
    mapping_.scaleY = -scale;
    mapping_.originX = x;
    mapping_.originY = y + kHeight / scale;
    visible_.Set(mapping_.ToWorldX(0), mapping_.ToWorldY(kHeight), mapping_.ToWorldX(kWidth), mapping_.ToWorldY(0));
  }

  // walk: every entity drawn in turn, piece by piece, as the paint did
  // before the index.
  QImage Paint(CQvxCurves& c, bool walk) {
    image_.fill(Qt::white);
    QPainter qpainter(&image_);
    display::qt::QtPainter batched(qpainter, &image_);
    SingleLinePainter single(qpainter, &image_);
    display::CDrawingContext dc;
    dc.painter = walk ? static_cast<display::Painter*>(&single) : &batched;
    dc.mapping = &mapping_;
    dc.visibleRect = &visible_;
    dc.palette = &palette_;
    if (walk) {
      // Nothing kept from earlier paints: what is drawn is worked out afresh.
      for (int i = 0; i < c.GetCount(); ++i) c.GetAt(i)->DropDisplayCache();
      dc.linetypes = c.GetLinetypes();
      dc.Begin();
      dc.layers = c.GetLayers();
      for (int i = 0; i < c.GetCount(); ++i)
        if (c.GetAt(i)->GetErasedMark() <= 0) display::DrawEntity(*c.GetAt(i), dc);
      dc.End();
    } else {
      display::DrawDrawing(c, dc);
    }
    qpainter.end();
    return image_.copy();
  }

  static std::vector<bool> OnScreen(const CQvxCurves& c) {
    std::vector<bool> on;
    for (int i = 0; i < c.GetCount(); ++i) on.push_back(c.GetAt(i)->IsOnScreen());
    return on;
  }

  static int Differing(const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
    return n;
  }

  bool Shows(CQvxCurves& c, const CQvxCurve& e) {
    Paint(c, false);
    return e.IsOnScreen();
  }

  QImage image_;
  CViewMapping mapping_;
  CRectD visible_;
  CDialColor palette_;
};

TEST_F(RedrawIndexTest, IndexedPaintMatchesTheWalkPixelForPixel) {
  CQvxCurves c;
  FillScene(c, 6000);
  ASSERT_GE(c.GetCount(), drawing::EntityBoxIndex::kLeastIndexedCount);
  struct Case {
    double x, y, scale;
  };
  // Zoomed in at the corner, panned from there and in the middle, half way,
  // the whole drawing fitted (most entities one pixel), and a view beside
  // the drawing.
  const Case cases[] = {{0, 0, 10},     {20.4, 10.6, 10}, {70.3, 120.7, 10}, {40, 60, 25},
                        {-10, -10, 2.5}, {-5, -5, 1.9},    {500, 0, 10}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "view at " << k.x << ", " << k.y << ", scale " << k.scale);
    View(k.x, k.y, k.scale);
    const QImage indexed = Paint(c, false);
    const std::vector<bool> indexedFlags = OnScreen(c);
    const QImage walked = Paint(c, true);
    EXPECT_EQ(Differing(indexed, walked), 0);
    EXPECT_EQ(indexedFlags, OnScreen(c));
  }
}

TEST_F(RedrawIndexTest, EditsAndUndoReachTheIndex) {
  platform::testing::RecordingUserInteraction ui;
  CCadDrawing d;
  d.Initialize({}, nullptr);
  CQvxCurves& c = *d.GetCollection();
  FillScene(c, 3000);
  d.CommitEdit();
  View(0, 0, 10);  // 64 x 40 units
  CQvxCurve& far = *c.GetAt(2999);
  ASSERT_FALSE(Shows(c, far));

  // An edit step of the drawing, and its undo and redo.
  ASSERT_TRUE(d.MoveEntities({far.GetId()}, 20 - far.GetExtents().left, 20 - far.GetExtents().bottom));
  d.CommitEdit();
  EXPECT_TRUE(Shows(c, far));
  ASSERT_TRUE(d.Undo());
  EXPECT_FALSE(Shows(c, far));
  ASSERT_TRUE(d.Redo());
  EXPECT_TRUE(Shows(c, far));

  // Geometry changed straight on an entity, with no step of the drawing.
  CQvxCurve& other = *c.GetAt(2990);
  ASSERT_FALSE(Shows(c, other));
  other.SetAsLine(CPoint2D(30, 30), CPoint2D(35, 31));
  EXPECT_TRUE(Shows(c, other));
  other.SetAsLine(CPoint2D(1000, 1000), CPoint2D(1001, 1001));
  EXPECT_FALSE(Shows(c, other));

  // Entities added and removed.
  CQvxCurve& added = *c.GetAt(c.AddNew());
  added.SetKind(drawing::kKindLine);
  added.SetAsLine(CPoint2D(5, 5), CPoint2D(9, 9));
  EXPECT_TRUE(Shows(c, added));
  c.RemoveAt(c.GetCount() - 1);
  const QImage indexed = Paint(c, false);
  EXPECT_EQ(Differing(indexed, Paint(c, true)), 0);
}

TEST_F(RedrawIndexTest, APanFrameLeavesTheEntitiesOutsideTheViewUntouched) {
  CQvxCurves c;
  FillScene(c, 20000);
  View(30, 30, 10);
  Paint(c, false);
  View(34, 30, 10);
  const CRectD pan = visible_;
  View(30, 30, 10);
  const CRectD first = visible_;
  // Entities outside both views get a flag no paint would leave on one it
  // read: the paint clears it before anything else.
  auto outside = [&](const CQvxCurve& e, const CRectD& v) {
    const CRectD r = e.GetExtents();
    return !e.IsInfiniteLine() && !r.IsNull() && (r.right < v.left - 1 || r.left > v.right + 1 ||
                                                  r.top < v.bottom - 1 || r.bottom > v.top + 1);
  };
  std::vector<int> poisoned;
  for (int i = 0; i < c.GetCount(); ++i) {
    CQvxCurve& e = *c.GetAt(i);
    if (outside(e, first) && outside(e, pan)) {
      e.SetOnScreen(true);
      poisoned.push_back(i);
    }
  }
  ASSERT_GT(poisoned.size(), 19000u);
  View(34, 30, 10);
  // What the index hands the paint: a counter of entities beyond the view.
  std::vector<int> visited;
  c.GetBoxIndex().Query(visible_, visited);
  int beyond = 0;
  for (int s : visited) beyond += outside(*c.GetAt(s), visible_);
  EXPECT_EQ(beyond, 0);
  EXPECT_LT(visited.size(), 700u);

  Paint(c, false);
  int touched = 0;
  for (int i : poisoned) touched += !c.GetAt(i)->IsOnScreen();
  EXPECT_EQ(touched, 0);
}

}  // namespace
