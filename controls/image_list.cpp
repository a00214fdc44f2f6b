#include "controls/image_list.h"

namespace controls {

namespace {
QPixmap Fitted(const QPixmap& image, QSize size) {
  return image.size() == size || image.isNull() ? image
                                                : image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
}  // namespace

int ImageList::Add(const QPixmap& image) {
  images_.push_back(Fitted(image, size_));
  return Count() - 1;
}

bool ImageList::Replace(int index, const QPixmap& image) {
  if (index < 0 || index >= Count()) return false;
  images_[static_cast<size_t>(index)] = Fitted(image, size_);
  return true;
}

QPixmap ImageList::Get(int index) const {
  if (index < 0 || index >= Count()) return {};
  return images_[static_cast<size_t>(index)];
}

}  // namespace controls
