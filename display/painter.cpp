#include "display/painter.h"

namespace display {

namespace {
BitmapFactory* g_factory = nullptr;
}

BitmapFactory* GetBitmapFactory() { return g_factory; }

BitmapFactory* SetBitmapFactory(BitmapFactory* factory) {
  BitmapFactory* before = g_factory;
  g_factory = factory;
  return before;
}

std::unique_ptr<Bitmap> CreateBitmap(int width, int height) {
  if (!g_factory || width <= 0 || height <= 0) return nullptr;
  return g_factory->Create(width, height);
}

}  // namespace display
