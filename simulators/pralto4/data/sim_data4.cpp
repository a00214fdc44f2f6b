/*
 * Reads and writes the simulator's record as one fixed sequence of fields and prepares the loaded
 * paths for the scene. Open and ReceiveFromMapping both lead to Read, which fills a local object,
 * places the block and densifies the paths on it as the stored flags ask, and moves it over the
 * current one once every step has succeeded. Save goes through Write, which puts out the points as
 * they stand, densified ones included, with the flags unchanged. Loading such a file again splits
 * nothing further, since the pieces are already shorter than the step.
 */
#include "simulators/pralto4/data/sim_data4.h"

#include <cmath>
#include <utility>

#include "platform/byte_stream.h"
#include "platform/string_table.h"
#include "simulators/shell/data/sim_file.h"

namespace {
// Two 8-byte doubles and the kind byte. Read hands it to CheckCount so that a damaged count is
// refused before a vector of that size is allocated.
constexpr size_t kPointBytes = 17;
// Segments ending at a point of another kind than 0 may be this much longer.
constexpr double kOtherKindStepFactor = 10.0;
}  // namespace

void CSimPathArray::Write(platform::ByteWriter& file) const {
  file.WriteI32(static_cast<int32_t>(points.size()));
  for (const CSimPathPoint& p : points) {
    file.WriteF64(p.x);
    file.WriteF64(p.y);
    file.WriteU8(p.kind);
  }
}

bool CSimPathArray::Read(platform::ByteReader& file) {
  int32_t count = 0;
  if (!file.ReadI32(count) || !file.CheckCount(count, kPointBytes)) return false;
  // Filled aside and moved in at the end, so a read that fails halfway leaves the old points in
  // place.
  std::vector<CSimPathPoint> read(static_cast<size_t>(count));
  for (CSimPathPoint& p : read) {
    if (!file.ReadF64(p.x) || !file.ReadF64(p.y) || !file.ReadU8(p.kind)) return false;
  }
  points = std::move(read);
  return true;
}

bool CSimData4::Read(platform::ByteReader& file, const std::string& path) {
  switch (sim::ReadVersion(file)) {
    case sim::VersionCheck::Newer: sim::ReportNewerVersion(path); return false;
    case sim::VersionCheck::Damaged: sim::ReportDamaged(path, platform::LoadText(platform::text_id::kSim4NoVersion)); return false;
    case sim::VersionCheck::Readable: break;
  }
  CSimData4 read;
  bool ok = true;
  // Once a read fails, ok stops the later ones. The order of these lists is the file format: a
  // field moved here must move in Write too.
  for (int32_t* v : {&read.placementFlag, &read.units}) ok = ok && file.ReadI32(*v);
  for (float* v : {&read.blockWidth, &read.blockLength, &read.blockHeight, &read.offsetX, &read.offsetY,
                   &read.sceneOffsetX, &read.sceneOffsetY, &read.sceneOffsetZ, &read.leftDistance,
                   &read.rightDistance, &read.reserved, &read.baseHeight, &read.cncTravelX, &read.cncTravelY}) {
    ok = ok && file.ReadF32(*v);
  }
  ok = ok && file.ReadI32(read.densifyFlag) && file.ReadF32(read.densifyStep) && file.ReadI32(read.wireDisplay) &&
       file.ReadF32(read.tubeRadius) && file.ReadI32(read.tubeSides);
  if (!ok) {
    sim::ReportDamaged(path, platform::LoadText(platform::text_id::kSim4SettingsEnd));
    return false;
  }
  if (!read.left.Read(file) || !read.right.Read(file)) {
    sim::ReportDamaged(path, platform::LoadText(platform::text_id::kSim4PathTooLong));
    return false;
  }
  // With the flag at 0 the spans and face positions stay 0 and sceneOffsetY keeps the value from
  // the file.
  if (read.placementFlag != 0) read.ComputePlacement();
  if (read.densifyFlag != 0 && !read.DensifyPaths()) {
    sim::ReportDamaged(path, platform::LoadText(platform::text_id::kSim4TooManyPoints));
    return false;
  }
  // Set before the move, which carries it over with the rest.
  read.loaded_ = true;
  *this = std::move(read);
  return true;
}

bool CSimData4::Write(platform::ByteWriter& file) const {
  file.WriteString(sim::SimDataVersion());
  file.WriteI32(placementFlag);
  file.WriteI32(units);
  for (float v : {blockWidth, blockLength, blockHeight, offsetX, offsetY, sceneOffsetX, sceneOffsetY, sceneOffsetZ,
                  leftDistance, rightDistance, reserved, baseHeight, cncTravelX, cncTravelY}) {
    file.WriteF32(v);
  }
  file.WriteI32(densifyFlag);
  file.WriteF32(densifyStep);
  file.WriteI32(wireDisplay);
  file.WriteF32(tubeRadius);
  file.WriteI32(tubeSides);
  left.Write(file);
  right.Write(file);
  return true;
}

