/*
 * Implements the 3D point, its owning list and a sorted set that finds points within a tolerance.
 * The list holds each point on the heap, so growth moves none of them; adding and assigning keep
 * the flags, while CopyFrom and Transform clear them. The set keeps its entries ordered by
 * Compare, and InsertUnique relies on Find for both the duplicate test and the place of a new
 * entry.
 */
#include "geometry/point3d.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "geometry/box3d.h"
#include "geometry/matrix3d.h"
#include "geometry/services/style_file_version.h"
#include "platform/byte_stream.h"

bool CPoint3D::Write(platform::ByteWriter* file, bool withFlag) const {
  if (!file) return false;
  file->WriteF64(x);
  file->WriteF64(y);
  file->WriteF64(z);
  // A point takes 24 bytes without the flag and 25 with it, the sizes that CPoint3DArray::Read
  // checks against.
  if (withFlag) file->WriteU8(flag);
  return true;
}

CPoint3D CPoint3D::Add(const CPoint3D& a, const CPoint3D& b) { return CPoint3D(a.x + b.x, a.y + b.y, a.z + b.z); }

CPoint3D CPoint3D::Subtract(const CPoint3D& a, const CPoint3D& b) {
  return CPoint3D(a.x - b.x, a.y - b.y, a.z - b.z);
}

