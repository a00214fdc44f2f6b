/*
 * Makes images whose pixel format and colour table follow a bit depth, and replaces a caller's
 * image by one that matches a paint device. CreateBitmapForDC reduces the device's depth to one
 * that CreateDibSection knows; CreateDibSection picks the format and, for 1, 4 and 8 bits,
 * attaches a colour table. Failure travels as a null image up to the bool result.
 */
#include "controls/offscreen_bitmap.h"

#include <QPaintDevice>

namespace {

QList<QRgb> VgaColors() {
  static const QRgb kColors[16] = {
      qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
      qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
      qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
      qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
  return QList<QRgb>(std::begin(kColors), std::end(kColors));
}

// A 6x6x6 colour cube and a grey ramp.
QList<QRgb> HalftoneColors() {
  QList<QRgb> table;
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b) table.push_back(qRgb(r * 51, g * 51, b * 51));
  while (table.size() < 256) {
    // The cube fills entries 0 to 215, so the ramp covers the last 40: size 216 gives 0, 217 gives
    // 6 (255 / 39 rounded down) and 255 gives 255.
    const int v = static_cast<int>((table.size() - 216) * 255 / 39);
    table.push_back(qRgb(v, v, v));
  }
  return table;
}

}  // namespace

QImage controls::CreateDibSection(int width, int height, int bitsPerPixel) {
  if (width <= 0 || height <= 0) return {};
  QImage image;
  switch (bitsPerPixel) {
    case 1:
      image = QImage(width, height, QImage::Format_Mono);
      if (!image.isNull()) image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
      break;
    case 4:
      // No 4-bit image format: an 8-bit image limited to the 16 colours.
      image = QImage(width, height, QImage::Format_Indexed8);
      if (!image.isNull()) image.setColorTable(VgaColors());
      break;
    case 8:
      image = QImage(width, height, QImage::Format_Indexed8);
      if (!image.isNull()) image.setColorTable(HalftoneColors());
      break;
    case 16: image = QImage(width, height, QImage::Format_RGB555); break;
    case 24: image = QImage(width, height, QImage::Format_RGB888); break;
    case 32: image = QImage(width, height, QImage::Format_RGB32); break;
    default: return {};
  }
  return image;
}

bool CreateBitmapForDC(QImage& bitmap, const QPaintDevice& device, int width, int height) {
  bitmap = QImage();  // the old bitmap goes first
  int depth = device.depth();
  // A depth such as 30 becomes 32, so the switch in CreateDibSection finds a case, and a null
  // image then comes from the size or a failed allocation.
  if (depth != 1 && depth != 4 && depth != 8 && depth != 16 && depth != 24) depth = 32;
  bitmap = controls::CreateDibSection(width, height, depth);
  return !bitmap.isNull();
}
