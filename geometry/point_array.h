#pragma once
// The owning polyline container of 2D points, with its queries, a cached
// chord-length spline, masked operations and two stored forms.

#include <bit>
#include <cstddef>
#include <memory>
#include <new>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "geometry/point2d.h"
#include "geometry/rect_d.h"

class CSettingsFile;

// Points in blocks that double in size, the first one sized to the first
// copy: a point stays where it is while the array grows at its end, and a
// copied array takes one allocation.
class CPointBlocks {
  static_assert(std::is_trivially_copyable_v<CPoint2D> && std::is_trivially_destructible_v<CPoint2D>);
  static constexpr int kMinShift = 3;
  static constexpr int kMaxBlocks = 30;
  struct Head {
    size_t size = 0;
    size_t capacity = 0;
    int shift = kMinShift;
    int blocks = 0;
    CPoint2D* block[kMaxBlocks] = {};
  };

 public:
  template <typename P>
  class Iter {
   public:
    Iter(const Head* h, size_t i) : h_(h), i_(i) {
      if (h_ && i_ < h_->size) {
        cur_ = h_->block[0];
        end_ = cur_ + (size_t{1} << h_->shift);
      }
    }
    P& operator*() const { return *cur_; }
    P* operator->() const { return cur_; }
    Iter& operator++() {
      ++i_;
      if (++cur_ == end_ && i_ < h_->size) {
        ++k_;
        cur_ = h_->block[k_];
        end_ = cur_ + (size_t{1} << (h_->shift + k_));
      }
      return *this;
    }
    bool operator==(const Iter& o) const { return i_ == o.i_; }
    bool operator!=(const Iter& o) const { return i_ != o.i_; }

   private:
    const Head* h_;
    size_t i_;
    P* cur_ = nullptr;
    P* end_ = nullptr;
    int k_ = 0;
  };

  CPointBlocks() = default;
  CPointBlocks(const CPointBlocks&) = delete;
  CPointBlocks& operator=(const CPointBlocks&) = delete;
  CPointBlocks(CPointBlocks&& o) noexcept
      : h_(std::exchange(o.h_, nullptr)),
        tail_(std::exchange(o.tail_, nullptr)),
        tailEnd_(std::exchange(o.tailEnd_, nullptr)) {}
  CPointBlocks& operator=(CPointBlocks&& o) noexcept {
    if (this != &o) {
      clear();
      h_ = std::exchange(o.h_, nullptr);
      tail_ = std::exchange(o.tail_, nullptr);
      tailEnd_ = std::exchange(o.tailEnd_, nullptr);
    }
    return *this;
  }
  ~CPointBlocks() { clear(); }

  size_t size() const { return h_ ? h_->size : 0; }
  bool empty() const { return !h_ || h_->size == 0; }
  CPoint2D& operator[](size_t i) { return *Locate(i); }
  const CPoint2D& operator[](size_t i) const { return *Locate(i); }
  CPoint2D& back() { return *Locate(h_->size - 1); }
  const CPoint2D& back() const { return *Locate(h_->size - 1); }
  Iter<CPoint2D> begin() { return {h_, 0}; }
  Iter<CPoint2D> end() { return {nullptr, size()}; }
  Iter<const CPoint2D> begin() const { return {h_, 0}; }
  Iter<const CPoint2D> end() const { return {nullptr, size()}; }

  void push_back(const CPoint2D& p) {
    if (tail_ == tailEnd_) {
      PushSlow(p);
      return;
    }
    ::new (static_cast<void*>(tail_++)) CPoint2D(p);
    ++h_->size;
  }
  // The first block of an empty array takes all of `other`.
  void Append(const CPointBlocks& other);
  void InsertAt(size_t i, const CPoint2D& p);
  void EraseAt(size_t i);
  void clear();

 private:
  CPoint2D* Locate(size_t i) const {
    const size_t q = (i >> h_->shift) + 1;
    const int k = std::bit_width(q) - 1;
    return h_->block[k] + (i - (((size_t{1} << k) - 1) << h_->shift));
  }
  static Head* NewHead(size_t firstCount);
  void Grow();
  void PushSlow(const CPoint2D& p);
  // Where the next point goes, to the end of its block (null when full).
  void SetTail();

  Head* h_ = nullptr;
  CPoint2D* tail_ = nullptr;
  CPoint2D* tailEnd_ = nullptr;
};

