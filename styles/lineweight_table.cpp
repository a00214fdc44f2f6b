/*
 * Holds the pen widths on offer as hundredths of a millimetre, with one display text per width
 * kept at the same position in a second list. A change to the widths, the unit or the default
 * makes the texts stale, so the methods here that change them end in RebuildTexts. Typed numbers
 * pass through ToHundredths and are then placed by InsertSorted, while changes at a position are
 * first checked by CanModify or CanSetDefault. Read and Write must keep the same field order.
 */
#include "styles/lineweight_table.h"

#include <cmath>
#include <cstdlib>

#include "platform/string_table.h"
#include "platform/text.h"
#include "styles/style_file.h"

namespace {

// The negative entries come first and stand for the named choices in FormatValue. From 0 on the
// values rise, which InsertSorted needs to find its place.
constexpr int32_t kInitialValues[] = {-1, -2, -3, -4, -5, 0,   5,   10,  15,  20,  25,  30,  35,  40,  50,
                                      60, 70, 80, 90, 100, 120, 140, 160, 180, 200, 220, 240, 260, 280, 300};
// Number of negative entries at the front of the list. FillLineweightCombo uses it as the position
// of the first real width, so these entries must stay in front.
constexpr int kSpecialCount = 5;
}  // namespace

LineweightTable::LineweightTable() : values_(std::begin(kInitialValues), std::end(kInitialValues)) {
  colorWeights.fill(25);
  RebuildTexts();
}

// The count takes 32 bits but each width only 16, which is why ToHundredths limits its result to
// 32767. The picked value, the palette and the special-value switch are not stored.
bool LineweightTable::Write(platform::ByteWriter& out) const {
  out.WriteString(styles::StyleFileVersion());
  out.WriteI32(GetCount());
  for (const int32_t v : values_) out.WriteI16(static_cast<int16_t>(v));
  for (const int16_t w : colorWeights) out.WriteI16(w);
  out.WriteI32(unit);
  out.WriteI16(defaultWeight);
  out.WriteI32(applyToScreen);
  out.WriteI32(colorWeightsWhenPrinting);
  return true;
}

bool LineweightTable::Read(platform::ByteReader& in, std::string_view sourcePath) {
  if (!styles::ReadAcceptedVersion(in, styles::StyleFileVersion(), sourcePath)) return false;
  int32_t n = 0;
  in.ReadI32(n);
  // The count is checked before it sizes the vector and drives the loop; 2 is the stored size of
  // one width in bytes.
  if (!in.CheckCount(n, 2)) return false;
  std::vector<int32_t> values;
  values.reserve(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    int16_t v = 0;
    in.ReadI16(v);
    values.push_back(v);
  }
  std::array<int16_t, 256> weights{};
  for (auto& w : weights) in.ReadI16(w);
  int32_t u = 0, screen = 0, printing = 0;
  int16_t def = 0;
  in.ReadI32(u);
  in.ReadI16(def);
  in.ReadI32(screen);
  in.ReadI32(printing);
  // The single reads above go unchecked because this one test covers them. Everything so far sits
  // in locals, so leaving here changes no member.
  if (in.Failed()) return false;
  values_ = std::move(values);
  colorWeights = weights;
  // A stored unit other than 1 becomes millimetres, as in SetUnit.
  unit = (u == 1) ? 1 : 0;
  defaultWeight = def;
  applyToScreen = screen;
  colorWeightsWhenPrinting = printing;
  RebuildTexts();
  return true;
}

bool LineweightTable::SaveFile(const std::string& path) const {
  platform::ByteWriter out;
  Write(out);
  return styles::SaveStyleFile(path, out);
}

bool LineweightTable::LoadFile(const std::string& path) {
  platform::ByteReader in;
  if (!styles::OpenStyleFile(path, in)) return false;
  return Read(in, path);
}

int LineweightTable::GetByColor(int color) const {
  if (color < 0 || color > 255) return 0;
  return colorWeights[static_cast<size_t>(color)];
}

int LineweightTable::GetValue(int position) const {
  return position >= 0 && position < GetCount() ? values_[static_cast<size_t>(position)] : 0;
}

std::string LineweightTable::GetText(int position) const {
  return position >= 0 && position < static_cast<int>(texts_.size()) ? texts_[static_cast<size_t>(position)]
                                                                     : std::string();
}

int LineweightTable::FindValue(int value) const {
  for (int i = 0; i < GetCount(); ++i)
    if (values_[static_cast<size_t>(i)] == value) return i;
  return -1;
}

double LineweightTable::ToDisplayValue(int hundredths, int u) const {
  if (u < 0) u = unit;
  // The small addition stays under half of the last digit FormatValue prints. In millimetres 25
  // becomes 0.2549, which prints as 0.25.
  return u == 1 ? hundredths / 2540.0 + 0.00049 : hundredths * 0.01 + 0.0049;
}

