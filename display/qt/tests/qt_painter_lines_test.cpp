// Many separate lines drawn in one call leave the pixels the lines drawn one
// by one leave, whatever the pen, and the pen position where the last ends.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <memory>
#include <vector>

#include "display/qt/qt_painter.h"

namespace display {
namespace {

// Long and short lines in every direction, one of zero length, overlapping
// ones, and lines reaching past the image.
const std::vector<DevicePoint> kSegmentEnds = {
    {5, 5},   {150, 40}, {150, 40}, {10, 110}, {60, 60},   {60, 60},   {20, 100}, {21, 30},
    {140, 5}, {140, 115}, {3, 60},  {157, 60}, {-40, -30}, {200, 150}, {80, 20},  {83, 21}};

// Paints the segments of kSegmentEnds on a fresh white 160 x 120 image, either through one
// Segments call or as a MoveTo and LineTo for each pair of points. Only the drawing calls differ
// between the two ways, so a difference in the pictures comes from them. endPosition receives the
// painter's pen position after the last line.
QImage SegmentsPicture(PenStyle style, int width, bool inOneCall, DevicePoint& endPosition) {
  QImage image(160, 120, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter qp(&image);
  qt::QtPainter painter(qp, &image);
  painter.SetPen(style, width, 0x0000C0);
  if (inOneCall) {
    painter.Segments(kSegmentEnds);
  } else {
    // Points are taken two by two, each pair a line of its own: the 16 points make 8 lines, not a
    // chain of 15. The end of one line is not joined to the start of the next.
    for (size_t i = 0; i + 1 < kSegmentEnds.size(); i += 2) {
      painter.MoveTo(kSegmentEnds[i].x, kSegmentEnds[i].y);
      painter.LineTo(kSegmentEnds[i + 1].x, kSegmentEnds[i + 1].y);
    }
  }
  endPosition = painter.CurrentPosition();
  qp.end();
  return image;
}

// Solid and dotted pens are tried at widths 0 and 1 and at a larger width, each painted both ways
// and compared pixel by pixel.
TEST(QtPainterSegments, OneCallPaintsWhatTheLinesOneByOnePaint) {
  const struct {
    PenStyle style;
    int width;
  } pens[] = {{PenStyle::Solid, 0}, {PenStyle::Solid, 1}, {PenStyle::Dotted, 0},
              {PenStyle::Dotted, 1}, {PenStyle::Solid, 4}, {PenStyle::Dotted, 3}};
  for (const auto& pen : pens) {
    DevicePoint one, each;
    const QImage together = SegmentsPicture(pen.style, pen.width, true, one);
    const QImage apart = SegmentsPicture(pen.style, pen.width, false, each);
    int differing = 0, inked = 0;
    for (int y = 0; y < together.height(); ++y)
      for (int x = 0; x < together.width(); ++x) {
        differing += together.pixel(x, y) != apart.pixel(x, y);
        inked += together.pixel(x, y) != QColor(Qt::white).rgb();
      }
    EXPECT_EQ(differing, 0) << "style " << static_cast<int>(pen.style) << " width " << pen.width;
    // Two blank images would also show no difference, so a least amount of ink is asked for. The
    // level line from (3, 60) to (157, 60) alone gives about 155 pixels with a solid pen.
    EXPECT_GT(inked, 200) << "style " << static_cast<int>(pen.style) << " width " << pen.width;
    EXPECT_EQ(one, each);
    // The last pair runs from (80, 20) to (83, 21), so the pen must rest at its second point.
    // Comparing the two ways alone would miss an error they share.
    EXPECT_EQ(one, (DevicePoint{83, 21}));
  }
}

// Three points hold one whole pair, (2, 2) to (30, 2), and a point without a partner. The pen
// position must stay at the end of the whole pair.
TEST(QtPainterSegments, AnOddLastPointIsLeftOut) {
  QImage image(40, 40, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter qp(&image);
  qt::QtPainter painter(qp, &image);
  painter.SetPen(PenStyle::Solid, 0, 0);
  const DevicePoint ends[] = {{2, 2}, {30, 2}, {20, 30}};
  painter.Segments(ends);
  EXPECT_EQ(painter.CurrentPosition(), (DevicePoint{30, 2}));
  qp.end();
  EXPECT_EQ(image.pixelColor(16, 2), QColor(Qt::black));
  // A line wrongly carried on from (30, 2) to (20, 30) would cross row 29 at about x = 20.4 and
  // ink this pixel.
  EXPECT_EQ(image.pixelColor(20, 29), QColor(Qt::white));
}

// Dotted lines (some past the picture), a filled circle and a text over a
// picture with something on it already.
void DrawSomeMarks(Painter& painter) {
  // The calls go through the Painter interface, so the same marks can be drawn straight on a
  // picture or into a layer.
  painter.SetPen(PenStyle::Dotted, 0, 0x0000C0);
  painter.Segments(kSegmentEnds);
  painter.SetPen(PenStyle::Solid, 1, 0);
  painter.SetBrush(0x00C000);
  painter.Ellipse(100, 70, 130, 100);
  painter.SetNoBrush();
  painter.SetFont({"Arial", 12, 900, false, false});
  painter.SetTextColour(0x202020);
  painter.TextOut(20, 90, "#12 - Id=345");
}

// Gives an equal picture at each call, so a test can call it again for an untouched copy to
// compare with.
QImage UnderTheMarks() {
  QImage image(160, 120, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter qp(&image);
  qp.fillRect(30, 20, 60, 50, QColor(200, 180, 40));
  return image;
}

TEST(QtMarkLayer, LaidOverItShowsWhatDrawingTheMarksThereShows) {
  const struct {
    const char* what;
    QRegion clip;
  } cases[] = {{"no clip", QRegion()},
               {"a rectangle", QRegion(15, 10, 100, 80)},
               {"two rectangles", QRegion(0, 0, 60, 50) + QRegion(90, 60, 70, 60)}};
  for (const auto& c : cases) {
    QImage drawn = UnderTheMarks(), laid = UnderTheMarks();
    {
      QPainter qp(&drawn);
      // An empty region stands for "no clip" in the cases. Setting it as the clip would shut out
      // all drawing, so it is skipped.
      if (!c.clip.isEmpty()) qp.setClipRegion(c.clip);
      qt::QtPainter painter(qp, &drawn);
      DrawSomeMarks(painter);
    }
    QPainter qp(&laid);
    if (!c.clip.isEmpty()) qp.setClipRegion(c.clip);
    qt::QtPainter painter(qp, &laid);
    // The layer is used in a fixed order: created by the painter it will be laid with, drawn into
    // through its own painter, finished, and only then laid. The clip is already set on qp when
    // the layer is created.
    std::unique_ptr<MarkLayer> layer = painter.CreateMarkLayer();
    ASSERT_NE(layer, nullptr) << c.what;
    DrawSomeMarks(layer->GetPainter());
    ASSERT_TRUE(layer->Finish()) << c.what;
    // Twice: a layer laid again sets the same pixels.
    for (int k = 0; k < 2; ++k) ASSERT_TRUE(painter.DrawMarkLayer(*layer)) << c.what;
    qp.end();
    int differing = 0;
    for (int y = 0; y < drawn.height(); ++y)
      for (int x = 0; x < drawn.width(); ++x) differing += drawn.pixel(x, y) != laid.pixel(x, y);
    EXPECT_EQ(differing, 0) << c.what;
    // Guards against a pass in which the marks drew nothing and both pictures stayed as they
    // began.
    EXPECT_NE(drawn, UnderTheMarks()) << c.what;
  }
}

TEST(QtMarkLayer, ALayerStandsOnlyForOpaqueMarksOnASurfaceOfItsSize) {
  QImage image = UnderTheMarks(), smaller(80, 60, QImage::Format_RGB32);
  QPainter qp(&image), qs(&smaller);
  qt::QtPainter painter(qp, &image), other(qs, &smaller);
  std::unique_ptr<MarkLayer> translucent = painter.CreateMarkLayer();
  translucent->GetPainter().BlendRect(10, 10, 40, 40, 0x0000FF, 100);
  EXPECT_FALSE(translucent->Finish());
  // A layer whose Finish failed must also be refused when it is laid, even on the surface it was
  // made for.
  EXPECT_FALSE(painter.DrawMarkLayer(*translucent));
  std::unique_ptr<MarkLayer> opaque = painter.CreateMarkLayer();
  DrawSomeMarks(opaque->GetPainter());
  ASSERT_TRUE(opaque->Finish());
  // The layer was made for a 160 x 120 image and this surface is 80 x 60, so it is refused
  // although its marks are opaque.
  EXPECT_FALSE(other.DrawMarkLayer(*opaque)) << "a layer of another size";
  qp.end();
  EXPECT_EQ(image, UnderTheMarks()) << "a refused layer drew something";
  // Surfaces without pixels of their own (a widget, a printer) take none.
  QImage elsewhere(20, 20, QImage::Format_RGB32);
  QPainter qe(&elsewhere);
  qt::QtPainter noSurface(qe, nullptr);
  EXPECT_EQ(noSurface.CreateMarkLayer(), nullptr);
}

}  // namespace
}  // namespace display
