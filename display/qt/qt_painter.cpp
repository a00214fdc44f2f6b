/*
 * Turns drawing calls into QPainter calls, and for single pixels, flood fills and finished mark
 * layers can write straight into the image. Pen, font, text colour, current position and text path
 * are also held in QtPainter, so Save and Restore cover only the QPainter's share of the state.
 * Text is painted at once or, between BeginTextPath and EndTextPath, gathered as outlines for the
 * later stroke and checker calls. Mark layers are drawn apart, reduced by Finish to runs and dots,
 * then stamped by DrawMarkLayer. A QtBitmap opens its painter on demand and closes it before its
 * pixels are read.
 */
#include "display/qt/qt_painter.h"

#include <QFontMetricsF>
#include <cstdint>
#include <algorithm>
#include <cmath>
#include <QPainterPath>
#include <algorithm>
#include <QPolygon>
#include <QTransform>
#include <vector>

#include "styles/ui/style_pictures.h"

namespace display::qt {

using styles::ui::ToQColor;

namespace {
QPolygon ToPolygon(std::span<const DevicePoint> points) {
  QPolygon polygon(static_cast<int>(points.size()));
  for (size_t i = 0; i < points.size(); ++i) polygon.setPoint(static_cast<int>(i), points[i].x, points[i].y);
  return polygon;
}

// Cuts the flat point list into closed rings: sizes {4, 3} take points 0 to 3, then 4 to 6. The
// odd-even rule makes a ring inside another a hole, whichever way either runs.
QPainterPath RingsPath(std::span<const DevicePoint> points, std::span<const int> ringSizes) {
  QPainterPath path;
  path.setFillRule(Qt::OddEvenFill);
  size_t at = 0;
  for (int n : ringSizes) {
    // A size that is not positive or runs past the points ends the path; the rings before it are
    // kept.
    if (n <= 0 || at + static_cast<size_t>(n) > points.size()) break;
    path.addPolygon(QPolygonF(ToPolygon(points.subspan(at, static_cast<size_t>(n)))));
    path.closeSubpath();
    at += static_cast<size_t>(n);
  }
  return path;
}

// The alpha of the QRgb is dropped.
ColorRef FromRgb(QRgb rgb) { return MakeRgb(qRed(rgb), qGreen(rgb), qBlue(rgb)); }
}  // namespace

// The starting pen has flat ends, which SetPen never chooses. Until SetPen is called, LineChain
// and Segments therefore hand their lines to the base class.
QtPainter::QtPainter(QPainter& painter, QImage* image, bool printer)
    : painter_(painter), image_(image), printer_(printer) {
  painter_.setRenderHint(QPainter::Antialiasing, false);
  pen_ = QPen(Qt::black, 0);
  pen_.setCapStyle(Qt::FlatCap);
  painter_.setPen(pen_);
  painter_.setBrush(Qt::NoBrush);
}

void QtPainter::SetPen(PenStyle style, int width, ColorRef colour) {
  pen_.setColor(ToQColor(colour));
  // Zero or a negative width gives Qt's cosmetic pen, one device pixel wide under any transform.
  pen_.setWidth(std::max(0, width));
  // Wide lines end round, as the thick pens of the drawing always have.
  pen_.setCapStyle(width > 1 ? Qt::RoundCap : Qt::SquareCap);
  pen_.setJoinStyle(Qt::RoundJoin);
  pen_.setStyle(style == PenStyle::Dotted ? Qt::DotLine : style == PenStyle::Null ? Qt::NoPen : Qt::SolidLine);
  painter_.setPen(pen_);
}

void QtPainter::SetBrush(ColorRef colour) { painter_.setBrush(ToQColor(colour)); }
void QtPainter::SetNoBrush() { painter_.setBrush(Qt::NoBrush); }
void QtPainter::SetBackground(ColorRef colour) {
  // Kept here as well because FillTextPathChecker needs it for the gaps of its pattern. The
  // painter itself stays in transparent mode, so the gaps of dotted lines are left untouched.
  background_ = colour;
  painter_.setBackground(ToQColor(colour));
  painter_.setBackgroundMode(Qt::TransparentMode);
}

void QtPainter::MoveTo(int x, int y) { position_ = {x, y}; }

void QtPainter::LineTo(int x, int y) {
  // A line to the current position is drawn as a single point, so it still leaves a mark.
  if (position_.x == x && position_.y == y) {
    painter_.drawPoint(x, y);
  } else {
    painter_.drawLine(position_.x, position_.y, x, y);
  }
  position_ = {x, y};
}

namespace {
constexpr int kSharpJoinsUpTo = 3;
}  // namespace

void QtPainter::LineChain(std::span<const DevicePoint> points) {
  // Qt draws a list of lines pixel for pixel as it draws each line alone
  // for thin solid pens with square or round ends in device pixels; flat
  // ends, dotted or wide pens and world transforms keep the single lines.
  const QPen& pen = painter_.pen();
  // A wide solid pen with round ends and joins covers what its lines one by
  // one cover, stroked once instead of with two round ends per line.
  if (points.size() >= 2 && pen.style() == Qt::SolidLine && pen.width() > 1 && pen.capStyle() == Qt::RoundCap &&
      pen.joinStyle() == Qt::RoundJoin && painter_.worldTransform().isIdentity()) {
    // Up to three pixels round and bevelled joins differ by a pixel at sharp
    // corners at most, and the bevel is far cheaper to stroke.
    if (pen.width() <= kSharpJoinsUpTo) {
      QPen sharp = pen_;
      sharp.setJoinStyle(Qt::BevelJoin);
      sharp.setCapStyle(Qt::SquareCap);
      painter_.setPen(sharp);
      painter_.drawPolyline(ToPolygon(points));
      // The test above reads the painter's pen and asks for round ends and joins. With the
      // bevelled pen left in place, the next chain would miss this branch.
      painter_.setPen(pen_);
    } else {
      painter_.drawPolyline(ToPolygon(points));
    }
    position_ = points.back();
    return;
  }
  if (points.size() < 2 || pen.capStyle() == Qt::FlatCap || pen.style() != Qt::SolidLine || pen.width() > 1 ||
      !painter_.worldTransform().isIdentity()) {
    Painter::LineChain(points);
    return;
  }
  lines_.clear();
  // A line that stays on the pixel the last one ended on sets nothing new
  // (both ends of a line are drawn): small arcs have many.
  DevicePoint from = points[0];
  for (size_t i = 1; i < points.size(); ++i) {
    const DevicePoint to = points[i];
    // The first line is kept even when it has no length, so a chain whose points are all equal
    // still marks its pixel. For (5,5), (5,5), (6,5), (6,5) the list holds (5,5)-(5,5) and
    // (5,5)-(6,5); the last repeat is skipped.
    if (to == from && !lines_.empty()) continue;
    lines_.emplace_back(from.x, from.y, to.x, to.y);
    from = to;
  }
  painter_.drawLines(lines_.data(), static_cast<int>(lines_.size()));
  position_ = points.back();
}

void QtPainter::Segments(std::span<const DevicePoint> ends) {
  // Thin pens in device pixels stroke a list of lines as each line alone,
  // their dash pattern starting again at each line; others keep the calls.
  const QPen& pen = painter_.pen();
  if (ends.size() < 2 || pen.width() > 1 || pen.capStyle() == Qt::FlatCap || !painter_.worldTransform().isIdentity()) {
    Painter::Segments(ends);
    return;
  }
  lines_.clear();
  // Points are taken in pairs, and an odd one left at the end is ignored.
  for (size_t i = 0; i + 1 < ends.size(); i += 2) {
    const DevicePoint a = ends[i], b = ends[i + 1];
    if (a == b)
      painter_.drawPoint(a.x, a.y);  // as LineTo draws a zero-length line
    else
      lines_.emplace_back(a.x, a.y, b.x, b.y);
  }
  if (!lines_.empty()) painter_.drawLines(lines_.data(), static_cast<int>(lines_.size()));
  // The end of the last whole pair: with 5 points, 5 / 2 * 2 - 1 = 3. The size test above
  // guarantees at least one pair.
  position_ = ends[ends.size() / 2 * 2 - 1];
}

// The layer starts fully transparent, so after drawing a zero pixel means that nothing was put
// there.
QtMarkLayer::QtMarkLayer(int w, int h) : width(w), height(h), image_(w, h, QImage::Format_ARGB32_Premultiplied) {
  image_.fill(Qt::transparent);
  qpainter_ = std::make_unique<QPainter>(&image_);
  painter_ = std::make_unique<QtPainter>(*qpainter_, &image_);
}

// Members go in reverse order of declaration: first the QtPainter that refers to the QPainter,
// then the QPainter, and last the image it paints on. Reordering the fields would break this.
QtMarkLayer::~QtMarkLayer() = default;

// Ends the drawing and reads the image row by row into runs and dots. It returns false, with both
// lists empty, when a pixel is partly transparent, since such a pixel could not simply be copied
// over another. A second call just returns the stored answer. GetPainter must not be used after
// this, as the painter is gone.
bool QtMarkLayer::Finish() {
  if (!qpainter_) return opaque;
  painter_.reset();
  qpainter_->end();
  qpainter_.reset();
  runs.clear();
  dots.clear();
  size_t lone = 0;  // the group of the last lone pixel
  // Dot offsets are 32-bit, so a layer with more pixels than they can number counts as not opaque.
  opaque = !image_.isNull() && static_cast<int64_t>(width) * height <= UINT32_MAX;
  for (int y = 0; opaque && y < height; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image_.constScanLine(y));
    for (int x = 0; x < width;) {
      const QRgb p = row[x];
      if (p == 0) {
        ++x;
        continue;
      }
      if (qAlpha(p) != 255) {
        opaque = false;
        break;
      }
      // Extends over neighbours of the same colour. In a row A A A B the run of A has length 3,
      // and B becomes a dot.
      int end = x + 1;
      while (end < width && row[end] == p) ++end;
      if (end - x > 1) {
        runs.push_back({y, x, end - x, p});
      } else {
        // The group used last is tried first, and the groups are searched only when the colour
        // changes. This keeps long stretches of one colour from searching at every pixel.
        if (lone >= dots.size() || dots[lone].colour != p) {
          lone = 0;
          while (lone < dots.size() && dots[lone].colour != p) ++lone;
          if (lone == dots.size()) dots.push_back({p, {}});
        }
        dots[lone].offsets.push_back(static_cast<uint32_t>(y) * static_cast<uint32_t>(width) + static_cast<uint32_t>(x));
      }
      x = end;
    }
  }
  // The pixels now live in the lists, so the full-size image is released.
  image_ = QImage();
  if (!opaque) {
    runs.clear();
    dots.clear();
  }
  return opaque;
}

