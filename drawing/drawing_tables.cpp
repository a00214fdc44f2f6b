#include "drawing/drawing_tables.h"

#include "drawing/record_version.h"
#include "platform/text.h"

namespace drawing {
namespace {

bool ReadVersion(platform::ByteReader& in, std::string_view path, bool compare = true) {
  std::string version;
  if (compare) return ReadRecordVersion(in, kRecordVersion100, path, version);
  return in.ReadRawString(version, 256);
}

// Count of entries that follow, each at least minSize bytes.
bool ReadCount(platform::ByteReader& in, size_t minSize, int32_t& count) {
  if (!in.ReadI32(count)) return false;
  if (count < 0 || !in.CheckCount(count, minSize)) {
    in.Fail();
    return false;
  }
  return true;
}

template <class T>
int FindName(const std::vector<std::unique_ptr<T>>& entries, std::string_view name) {
  if (name.empty()) return -1;
  for (size_t i = 0; i < entries.size(); ++i)
    if (platform::text::CompareNoCase(entries[i]->name, name) == 0) return static_cast<int>(i);
  return -1;
}

template <class T>
std::string UniqueName(const std::vector<std::unique_ptr<T>>& entries, const std::string& base) {
  std::string name = base;
  for (int k = 1; FindName(entries, name) >= 0; ++k) name = base + "_" + std::to_string(k);
  return name;
}

}  // namespace

void Linetype::Write(platform::ByteWriter& out, bool withName) const {
  out.WriteString(kRecordVersion100);
  out.WriteString(description);
  out.WriteI32(adjustPatternLength);
  out.WriteI32(solid);
  out.WriteF64(scale);
  out.WriteF64(lineweight);
  out.WriteI32(static_cast<int32_t>(elements.size()));
  for (const LinetypeElement& e : elements) {
    out.WriteF64(e.x);
    out.WriteF64(e.y);
    out.WriteU8(e.pen);
  }
  out.WriteString(kRecordVersion100);
  out.WriteI32(0);  // symbols
  if (withName) out.WriteString(name);
}

bool Linetype::Read(platform::ByteReader& in, bool withName, std::string_view sourcePath) {
  if (!ReadVersion(in, sourcePath)) return false;
  Linetype r;
  int32_t n = 0, symbols = 0;
  if (!in.ReadString(r.description) || !in.ReadI32(r.adjustPatternLength) || !in.ReadI32(r.solid) ||
      !in.ReadF64(r.scale) || !in.ReadF64(r.lineweight) || !ReadCount(in, 17, n))
    return false;
  r.elements.resize(static_cast<size_t>(n));
  for (LinetypeElement& e : r.elements)
    if (!in.ReadF64(e.x) || !in.ReadF64(e.y) || !in.ReadU8(e.pen)) return false;
  if (!ReadVersion(in, sourcePath, false) || !in.ReadI32(symbols)) return false;
  if (symbols != 0) {
    in.Fail();
    return false;
  }
  if (withName && !in.ReadString(r.name)) return false;
  if (!withName) r.name = name;
  *this = std::move(r);
  return true;
}

const Linetype* LinetypeTable::GetAt(int index) const {
  return (index >= 0 && index < GetCount()) ? entries_[static_cast<size_t>(index)].get() : nullptr;
}

int LinetypeTable::FindByName(std::string_view name) const { return FindName(entries_, name); }

int LinetypeTable::Add(const Linetype& linetype) {
  if (linetype.name.empty() || FindByName(linetype.name) >= 0) return -1;
  entries_.push_back(std::make_unique<Linetype>(linetype));
  return GetCount() - 1;
}

void LinetypeTable::CopyFrom(const LinetypeTable& other) {
  entries_.clear();
  for (const auto& e : other.entries_) entries_.push_back(std::make_unique<Linetype>(*e));
}

void LinetypeTable::Write(platform::ByteWriter& out) const {
  out.WriteString(kRecordVersion100);
  out.WriteI32(GetCount());
  for (const auto& e : entries_) e->Write(out, true);
}

bool LinetypeTable::Read(platform::ByteReader& in, std::string_view sourcePath) {
  entries_.clear();
  int32_t count = 0;
  if (!ReadVersion(in, sourcePath) || !ReadCount(in, 40, count)) return false;
  for (int32_t i = 0; i < count; ++i) {
    auto lt = std::make_unique<Linetype>();
    // A stored record this program cannot read leaves the stream unusable.
    if (!lt->Read(in, true, sourcePath)) return false;
    if (!lt->name.empty()) lt->name = UniqueName(entries_, lt->name);
    entries_.push_back(std::move(lt));
  }
  return true;
}

void HatchStyle::Write(platform::ByteWriter& out, bool withName) const {
  out.WriteString(kRecordVersion100);
  if (withName) out.WriteString(name);
  out.WriteString(comment);
  out.WriteString(family);
  out.WriteF64(scale);
  out.WriteF64(angle);
  out.WriteI32(backgroundFill);
  out.WriteI16(fillColour);
  out.WriteU8(fillTransparency);
  out.WriteString(kRecordVersion100);
  out.WriteI32(static_cast<int32_t>(lines.size()));
  for (const HatchPatternLine& l : lines) {
    out.WriteString(kRecordVersion100);
    l.linetype.Write(out, true);
    out.WriteI16(l.colour);
    out.WriteI16(l.lineweight);
    for (double v : {l.angle, l.shift, l.rowDistance, l.originX, l.originY}) out.WriteF64(v);
  }
  out.WriteString(kRecordVersion100);
  out.WriteI32(0);  // symbol patterns
}

bool HatchStyle::Read(platform::ByteReader& in, bool withName, std::string_view sourcePath) {
  if (!ReadVersion(in, sourcePath)) return false;
  HatchStyle r;
  r.name = name;
  int32_t count = 0, symbols = 0;
  if ((withName && !in.ReadString(r.name)) || !in.ReadString(r.comment) || !in.ReadString(r.family) ||
      !in.ReadF64(r.scale) || !in.ReadF64(r.angle) || !in.ReadI32(r.backgroundFill) || !in.ReadI16(r.fillColour) ||
      !in.ReadU8(r.fillTransparency) || !ReadVersion(in, sourcePath, false) || !ReadCount(in, 60, count))
    return false;
  r.lines.resize(static_cast<size_t>(count));
  for (HatchPatternLine& l : r.lines) {
    if (!ReadVersion(in, sourcePath, false) || !l.linetype.Read(in, true, sourcePath) || !in.ReadI16(l.colour) ||
        !in.ReadI16(l.lineweight))
      return false;
    for (double* v : {&l.angle, &l.shift, &l.rowDistance, &l.originX, &l.originY})
      if (!in.ReadF64(*v)) return false;
  }
  if (!ReadVersion(in, sourcePath, false) || !in.ReadI32(symbols)) return false;
  if (symbols != 0) {
    in.Fail();
    return false;
  }
  *this = std::move(r);
  return true;
}

const HatchStyle* HatchStyleTable::GetAt(int index) const {
  return (index >= 0 && index < GetCount()) ? entries_[static_cast<size_t>(index)].get() : nullptr;
}

int HatchStyleTable::FindByName(std::string_view name) const { return FindName(entries_, name); }

int HatchStyleTable::Add(const HatchStyle& style) {
  if (!style.name.empty() && FindByName(style.name) >= 0) return -1;
  entries_.push_back(std::make_unique<HatchStyle>(style));
  return GetCount() - 1;
}

void HatchStyleTable::Write(platform::ByteWriter& out) const {
  out.WriteString(kRecordVersion100);
  out.WriteI32(GetCount());
  for (const auto& e : entries_) e->Write(out, true);
}

bool HatchStyleTable::Read(platform::ByteReader& in, std::string_view sourcePath) {
  entries_.clear();
  int32_t count = 0;
  if (!ReadVersion(in, sourcePath, false) || !ReadCount(in, 40, count)) return false;
  for (int32_t i = 0; i < count; ++i) {
    auto hs = std::make_unique<HatchStyle>();
    if (!hs->Read(in, true, sourcePath)) return false;
    hs->name = UniqueName(entries_, hs->name);
    entries_.push_back(std::move(hs));
  }
  return true;
}

void CDimensionStyleTable::Write(platform::ByteWriter& out) const {
  out.WriteString(kRecordVersion100);
  out.WriteI32(0);
}

bool CDimensionStyleTable::Read(platform::ByteReader& in, std::string_view sourcePath) {
  int32_t count = 0;
  if (!ReadVersion(in, sourcePath) || !in.ReadI32(count)) return false;
  if (count != 0) {
    in.Fail();
    return false;
  }
  return true;
}

}  // namespace drawing
