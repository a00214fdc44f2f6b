/*
 * Stores hatch styles as binary records and keeps tables of them, loaded from a library folder or
 * from a drawing stream. A style record nests linetype and symbol records without lengths, so
 * writing and reading must follow the same field order exactly. Reading fills a temporary style
 * and replaces the target at the end, while the table methods clear their contents first and then
 * add style by style. Families come from a text file for a folder, and from the styles themselves
 * for a stream.
 */
#include "drawing/hatch_style.h"

#include <cmath>

#include "drawing/shape_symbol.h"
#include "drawing/style_library.h"
#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "styles/style_file.h"

namespace drawing {

namespace lib = style_library;

namespace {
// A distance between lines or symbols below this would never advance the fill.
constexpr double kMinPatternDistance = 1e-7;
// Version, comment, family, two doubles, int32, int16, byte, two list versions and counts.
constexpr size_t kMinStyleBytes = 4 + 4 + 4 + 8 + 8 + 4 + 2 + 1 + 2 * (4 + 4);
// Version, the smallest linetype record, two int16, five doubles.
constexpr size_t kMinPatternLineBytes = 4 + 44 + 4 + 5 * 8;
// Version, the smallest symbol record, two int16, eight doubles.
constexpr size_t kMinSymbolPatternBytes = 4 + 8 + 4 + 8 * 8;

// The sign is ignored, so a row distance of -5 is accepted, while 0, NaN and infinity are not.
bool Advances(double distance) { return std::isfinite(distance) && std::fabs(distance) >= kMinPatternDistance; }
}  // namespace

// A new pattern gets an empty symbol so that HatchStyle::Read can read into it directly. The
// pointer is null only after a move from the pattern or a copy of such a one, and the methods
// below allow for that.
HatchSymbolPattern::HatchSymbolPattern() : symbol(std::make_unique<ShapeSymbol>()) {}
HatchSymbolPattern::~HatchSymbolPattern() = default;
HatchSymbolPattern::HatchSymbolPattern(const HatchSymbolPattern& o)
    : symbol(o.symbol ? std::make_unique<ShapeSymbol>(*o.symbol) : nullptr),
      colour(o.colour),
      lineweight(o.lineweight),
      scale(o.scale),
      rotation(o.rotation),
      gridAngle(o.gridAngle),
      skewAngle(o.skewAngle),
      spacing(o.spacing),
      rowDistance(o.rowDistance),
      originX(o.originX),
      originY(o.originY) {}
// The copy is made before anything is assigned, so a failed allocation leaves this pattern as it
// was.
HatchSymbolPattern& HatchSymbolPattern::operator=(const HatchSymbolPattern& o) {
  if (this != &o) {
    HatchSymbolPattern copy(o);
    *this = std::move(copy);
  }
  return *this;
}
HatchSymbolPattern::HatchSymbolPattern(HatchSymbolPattern&&) noexcept = default;
HatchSymbolPattern& HatchSymbolPattern::operator=(HatchSymbolPattern&&) noexcept = default;

// Numbers are compared exactly, without a tolerance. Symbols are compared by content, because two
// equal patterns hold separate objects.
bool HatchSymbolPattern::operator==(const HatchSymbolPattern& o) const {
  if (colour != o.colour || lineweight != o.lineweight || scale != o.scale || rotation != o.rotation ||
      gridAngle != o.gridAngle || skewAngle != o.skewAngle || spacing != o.spacing || rowDistance != o.rowDistance ||
      originX != o.originX || originY != o.originY)
    return false;
  // With at least one pointer null, the patterns are equal only when both are.
  if (!symbol || !o.symbol) return symbol == o.symbol;
  return *symbol == *o.symbol;
}

// The order of the calls is the file format, and Read mirrors it. Only a null writer stops the
// work at once; a nested failure is remembered while the rest is still written, so the caller must
// check the result before using the bytes.
bool HatchStyle::Write(platform::ByteWriter* out, bool withName) const {
  if (!out) return false;
  const std::string& version = styles::StyleFileVersion();
  out->WriteString(version);
  if (withName) out->WriteString(name);
  out->WriteString(comment);
  out->WriteString(family);
  out->WriteF64(scale);
  out->WriteF64(angle);
  out->WriteI32(backgroundFill);
  out->WriteI16(fillColour);
  out->WriteU8(fillTransparency);
  bool ok = true;
  out->WriteString(version);
  out->WriteI32(static_cast<int32_t>(lines.size()));
  for (const HatchPatternLine& l : lines) {
    out->WriteString(version);
    // The write comes before the test of ok, so an earlier failure does not skip this record.
    ok = l.linetype.Write(out, true) && ok;
    out->WriteI16(l.colour);
    out->WriteI16(l.lineweight);
    for (double v : {l.angle, l.shift, l.rowDistance, l.originX, l.originY}) out->WriteF64(v);
  }
  out->WriteString(version);
  out->WriteI32(static_cast<int32_t>(symbolPatterns.size()));
  for (const HatchSymbolPattern& p : symbolPatterns) {
    out->WriteString(version);
    // A missing symbol is written as an empty one, which keeps the following fields where Read
    // expects them.
    const ShapeSymbol empty;
    ok = (p.symbol ? *p.symbol : empty).Write(*out, true) && ok;
    out->WriteI16(p.colour);
    out->WriteI16(p.lineweight);
    // Rotation precedes scale here, unlike in the struct, and Read uses this same order.
    for (double v : {p.rotation, p.scale, p.gridAngle, p.skewAngle, p.spacing, p.rowDistance, p.originX, p.originY})
      out->WriteF64(v);
  }
  return ok;
}

bool HatchStyle::Read(platform::ByteReader& in, bool withName, std::string_view sourcePath) {
  if (!styles::ReadAcceptedVersion(in, styles::StyleFileVersion(), sourcePath)) return false;
  HatchStyle r;
  // Without a stored name the present one is kept; LoadFile sets it from the path beforehand.
  r.name = name;
  int32_t count = 0;
  // The name is read only when withName is set, so the flag must match the one used for writing,
  // or all later fields shift. The count is read against the smallest line record, 92 bytes.
  if ((withName && !in.ReadString(r.name)) || !in.ReadString(r.comment) || !in.ReadString(r.family) ||
      !in.ReadF64(r.scale) || !in.ReadF64(r.angle) || !in.ReadI32(r.backgroundFill) || !in.ReadI16(r.fillColour) ||
      !in.ReadU8(r.fillTransparency) || !lib::SkipVersion(in) || !lib::ReadCount(in, kMinPatternLineBytes, count))
    return false;
  // The nested records carry no length: past one that cannot be read (a
  // newer version included) the rest of the style cannot be found.
  for (int32_t i = 0; i < count; ++i) {
    HatchPatternLine l;
    if (!lib::SkipVersion(in) || !l.linetype.Read(in, true, sourcePath) || !in.ReadI16(l.colour) ||
        !in.ReadI16(l.lineweight))
      return false;
    for (double* v : {&l.angle, &l.shift, &l.rowDistance, &l.originX, &l.originY})
      if (!in.ReadF64(*v)) return false;
    // The test comes after the whole record is read, so a dropped line still leaves the stream at
    // the next one.
    if (Advances(l.rowDistance)) r.lines.push_back(std::move(l));
  }
  if (!lib::SkipVersion(in) || !lib::ReadCount(in, kMinSymbolPatternBytes, count)) return false;
  for (int32_t i = 0; i < count; ++i) {
    HatchSymbolPattern p;
    if (!lib::SkipVersion(in) || !p.symbol->Read(in, true, sourcePath) || !in.ReadI16(p.colour) ||
        !in.ReadI16(p.lineweight))
      return false;
    for (double* v : {&p.rotation, &p.scale, &p.gridAngle, &p.skewAngle, &p.spacing, &p.rowDistance, &p.originX,
                      &p.originY})
      if (!in.ReadF64(*v)) return false;
    // A grid advances in two directions, so both distances must pass. The default spacing of 0
    // would be dropped.
    if (Advances(p.spacing) && Advances(p.rowDistance)) r.symbolPatterns.push_back(std::move(p));
  }
  *this = std::move(r);
  return true;
}

bool HatchStyle::LoadFile(const std::string& path) {
  // The name is set before the file is opened and stays changed when loading fails, unlike the
  // other fields.
  name = platform::paths::Stem(path);
  platform::ByteReader in;
  if (!styles::OpenStyleFile(path, in)) return false;
  return Read(in, false, path);
}

bool HatchStyle::SaveFile(const std::string& path) const {
  platform::ByteWriter out;
  // The record is completed in memory first, so a style that cannot be written does not touch the
  // file.
  if (!Write(out, false)) return false;
  return styles::SaveStyleFile(path, out);
}

void HatchStyleTable::Assign(const HatchStyleTable& other) {
  // Clearing would empty the source too if a table were assigned to itself.
  if (this == &other) return;
  Clear();
  for (const auto& e : other.entries_) Add(*e);
  families_ = other.families_;
}

void HatchStyleTable::Clear() {
  ClearEntries();
  families_.RemoveAll();
}

// The old list is dropped before the file is looked for. Lines may end in either style and blank
// ones are skipped: "A\r\n\r\nB" gives A and B.
bool HatchStyleTable::LoadFamilies(const std::string& folder) {
  families_.RemoveAll();
  std::string text;
  const std::string path = platform::paths::Join(folder, std::string(kFamiliesFile));
  if (!platform::paths::FileExists(path) || !platform::ReadTextFile(path, text)) return false;
  for (std::string line : platform::text::Split(platform::text::FromStored(text), '\n')) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) families_.InsertUnique(line);
  }
  return true;
}