// Returns null where DrawMarkLayer could not stamp the result: on a printer, without an image, or
// under a transform. The layer takes the size of the image, which DrawMarkLayer checks again.
std::unique_ptr<MarkLayer> QtPainter::CreateMarkLayer() {
  if (printer_ || !image_ || image_->isNull() || !painter_.worldTransform().isIdentity()) return nullptr;
  return std::make_unique<QtMarkLayer>(image_->width(), image_->height());
}

// Stamps a finished layer onto the image. A false return means nothing was drawn, so the caller
// can still draw the marks another way. Opacity and composition mode must be at their defaults
// because the direct copy below applies neither.
bool QtPainter::DrawMarkLayer(const MarkLayer& layer) {
  const auto* marks = dynamic_cast<const QtMarkLayer*>(&layer);
  if (!marks || !marks->opaque || printer_ || !image_ || marks->width != image_->width() ||
      marks->height != image_->height() || !painter_.worldTransform().isIdentity() ||
      painter_.compositionMode() != QPainter::CompositionMode_SourceOver || painter_.opacity() != 1.0)
    return false;
  const QImage::Format format = image_->format();
  // At full alpha these three formats hold the same 32-bit value for a colour, so the layer's
  // pixels can be copied unconverted. The image must be detached because bits() would otherwise
  // give it a new buffer, away from the one being painted.
  const bool direct = image_->isDetached() && (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
                                                format == QImage::Format_ARGB32_Premultiplied);
  // The part of the surface that may be written. Only a clip of at most one rectangle can be
  // expressed this way; an empty clip leaves nothing to write.
  QRect inside(0, 0, marks->width, marks->height);
  bool rectangular = true;
  if (painter_.hasClipping()) {
    const QRegion clip = painter_.clipRegion();
    rectangular = clip.rectCount() <= 1;
    inside &= clip.boundingRect();
  }
  // Undoes y * width + x: with width 100, offset 205 is x = 5, y = 2.
  const auto dotAt = [marks](uint32_t offset) {
    return QPoint(static_cast<int>(offset % static_cast<uint32_t>(marks->width)),
                  static_cast<int>(offset / static_cast<uint32_t>(marks->width)));
  };
  if (!direct || !rectangular) {
    // Each run as a filled rectangle: the painter applies its clip.
    for (const QtMarkLayer::Run& r : marks->runs) painter_.fillRect(r.x, r.y, r.length, 1, QColor::fromRgb(r.colour));
    for (const QtMarkLayer::Dots& d : marks->dots)
      for (uint32_t offset : d.offsets) painter_.fillRect(QRect(dotAt(offset), QSize(1, 1)), QColor::fromRgb(d.colour));
    return true;
  }
  // Opaque pixels over the surface's own: copied in place, as the painter
  // would set them.
  uchar* bits = image_->bits();
  const qsizetype stride = image_->bytesPerLine();
  // One past the last column, since QRect::right() gives the last column itself; the same goes for
  // bottom.
  const int left = inside.left(), right = inside.left() + inside.width();
  const int top = inside.top(), bottom = inside.top() + inside.height();
  for (const QtMarkLayer::Run& r : marks->runs) {
    if (r.y < top || r.y >= bottom) continue;
    // A run is cut to the clip: x = 5 with length 10 against columns 8 to 11 writes 8 to 11. A run
    // wholly outside gives from >= to, and nothing is written.
    const int from = std::max(r.x, left), to = std::min(r.x + r.length, right);
    auto* row = reinterpret_cast<QRgb*>(bits + stride * r.y);
    for (int x = from; x < to; ++x) row[x] = r.colour;
  }
  // Without a clip and without padding at the row ends, an offset is also the index of the pixel
  // in the buffer, so no division is needed.
  if (inside == QRect(0, 0, marks->width, marks->height) && stride == static_cast<qsizetype>(marks->width) * 4) {
    auto* pixels = reinterpret_cast<QRgb*>(bits);
    for (const QtMarkLayer::Dots& d : marks->dots)
      for (uint32_t offset : d.offsets) pixels[offset] = d.colour;
    return true;
  }
  for (const QtMarkLayer::Dots& d : marks->dots)
    for (uint32_t offset : d.offsets)
      if (const QPoint at = dotAt(offset); inside.contains(at))
        reinterpret_cast<QRgb*>(bits + stride * at.y())[at.x()] = d.colour;
  return true;
}