int LineweightTable::ToHundredths(double value, int u) const {
  if (u < 0) u = unit;
  // Adding 0.49 before the cast cuts off the fraction rounds to the nearest step: 0.29 * 100 may
  // come out just below 29 and still gives 29.
  const double h = u == 1 ? value * 2540.0 + 0.49 : value * 100.0 + 0.49;
  // Tested before the cast, since converting a double that does not fit an int is undefined. NaN
  // compares false with 0 and so gives 32767.
  if (!std::isfinite(h) || std::fabs(h) > 32767.0) return h < 0 ? -32767 : 32767;
  return static_cast<int>(h);
}

std::string LineweightTable::FormatValue(int v) const {
  switch (v) {
    case -5: return platform::LoadText(platform::text_id::kByColor);
    case -4: return platform::LoadText(platform::text_id::kByLinetype);
    case -3: return platform::LoadText(platform::text_id::kDefault);
    case -2: return platform::LoadText(platform::text_id::kByBlock);
    case -1: return platform::LoadText(platform::text_id::kByLayer);
    default: break;
  }
  std::string text = unit == 1 ? platform::text::StrFormat("%.3lf''", ToDisplayValue(v))
                               : platform::text::StrFormat("%.2lf mm", ToDisplayValue(v));
  if (v == defaultWeight) text += " (" + platform::LoadText(platform::text_id::kDefault) + ")";
  return text;
}

void LineweightTable::RebuildTexts() {
  texts_.clear();
  for (const int32_t v : values_) texts_.push_back(FormatValue(v));
}

bool LineweightTable::InsertSorted(int value) {
  size_t at = 0;
  // For a width of 0 or more the loop passes the negative entries, as each is smaller. 27 stops at
  // 30 and goes in before it; 25 meets its equal and is refused.
  while (at < values_.size() && value >= values_[at]) {
    if (value == values_[at]) return false;
    ++at;
  }
  values_.insert(values_.begin() + static_cast<std::ptrdiff_t>(at), value);
  RebuildTexts();
  return true;
}

LineweightTable::ComboContents LineweightTable::FillLineweightCombo(bool skipSpecial, int byLayerValue,
                                                                     int byLinetypeValue, int byColorValue) const {
  ComboContents c;
  // Images are indexed by list position, so the five front slots are filled even when the special
  // items are skipped. The caller supplies what to draw for -1, -4 and -5; -2 and -3 get 0.
  c.imageValues = {byLayerValue, 0, 0, byLinetypeValue, byColorValue};
  for (int i = kSpecialCount; i < GetCount(); ++i) c.imageValues.push_back(values_[static_cast<size_t>(i)]);
  for (int i = skipSpecial ? kSpecialCount : 0; i < GetCount(); ++i)
    c.items.push_back({"  " + GetText(i), values_[static_cast<size_t>(i)], i});
  if (!skipSpecial)
    c.items.push_back({"  " + platform::LoadText(platform::text_id::kLineweightManager), kManagerItem, -1});
  return c;
}

std::vector<int> LineweightTable::ManagerRows() const {
  std::vector<int> rows;
  for (int i = 0; i < GetCount(); ++i)
    if (showSpecialValues || values_[static_cast<size_t>(i)] >= 0) rows.push_back(i);
  return rows;
}

bool LineweightTable::CanModify(int position) const {
  if (position <= 0 || position >= GetCount()) return false;
  const int v = values_[static_cast<size_t>(position)];
  // The negative entries, 0 and the current default can be neither changed nor removed.
  return v > 0 && v != defaultWeight;
}

bool LineweightTable::CanSetDefault(int position) const {
  if (position <= 0 || position >= GetCount()) return false;
  const int v = values_[static_cast<size_t>(position)];
  // Unlike CanModify this lets 0 through, so a zero width can become the default.
  return v >= 0 && v != defaultWeight;
}

bool LineweightTable::NewLineweight(double typed) {
  // A typed sign means nothing for a pen width.
  return InsertSorted(ToHundredths(std::fabs(typed)));
}

bool LineweightTable::ModifyLineweight(int position, double typed) {
  if (!CanModify(position)) return false;
  values_.erase(values_.begin() + position);
  // The old width is already gone, so typing it again puts it back. If the new one equals another
  // entry, InsertSorted adds nothing and returns before its own rebuild, and the call below brings
  // the texts in line with the shorter list.
  InsertSorted(ToHundredths(std::fabs(typed)));
  RebuildTexts();
  return true;
}

bool LineweightTable::RemoveLineweight(int position) {
  if (!CanModify(position)) return false;
  values_.erase(values_.begin() + position);
  RebuildTexts();
  return true;
}

bool LineweightTable::SetDefaultAt(int position) {
  if (!CanSetDefault(position)) return false;
  defaultWeight = static_cast<int16_t>(values_[static_cast<size_t>(position)]);
  RebuildTexts();
  return true;
}

void LineweightTable::SetUnit(int u) {
  unit = u == 1 ? 1 : 0;
  RebuildTexts();
}

void LineweightTable::ApplyToColors(const std::vector<int>& colors, int value) {
  for (const int c : colors)
    if (c >= 0 && c <= 255) colorWeights[static_cast<size_t>(c)] = static_cast<int16_t>(value);
}
