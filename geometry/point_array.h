#pragma once
// The owning polyline container of 2D points, with its queries, a cached
// chord-length spline, masked operations and two stored forms.

#include <deque>
#include <memory>
#include <string_view>
#include <vector>

#include "geometry/point2d.h"
#include "geometry/rect_d.h"

class CSettingsFile;

class CPointArray {
 public:
  CPointArray();
  CPointArray(const CPointArray& other);
  CPointArray& operator=(const CPointArray& other);
  ~CPointArray();

  int GetSize() const { return store_ ? static_cast<int>(store_->size()) : 0; }
  int GetCount() const { return GetSize(); }
  bool IsEmpty() const { return !store_ || store_->empty(); }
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

  int Add(const CPoint2D& point);
  void InsertAt(int i, const CPoint2D& point);
  int AddPoint(double x, double y, bool pen = true);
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
  void DropSplineCache();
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

  // The blocks are made at the first point: an empty deque already holds
  // them, and most of an entity's arrays stay empty.
  std::deque<CPoint2D>& Pts() {
    if (!store_) store_ = std::make_unique<std::deque<CPoint2D>>();
    return *store_;
  }
  // Inline: every indexed read goes through it.
  const std::deque<CPoint2D>& Pts() const { return store_ ? *store_ : NoPoints(); }
  static const std::deque<CPoint2D>& NoPoints();

  std::unique_ptr<std::deque<CPoint2D>> store_;
  std::unique_ptr<CPointArray> cache_;
};

// Intersects two segments (start then end). May move end points of a and b
// while it rules out touching ends, so callers pass records they own.
bool IntersectSegments(CPoint2D a[2], CPoint2D b[2], CPoint2D& out, bool allowCollinear, bool bounded);
bool IntersectSegmentsXY(double ax0, double ay0, double ax1, double ay1, double bx0, double by0, double bx1,
                         double by1, CPoint2D& out, bool allowCollinear, bool bounded);