// An empty list draws nothing and leaves the current position alone.
void QtPainter::Polyline(std::span<const DevicePoint> points) {
  if (points.empty()) return;
  painter_.drawPolyline(ToPolygon(points));
  position_ = points.back();
}

void QtPainter::PolyPolygon(std::span<const DevicePoint> points, std::span<const int> ringSizes) {
  painter_.drawPath(RingsPath(points, ringSizes));
}

void QtPainter::Ellipse(int left, int top, int right, int bottom) {
  painter_.drawEllipse(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
}

// The right and bottom edges are exclusive, while QRect built from two corners includes both,
// hence the - 1: left 10 and right 20 fill columns 10 to 19. The other rectangle calls here
// convert in the same way.
void QtPainter::FillRect(int left, int top, int right, int bottom, ColorRef colour) {
  painter_.fillRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), ToQColor(colour));
}

void QtPainter::BlendRect(int left, int top, int right, int bottom, ColorRef colour, int alpha) {
  QColor c = ToQColor(colour);
  // QColor takes an alpha from 0 to 255 only, so other values are brought to the nearer end.
  c.setAlpha(std::clamp(alpha, 0, 255));
  painter_.fillRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), c);
}

// Gives a null image for an invalid picture, which StretchPicture tests for.
QImage WrapPicture(const imaging::Image& picture) {
  if (!picture.IsValid()) return {};
  // The writable constructor: a read-only buffer would be copied by setColorTable.
  auto* data = const_cast<uchar*>(picture.Pixels().data());
  switch (picture.BitCount()) {
    case 1:
    case 8: {
      QImage image(data, picture.Width(), picture.Height(), picture.Stride(),
                   picture.BitCount() == 1 ? QImage::Format_Mono : QImage::Format_Indexed8);
      // Indexes past the picture's palette show black rather than reading past it.
      QList<QRgb> table(picture.BitCount() == 1 ? 2 : 256, qRgb(0, 0, 0));
      // Stops at the shorter of the two tables: a picture with 16 colours fills entries 0 to 15,
      // and 16 to 255 stay black.
      for (qsizetype i = 0; i < table.size() && i < picture.PaletteSize(); ++i) {
        const RgbQuad& q = picture.Palette()[static_cast<size_t>(i)];
        table[i] = qRgb(q.red, q.green, q.blue);
      }
      image.setColorTable(table);
      return image;
    }
    // The bytes lie blue first, so this format reads them as they are.
    case 24: return QImage(data, picture.Width(), picture.Height(), picture.Stride(), QImage::Format_BGR888);
    default: return QImage(data, picture.Width(), picture.Height(), picture.Stride(), QImage::Format_ARGB32);
  }
}