bool CSimData4::Open(const std::string& path) {
  auto file = sim::OpenForReading(path);
  return file && Read(*file, path);
}

bool CSimData4::Save(const std::string& path) const {
  platform::ByteWriter bytes;
  Write(bytes);
  return sim::SaveBytes(path, bytes);
}

// A block 200 wide and 100 long at offsetX 10, with 100 on either side, gives a plan from -100 to
// 100 by 10 to 110, a span of 400 and faces at -100 and 100. sceneOffsetY becomes -60, which
// centres the block's length on 0 and replaces the stored value.
void CSimData4::ComputePlacement() {
  if (left.points.empty() && left.GetSize() != right.GetSize()) return;
  const double w = blockWidth, le = blockLength, dx = offsetX;
  blockRect.left = -w / 2;
  blockRect.right = w / 2;
  blockRect.bottom = dx;
  blockRect.top = dx + le;
  wireSpan = w + leftDistance + rightDistance;
  halfSpan = wireSpan / 2;
  leftFace = leftDistance - halfSpan;
  rightFace = halfSpan - rightDistance;
  sceneOffsetY = static_cast<float>(-(dx + le / 2));
}

bool CSimData4::DensifyPaths() {
  const double step = densifyStep;
  // Written as a negation so that a NaN step is turned away along with zero and negative ones.
  if (!(step > 0) || left.GetSize() != right.GetSize() || left.points.size() < 2) return true;
  // The longer of the two sides decides for both, so left and right get equally many points and
  // stay matched by index. With step 1, a length of 5 gives 6 insertions and 7 pieces, while 1.9
  // is under two steps and gives none.
  auto insertions = [step](const CSimPathPoint& l0, const CSimPathPoint& l1, const CSimPathPoint& r0,
                           const CSimPathPoint& r1) -> double {
    const double s = l1.kind != 0 ? step * kOtherKindStepFactor : step;
    const double m = std::max(std::hypot(l1.x - l0.x, l1.y - l0.y), std::hypot(r1.x - r0.x, r1.y - r0.y));
    return m >= 2 * s ? std::trunc(m / s) + 1 : 0.0;
  };
  // The new points only ever split the old segments, so one pass over the old
  // points gives the final count; the arrays are then built once.
  const auto& l = left.points;
  const auto& r = right.points;
  double total = static_cast<double>(l.size());
  for (size_t i = 1; i < l.size(); ++i) total += insertions(l[i - 1], l[i], r[i - 1], r[i]);
  // Summed as a double, an enormous or infinite length ends up here as a refusal and never reaches
  // the casts to size_t and int below.
  if (!(total <= static_cast<double>(kMaxDensifiedPoints))) return false;
  if (total == static_cast<double>(l.size())) return true;
  std::vector<CSimPathPoint> newLeft, newRight;
  newLeft.reserve(static_cast<size_t>(total));
  newRight.reserve(static_cast<size_t>(total));
  newLeft.push_back(l[0]);
  newRight.push_back(r[0]);
  for (size_t i = 1; i < l.size(); ++i) {
    const auto c = static_cast<int>(insertions(l[i - 1], l[i], r[i - 1], r[i]));
    for (int k = 1; k <= c; ++k) {
      // f stays below 1, so the old end point is appended exactly as it was and not as an
      // interpolated copy.
      const double f = static_cast<double>(k) / (c + 1);
      // New points take the kind of the point their segment ends at, the same one that chose the
      // step.
      newLeft.push_back({l[i - 1].x + (l[i].x - l[i - 1].x) * f, l[i - 1].y + (l[i].y - l[i - 1].y) * f, l[i].kind});
      newRight.push_back({r[i - 1].x + (r[i].x - r[i - 1].x) * f, r[i - 1].y + (r[i].y - r[i - 1].y) * f, r[i].kind});
    }
    newLeft.push_back(l[i]);
    newRight.push_back(r[i]);
  }
  left.points = std::move(newLeft);
  right.points = std::move(newRight);
  return true;
}

bool CSimData4::ReceiveFromMapping(const std::string& blockName) {
  std::vector<uint8_t> bytes;
  if (!sim::ReceiveBlock(blockName, bytes)) return false;
  platform::ByteReader file(bytes);
  Read(file);
  return true;
}
