/*
 * Stores machining operations and the ordered list that owns them, and turns both into bytes and
 * back. The list writes its version and a count, then passes the stream to its toolpaths in turn,
 * and a toolpath writes its own version, its fields and two tools. Reading takes the same path and
 * checks versions, counts and value ranges before a toolpath is changed. A template file holds one
 * such toolpath record. New ids come from the list as its largest id plus one, and the G-code
 * export follows the list's order.
 */
#include "cam/toolpath.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <string>

#include "drawing/qvx_curves.h"
#include "drawing/record_version.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/trace_log.h"
#include "platform/user_interaction.h"

namespace {
// The smallest toolpath record: version, empty name, three integers, an
// empty id array, a tool, eight doubles, the pre-drill fields and a tool.
constexpr size_t kMinToolBytes = 175;
// The sum is 463. The two flags that end a current record are not counted, because older records
// stop before them.
constexpr size_t kMinRecordBytes = 9 + 4 + 12 + 4 + kMinToolBytes + 64 + 20 + kMinToolBytes;
}  // namespace

// The order of these writes is the file format, so Read has to take the fields in the same order.
// The kind goes out early because it decides which optional fields follow.
int CToolpath::Write(platform::ByteWriter& out) const {
  out.WriteString(kVersion);
  out.WriteString(name);
  out.WriteI32(kind);
  out.WriteI32(id);
  out.WriteI32(enabled);
  out.WriteI32(static_cast<int32_t>(entityIds.size()));
  for (int32_t e : entityIds) out.WriteI32(e);
  tool.Write(out);
  for (double v : {startDepth, finalDepth, allowance, tolerance, safeZ, homeX, homeY, homeZ}) out.WriteF64(v);
  // The strategy and angle are stored for area clearance alone. After reading another kind, the
  // toolpath keeps the values it had before.
  if (kind == kAreaClearance) {
    out.WriteI32(clearanceStrategy);
    out.WriteF64(hatchAngle);
  }
  if (kind == kDrilling) {
    out.WriteF64(drillClearance);
    out.WriteI32(drillPeck);
    out.WriteI32(drillCentres);
    out.WriteI32(drillVertices);
  }
  out.WriteI32(preDrilling);
  out.WriteI32(preDrillBridgePlunges);
  out.WriteF64(plungeClearance);
  out.WriteI32(preDrillPeck);
  preDrillTool.Write(out);
  out.WriteI32(rapidOptimised);
  out.WriteI32(cornerOvercut);
  return 1;
}

int CToolpath::Read(platform::ByteReader& in, std::string_view sourcePath) {
  std::string version;
  if (!drawing::ReadRecordVersion(in, kVersion, sourcePath, version)) return 0;
  // Filled in a copy: a short record changes nothing.
  CToolpath t = *this;
  int32_t count = 0;
  // The count passes CheckCount, at 4 bytes an id, before the array is sized from it, so a
  // rejected count allocates nothing.
  if (!in.ReadString(t.name) || !in.ReadI32(t.kind) || !in.ReadI32(t.id) || !in.ReadI32(t.enabled) ||
      !in.ReadI32(count) || !in.CheckCount(count, 4))
    return 0;
  t.entityIds.assign(static_cast<size_t>(count), 0);
  for (int32_t& e : t.entityIds)
    if (!in.ReadI32(e)) return 0;
  if (!t.tool.Read(in, sourcePath)) return 0;
  for (double* v : {&t.startDepth, &t.finalDepth, &t.allowance, &t.tolerance, &t.safeZ, &t.homeX, &t.homeY, &t.homeZ})
    if (!in.ReadF64(*v)) return 0;
  if (t.kind == kAreaClearance && (!in.ReadI32(t.clearanceStrategy) || !in.ReadF64(t.hatchAngle))) return 0;
  if (t.kind == kDrilling && (!in.ReadF64(t.drillClearance) || !in.ReadI32(t.drillPeck) ||
                              !in.ReadI32(t.drillCentres) || !in.ReadI32(t.drillVertices)))
    return 0;
  if (!in.ReadI32(t.preDrilling) || !in.ReadI32(t.preDrillBridgePlunges) || !in.ReadF64(t.plungeClearance) ||
      !in.ReadI32(t.preDrillPeck) || !t.preDrillTool.Read(in, sourcePath))
    return 0;
  // A record older than this version has no such flags, and they keep the values copied from the
  // current toolpath.
  if (!drawing::IsVersionNewer(drawing::kRecordVersion101, version) &&
      (!in.ReadI32(t.rapidOptimised) || !in.ReadI32(t.cornerOvercut)))
    return 0;
  namespace tid = platform::text_id;
  // The ranges are checked on the copy, so a refused value leaves the toolpath as it was. The
  // hatch angle and drill clearance are checked for the other kinds too, where they still hold the
  // toolpath's earlier values.
  const double most = cam::kMostReadLengthMm;
  const struct {
    double value, low, high;
    int field;
  } checked[] = {{t.startDepth, -most, most, tid::kCamFieldDepth},  {t.finalDepth, -most, most, tid::kCamFieldDepth},
                 {t.allowance, -most, most, tid::kCamFieldDepth},   {t.tolerance, 0, most, tid::kCamFieldTolerance},
                 {t.safeZ, -most, most, tid::kCamFieldHeight},      {t.homeX, -most, most, tid::kCamFieldHeight},
                 {t.homeY, -most, most, tid::kCamFieldHeight},      {t.homeZ, -most, most, tid::kCamFieldHeight},
                 {t.hatchAngle, -360, 360, tid::kCamFieldHatchAngle}, {t.drillClearance, -most, most, tid::kCamFieldClearance},
                 {t.plungeClearance, -most, most, tid::kCamFieldClearance}};
  for (const auto& c : checked)
    if (!cam::ReadValueInRange(c.value, c.low, c.high, c.field, sourcePath)) return 0;
  *this = std::move(t);
  return 1;
}