void QtPainter::StretchPicture(const imaging::Image& picture, const PictureBlit& b, bool smooth,
                               std::optional<ColorRef> key) {
  QImage image = WrapPicture(picture);
  if (image.isNull() || b.width == 0 || b.height == 0 || b.sourceWidth <= 0 || b.sourceHeight <= 0) return;
  // A source running past the picture (the bands overlap by a pixel) is cut
  // to it, and the target with it.
  const QRectF source(b.sourceX, b.sourceY, b.sourceWidth, b.sourceHeight);
  const QRectF inside = source.intersected(QRectF(0, 0, image.width(), image.height()));
  if (inside.isEmpty()) return;
  // The scale comes from the uncut source, so cutting does not stretch the picture. A source 101
  // wide over a picture 100 wide, drawn 202 wide, has fx = 2 and a target 200 wide.
  const double fx = b.width / source.width(), fy = b.height / source.height();
  const QRectF target(b.left + (inside.left() - source.left()) * fx, b.top + (inside.top() - source.top()) * fy,
                      inside.width() * fx, inside.height() * fy);
  // Bands that miss the surface cost nothing.
  if (painter_.worldTransform().isIdentity() &&
      !target.intersects(QRectF(0, 0, Width(), Height())))
    return;
  if (key) {
    image = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb k = qRgb(RedOf(*key), GreenOf(*key), BlueOf(*key));
    for (int y = 0; y < image.height(); ++y) {
      auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < image.width(); ++x)
        if ((row[x] & 0xFFFFFF) == (k & 0xFFFFFF)) row[x] = 0;
    }
  }
  painter_.save();
  // Set inside save and restore, so the choice of smoothing does not leak into later drawing.
  painter_.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
  painter_.drawImage(target, image, inside);
  painter_.restore();
}

