/*
 * Sets up a white image and a drawing context, opens painters on it for each painting and reads
 * colours back. Start and Finish are a pair: the painters live only between them, and Paint wraps
 * both round a whole collection. Start may be called again after Finish, and the image keeps its
 * content until a test refills it.
 */
#include "display/qt/tests/display_test_support.h"

#include "display/display_services.h"
#include "display/entity_drawing.h"

namespace display::testing {

drawing::Linetype DashedLinetype(std::string name, std::initializer_list<std::pair<double, bool>> elements) {
  drawing::Linetype lt;
  lt.name = std::move(name);
  lt.solid = 0;
  for (auto [advance, down] : elements) lt.elements.emplace_back(advance, 0.0, down);
  lt.UpdatePatternLength();
  return lt;
}

ImageFixture::ImageFixture() : image(kImageSide, kImageSide, QImage::Format_RGB32) {
  image.fill(Qt::white);
  mapping.scaleX = kPixelsPerUnit;
  // The negative scale turns y up, and the origin of 51.2 units (512 / 10) puts world y 0 at the
  // bottom edge.
  mapping.scaleY = -kPixelsPerUnit;
  mapping.originX = 0.0;
  mapping.originY = kImageSide / kPixelsPerUnit;
  palette.ResetPalette();
  dc.mapping = &mapping;
  dc.palette = &palette;
  dc.layers = &layers;
  dc.linetypes = &linetypes;
  Services services = CurrentServices();
  services.bitmaps = qt::QtBitmaps();
  InstallServices(services);
}

ImageFixture::~ImageFixture() { Finish(); }

void ImageFixture::Start() {
  qpainter_ = std::make_unique<QPainter>(&image);
  painter_ = std::make_unique<qt::QtPainter>(*qpainter_, &image);
  dc.painter = painter_.get();
  LayerTable* keep = dc.layers;
  ASSERT_EQ(dc.Begin(), 1);
  dc.layers = keep;  // Begin forgets the layer table; the collection sets it again
}

void ImageFixture::Finish() {
  // Lets the destructor call this again after a test has finished.
  if (!qpainter_) return;
  dc.End();
  // The backend painter was built on the QPainter, so it goes first.
  painter_.reset();
  qpainter_->end();
  qpainter_.reset();
  dc.painter = nullptr;
}

void ImageFixture::Paint(CQvxCurves& entities) {
  Start();
  for (int i = 0; i < entities.GetCount(); ++i) {
    CQvxCurve* e = entities.GetAt(i);
    if (e && !e->IsErased()) DrawEntity(*e, dc);
  }
  Finish();
}

ColorRef ImageFixture::Pixel(int x, int y) const {
  const QRgb rgb = image.pixel(x, y);
  return MakeRgb(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

int ImageFixture::InkCount() const {
  int n = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
  }
  return n;
}

}  // namespace display::testing
