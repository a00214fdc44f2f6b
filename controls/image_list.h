#pragma once
// A list of equally sized small images addressed by index, as lists and
// combos show them beside their texts.

#include <QPixmap>
#include <QSize>
#include <vector>

namespace controls {

class ImageList {
 public:
  explicit ImageList(QSize size = QSize(16, 16)) : size_(size) {}
  QSize ImageSize() const { return size_; }
  // Returns the new image's index.
  int Add(const QPixmap& image);
  int Count() const { return static_cast<int>(images_.size()); }
  // A null pixmap outside the list.
  QPixmap Get(int index) const;
  // False outside the list.
  bool Replace(int index, const QPixmap& image);
  void Clear() { images_.clear(); }

 private:
  QSize size_;
  std::vector<QPixmap> images_;
};

}  // namespace controls