void QtPainter::PatternInvertRect(int left, int top, int right, int bottom, ColorRef colour) {
  const QRect rect(QPoint(left, top), QPoint(right - 1, bottom - 1));
  painter_.save();
  // Raster operations exist only on images; elsewhere the mark is blended.
  if (image_ && !printer_) {
    // Exclusive or undoes itself: on opaque pixels, the same rectangle and colour drawn again
    // bring the old picture back. The blended mark in the other branch cannot be removed that way.
    painter_.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter_.fillRect(rect, QBrush(ToQColor(colour), Qt::Dense4Pattern));
  } else {
    QColor c = ToQColor(colour);
    c.setAlpha(128);
    painter_.fillRect(rect, c);
  }
  painter_.restore();
}

void QtPainter::SetPixel(int x, int y, ColorRef colour) {
  // Straight into the image where nothing lies between: a pen change for
  // every pixel is most of the cost of painting a drawing zoomed far out.
  if (image_ && !painter_.hasClipping() && painter_.worldTransform().isIdentity()) {
    // Points outside the image are dropped here, as setPixel accepts only valid coordinates.
    if (x >= 0 && y >= 0 && x < image_->width() && y < image_->height()) {
      image_->setPixel(x, y, ToQColor(colour).rgb());
    }
    return;
  }
  // With a clip, a transform or no image the painter must do the work. The pen is put back because
  // later lines draw with the painter's own pen.
  const QPen keep = painter_.pen();
  painter_.setPen(QPen(ToQColor(colour), 0));
  painter_.drawPoint(x, y);
  painter_.setPen(keep);
}

// The point is mapped through the painter's transform first, so it is given in the same
// coordinates as drawing. Without an image, or outside it, the result is 0xFFFFFFFF.
ColorRef QtPainter::GetPixel(int x, int y) const {
  if (!image_) return 0xFFFFFFFF;
  const QPoint p = painter_.transform().map(QPoint(x, y));
  if (!image_->rect().contains(p)) return 0xFFFFFFFF;
  return FromRgb(image_->pixel(p));
}

// Fills outward from the seed through every colour except the border colour, span by span in four
// directions. A seed on the border changes nothing. The pixels are written straight into the
// image, so the painter's clip does not hold the fill back.
void QtPainter::FloodFill(int x, int y, ColorRef border, ColorRef fill) {
  if (!image_) return;
  const QPoint seed = painter_.transform().map(QPoint(x, y));
  if (!image_->rect().contains(seed)) return;
  const QRgb borderRgb = ToQColor(border).rgb() & 0xFFFFFF;
  const QRgb fillRgb = ToQColor(fill).rgb();
  const int w = image_->width(), h = image_->height();
  // Marks the pixels already filled. Colour alone could not tell them from pixels that had the
  // fill colour before, and the fill would visit them again and again.
  std::vector<uint8_t> seen(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  auto open = [&](int px, int py) {
    const size_t i = static_cast<size_t>(py) * static_cast<size_t>(w) + static_cast<size_t>(px);
    // Alpha is masked off, so only red, green and blue decide what is border.
    return !seen[i] && (image_->pixel(px, py) & 0xFFFFFF) != borderRgb;
  };
  std::vector<QPoint> stack{seed};
  while (!stack.empty()) {
    const QPoint p = stack.back();
    stack.pop_back();
    int left = p.x();
    // The same pixel may have been pushed from several neighbours; by the time it is popped again
    // it may be filled, and is dropped.
    if (!open(left, p.y())) continue;
    while (left > 0 && open(left - 1, p.y())) --left;
    // With border pixels at x = 0 and x = 9 and a start at 4, the span becomes 1 to 8.
    int right = p.x();
    while (right + 1 < w && open(right + 1, p.y())) ++right;
    for (int px = left; px <= right; ++px) {
      seen[static_cast<size_t>(p.y()) * static_cast<size_t>(w) + static_cast<size_t>(px)] = 1;
      image_->setPixel(px, p.y(), fillRgb);
      if (p.y() > 0 && open(px, p.y() - 1)) stack.emplace_back(px, p.y() - 1);
      if (p.y() + 1 < h && open(px, p.y() + 1)) stack.emplace_back(px, p.y() + 1);
    }
  }
}

// A bitmap that is not a QtBitmap is passed over. The cast is needed because Keyed stores its
// result in the bitmap; it may also end painting on it, after which painters obtained from it
// earlier are gone.
void QtPainter::DrawBitmap(const Bitmap& bitmap, int x, int y, ColorRef keyColour) {
  const auto* qtBitmap = dynamic_cast<const QtBitmap*>(&bitmap);
  if (!qtBitmap) return;
  painter_.drawImage(x, y, const_cast<QtBitmap*>(qtBitmap)->Keyed(keyColour));
}

void QtPainter::ClipToRect(int left, int top, int right, int bottom) {
  // Clips only ever narrow the one in force. To widen it again, Save before clipping and Restore
  // afterwards.
  painter_.setClipRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), Qt::IntersectClip);
}