// A kind outside the four, such as the default 0, gives an empty view.
std::string_view CToolpath::TemplateExtension(int kind) {
  switch (kind) {
    case kProfile: return ".pt1";
    case kAreaClearance: return ".pt2";
    case kAlongVector: return ".pt3";
    case kDrilling: return ".pt4";
    default: return {};
  }
}

int CToolpath::SaveTemplate(const std::string& path) const {
  platform::ByteWriter out;
  Write(out);
  // errno is read right after the failed save, before another call can overwrite it.
  if (!out.SaveToFile(path)) {
    ReportFileException(path, FileErrorCauseFromErrno(errno));
    return 0;
  }
  return 1;
}

// Replaces the whole toolpath, including id, kind and entity ids. A caller that wants to keep
// those loads into a second toolpath and puts them back, as cam::LoadToolpathTemplate does.
int CToolpath::LoadTemplate(const std::string& path) {
  auto in = platform::ByteReader::FromFile(path);
  if (!in) {
    ReportFileException(path, FileErrorCauseFromErrno(errno));
    return 0;
  }
  if (Read(*in, path)) return 1;
  // A refused version has told the user already; a short record has not.
  if (in->Failed()) platform::ShowError(platform::FormatText(platform::text_id::kCamTemplateDamaged, path));
  return 0;
}

int CToolpath::FindEntityIndex(int32_t entityId) const {
  const auto it = std::find(entityIds.begin(), entityIds.end(), entityId);
  return it == entityIds.end() ? -1 : static_cast<int>(it - entityIds.begin());
}

void CToolpath::PurgeEntities(const CQvxCurves& collection) {
  std::erase_if(entityIds, [&](int32_t e) { return collection.FindById(e) == nullptr; });
}

// The main tool is checked first and its reason wins. The pre-drill tool counts only when one of
// the two pre-drill flags is set, so an unused one cannot block the toolpath.
std::string CToolpath::ValidateTools() const {
  const bool preDrills = preDrilling || preDrillBridgePlunges;
  if (std::string why = tool.ValidateForPaths(); !why.empty()) return why;
  if (preDrills)
    if (std::string why = preDrillTool.ValidateForPaths(); !why.empty()) return why;
  // A stepdown far below the depth would write passes without end.
  const double range = std::fabs(finalDepth - startDepth);
  for (const CCamTool* t : {&tool, preDrills ? &preDrillTool : nullptr}) {
    if (!t) continue;
    // With a range of 20 and a stepdown of 0.001 this is 20000 passes, above the limit of 10000.
    // Equal depths give 0 passes and go through.
    const int passes = PassCount(range, t->stepdown);
    if (passes <= kMostPasses) continue;
    using platform::text::StrFormat;
    // The number shown is worked out again as a double, since PassCount stops at INT_MAX.
    return StrFormat(platform::LoadText(platform::text_id::kCamTooManyPasses).c_str(), name.c_str(),
                     StrFormat("%.0f", std::ceil(range / t->stepdown)).c_str(), StrFormat("%g", t->stepdown).c_str(),
                     std::to_string(kMostPasses).c_str());
  }
  return {};
}

