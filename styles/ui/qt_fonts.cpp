/*
 * Registers font files with Qt and measures how high a face really draws. The registrar remembers
 * the id Qt gave for each path, as removal works by id.
 */
#include "styles/ui/qt_fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include "platform/qt/qt_user_interaction.h"
#include "styles/dib_section.h"

namespace styles::ui {

bool QtFontRegistrar::AddFontFile(const std::string& path) {
  const int id = QFontDatabase::addApplicationFont(platform::qt::ToQ(path));
  if (id < 0) return false;
  ids_[path] = id;
  return true;
}

// A path that was not added, or has already been removed, is ignored.
void QtFontRegistrar::RemoveFontFile(const std::string& path) {
  const auto it = ids_.find(path);
  if (it == ids_.end()) return;
  QFontDatabase::removeApplicationFont(it->second);
  ids_.erase(it);
}

double MeasureFontFactor(const std::string& face) {
  QImage canvas(kMeasureWidth, kMeasureHeight, QImage::Format_RGB32);
  canvas.fill(Qt::white);
  QFont font(platform::qt::ToQ(face));
  font.setPixelSize(kMeasureFontHeight);
  font.setWeight(QFont::Thin);
  font.setStyleStrategy(QFont::NoAntialias);
  {
    // The inner block ends the painter before the canvas pixels are read.
    QPainter p(&canvas);
    p.setFont(font);
    p.setPen(Qt::black);
    // The top of the character cell sits at row 0.
    p.drawText(QPointF(0, QFontMetricsF(font).ascent()), "Pp");
  }
  // Ink is decided on a one-bit section: a grey pixel is either paper or ink.
  const auto dib = CreateDibSection(kMeasureWidth, kMeasureHeight, 1);
  // Without a section to measure on, the factor is the neutral 1.0.
  if (!dib) return 1.0;
  for (int y = 0; y < kMeasureHeight; ++y) {
    const auto* src = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
    uint8_t* row = dib->TopDownRow(y);
    // Eight pixels share a byte, leftmost in the highest bit: x = 10 is byte 1, mask 0x20. The
    // test below uses the same layout and takes a clear bit as ink.
    for (int x = 0; x < kMeasureWidth; ++x)
      if (qGray(src[x]) >= 128) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));  // white = colour 1
  }
  return FontFactorFromInk([&](int x, int y) { return (dib->TopDownRow(y)[x / 8] & (0x80 >> (x % 8))) == 0; });
}

}  // namespace styles::ui