void QtPainter::ClipToPolyPolygon(std::span<const DevicePoint> points, std::span<const int> ringSizes) {
  painter_.setClipPath(RingsPath(points, ringSizes), Qt::IntersectClip);
}

// Replaces the transform rather than adding to it. A point goes to x * eM11 + y * eM21 + eDx, x *
// eM12 + y * eM22 + eDy: with scale 2 and eDx = 10, (3,4) lands on (16,8). Anything but the
// identity turns off the direct paths of LineChain, Segments, SetPixel and the mark layers.
bool QtPainter::SetWorldTransform(const WorldTransform& t) {
  painter_.setWorldTransform(QTransform(t.eM11, t.eM12, t.eM21, t.eM22, t.eDx, t.eDy));
  return true;
}

// ---------------------------------------------------------------- texts

QFont ToQFont(const FontSpec& spec) {
  QFont font(QString::fromStdString(spec.face));
  // Qt refuses a pixel size below 1.
  font.setPixelSize(std::max(1, spec.height));
  // A weight of zero or less leaves Qt's default; others are held between 100 and 900, so 40
  // becomes 100.
  if (spec.weight > 0) font.setWeight(static_cast<QFont::Weight>(std::clamp(spec.weight, 100, 900)));
  font.setItalic(spec.italic);
  font.setUnderline(spec.underline);
  font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

bool QtPainter::SetFont(const FontSpec& font) {
  // A refused description leaves the previous font in use.
  if (font.face.empty() || font.height <= 0) return false;
  // A new QFont starts without letter spacing, so the spacing of the font being replaced is
  // carried over, in whole pixels.
  const int spacing = fontSpec_.height > 0 ? static_cast<int>(font_.letterSpacing()) : 0;
  fontSpec_ = font;
  font_ = ToQFont(font);
  if (spacing != 0) font_.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
  painter_.setFont(font_);
  return true;
}

void QtPainter::SetTextAlign(TextHAlign h, TextVAlign v, bool updatePosition) {
  textH_ = h;
  textV_ = v;
  textUpdatesPosition_ = updatePosition;
}

void QtPainter::SetCharacterSpacing(int pixels) {
  // Held in font_, so MeasureText and the alignment in TextOut count it too.
  font_.setLetterSpacing(QFont::AbsoluteSpacing, pixels);
  painter_.setFont(font_);
}

// Works out the left end and baseline from the alignment, then paints the text or adds its
// outlines to the open path. With x = 100 and an advance of 30, centred text starts at 85 and
// right-aligned text at 70. When the position is being updated, it replaces x and y.
void QtPainter::TextOut(int x, int y, std::string_view text) {
  const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  const QFontMetricsF metrics(font_);
  const double advance = metrics.horizontalAdvance(s);
  if (textUpdatesPosition_) {
    x = position_.x;
    y = position_.y;
  }
  double left = x, baseline = y;
  if (textH_ == TextHAlign::Centre) left -= advance / 2;
  if (textH_ == TextHAlign::Right) left -= advance;
  // Qt places text by its baseline, and y grows downward: for y = 20 and an ascent of 12, top
  // alignment puts the baseline at 32.
  if (textV_ == TextVAlign::Top) baseline += metrics.ascent();
  if (textV_ == TextVAlign::Bottom) baseline -= metrics.descent();
  if (pathOpen_) {
    QPainterPath glyphs;
    glyphs.addText(QPointF(left, baseline), font_, s);
    // Mapped with the transform in force now, so path_ is in device pixels and later changes of
    // transform do not move it.
    path_.addPath(painter_.worldTransform().map(glyphs));
  } else {
    // Qt draws text in the pen's colour, so the line pen is set aside and put back afterwards.
    const QPen keep = painter_.pen();
    painter_.setPen(ToQColor(textColour_));
    // Restore may have given the painter an older font; the text must be drawn with the one it was
    // measured in.
    painter_.setFont(font_);
    painter_.drawText(QPointF(left, baseline), s);
    painter_.setPen(keep);
  }
  if (textUpdatesPosition_) position_.x = static_cast<int>(std::lround(left + advance));
}

// Starts an empty path. EndTextPath only stops the gathering, so the path can be stroked and
// filled several times until the next call here.
void QtPainter::BeginTextPath() {
  path_ = QPainterPath();
  pathOpen_ = true;
}

namespace {

// The path drawn in device pixels with a pen of the width and no fill.
void StrokeInDevice(QPainter& painter, const QPainterPath& path, int width, ColorRef colour) {
  painter.save();
  // The path is already in device pixels; leaving the transform on would apply it twice.
  painter.resetTransform();
  painter.setPen(QPen(ToQColor(colour), std::max(0, width)));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(path);
  painter.restore();
}

}  // namespace

void QtPainter::StrokeTextPath(int width, ColorRef colour) { StrokeInDevice(painter_, path_, width, colour); }

// Strokes the outlines one pixel wide, leaving out the closing line of some figures. The figures
// are taken from path_ one at a time and rebuilt in a second path, so path_ itself is unchanged.
void QtPainter::StrokeTextPathOpen(bool mirrored, ColorRef colour) {
  QPainterPath open;
  const auto flush = [&](std::vector<QPainterPath::Element>& figure) {
    if (figure.empty()) return;
    size_t n = figure.size();
    // Only a closing line can be left out; a figure closed by a curve stays.
    if (n > 1 && figure.back().isLineTo() && QPointF(figure.front()) == QPointF(figure.back())) {
      double area = 0.0;
      // Twice the signed area of the figure, with the control points of curves counted as corners;
      // only the sign matters.
      for (size_t i = 0; i + 1 < n; ++i) area += figure[i].y * figure[i + 1].x - figure[i + 1].y * figure[i].x;
      // A line out and back (n = 3) always loses its return. Otherwise the direction decides: the
      // square (0,0), (0,10), (10,10), (10,0), (0,0) sums to 200, so it is drawn with three sides
      // when mirrored is false. Run the other way it sums to -200 and keeps all four.
      if (n == 3 || (area / 2 > 0) != mirrored) --n;
    }
    open.moveTo(figure[0]);
    for (size_t i = 1; i < n; ++i) {
      // A curve takes three elements, two control points and its end, so the index skips two more.
      // As only a closing line is ever dropped, no curve is cut short.
      if (figure[i].isCurveTo() && i + 2 < n) {
        open.cubicTo(figure[i], figure[i + 1], figure[i + 2]);
        i += 2;
      } else {
        open.lineTo(figure[i]);
      }
    }
    figure.clear();
  };
  std::vector<QPainterPath::Element> figure;
  for (int i = 0; i < path_.elementCount(); ++i) {
    const QPainterPath::Element e = path_.elementAt(i);
    if (e.isMoveTo()) flush(figure);
    figure.push_back(e);
  }
  // No move follows the last figure, so it is flushed here.
  flush(figure);
  StrokeInDevice(painter_, open, 1, colour);
}

void QtPainter::FillTextPathChecker(int left, int top, int right, int bottom, ColorRef colour) {
  painter_.save();
  painter_.resetTransform();
  // Intersected, so a clip set earlier still holds.
  painter_.setClipPath(path_, Qt::IntersectClip);
  // Qt's densest half pattern is the one-pixel checker of rows 0xAA and 0x55.
  painter_.setBackgroundMode(Qt::OpaqueMode);
  // In opaque mode the gaps of the pattern are painted in this colour rather than left showing
  // what lies beneath.
  painter_.setBackground(ToQColor(background_));
  painter_.setPen(Qt::NoPen);
  painter_.setBrush(QBrush(ToQColor(colour), Qt::Dense4Pattern));
  // The glyphs are the clip: the rectangle also takes in every glyph, so a
  // text whose stored outline lies elsewhere keeps all of them.
  const QRect given(QPoint(std::min(left, right), std::min(top, bottom)),
                    QPoint(std::max(left, right) - 1, std::max(top, bottom) - 1));
  painter_.drawRect(given.united(path_.boundingRect().toAlignedRect()));
  painter_.restore();
}

// The sizes are those of the font before any world transform.
TextExtent QtPainter::MeasureText(std::string_view text) const {
  const QFontMetricsF metrics(font_);
  const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  return {metrics.horizontalAdvance(s), metrics.height(), metrics.ascent(), metrics.descent()};
}

void QtPainter::RoundRect(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight) {
  // Qt wants corner radii, half the ellipse's size: a width of 10 gives a radius of 5.
  // AbsoluteSize makes them lengths rather than percentages of the rectangle.
  painter_.drawRoundedRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), ellipseWidth / 2.0,
                           ellipseHeight / 2.0, Qt::AbsoluteSize);
}