double CPoint3D::DistanceTo(const CPoint3D& o) const {
  const double dx = x - o.x, dy = y - o.y, dz = z - o.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

double CPoint3D::ManhattanDistance(const CPoint3D& o) const {
  return std::fabs(x - o.x) + std::fabs(y - o.y) + std::fabs(z - o.z);
}

bool CPoint3D::IsZero() const { return std::fabs(x) <= 1e-10 && std::fabs(y) <= 1e-10 && std::fabs(z) <= 1e-10; }

// The new point is built before the assignment, so this may be a or b; the flag ends as 0.
void CPoint3D::SetMidpoint(const CPoint3D& a, const CPoint3D& b) {
  *this = CPoint3D((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2);
}

void CPoint3D::Transform(const CMatrix3D& matrix) { matrix.TransformPoint(*this); }

// ---- CPoint3DArray ----

CPoint3DArray& CPoint3DArray::operator=(const CPoint3DArray& other) {
  // Emptying the list first would destroy the source.
  if (this == &other) return *this;
  RemoveAll();
  for (const auto& p : other.points_) Add(*p);
  return *this;
}

void CPoint3DArray::RemoveAll() {
  points_.clear();
  points_.shrink_to_fit();
}

void CPoint3DArray::RemoveAt(int index) { points_.erase(points_.begin() + index); }

void CPoint3DArray::CopyFrom(const CPoint3DArray& other) {
  if (this == &other) {
    for (auto& p : points_) p->flag = false;
    return;
  }
  RemoveAll();
  // Copy construction drops the flag, where Add would keep it.
  for (const auto& p : other.points_) points_.push_back(std::make_unique<CPoint3D>(*p));
}

CPoint3D* CPoint3DArray::AddNew() {
  points_.push_back(std::make_unique<CPoint3D>());
  return points_.back().get();
}

int CPoint3DArray::Add(const CPoint3D& point) {
  // Default construction plus assignment, since the copy constructor would lose the flag.
  auto p = std::make_unique<CPoint3D>();
  *p = point;
  points_.push_back(std::move(p));
  return GetSize() - 1;
}

int CPoint3DArray::AddXYZ(double x, double y, double z) { return Add(CPoint3D(x, y, z)); }

int CPoint3DArray::AddXYZFlag(double x, double y, double z, bool flag) {
  CPoint3D p(x, y, z);
  p.flag = flag;
  return Add(p);
}

void CPoint3DArray::InsertAt(int index, const CPoint3D& point) {
  auto p = std::make_unique<CPoint3D>();
  *p = point;
  points_.insert(points_.begin() + index, std::move(p));
}

void CPoint3DArray::Transform(const CMatrix3D& matrix) {
  for (auto& p : points_) p->Transform(matrix);
}

CBox3D CPoint3DArray::GetBounds() const {
  CBox3D box;
  if (points_.empty()) return box;
  const CPoint3D& f = *points_.front();
  box.xmin = box.xmax = f.x;
  box.ymin = box.ymax = f.y;
  box.zmin = box.zmax = f.z;
  for (const auto& p : points_) {
    box.xmin = std::min(box.xmin, p->x);
    box.xmax = std::max(box.xmax, p->x);
    box.ymin = std::min(box.ymin, p->y);
    box.ymax = std::max(box.ymax, p->y);
    box.zmin = std::min(box.zmin, p->z);
    box.zmax = std::max(box.zmax, p->z);
  }
  return box;
}

bool CPoint3DArray::Write(platform::ByteWriter* file, bool withFlags) const {
  if (!file) return false;
  file->WriteString(geometry::StyleFileVersion());
  file->WriteI32(GetSize());
  for (const auto& p : points_) p->Write(file, withFlags);
  return true;
}

bool CPoint3DArray::Read(platform::ByteReader& file, bool withFlags) {
  std::string version;
  if (!file.ReadRawString(version, 64)) return false;
  // Compared as text: against "v1.00", "v0.90" passes and "v1.01" does not.
  if (geometry::StyleFileVersion() < version) {
    file.Fail();
    return false;
  }
  int32_t count = 0;
  if (!file.ReadI32(count)) return false;
  // Checked before the cast to size_t, which would turn -1 into a huge reservation.
  if (count < 0 || !file.CheckCount(count, withFlags ? 25 : 24)) {
    file.Fail();
    return false;
  }
  // Takes the place of points_ once every point has been read.
  std::vector<std::unique_ptr<CPoint3D>> loaded;
  loaded.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    auto p = std::make_unique<CPoint3D>();
    uint8_t flag = 0;
    if (!file.ReadF64(p->x) || !file.ReadF64(p->y) || !file.ReadF64(p->z)) return false;
    if (withFlags && !file.ReadU8(flag)) return false;
    p->flag = flag;
    loaded.push_back(std::move(p));
  }
  points_ = std::move(loaded);
  return true;
}

// ---- CSortedPoint3DArray ----

int CSortedPoint3DArray::Compare(const CPoint3D& key, const CSortedPoint3DEntry& entry) {
  // The first coordinate that differs by more than the tolerance decides. For key (1.000001, 5, 0)
  // against (1, 7, 0), x counts as equal and y gives -1.
  for (const auto& [k, e] : {std::pair{key.x, entry.point.x}, {key.y, entry.point.y}, {key.z, entry.point.z}}) {
    if (std::fabs(k - e) > 1e-5) return k < e ? -1 : 1;
  }
  return 0;
}

// Binary search over entries in Compare order. When nothing matches, the result is the index at
// which the key would keep that order.
int CSortedPoint3DArray::Find(const CPoint3D& key, bool& found) const {
  found = false;
  int lo = 0, hi = GetSize() - 1, mid = 0, last = 0;
  if (hi < 0) return 0;
  while (hi >= lo) {
    mid = (lo + hi) / 2;
    last = Compare(key, GetAt(mid));
    if (last == 0) {
      found = true;
      return mid;
    }
    if (last < 0)
      hi = mid - 1;
    else
      lo = mid + 1;
  }
  // Among x values 1, 3, 5, key 4 probes index 1 and then 2, where it is smaller, so 2 is
  // returned; key 6 is larger at index 2 and gives 3.
  return last > 0 ? mid + 1 : mid;
}

int CSortedPoint3DArray::InsertUnique(CSortedPoint3DEntry& entry) {
  bool found = false;
  const int index = Find(entry.point, found);
  if (found) return -1;
  auto slot = std::make_unique<Slot>();
  slot->ownedIndices = std::make_unique<std::vector<uint32_t>>();
  // Set before the copy below, so that the stored entry and the caller's share one list. The slot
  // owns that list, and the pointer is good until RemoveAll or the end of the set.
  entry.indices = slot->ownedIndices.get();
  slot->entry = entry;
  entries_.insert(entries_.begin() + index, std::move(slot));
  return index;
}

void CSortedPoint3DArray::RemoveAll() {
  entries_.clear();
  entries_.shrink_to_fit();
}
