#pragma once
// Rules of the numeric and filtered edits, apart from any widget: which
// characters pass, what a paste leaves, how the step keys and the spin step
// change a value, and how values are written.

#include <cstdint>
#include <string>
#include <string_view>

class CUnitsOfMeasure;

namespace controls {

struct Rgb {
  std::uint8_t r = 255, g = 255, b = 255;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Background tint of a colour kind (0 and unknown kinds: white).
Rgb ColorKindColor(int kind);
inline constexpr Rgb kRedText{255, 0, 0};
inline constexpr Rgb kBlackText{0, 0, 0};

// The second character of 0 written with "%.2f": the point under "C".
char DecimalSeparator();

// ---- decimal edits -------------------------------------------------------

enum class StepKey { PageUp, PageDown, Up, Down };

struct StepConstants {
  double start;  // value taken from (almost) zero
  double small;  // least step of Up / Down
  double large;  // least step of Page Up / Page Down
};
StepConstants StepConstantsFor(bool inch);

// One step key applied to v; positiveOnly stops a downward step at 0.
double KeyStep(StepKey key, double v, const StepConstants& k, bool positiveOnly);

// A typed character (code point) the decimal edits accept.
bool AcceptDecimalChar(char32_t c, char separator, bool allowMinus);
// The text left after a paste: digits, control characters, the separator
// and (when allowed) "-", in their order.
std::string FilterDecimalPaste(std::string_view text, char separator, bool allowMinus);
// Text to number: "," reads as the separator, then the C library's atof rule.
double ReadDecimalText(std::string_view text, char separator);
// "%.<decimals>lf"; negative decimals write none; a value that rounds to zero
// has no minus sign.
std::string FormatDecimals(double value, int decimals);
// Values of 0 or less show as 0 (never "-0").
std::string FormatDecimalsPositive(double value, int decimals);

// Text of a length edit: raw writes value as given (decimals below 1 become
// 2); otherwise value (mm) is converted to the display unit and written with
// decimals, or with the unit's own precision when decimals is negative.
std::string FormatLengthText(double value, int decimals, bool raw, const CUnitsOfMeasure& units);

struct SpinOutcome {
  bool changed;  // false: the caller beeps and keeps the old value
  double value;
};
// r = v - delta * step (shiftStep with Shift), clamped to [min, max].
SpinOutcome SpinStep(double v, int delta, double step, double shiftStep, bool shift, double min, double max);

// The refusal ("... from min to max") and the question for an unusual
// value, with the values as the field shows them.
std::string RangeRefusalText(std::string_view value, std::string_view min, std::string_view max);
std::string UnusualValueQuestion(std::string_view value, std::string_view unusualAbove);

// ---- integer edits --------------------------------------------------------

bool AcceptIntChar(char32_t c, bool allowMinus);
std::string FilterIntPaste(std::string_view text, bool allowMinus);
// Page keys move by 10, arrows by 1; saturates instead of overflowing.
long IntKeyStep(StepKey key, long v, bool positiveOnly);
long ReadLongText(std::string_view text);
std::string FormatIntPositive(int value);

// ---- character-filter edits -----------------------------------------------

// No path, wildcard or extension characters, nothing from 0x80 up.
bool FileNameCharAllowed(char32_t c);
// No blank, sign or punctuation characters, nothing from 0x80 up.
bool NameCharAllowed(char32_t c);

// Either a forbidden or an allowed set; the forbidden one wins when both are set.
struct CharSetFilter {
  std::string forbidden;
  std::string allowed;
  bool Accepts(char32_t c) const;
};
std::string RemoveChars(std::string_view text, std::string_view forbidden);
std::string KeepChars(std::string_view text, std::string_view allowed);

std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);

}  // namespace controls