// Zero once the QPainter has no device, as after it has ended.
int QtPainter::Width() const { return painter_.device() ? painter_.device()->width() : 0; }
int QtPainter::Height() const { return painter_.device() ? painter_.device()->height() : 0; }

// ---------------------------------------------------------------- bitmaps

QtBitmap::QtBitmap(int width, int height) : image_(width, height, QImage::Format_RGB32) { image_.fill(Qt::white); }

// The wrapper goes first because it refers to the QPainter, which must end before the image is
// destroyed.
QtBitmap::~QtBitmap() {
  painter_.reset();
  if (qpainter_) qpainter_->end();
}

// The reference holds only until Image, Keyed or PixelBytes ends painting; ask again before
// drawing more.
Painter& QtBitmap::GetPainter() {
  keyed_ = QImage();  // it may be painted on again
  if (!qpainter_) {
    qpainter_ = std::make_unique<QPainter>(&image_);
    painter_ = std::make_unique<QtPainter>(*qpainter_, &image_);
  }
  return *painter_;
}

// The next GetPainter makes a new painter, so pen, font, clip and transform set on the old one are
// lost.
const QImage& QtBitmap::Image() {
  painter_.reset();
  if (qpainter_) {
    qpainter_->end();
    qpainter_.reset();
  }
  return image_;
}