// The folder is checked before clearing, which is what keeps the table on failure. A missing
// family list and unreadable style files are passed over, so true does not mean that everything
// was loaded.
bool HatchStyleTable::LoadFolder(const std::string& folder) {
  if (!platform::paths::FolderExists(folder)) return false;
  Clear();
  LoadFamilies(folder);
  for (const std::string& path : lib::ListLibraryFiles(folder, HatchStyle::kFileExtension)) {
    auto style = std::make_unique<HatchStyle>();
    if (style->LoadFile(path)) AddOwned(style);
  }
  return true;
}

// The family list is not written. Read rebuilds it from the styles, so a family that no style uses
// does not come back.
bool HatchStyleTable::Write(platform::ByteWriter& out) const {
  out.WriteString(styles::StyleFileVersion());
  out.WriteI32(GetCount());
  bool ok = true;
  for (const auto& e : entries_) ok = e->Write(out, true) && ok;
  return ok;
}

bool HatchStyleTable::Read(platform::ByteReader& in, std::string_view sourcePath) {
  Clear();
  int32_t count = 0;
  // The table's own version text is not compared; each style's is.
  if (!lib::SkipVersion(in) || !lib::ReadCount(in, kMinStyleBytes, count)) return false;
  for (int32_t i = 0; i < count; ++i) {
    auto style = std::make_unique<HatchStyle>();
    // A style that cannot be read ends the table, since the next one cannot be located. The styles
    // added before it remain.
    if (!style->Read(in, true, sourcePath)) return false;
    // The name is made unique before the style joins the table.
    MakeUniqueName(*style);
    if (!style->family.empty()) families_.InsertUnique(style->family);
    AddOwned(style);
  }
  return true;
}

}  // namespace drawing
