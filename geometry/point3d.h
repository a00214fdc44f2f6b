#pragma once
// The 3D point of the system, its owning list, and a sorted set of unique
// points with which meshes merge their vertices.

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {
class ByteWriter;
class ByteReader;
}  // namespace platform

class CMatrix3D;
struct CBox3D;

struct CPoint3D {
  CPoint3D() = default;
  CPoint3D(double px, double py, double pz) : x(px), y(py), z(pz) {}
  // Copy construction takes the coordinates only; assignment copies the flag too.
  CPoint3D(const CPoint3D& other) : x(other.x), y(other.y), z(other.z) {}
  CPoint3D& operator=(const CPoint3D& other) = default;
  // Moves keep the flag, so standard containers do not lose it when they grow.
  CPoint3D(CPoint3D&& other) noexcept = default;
  CPoint3D& operator=(CPoint3D&& other) noexcept = default;

  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
  // A byte, not a switch: the milling simulator keeps the point's kind in it.
  uint8_t flag = 0;

  // False for a null file.
  bool Write(platform::ByteWriter* file, bool withFlag) const;
  static CPoint3D Add(const CPoint3D& a, const CPoint3D& b);
  static CPoint3D Subtract(const CPoint3D& a, const CPoint3D& b);
  double DistanceTo(const CPoint3D& other) const;
  double ManhattanDistance(const CPoint3D& other) const;
  bool IsZero() const;
  void SetMidpoint(const CPoint3D& a, const CPoint3D& b);
  void Transform(const CMatrix3D& matrix);
  bool Equals(const CPoint3D& other) const { return ManhattanDistance(other) < 1e-7; }
  bool NotEquals(const CPoint3D& other) const { return !Equals(other); }
};

class CPoint3DArray {
 public:
  CPoint3DArray() = default;
  CPoint3DArray(const CPoint3DArray& other) { *this = other; }
  // Keeps the flags.
  CPoint3DArray& operator=(const CPoint3DArray& other);

  int GetSize() const { return static_cast<int>(points_.size()); }
  int GetCount() const { return GetSize(); }
  bool IsEmpty() const { return points_.empty(); }
  CPoint3D* GetAt(int i) { return points_[static_cast<size_t>(i)].get(); }
  const CPoint3D* GetAt(int i) const { return points_[static_cast<size_t>(i)].get(); }
  CPoint3D& operator[](int i) { return *GetAt(i); }
  const CPoint3D& operator[](int i) const { return *GetAt(i); }

  void RemoveAll();
  void RemoveAt(int index);
  // Clears the flags.
  void CopyFrom(const CPoint3DArray& other);
  CPoint3D* AddNew();
  int Add(const CPoint3D& point);
  int AddCopy(const CPoint3D& point) { return Add(point); }
  int AddXYZ(double x, double y, double z);
  int AddXYZFlag(double x, double y, double z, bool flag);
  void InsertAt(int index, const CPoint3D& point);
  void Transform(const CMatrix3D& matrix);
  CBox3D GetBounds() const;

  // Version text, count, then x, y, z (and the flag byte when withFlags).
  bool Write(platform::ByteWriter* file, bool withFlags) const;
  // The same stream back; false, with the list unchanged, on a newer version
  // text than "v1.00" (older ones share the layout), a bad count or short data.
  bool Read(platform::ByteReader& file, bool withFlags);

 private:
  std::vector<std::unique_ptr<CPoint3D>> points_;
};

// One entry of a sorted point set. Once inserted, indices points at the list
// that the set owns.
struct CSortedPoint3DEntry {
  CPoint3D point;
  CPoint3D vector;
  std::vector<uint32_t>* indices = nullptr;
};

class CSortedPoint3DArray {
 public:
  CSortedPoint3DArray() = default;
  CSortedPoint3DArray(const CSortedPoint3DArray&) = delete;
  CSortedPoint3DArray& operator=(const CSortedPoint3DArray&) = delete;
  ~CSortedPoint3DArray() { RemoveAll(); }

  int GetSize() const { return static_cast<int>(entries_.size()); }
  CSortedPoint3DEntry& GetAt(int i) { return entries_[static_cast<size_t>(i)]->entry; }
  const CSortedPoint3DEntry& GetAt(int i) const { return entries_[static_cast<size_t>(i)]->entry; }

  // -1, 0 or 1; coordinates within 1e-5 count as equal, x first, then y, then z.
  static int Compare(const CPoint3D& key, const CSortedPoint3DEntry& entry);
  int Find(const CPoint3D& key, bool& found) const;
  // Inserts a copy unless the point is present; the caller's entry then gets
  // the new (owned) index list. Returns the new index, or -1 when present.
  int InsertUnique(CSortedPoint3DEntry& entry);
  void RemoveAll();

 private:
  struct Slot {
    CSortedPoint3DEntry entry;
    std::unique_ptr<std::vector<uint32_t>> ownedIndices;
  };
  std::vector<std::unique_ptr<Slot>> entries_;
};