// One result is remembered, for the last key colour; switching between two colours rebuilds it
// every time. The reference stays good until the bitmap is painted on or keyed again.
const QImage& QtBitmap::Keyed(ColorRef keyColour) {
  if (!keyed_.isNull() && keyedColour_ == keyColour) return keyed_;
  keyed_ = Image().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  keyedColour_ = keyColour;
  const QRgb key = ToQColor(keyColour).rgb() & 0xFFFFFF;
  for (int py = 0; py < keyed_.height(); ++py) {
    auto* row = reinterpret_cast<QRgb*>(keyed_.scanLine(py));
    for (int px = 0; px < keyed_.width(); ++px) {
      // Zero is the fully transparent pixel in this format.
      if ((row[px] & 0xFFFFFF) == key) row[px] = 0;
    }
  }
  return keyed_;
}

// Gives the rows top first, three bytes a pixel in the order blue, green, red. Painting on the
// bitmap is ended by the call.
std::vector<uint8_t> QtBitmap::PixelBytes() {
  const QImage& image = Image();
  // Rows are padded to a multiple of four bytes: a width of 5 needs 15 and takes 16. The padding
  // stays zero.
  const int stride = (image.width() * 3 + 3) / 4 * 4;
  std::vector<uint8_t> bytes(static_cast<size_t>(stride) * static_cast<size_t>(image.height()), 0);
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    uint8_t* out = bytes.data() + static_cast<size_t>(y) * static_cast<size_t>(stride);
    for (int x = 0; x < image.width(); ++x) {
      out[3 * x] = static_cast<uint8_t>(qBlue(row[x]));
      out[3 * x + 1] = static_cast<uint8_t>(qGreen(row[x]));
      out[3 * x + 2] = static_cast<uint8_t>(qRed(row[x]));
    }
  }
  return bytes;
}

std::unique_ptr<Bitmap> QtBitmapFactory::Create(int width, int height) {
  // Bitmaps beyond this side are refused rather than exhausting memory.
  constexpr int kMostBitmapSide = 16384;
  // Callers must expect null, also for a size of zero or less. A side of exactly 16384 is still
  // accepted.
  if (width <= 0 || height <= 0 || width > kMostBitmapSide || height > kMostBitmapSide) return nullptr;
  auto bitmap = std::make_unique<QtBitmap>(width, height);
  return bitmap;
}

// The factory is made on the first call and shared by all callers, who must not delete it.
BitmapFactory* QtBitmaps() {
  static QtBitmapFactory factory;
  return &factory;
}

}  // namespace display::qt
