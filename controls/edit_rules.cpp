/*
 * Decides which characters an edit takes and turns values into text and back, without touching a
 * widget. Typed characters are tested one at a time as code points, pasted text is cut down as a
 * whole, and step functions take the old value and return the new one for the caller to write.
 * Character sets are compared as code points too, so their text is decoded, filtered and encoded
 * again.
 */
#include "controls/edit_rules.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/units_of_measure.h"

namespace controls {

namespace text = platform::text;

Rgb ColorKindColor(int kind) {
  switch (kind) {
    case 1: return {255, 255, 192};
    case 2: return {220, 255, 220};
    case 3: return {192, 255, 255};
    case 4: return {235, 235, 255};
    default: return {255, 255, 255};
  }
}

char DecimalSeparator() {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%.2f", 0.0);
  return buf[1];
}

StepConstants StepConstantsFor(bool inch) {
  // The order is start, small, large: outside inches, a value near zero jumps to 1, arrows move by
  // at least 0.5 and page keys by at least 2.5.
  return inch ? StepConstants{0.05, 0.025, 0.1} : StepConstants{1.0, 0.5, 2.5};
}

// The step is a share of the value (10 % for page keys, 1 % for arrows) but never less than the
// constant. With the non-inch constants, Page Up takes 200 to 220 and 10 to 12.5, since 1 is below
// the least step of 2.5. With positiveOnly, Page Down takes 2 to -0.5 and then to 0.
double KeyStep(StepKey key, double v, const StepConstants& k, bool positiveOnly) {
  const bool nearZero = std::fabs(v) < 0.0001;
  double r = v;
  switch (key) {
    case StepKey::PageUp: r = nearZero ? k.start : v + std::max(v * 0.1, k.large); break;
    case StepKey::PageDown: r = nearZero ? -k.start : v - std::max(v * 0.1, k.large); break;
    case StepKey::Up: r = nearZero ? k.start : v + std::max(v * 0.01, k.small); break;
    case StepKey::Down: r = nearZero ? -k.start : v - std::max(v * 0.01, k.small); break;
  }
  const bool downward = key == StepKey::PageDown || key == StepKey::Down;
  if (positiveOnly && downward && r < 0) r = 0;
  return r;
}

namespace {
bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
// Backspace and the Ctrl shortcuts arrive as characters below 32; refusing them would block
// editing.
bool IsControl(char32_t c) { return c < 32; }
}  // namespace

bool AcceptDecimalChar(char32_t c, char separator, bool allowMinus) {
  if (IsDigit(c) || IsControl(c)) return true;
  if (c == static_cast<unsigned char>(separator)) return true;
  if (allowMinus && c == U'-') return true;
  // A comma may be typed where the separator is a point, because ReadDecimalText turns it into the
  // separator.
  return c == U',' && separator == '.';
}

std::string FilterDecimalPaste(std::string_view t, char separator, bool allowMinus) {
  std::string out;
  for (char ch : t) {
    const auto c = static_cast<unsigned char>(ch);
    if (IsDigit(c) || IsControl(c) || ch == separator || (allowMinus && ch == '-')) out += ch;
  }
  return out;
}

double ReadDecimalText(std::string_view t, char separator) {
  std::string s(t);
  if (separator != ',') std::replace(s.begin(), s.end(), ',', separator);
  return text::ParseDoublePrefix(s);
}

std::string FormatDecimals(double value, int decimals) {
  return CUnitsOfMeasure::FormatShown(value, std::clamp(decimals, 0, 30));
}

std::string FormatDecimalsPositive(double value, int decimals) {
  // Written as a negated test so that NaN becomes 0 as well.
  if (!(value > 0)) value = 0;
  return FormatDecimals(std::fabs(value), decimals);
}

std::string FormatLengthText(double value, int decimals, bool raw, const CUnitsOfMeasure& units) {
  if (raw) return FormatDecimals(value, decimals < 1 ? 2 : decimals);
  if (decimals >= 0) return FormatDecimals(units.LengthToDisplay(value), decimals);
  return units.FormatLength(value);
}

// A negative delta raises the value: v 5, delta -1 and step 0.5 give 5.5. At the limit, v 10 with
// max 10 is clamped back to 10 and reported as unchanged. The negated comparisons also send a NaN
// result to min.
SpinOutcome SpinStep(double v, int delta, double step, double shiftStep, bool shift, double min, double max) {
  const double s = shift ? shiftStep : step;
  double r = v - delta * s;
  if (!(r > min)) r = min;
  if (!(r < max)) r = max;
  if (std::fabs(r - v) < 1e-7) return {false, v};
  return {true, r};
}

bool AcceptIntChar(char32_t c, bool allowMinus) {
  return IsDigit(c) || IsControl(c) || (allowMinus && c == U'-');
}

std::string FilterIntPaste(std::string_view t, bool allowMinus) {
  std::string out;
  for (char ch : t)
    if (AcceptIntChar(static_cast<unsigned char>(ch), allowMinus)) out += ch;
  return out;
}

long IntKeyStep(StepKey key, long v, bool positiveOnly) {
  long step = 0;
  switch (key) {
    case StepKey::PageUp: step = 10; break;
    case StepKey::PageDown: step = -10; break;
    case StepKey::Up: step = 1; break;
    case StepKey::Down: step = -1; break;
  }
  long r;
  // The sum has overflowed only in the direction of the step, so the step's sign picks the limit.
  if (__builtin_add_overflow(v, step, &r)) r = step > 0 ? LONG_MAX : LONG_MIN;
  if (positiveOnly && step < 0 && r < 0) r = 0;
  return r;
}

long ReadLongText(std::string_view t) {
  const long long v = text::ParseInt64Prefix(t);
  // The clamp matters where long has 32 bits; a plain cast would change a larger number into an
  // unrelated one.
  return static_cast<long>(std::clamp<long long>(v, LONG_MIN, LONG_MAX));
}

std::string FormatIntPositive(int value) { return std::to_string(value > 0 ? value : 0); }

bool FileNameCharAllowed(char32_t c) {
  if (c >= 0x80) return false;
  // Characters below 32 are not in the set and so pass, which keeps Backspace working.
  return std::u32string_view(U"*:\\|.\"<>/?").find(c) == std::u32string_view::npos;
}

bool NameCharAllowed(char32_t c) {
  if (c >= 0x80) return false;
  return std::u32string_view(U" ()[]{}+-!~`'*:\\|.\"<>/?").find(c) == std::u32string_view::npos;
}

// Control characters pass before either set is looked at, so an allowed set need not list them.
// With both sets empty, every character passes.
bool CharSetFilter::Accepts(char32_t c) const {
  if (IsControl(c)) return true;
  if (!forbidden.empty()) return DecodeUtf8(forbidden).find(c) == std::u32string::npos;
  if (!allowed.empty()) return DecodeUtf8(allowed).find(c) != std::u32string::npos;
  return true;
}

std::string RemoveChars(std::string_view t, std::string_view forbidden) {
  const std::u32string set = DecodeUtf8(forbidden);
  std::u32string out;
  for (char32_t c : DecodeUtf8(t))
    if (set.find(c) == std::u32string::npos) out += c;
  return EncodeUtf8(out);
}

std::string KeepChars(std::string_view t, std::string_view allowed) {
  const std::u32string set = DecodeUtf8(allowed);
  std::u32string out;
  for (char32_t c : DecodeUtf8(t))
    if (set.find(c) != std::u32string::npos) out += c;
  return EncodeUtf8(out);
}

// Goes through UTF-16, whose units are first copied one by one and then paired, so a character
// beyond 0xFFFF counts as one in a set.
std::u32string DecodeUtf8(std::string_view t) {
  std::u32string out;
  for (char16_t u : text::ToUtf16(text::FromStored(t))) out += u;
  // Join surrogate pairs.
  std::u32string joined;
  for (size_t i = 0; i < out.size(); ++i) {
    const char32_t c = out[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < out.size() && out[i + 1] >= 0xDC00 && out[i + 1] < 0xE000) {
      // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A surrogate without its partner
      // is kept as it is.
      joined += 0x10000 + ((c - 0xD800) << 10) + (out[i + 1] - 0xDC00);
      ++i;
    } else {
      joined += c;
    }
  }
  return joined;
}

std::string EncodeUtf8(std::u32string_view t) {
  std::u16string units;
  for (char32_t c : t) {
    if (c >= 0x10000) {
      // The reverse of the join in DecodeUtf8: 0x1F600 leaves 0xF600, which splits into D83D and
      // DE00.
      c -= 0x10000;
      units += static_cast<char16_t>(0xD800 + (c >> 10));
      units += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      units += static_cast<char16_t>(c);
    }
  }
  return text::FromUtf16(units);
}

std::string RangeRefusalText(std::string_view value, std::string_view min, std::string_view max) {
  // The result of each call is the pattern for the next, so value, min and max have to go in in
  // this order.
  std::string text = platform::FormatText(platform::text_id::kValueOutOfRange, value);
  text = platform::FormatText(text, min);
  return platform::FormatText(text, max);
}

std::string UnusualValueQuestion(std::string_view value, std::string_view unusualAbove) {
  return platform::FormatText(platform::FormatText(platform::text_id::kUnusualValueQuestion, value), unusualAbove);
}

}  // namespace controls
