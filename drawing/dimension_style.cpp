/*
 * Stores, compares and tables dimension style records. One field list, ForEachField, is walked by
 * three small visitors that write, read or compare each field by its type, so the file layout and
 * equality follow the same order. A style record opens with a version, and its name follows the
 * fields only inside a table. The table owns its styles in a vector and finds named ones through a
 * map of indices that must stay in step with it. Loading clears the table, fills it through Add
 * and then makes sure "Standard" is there.
 */
#include "drawing/dimension_style.h"

#include <cmath>
#include <type_traits>

#include "drawing/style_library.h"
#include "platform/paths.h"
#include "styles/style_file.h"

namespace drawing {

namespace lib = style_library;

namespace {

// Reals of two styles closer than this are the same setting.
constexpr double kSameReal = 1e-7;
// Well below the smallest record (five empty texts, three linetype records, a
// text style record and about 150 bytes of numbers): a floor to check counts.
constexpr size_t kMinStyleBytes = 216;

// Calls f(a.field, b.field) for the fields 1 to 90 of the record, in record
// order; read, write and comparison share this one list.
template <class A, class B, class F>
void ForEachField(A& a, B& b, F&& f) {
  // Has to stay the first call, because FieldComparer skips whichever field it is handed first.
  // Moving, adding or dropping a line anywhere in this list changes the stored layout, so reserved
  // fields keep their places too.
  f(a.description, b.description);
  f(a.dimLineColor, b.dimLineColor);
  f(a.dimLineLinetypeMode, b.dimLineLinetypeMode);
  f(a.dimLineLinetype, b.dimLineLinetype);
  f(a.dimLineLineweight, b.dimLineLineweight);
  f(a.dimLineExtension, b.dimLineExtension);
  f(a.baselineSpacing, b.baselineSpacing);
  f(a.suppressDimLine1, b.suppressDimLine1);
  f(a.suppressDimLine2, b.suppressDimLine2);
  f(a.extLineColor, b.extLineColor);
  f(a.extLine1LinetypeMode, b.extLine1LinetypeMode);
  f(a.extLine1Linetype, b.extLine1Linetype);
  f(a.extLine2LinetypeMode, b.extLine2LinetypeMode);
  f(a.extLine2Linetype, b.extLine2Linetype);
  f(a.extLineLineweight, b.extLineLineweight);
  f(a.suppressExtLine1, b.suppressExtLine1);
  f(a.suppressExtLine2, b.suppressExtLine2);
  f(a.extBeyondDimLine, b.extBeyondDimLine);
  f(a.extLineOffset, b.extLineOffset);
  f(a.fixedLengthExtLines, b.fixedLengthExtLines);
  f(a.extLineLength, b.extLineLength);
  f(a.arrowhead1, b.arrowhead1);
  f(a.arrowhead2, b.arrowhead2);
  f(a.leaderArrowhead, b.leaderArrowhead);
  f(a.arrowSize, b.arrowSize);
  f(a.centreMarkType, b.centreMarkType);
  f(a.centreMarkSize, b.centreMarkSize);
  f(a.arcSymbolPosition, b.arcSymbolPosition);
  f(a.reservedAngle, b.reservedAngle);
  f(a.textStyle, b.textStyle);
  f(a.textColor, b.textColor);
  f(a.textBackground, b.textBackground);
  f(a.textHeight, b.textHeight);
  f(a.exchangeToleranceFactor, b.exchangeToleranceFactor);
  f(a.frameText, b.frameText);
  f(a.textVerticalPosition, b.textVerticalPosition);
  f(a.textHorizontalPosition, b.textHorizontalPosition);
  f(a.textGap, b.textGap);
  f(a.textAligned, b.textAligned);
  f(a.fitOption, b.fitOption);
  f(a.suppressOutside, b.suppressOutside);
  f(a.textMovement, b.textMovement);
  f(a.reservedInteger, b.reservedInteger);
  f(a.overallScale, b.overallScale);
  f(a.userTextPosition, b.userTextPosition);
  f(a.forceLineInside, b.forceLineInside);
  f(a.linearFormat, b.linearFormat);
  f(a.linearPrecision, b.linearPrecision);
  f(a.reservedFormat, b.reservedFormat);
  f(a.decimalSeparator, b.decimalSeparator);
  f(a.rounding, b.rounding);
  f(a.prefix, b.prefix);
  f(a.suffix, b.suffix);
  f(a.linearScale, b.linearScale);
  f(a.reservedFlag, b.reservedFlag);
  f(a.zeros, b.zeros);
  f(a.angleFormat, b.angleFormat);
  f(a.anglePrecision, b.anglePrecision);
  f(a.angleSuppressLeading, b.angleSuppressLeading);
  f(a.angleSuppressTrailing, b.angleSuppressTrailing);
  f(a.alternateUnits, b.alternateUnits);
  f(a.alternateFormat, b.alternateFormat);
  f(a.alternatePrecision, b.alternatePrecision);
  f(a.alternateFactor, b.alternateFactor);
  f(a.alternateRounding, b.alternateRounding);
  f(a.alternatePrefix, b.alternatePrefix);
  f(a.alternateSuffix, b.alternateSuffix);
  f(a.alternateZeros, b.alternateZeros);
  f(a.alternatePlacement, b.alternatePlacement);
  f(a.toleranceMethod, b.toleranceMethod);
  f(a.tolerancePrecision, b.tolerancePrecision);
  f(a.upperDeviation, b.upperDeviation);
  f(a.lowerDeviation, b.lowerDeviation);
  f(a.toleranceHeightFactor, b.toleranceHeightFactor);
  f(a.toleranceVerticalPosition, b.toleranceVerticalPosition);
  f(a.toleranceZeros, b.toleranceZeros);
  f(a.alternateTolerancePrecision, b.alternateTolerancePrecision);
  f(a.alternateToleranceZeros, b.alternateToleranceZeros);
}

// The C++ type of the field picks its encoding, so changing a member's type in the header changes
// the record. The second argument is ignored.
struct FieldWriter {
  platform::ByteWriter& out;
  bool ok = true;
  template <class T>
  void operator()(const T& v, const T&) {
    if constexpr (std::is_same_v<T, std::string>) {
      out.WriteString(v);
    } else if constexpr (std::is_same_v<T, Linetype>) {
      // Write stands left of && so that it still runs after an earlier failure, and ok then stays
      // false.
      ok = v.Write(out, true) && ok;
    } else if constexpr (std::is_same_v<T, TextStyle>) {
      ok = v.Write(&out, true) && ok;
    } else if constexpr (std::is_same_v<T, DimZeroSuppression>) {
      // The reader takes these four bytes in the same order.
      for (uint8_t b : {v.leading, v.trailing, v.zeroFeet, v.zeroInches}) out.WriteU8(b);
    } else if constexpr (std::is_enum_v<T> || std::is_same_v<T, int16_t>) {
      out.WriteI16(static_cast<int16_t>(v));
    } else if constexpr (std::is_same_v<T, uint8_t>) {
      out.WriteU8(v);
    } else if constexpr (std::is_same_v<T, float>) {
      out.WriteF32(v);
    } else {
      // Stops the build for a field type without a branch above, which would otherwise be stored
      // as a double.
      static_assert(std::is_same_v<T, double>);
      out.WriteF64(v);
    }
  }
};

struct FieldReader {
  platform::ByteReader& in;
  std::string_view sourcePath;
  bool ok = true;
  template <class T>
  void operator()(T& v, T&) {
    // The branches below overwrite ok, so without this return a later successful read would hide
    // the failure and fields would be taken from the wrong offset.
    if (!ok) return;
    if constexpr (std::is_same_v<T, std::string>) {
      ok = in.ReadString(v);
    } else if constexpr (std::is_same_v<T, Linetype>) {
      ok = v.Read(in, true, sourcePath);
    } else if constexpr (std::is_same_v<T, TextStyle>) {
      ok = v.Read(in, true, sourcePath);
    } else if constexpr (std::is_same_v<T, DimZeroSuppression>) {
      ok = in.ReadU8(v.leading) && in.ReadU8(v.trailing) && in.ReadU8(v.zeroFeet) && in.ReadU8(v.zeroInches);
    } else if constexpr (std::is_enum_v<T>) {
      int16_t raw = 0;
      ok = in.ReadI16(raw);
      // Assigned even when the read failed; CDimensionStyle::Read then drops the whole working
      // copy.
      v = static_cast<T>(raw);
    } else if constexpr (std::is_same_v<T, int16_t>) {
      ok = in.ReadI16(v);
    } else if constexpr (std::is_same_v<T, uint8_t>) {
      ok = in.ReadU8(v);
    } else if constexpr (std::is_same_v<T, float>) {
      ok = in.ReadF32(v);
    } else {
      static_assert(std::is_same_v<T, double>);
      ok = in.ReadF64(v);
    }
  }
};

// Carries state from field to field, so each comparison needs a fresh one.
struct FieldComparer {
  bool equal = true;
  bool first = true;  // the description, which is not compared
  template <class T>
  void operator()(const T& a, const T& b) {
    if (first) {
      first = false;
      return;
    }
    if (!equal) return;
    if constexpr (std::is_same_v<T, Linetype>) {
      equal = a.name == b.name;
    } else if constexpr (std::is_same_v<T, TextStyle>) {
      equal = a.IsEqual(b);
    } else if constexpr (std::is_floating_point_v<T>) {
      // The tolerance is absolute. Neighbouring floats near 5.0 lie about 4.8e-7 apart, so float
      // sizes from 1.0 up must match exactly, while doubles get real slack. A NaN makes the styles
      // differ.
      equal = std::fabs(static_cast<double>(a) - static_cast<double>(b)) <= kSameReal;
    } else {
      equal = a == b;
    }
  }
};

}  // namespace

// Sets the seven sizes that have no initializer in the class. With a unitFactor of 25.4 a 5 mm
// text height becomes about 0.197 drawing units. The factor must not be zero.
CDimensionStyle::CDimensionStyle(double unitFactor) {
  const auto mm = [unitFactor](double size) { return static_cast<float>(size / unitFactor); };
  baselineSpacing = mm(5.0);
  extBeyondDimLine = mm(2.0);
  extLineOffset = mm(1.0);
  arrowSize = mm(2.0);
  centreMarkSize = mm(2.0);
  textHeight = mm(5.0);
  textGap = mm(2.0);
  textStyle.name = std::string(kStandardName);
}

bool CDimensionStyle::IsEqual(const CDimensionStyle& other) const {
  FieldComparer compare;
  // The visitor is passed as an lvalue, so ForEachField works on this object and the result can be
  // read from it afterwards.
  ForEachField(*this, other, compare);
  return compare.equal;
}

// On failure out already holds part or all of the record, so the caller has to discard it.
bool CDimensionStyle::Write(platform::ByteWriter& out, bool withName) const {
  out.WriteString(styles::StyleFileVersion());
  FieldWriter writer{out};
  ForEachField(*this, *this, writer);
  if (withName) out.WriteString(name);
  return writer.ok;
}

bool CDimensionStyle::Read(platform::ByteReader& in, bool withName, std::string_view sourcePath) {
  if (!styles::ReadAcceptedVersion(in, styles::StyleFileVersion(), sourcePath)) return false;
  // Starts from the current style so that what the stream does not supply, such as the kind texts
  // or the name when withName is false, survives the final assignment.
  CDimensionStyle r(*this);
  FieldReader reader{in, sourcePath};
  ForEachField(r, r, reader);
  if (!reader.ok || (withName && !in.ReadString(r.name)) || in.Failed()) return false;
  *this = std::move(r);
  return true;
}

bool CDimensionStyle::LoadFile(const std::string& path) {
  platform::ByteReader in;
  if (!styles::OpenStyleFile(path, in)) return false;
  if (!Read(in, false, path)) return false;
  // Set only after a successful read, so a failed load keeps the old name as well.
  name = platform::paths::Stem(path);
  return true;
}

bool CDimensionStyle::SaveFile(const std::string& path) const {
  platform::ByteWriter out;
  // Returns before SaveStyleFile, so an incomplete record is not saved to path.
  if (!Write(out, false)) return false;
  return styles::SaveStyleFile(path, out);
}

CDimensionStyleTable::CDimensionStyleTable() { EnsureStandard(); }

// The table keeps ownership. The pointer survives later Adds, since the vector holds pointers, but
// not DeleteAll or a load. Renaming a style through it would leave its old key in nameMap_.
CDimensionStyle* CDimensionStyleTable::GetAt(int index) const {
  return index >= 0 && index < GetCount() ? styles_[static_cast<size_t>(index)].get() : nullptr;
}

bool CDimensionStyleTable::IsValidIndex(int index) const {
  const CDimensionStyle* s = GetAt(index);
  return s && !s->name.empty();
}

int CDimensionStyleTable::IndexByName(std::string_view name) const {
  // Unnamed styles have no map entry, so several can coexist without counting as duplicates.
  if (name.empty()) return -1;
  const auto it = nameMap_.find(lib::NameKey(name));
  return it == nameMap_.end() ? -1 : it->second;
}

CDimensionStyle* CDimensionStyleTable::FindByName(std::string_view name) const { return GetAt(IndexByName(name)); }

// The argument is moved from only on success. Styles are only appended or all cleared together,
// which keeps the indices in nameMap_ valid.
int CDimensionStyleTable::Add(std::unique_ptr<CDimensionStyle>& style) {
  if (!style) return -1;
  if (!style->name.empty() && IndexByName(style->name) >= 0) return -1;
  const int index = GetCount();
  if (!style->name.empty()) nameMap_[lib::NameKey(style->name)] = index;
  styles_.push_back(std::move(style));
  return index;
}

int CDimensionStyleTable::AddCopy(const CDimensionStyle& style) {
  auto copy = std::make_unique<CDimensionStyle>(style);
  return Add(copy);
}

void CDimensionStyleTable::MakeNameUnique(CDimensionStyle& style) const {
  const std::string base = style.name;
  // Each try starts again from base: with "Arch" and "Arch_1" taken, "Arch" becomes "Arch_2", not
  // "Arch_1_2". An empty name is left alone.
  for (int k = 1; IndexByName(style.name) >= 0; ++k) style.name = base + "_" + std::to_string(k);
}

void CDimensionStyleTable::EnsureStandard() {
  // An existing "Standard" is kept as it is, even if it was made for another unit factor.
  if (IndexByName(CDimensionStyle::kStandardName) >= 0) return;
  auto standard = std::make_unique<CDimensionStyle>(unitFactor_);
  standard->name = std::string(CDimensionStyle::kStandardName);
  Add(standard);
}

// Leaves no "Standard" behind; callers that need one call EnsureStandard afterwards.
void CDimensionStyleTable::DeleteAll() {
  styles_.clear();
  nameMap_.clear();
}

void CDimensionStyleTable::CopyFrom(const CDimensionStyleTable& other) {
  // Without this test DeleteAll would empty the source before it is copied.
  if (this == &other) return;
  DeleteAll();
  // Names are already unique in other, so indices carry over. The unit factor does not, and
  // "Standard" is present only if other has it.
  for (const auto& s : other.styles_) AddCopy(*s);
}

bool CDimensionStyleTable::LoadFolder(const std::string& folder) {
  if (!platform::paths::FolderExists(folder)) return false;
  DeleteAll();
  for (const std::string& path : lib::ListLibraryFiles(folder, CDimensionStyle::kFileExtension)) {
    auto style = std::make_unique<CDimensionStyle>(unitFactor_);
    // When two file names differ only in case, Add refuses the second and it is freed with the
    // local pointer.
    if (style->LoadFile(path)) Add(style);
  }
  EnsureStandard();
  return true;
}

bool CDimensionStyleTable::Write(platform::ByteWriter& out) const {
  out.WriteString(styles::StyleFileVersion());
  out.WriteI32(GetCount());
  bool ok = true;
  // Every style is written even after a failure, so the number of records attempted matches the
  // count above.
  for (const auto& s : styles_) ok = s->Write(out, true) && ok;
  return ok;
}

bool CDimensionStyleTable::Read(platform::ByteReader& in, std::string_view sourcePath) {
  DeleteAll();
  if (!styles::ReadAcceptedVersion(in, styles::StyleFileVersion(), sourcePath)) return false;
  const bool ok = ReadStyles(in, sourcePath);
  // Runs after a partial read too, so the styles that were read are joined by "Standard" if it is
  // not among them.
  EnsureStandard();
  return ok;
}

bool CDimensionStyleTable::ReadStyles(platform::ByteReader& in, std::string_view sourcePath) {
  int32_t n = 0;
  if (!lib::ReadCount(in, kMinStyleBytes, n)) return false;
  for (int32_t i = 0; i < n; ++i) {
    auto style = std::make_unique<CDimensionStyle>(unitFactor_);
    // Records carry no length: one that cannot be read leaves the rest unreadable.
    if (!style->Read(in, true, sourcePath)) return false;
    // Must come before Add, which would refuse a repeated name and so shift every later style down
    // one index.
    MakeNameUnique(*style);
    Add(style);
  }
  return true;
}

CDimensionStyleTable::ComboContents CDimensionStyleTable::FillCombo(std::string_view currentText,
                                                                    int currentData) const {
  const bool remember = currentData == -1 || currentData == -2 || currentData == -3;
  const std::string_view remembered = remember ? currentText : std::string_view{};
  ComboContents c;
  // The value is the table index, not the list position: with an unnamed style at index 1, the
  // second item carries the value 2.
  for (int i = 0; i < GetCount(); ++i)
    if (IsValidIndex(i)) c.items.push_back({styles_[static_cast<size_t>(i)]->name, i});
  if (c.items.empty()) return c;
  c.selected = 0;
  // An empty remembered text matches the first item. A remembered "Arch" picks "Arch_1" if that
  // comes before "Arch", and with no match the selection stays 0.
  for (size_t i = 0; i < c.items.size(); ++i)
    if (c.items[i].text.compare(0, remembered.size(), remembered) == 0) {
      c.selected = static_cast<int>(i);
      break;
    }
  return c;
}

}  // namespace drawing
