#pragma once
// Sorted sets with one binary search that reports both whether a value was
// found and where it would go.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Deletes every item of an owning pointer array and frees its storage.
template <typename T>
void DeleteAll(std::vector<std::unique_ptr<T>>& items) {
  items.clear();
  items.shrink_to_fit();
}

class CSortedDWordArray {
 public:
  int GetSize() const { return static_cast<int>(values_.size()); }
  uint32_t GetAt(int i) const { return values_[static_cast<size_t>(i)]; }
  uint32_t operator[](int i) const { return GetAt(i); }
  void RemoveAt(int i) { values_.erase(values_.begin() + i); }
  void RemoveAll() { values_.clear(); }
  const std::vector<uint32_t>& Values() const { return values_; }

  int Find(uint32_t value, bool& found) const;
  bool Contains(uint32_t value) const;
  // Index of the inserted value, or -1 when it is already present.
  int InsertUnique(uint32_t value);

 private:
  std::vector<uint32_t> values_;
};

struct CSortedKeyItem {
  int32_t value = 0;
  double key = 0.0;
  int32_t value2 = 0;
};

// Items in ascending key order; keys closer than 1e-7 count as equal.
class CSortedKeyArray {
 public:
  CSortedKeyArray() = default;
  CSortedKeyArray(const CSortedKeyArray&) = delete;
  CSortedKeyArray& operator=(const CSortedKeyArray&) = delete;
  ~CSortedKeyArray() { DeleteAll(); }

  int GetSize() const { return static_cast<int>(items_.size()); }
  CSortedKeyItem* GetAt(int i) { return items_[static_cast<size_t>(i)].get(); }
  const CSortedKeyItem* GetAt(int i) const { return items_[static_cast<size_t>(i)].get(); }

  int Find(double key, bool& found) const;
  int InsertUnique(int32_t value, double key, int32_t value2);
  void RemoveAt(int index) { items_.erase(items_.begin() + index); }
  void DeleteAll() { ::DeleteAll(items_); }

 private:
  std::vector<std::unique_ptr<CSortedKeyItem>> items_;
};

class CSortedStringArray {
 public:
  // caseInsensitive: ASCII letters compare as lower case.
  explicit CSortedStringArray(bool caseInsensitive = false) : caseInsensitive_(caseInsensitive) {}

  int GetSize() const { return static_cast<int>(texts_.size()); }
  const std::string& GetAt(int i) const { return texts_[static_cast<size_t>(i)]; }
  const std::string& operator[](int i) const { return GetAt(i); }
  void RemoveAt(int i) { texts_.erase(texts_.begin() + i); }
  void RemoveAll() { texts_.clear(); }
  bool IsCaseInsensitive() const { return caseInsensitive_; }

  int Find(std::string_view text, bool& found) const;
  bool Contains(std::string_view text) const;
  int InsertUnique(std::string_view text);
  bool Remove(std::string_view text);

 private:
  int CompareTexts(std::string_view a, std::string_view b) const;

  bool caseInsensitive_;
  std::vector<std::string> texts_;
};