class CPointArray {
 public:
  CPointArray();
  CPointArray(const CPointArray& other);
  CPointArray& operator=(const CPointArray& other);
  ~CPointArray();

  int GetSize() const { return static_cast<int>(store_.size()); }
  int GetCount() const { return GetSize(); }
  bool IsEmpty() const { return store_.empty(); }
  // Points are held by value in blocks: a pointer to one stays valid while
  // the array grows at its end (Add), not across InsertAt or RemoveAt.
  CPoint2D* GetAt(int i) { return &Pts()[static_cast<size_t>(i)]; }
  const CPoint2D* GetAt(int i) const { return &Pts()[static_cast<size_t>(i)]; }
  CPoint2D& operator[](int i) { return *GetAt(i); }
  const CPoint2D& operator[](int i) const { return *GetAt(i); }

  int Copy(const CPointArray& other, bool append = false);
  void Assign(const CPointArray& other, bool append = false) { Copy(other, append); }
  void RemoveAll();
  void RemoveAt(int i);

  int Add(const CPoint2D& point) {
    DropSplineCache();
    store_.push_back(point);
    return GetSize() - 1;
  }
  void InsertAt(int i, const CPoint2D& point);
  int AddPoint(double x, double y, bool pen = true) { return Add(CPoint2D(x, y, pen)); }
  void InsertPoint(int i, double x, double y, bool pen = true);
  int AddTaggedPoint(double x, double y, int tag);

  CPoint2D* GetLast();
  const CPoint2D* GetLast() const;
  bool FindNearest(const CPoint2D& target, CPoint2D& out) const;
  const CPoint2D* GetLowestPoint() const;
  const CPoint2D* GetHighestPoint() const;
  const CPoint2D* GetLeftmostPoint() const;
  const CPoint2D* GetRightmostPoint() const;
  double XAtHighestY() const;
  double XAtLowestY() const;
  // Positive for a clockwise outline (y up).
  double SignedArea() const;
  double Length() const;
  CRectD GetBounds() const;
  // For an array ascending in x.
  double InterpolateYAtX(double x) const;
  double SplineYAtX(double x, bool rebuild);

  void Translate(double dx, double dy);
  void SortByX(bool ascending);
  void SortByY(bool ascending);
  void SortByDistance(const CPoint2D& from, bool ascending);
  void RemoveCloserThan(double distance);
  void Thin(int n);
  // Samples the chord-length spline through the points into the cache.
  void BuildSplineCache(int n);
  void DropSplineCache() { cache_.reset(); }
  // The cached spline, null until one was built.
  const CPointArray* SplineCache() const { return cache_.get(); }

  CRectD GetBoundsMasked(int mask) const;
  CRectD GetBoundsUnmasked(int mask) const;
  bool GetExtremeIndices(int mask, int& minX, int& maxX, int& minY, int& maxY) const;
  void SetXMasked(double value, int mask, bool add);
  void SetYMasked(double value, int mask, bool add);
  double AverageXMasked(int mask, bool firstOnly) const;

  bool SaveSettings(CSettingsFile& file, std::string_view section, std::string_view prefix) const;
  // False, with the array unchanged, when the stored count names points that
  // are not there (neither coordinate key present).
  bool LoadSettings(CSettingsFile& file, std::string_view section, std::string_view prefix);
  void Write(platform::ByteWriter& file) const;
  // False, with the array unchanged, when the data is short or the count bad.
  bool Read(platform::ByteReader& file);

 private:
  template <typename Key>
  void GapSort(bool ascending, Key key);
  CRectD BoundsWhere(int mask, bool matching) const;

  CPointBlocks& Pts() { return store_; }
  const CPointBlocks& Pts() const { return store_; }

  CPointBlocks store_;
  std::unique_ptr<CPointArray> cache_;
};

// Intersects two segments (start then end). May move end points of a and b
// while it rules out touching ends, so callers pass records they own.
bool IntersectSegments(CPoint2D a[2], CPoint2D b[2], CPoint2D& out, bool allowCollinear, bool bounded);
bool IntersectSegmentsXY(double ax0, double ay0, double ax1, double ay1, double bx0, double by0, double bx1,
                         double by1, CPoint2D& out, bool allowCollinear, bool bounded);