// The list keeps ownership. The returned pointer stays valid while the list grows, because the
// vector moves the unique_ptrs and not the toolpaths, and it ends when the toolpath is removed.
CToolpath* CToolpathList::AddNew() {
  auto t = std::make_unique<CToolpath>();
  t->id = GetMaxId() + 1;
  items_.push_back(std::move(t));
  return items_.back().get();
}

// The copy gets a fresh id, so it can be told from its source by FindById. The result is its
// index, not its id.
int CToolpathList::AddCopy(const CToolpath& toolpath) {
  auto t = std::make_unique<CToolpath>(toolpath);
  t->id = GetMaxId() + 1;
  items_.push_back(std::move(t));
  return GetCount() - 1;
}

void CToolpathList::InsertCopy(int index, const CToolpath& toolpath) {
  auto t = std::make_unique<CToolpath>(toolpath);
  t->id = GetMaxId() + 1;
  Insert(index, std::move(t));
}

CToolpath* CToolpathList::FindById(int32_t id) const {
  for (const auto& t : items_)
    if (t->id == id) return t.get();
  return nullptr;
}

int32_t CToolpathList::GetMaxId() const {
  // Starting at 0 makes the first id in an empty list 1 and passes over the default id of -1. With
  // ids 3 and 7 the next is 8; once 7 is removed, it is 4.
  int32_t largest = 0;
  for (const auto& t : items_) largest = std::max(largest, t->id);
  return largest;
}

// Ownership goes to the caller and later toolpaths move down one index. The id is kept, so Detach
// followed by Insert reorders the list without renumbering.
std::unique_ptr<CToolpath> CToolpathList::Detach(int index) {
  if (index < 0 || index >= GetCount()) return nullptr;
  auto t = std::move(items_[static_cast<size_t>(index)]);
  items_.erase(items_.begin() + index);
  return t;
}

void CToolpathList::Insert(int index, std::unique_ptr<CToolpath> toolpath) {
  if (!toolpath) return;
  if (index < 0 || index > GetCount()) index = GetCount();
  items_.insert(items_.begin() + index, std::move(toolpath));
}

void CToolpathList::RemoveAt(int index) {
  if (index >= 0 && index < GetCount()) items_.erase(items_.begin() + index);
}

void CToolpathList::Write(platform::ByteWriter& out) const {
  out.WriteString(kVersion);
  out.WriteI32(GetCount());
  for (const auto& t : items_) t->Write(out);
}

bool CToolpathList::Read(platform::ByteReader& in, std::string_view sourcePath) {
  std::string version;
  int32_t count = 0;
  if (!drawing::ReadRecordVersion(in, kVersion, sourcePath, version)) return false;
  // Cleared only after the version is accepted, so a refused version leaves the present list in
  // place.
  RemoveAll();
  if (!in.ReadI32(count) || !in.CheckCount(count, kMinRecordBytes)) return false;
  for (int32_t i = 0; i < count; ++i) {
    // The id given by AddNew is provisional, as a successful Read replaces it with the stored one.
    // On failure this toolpath is the last in the list, which is why the last is removed.
    CToolpath* t = AddNew();
    if (!t->Read(in, sourcePath)) {
      RemoveAt(GetCount() - 1);
      return false;
    }
  }
  return true;
}

// A toolpath that loses all its entities stays in the list.
void CToolpathList::PurgeEntities(const CQvxCurves& collection) {
  for (auto& t : items_) t->PurgeEntities(collection);
}

void InstallToolpathSection() {
  CCamDrawing::SetToolpathSectionFactory([] { return std::make_unique<CToolpathList>(); });
}

// The cast also gives null when the drawing's section is of another type.
CToolpathList* GetToolpaths(CCamDrawing& drawing) { return dynamic_cast<CToolpathList*>(drawing.toolpaths.get()); }
