// Many separate lines drawn in one call leave the pixels the lines drawn one
// by one leave, whatever the pen, and the pen position where the last ends.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <vector>

#include "display/qt/qt_painter.h"

namespace display {
namespace {

// Long and short lines in every direction, one of zero length, overlapping
// ones, and lines reaching past the image.
const std::vector<DevicePoint> kSegmentEnds = {
    {5, 5},   {150, 40}, {150, 40}, {10, 110}, {60, 60},   {60, 60},   {20, 100}, {21, 30},
    {140, 5}, {140, 115}, {3, 60},  {157, 60}, {-40, -30}, {200, 150}, {80, 20},  {83, 21}};

QImage SegmentsPicture(PenStyle style, int width, bool inOneCall, DevicePoint& endPosition) {
  QImage image(160, 120, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter qp(&image);
  qt::QtPainter painter(qp, &image);
  painter.SetPen(style, width, 0x0000C0);
  if (inOneCall) {
    painter.Segments(kSegmentEnds);
  } else {
    for (size_t i = 0; i + 1 < kSegmentEnds.size(); i += 2) {
      painter.MoveTo(kSegmentEnds[i].x, kSegmentEnds[i].y);
      painter.LineTo(kSegmentEnds[i + 1].x, kSegmentEnds[i + 1].y);
    }
  }
  endPosition = painter.CurrentPosition();
  qp.end();
  return image;
}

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
    EXPECT_GT(inked, 200) << "style " << static_cast<int>(pen.style) << " width " << pen.width;
    EXPECT_EQ(one, each);
    EXPECT_EQ(one, (DevicePoint{83, 21}));
  }
}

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
  EXPECT_EQ(image.pixelColor(20, 29), QColor(Qt::white));
}

}  // namespace
}  // namespace display
