/*
 * Hands out bitmaps made by the installed factory, turning down empty or negative sizes before the
 * factory is asked.
 */
#include "display/painter.h"

#include "display/display_services.h"

namespace display {

BitmapFactory* GetBitmapFactory() { return InstalledBitmapFactory(); }

std::unique_ptr<Bitmap> CreateBitmap(int width, int height) {
  BitmapFactory* factory = InstalledBitmapFactory();
  if (!factory || width <= 0 || height <= 0) return nullptr;
  return factory->Create(width, height);
}

}  // namespace display
