/*
 * Keeps 32-bit values, keyed items and texts in ascending order without duplicates. Every Find
 * passes a three-way comparison to one shared binary search, which returns an index and sets
 * found. When found is false, that index is the place where the value keeps the order, so
 * InsertUnique inserts there without searching again.
 */
#include "geometry/sorted_arrays.h"

#include <cmath>

namespace {
// The shared binary search: compare(i) is the sign of (sought - element i).
template <typename Compare>
int BinaryFind(int count, bool& found, Compare compare) {
  found = false;
  // An empty array answers 0, which lets the first insertion go to begin().
  if (count <= 0) return 0;
  int lo = 0, hi = count - 1, mid = 0, last = 0;
  while (hi >= lo) {
    mid = (lo + hi) / 2;
    last = compare(mid);
    if (last == 0) {
      found = true;
      return mid;
    }
    if (last < 0)
      hi = mid - 1;
    else
      lo = mid + 1;
  }
  // The sign of the last probe settles the place: in {10, 20, 30}, 25 probes 20 and then 30 (last
  // -1) and gets 2, while 35 ends on 30 (last 1) and gets 3.
  return last > 0 ? mid + 1 : mid;
}
}  // namespace

int CSortedDWordArray::Find(uint32_t value, bool& found) const {
  // Direct comparison: a difference of two values can overflow 32 bits.
  return BinaryFind(GetSize(), found, [&](int i) {
    const uint32_t e = values_[static_cast<size_t>(i)];
    return value < e ? -1 : (value > e ? 1 : 0);
  });
}

bool CSortedDWordArray::Contains(uint32_t value) const {
  bool found = false;
  Find(value, found);
  return found;
}

int CSortedDWordArray::InsertUnique(uint32_t value) {
  bool found = false;
  const int index = Find(value, found);
  if (found) return -1;
  values_.insert(values_.begin() + index, value);
  return index;
}

int CSortedKeyArray::Find(double key, bool& found) const {
  return BinaryFind(GetSize(), found, [&](int i) {
    const double d = key - items_[static_cast<size_t>(i)]->key;
    if (std::fabs(d) < 1e-7) return 0;
    return d < 0 ? -1 : 1;
  });
}

int CSortedKeyArray::InsertUnique(int32_t value, double key, int32_t value2) {
  bool found = false;
  const int index = Find(key, found);
  // A key within the tolerance of a stored one is refused, and the stored item keeps its own value
  // and value2.
  if (found) return -1;
  items_.insert(items_.begin() + index, std::make_unique<CSortedKeyItem>(CSortedKeyItem{value, key, value2}));
  return index;
}

int CSortedStringArray::CompareTexts(std::string_view a, std::string_view b) const {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // Compared as unsigned, bytes above 0x7F sort after ASCII whether or not char is signed.
    unsigned char ca = static_cast<unsigned char>(a[i]);
    unsigned char cb = static_cast<unsigned char>(b[i]);
    if (caseInsensitive_) {
      if (ca >= 'A' && ca <= 'Z') ca = static_cast<unsigned char>(ca - 'A' + 'a');
      if (cb >= 'A' && cb <= 'Z') cb = static_cast<unsigned char>(cb - 'A' + 'a');
    }
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  // With equal leading bytes the shorter text comes first: "ab" before "abc".
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

int CSortedStringArray::Find(std::string_view text, bool& found) const {
  return BinaryFind(GetSize(), found, [&](int i) { return CompareTexts(text, texts_[static_cast<size_t>(i)]); });
}

bool CSortedStringArray::Contains(std::string_view text) const {
  bool found = false;
  Find(text, found);
  return found;
}

int CSortedStringArray::InsertUnique(std::string_view text) {
  bool found = false;
  const int index = Find(text, found);
  if (found) return -1;
  texts_.insert(texts_.begin() + index, std::string(text));
  return index;
}

bool CSortedStringArray::Remove(std::string_view text) {
  bool found = false;
  const int index = Find(text, found);
  if (!found) return false;
  RemoveAt(index);
  return true;
}
