/*
 * Turns a measured length or angle into the eight text pieces in three stages. FormatLinearText,
 * FormatAlternateText and FormatAngularText scale the value and pick the style's settings,
 * FormatTolerances rounds it and shares it out between main text and tolerance lines, and the two
 * number formatters turn each figure into characters. No state is kept between calls. The
 * alternate pieces are cleared and filled apart from the others, so either half can be formatted
 * first into the same array. Inside a number the separator comes after the zero trimming, because
 * the trimming looks for a point.
 */
#include "dimensions/dimension_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "display/text_entity.h"

namespace dimensions {

using drawing::AngleUnitFormat;
using drawing::CDimensionStyle;
using drawing::DimZeroSuppression;
using drawing::LinearUnitFormat;
using drawing::ToleranceMethod;

namespace {

// Increments below this mean "no rounding".
constexpr double kSmallestIncrement = 1e-7;
// Just under a half, so that a value halfway between two multiples goes to
// the one nearer zero (2.75 at 0.5 gives 2.5).
constexpr double kRoundingBias = 0.499999;
// The same for the fraction of architectural and fractional lengths.
constexpr double kFractionBias = 0.49999;
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kGradsPerRadian = 63.66197723675813;
// Pushes angles that print as x.4999... over to x.5 before they are cut.
constexpr double kAngleNudge = 1e-9;
// Precisions come from files: more decimals than a double holds only
// lengthen the text, and fraction denominators stay within 32 bits.
constexpr int kMostDecimals = 20;
constexpr int kMostFractionPower = 30;
constexpr char kInchMark = '"';
constexpr char kSecondsMark = '"';

// Negative precisions count as 0 and those above 20 as 20. The zero rules must be given this
// clamped count, as it is the number of decimals really printed.
int Decimals(int precision) { return std::clamp(precision, 0, kMostDecimals); }

// printf's %.Nf and %.Ne, in the "C" locale whatever the process's is.
std::string Fixed(double value, int decimals) {
  // The largest double has 309 digits before the point, so with a sign, the point and 20 decimals
  // a text needs at most 331 characters.
  char buffer[400];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  if (r.ec != std::errc()) return {};
  return std::string(buffer, r.ptr);
}

std::string Scientific(double value, int decimals) {
  char buffer[64];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, decimals);
  if (r.ec != std::errc()) return {};
  std::string text(buffer, r.ptr);
  // Exponents carry at least three digits (E+003).
  const size_t e = text.find('e');
  // Skips the 'e' and its sign to count the exponent's digits: 1.5e+03 has two, so one zero goes
  // in and gives 1.5e+003. Infinite and undefined values print without an 'e' and stay as they
  // are.
  if (e != std::string::npos && e + 2 < text.size()) {
    const size_t digits = text.size() - (e + 2);
    if (digits < 3) text.insert(e + 2, 3 - digits, '0');
  }
  return text;
}

// A whole number as %li prints it (never "-0").
std::string Whole(double value) { return Fixed(value + 0.0, 0); }

// A text of zeros alone becomes empty, since the search then finds nothing and the erase runs to
// the end.
void TrimLeadingZeros(std::string& text) { text.erase(0, text.find_first_not_of('0')); }

void TrimTrailing(std::string& text, char c) {
  while (!text.empty() && text.back() == c) text.pop_back();
}

// The zero rules of decimal numbers: leading zeros; trailing zeros when there
// are decimals, then a point left at the end.
void ApplyZeroRules(std::string& text, int decimals, bool leading, bool trailing) {
  // With both rules on, a zero value at two decimals goes from 0.00 to .00, then to a lone point,
  // then to nothing, so callers must expect an empty text.
  if (leading) TrimLeadingZeros(text);
  if (trailing) {
    // Without this test a whole number such as 100 would lose its own zeros and print as 1.
    if (decimals > 0) TrimTrailing(text, '0');
    TrimTrailing(text, '.');
  }
}

// The fraction of architectural and fractional lengths, reduced; empty when
// it rounds to nothing.
std::string Fraction(double fraction, int precision) {
  if (!std::isfinite(fraction)) return {};  // of an infinite or undefined value
  long long denominator = 1LL << std::clamp(precision, 0, kMostFractionPower);
  // A fraction of 0.37 at precision 3 is 2.96 eighths; the bias makes it 3.45999, which is cut to
  // 3 and gives 3/8.
  long long numerator = static_cast<long long>(std::trunc(fraction * static_cast<double>(denominator) + kFractionBias));
  if (numerator <= 0) return {};
  // The denominator is a power of two, so halving is the only reduction that can apply: 8/16 ends
  // as 1/2.
  while (numerator % 2 == 0 && denominator % 2 == 0) {
    numerator /= 2;
    denominator /= 2;
  }
  return std::to_string(numerator) + "/" + std::to_string(denominator);
}

std::string Number(const CDimensionStyle& style, double value, LinearUnitFormat format, int precision,
                   const DimZeroSuppression& zeros) {
  return FormatLinearNumber(value, format, precision, static_cast<char>(style.decimalSeparator), zeros);
}

std::string Angle(const CDimensionStyle& style, double value, int precision, bool leading, bool trailing) {
  return FormatAngleNumber(value, style.angleFormat, precision, static_cast<char>(style.decimalSeparator), leading,
                           trailing);
}

// Relies on the enum's values being the array's indexes.
std::string& Piece(TextPieces& pieces, TextPiece piece) { return pieces[static_cast<size_t>(piece)]; }

}  // namespace

double RoundToIncrement(double value, double increment) {
  // Written as a negated comparison so that an undefined increment also returns the value
  // unchanged.
  if (!(increment >= kSmallestIncrement)) return value;
  // The bias is added before truncating toward zero, below zero too; all
  // in double, so that no quotient can overflow an integer. Adding 0 turns
  // a negative zero into zero, which shows no sign.
  const double steps = std::trunc(value / increment + kRoundingBias);
  // For 2.8 at 0.5 the quotient 5.6 becomes 6.099999 and is cut to 6, giving 3.0; for 2.75 the
  // quotient 5.5 becomes 5.999999 and is cut to 5, giving 2.5.
  return increment * steps + 0.0;
}

void ApplyDecimalSeparator(char separator, std::string& text) {
  if (separator != '.') std::replace(text.begin(), text.end(), '.', separator);
}

// Scientific, decimal and engineering texts run on to the separator at the end, while
// architectural and fractional ones return from their own case.
std::string FormatLinearNumber(double value, LinearUnitFormat format, int precision, char separator,
                               const DimZeroSuppression& zeros) {
  const int n = Decimals(precision);
  std::string text;
  switch (format) {
    case LinearUnitFormat::Scientific: {
      text = Scientific(value, n);
      if (zeros.leading) TrimLeadingZeros(text);
      if (zeros.trailing) {
        // Only the mantissa is trimmed, so that the zeros of the exponent survive: 1500 at three
        // decimals goes from 1.500e+003 to 1.5E+003. The search needs the small 'e', which is why
        // the capital is put in afterwards.
        const size_t e = text.find('e');
        if (e != std::string::npos) {
          std::string mantissa = text.substr(0, e);
          // Keeps the single digit of a number without decimals, which may itself be a zero.
          if (mantissa.size() > 1) {
            TrimTrailing(mantissa, '0');
            TrimTrailing(mantissa, '.');
          }
          text = mantissa + text.substr(e);
        }
      }
      std::replace(text.begin(), text.end(), 'e', 'E');
      break;
    }
    case LinearUnitFormat::Decimal:
      text = Fixed(value, n);
      ApplyZeroRules(text, n, zeros.leading, zeros.trailing);
      break;
    case LinearUnitFormat::Engineering: {
      // The value is taken as inches, whatever the drawing's units.
      const double feet = std::trunc(std::trunc(value) / 12.0);
      // For 30.5 this leaves 6.5 inches beside 2 feet, printed at one decimal as 2'-6.5".
      const double inches = value - 12.0 * feet;
      const std::string feetText = zeros.zeroFeet && feet == 0.0 ? std::string() : Whole(feet) + "'";
      std::string inchText;
      // Suppression covers more than an exact zero: inches smaller than one unit of the last
      // decimal, 0.01 at two decimals, are left out too.
      if (!(zeros.zeroInches && std::fabs(inches) < std::pow(10.0, -n))) {
        inchText = Fixed(inches, n);
        ApplyZeroRules(inchText, n, zeros.leading, zeros.trailing);
      }
      text = feetText;
      // The zero rules may have emptied the inches as well, so hyphen and inch mark depend on the
      // finished text. The hyphen also needs feet before it.
      if (!inchText.empty()) text += (feetText.empty() ? "" : "-") + inchText + kInchMark;
      break;
    }
    case LinearUnitFormat::Architectural: {
      const double whole = std::trunc(value);
      const double feet = std::trunc(whole / 12.0);
      const double inches = std::fmod(whole, 12.0);
      const std::string feetText = zeros.zeroFeet && feet == 0.0 ? std::string() : Whole(feet) + "'";
      const std::string inchText = zeros.zeroInches && inches == 0.0 ? std::string() : Whole(inches) + " ";
      // The fraction comes from the part after the whole inches: 30.5 at precision 1 gives 2 feet,
      // 6 inches and 1/2, printed as 2'-6 1/2".
      const std::string fraction = Fraction(value - whole, precision);
      // A fraction alone still counts as inches. With zero inches suppressed, 24.5 prints as
      // 2'-1/2", while 24 prints as 2' with neither hyphen nor mark.
      const bool anyInches = !inchText.empty() || !fraction.empty();
      text = feetText;
      if (!feetText.empty() && anyInches) text += "-";
      text += inchText + fraction;
      if (anyInches) text += kInchMark;
      // Architectural texts keep their own form: no separator.
      return text;
    }
    case LinearUnitFormat::Fractional: {
      const double whole = std::trunc(value);
      // The leading zero rule here drops a whole part of zero, so 0.5 at precision 1 prints as 1/2
      // instead of 0 1/2.
      text = zeros.leading && whole == 0.0 ? std::string() : Whole(whole) + " ";
      return text + Fraction(value - whole, precision);
    }
    default:
      // A format number outside the known ones gives an empty text.
      return {};
  }
  ApplyDecimalSeparator(separator, text);
  return text;
}

std::string FormatAngleNumber(double value, AngleUnitFormat format, int precision, char separator,
                              bool suppressLeading, bool suppressTrailing) {
  const int n = Decimals(precision);
  const double degrees = value * kDegreesPerRadian;
  const double nudge = degrees > 0.0 ? kAngleNudge : -kAngleNudge;
  std::string text;
  switch (format) {
    case AngleUnitFormat::DecimalDegrees:
      text = Fixed(degrees + nudge, n);
      ApplyZeroRules(text, n, suppressLeading, suppressTrailing);
      // The unit mark goes on after the zero rules, which work from the end of the text and would
      // stop at the mark.
      text += display::kDegreeSign;
      break;
    case AngleUnitFormat::DegreesMinutesSeconds: {
      // Degrees and minutes are cut, not rounded, so an angle that comes out a hair under 90 would
      // otherwise print as 89 degrees and 59 minutes.
      const double x = degrees + nudge;
      const double g = std::trunc(x);
      const double m = std::trunc((x - g) * 60.0);
      // For 30.51 degrees, g is 30, the remaining 0.51 gives 30.6 minutes, so m is 30, and the
      // last 0.6 of a minute gives 36 seconds.
      const double s = ((x - g) * 60.0 - m) * 60.0;
      std::string seconds;
      // The precision chooses the parts: 0 prints degrees, 1 and 2 add minutes, 3 and 4 add whole
      // seconds, and from 5 on the seconds have decimals, two of them at 6.
      if (n > 2) {
        const int places = std::max(n, 4);  // a precision of 3 counts as 4
        const int k = places - 4;
        seconds = Fixed(s, k);
        if (!suppressLeading) {
          // Zero-filled to two digits before the point.
          const size_t width = static_cast<size_t>(places - 2 + (places > 4 ? 1 : 0));
          const bool negative = !seconds.empty() && seconds.front() == '-';
          // At precision 6 the width is 5, two digits, the point and two decimals, so 5.25 becomes
          // 05.25.
          if (seconds.size() < width) seconds.insert(negative ? 1 : 0, width - seconds.size(), '0');
        }
        if (suppressTrailing) {
          if (places > 4) {
            TrimTrailing(seconds, '0');
            TrimTrailing(seconds, '.');
          }
          // When leading zeros are suppressed too, 0.00 has been trimmed to a single 0 by now;
          // clearing it keeps the seconds mark from being added.
          if (seconds == "0") seconds.clear();
        }
        if (!seconds.empty()) {
          seconds += kSecondsMark;
          // Done here because this format returns before the common replacement below; its degrees
          // and minutes are whole numbers without a point.
          ApplyDecimalSeparator(separator, seconds);
        }
      }
      if (!(suppressLeading && g == 0.0)) text = Whole(g) + std::string(display::kDegreeSign);
      if (n > 0) {
        const std::string minutes = Whole(m);
        if (!suppressTrailing) {
          const bool negative = minutes.front() == '-';
          const std::string_view digits = std::string_view(minutes).substr(negative ? 1 : 0);
          if (negative) text += '-';
          // Minutes are filled to two digits when trailing zeros are kept, so 5 prints as 05'.
          if (digits.size() < 2) text += '0';
          text += digits;
          text += '\'';
        } else if (m != 0.0 || !seconds.empty()) {
          // Zero minutes are still written when seconds follow, as in 30 degrees, 0' and 36", so
          // that the seconds don't come straight after the degrees.
          text += minutes + "'";
        }
      }
      return text + seconds;
    }
    case AngleUnitFormat::Grads: {
      const double grads = value * kGradsPerRadian;
      text = Fixed(grads + (grads > 0.0 ? kAngleNudge : -kAngleNudge), n);
      ApplyZeroRules(text, n, suppressLeading, suppressTrailing);
      text += "g";
      break;
    }
    case AngleUnitFormat::Radians:
      text = Fixed(value, n);
      ApplyZeroRules(text, n, suppressLeading, suppressTrailing);
      text += "r";
      break;
    default:
      return {};
  }
  ApplyDecimalSeparator(separator, text);
  return text;
}

namespace {

// The main text and tolerance lines of one measured value. Deviations come in
// the value's own units; gap stands before the signs.
template <typename NumberFn, typename ToleranceFn>
void FormatTolerances(ToleranceMethod method, double v, double upperDeviation, double lowerDeviation,
                      double rounding, const char* gap, const NumberFn& number, const ToleranceFn& tolerance,
                      std::string& main, std::string& upper, std::string& lower) {
  switch (method) {
    case ToleranceMethod::None:
    // Both methods give the same text, with the tolerance lines left empty.
    case ToleranceMethod::Basic:
      main = number(RoundToIncrement(v, rounding));
      break;
    case ToleranceMethod::Symmetrical:
      main = number(RoundToIncrement(v, rounding));
      // One line carries the deviation for both directions, so the lower line stays empty.
      upper = std::string(gap) + std::string(display::kPlusMinusSign) + tolerance(upperDeviation);
      break;
    case ToleranceMethod::Deviation:
      // Only the main value is rounded to the increment; the deviations are printed as given, at
      // the tolerance precision.
      main = number(RoundToIncrement(v, rounding));
      upper = std::string(gap) + "+" + tolerance(upperDeviation);
      lower = std::string(gap) + "-" + tolerance(lowerDeviation);
      break;
    case ToleranceMethod::Limits:
      // The two limits replace the main text, which stays empty: 10 with deviations 0.2 and 0.1
      // gives 10.2 over 9.9. Here the sums are rounded, after the deviation is applied.
      upper = tolerance(RoundToIncrement(v + upperDeviation, rounding));
      lower = tolerance(RoundToIncrement(v - lowerDeviation, rounding));
      break;
    default:
      break;
  }
}

// Clears the pieces of the main text; true when an override stands in their place.
bool TakeOverride(TextPieces& pieces, std::string_view textOverride) {
  // Clearing comes before the test, so nothing from an earlier call remains in the array whether
  // or not there is an override.
  for (TextPiece p : {TextPiece::Main, TextPiece::Upper, TextPiece::Lower, TextPiece::Suffix}) Piece(pieces, p).clear();
  if (textOverride.empty()) return false;
  Piece(pieces, TextPiece::Main) = textOverride;
  return true;
}

}  // namespace

void FormatLinearText(const CDimensionStyle& style, std::string_view textOverride, double length,
                      TextPieces& pieces) {
  if (TakeOverride(pieces, textOverride)) return;
  std::string& main = Piece(pieces, TextPiece::Main);
  // The scale applies to the measured length alone: 50 at a scale of 2 shows 100, while a
  // deviation of 0.1 stays 0.1.
  const double v = length * style.linearScale;
  const auto number = [&](double x) {
    return Number(style, x, style.linearFormat, style.linearPrecision, style.zeros);
  };
  const auto tolerance = [&](double x) {
    return Number(style, x, style.linearFormat, style.tolerancePrecision, style.toleranceZeros);
  };
  FormatTolerances(style.toleranceMethod, v, style.upperDeviation, style.lowerDeviation, style.rounding, " ", number,
                   tolerance, main, Piece(pieces, TextPiece::Upper), Piece(pieces, TextPiece::Lower));
  // Must follow FormatTolerances, which overwrites the main text. With limits the prefixes still
  // stand here, in front of an empty number.
  main = style.prefix + style.kindPrefix + main + style.kindSuffix;
  Piece(pieces, TextPiece::Suffix) = style.suffix;
}

void FormatAlternateText(const CDimensionStyle& style, std::string_view textOverride, double length,
                         TextPieces& pieces) {
  for (TextPiece p : {TextPiece::AlternateMain, TextPiece::AlternateUpper, TextPiece::AlternateLower,
                      TextPiece::AlternateSuffix})
    Piece(pieces, p).clear();
  if (!textOverride.empty() || !style.alternateUnits) return;
  const double factor = style.alternateFactor;
  const double v = length * style.linearScale * factor;
  const auto number = [&](double x) {
    return Number(style, x, style.alternateFormat, style.alternatePrecision, style.alternateZeros);
  };
  const auto tolerance = [&](double x) {
    return Number(style, x, style.alternateFormat, style.alternateTolerancePrecision, style.alternateToleranceZeros);
  };
  std::string& main = Piece(pieces, TextPiece::AlternateMain);
  // The deviations take the same factor as the value: at 25.4 a length of 2 becomes 50.8 and a
  // deviation of 0.01 becomes 0.254.
  FormatTolerances(style.toleranceMethod, v, style.upperDeviation * factor, style.lowerDeviation * factor,
                   style.alternateRounding, " ", number, tolerance, main, Piece(pieces, TextPiece::AlternateUpper),
                   Piece(pieces, TextPiece::AlternateLower));
  // The bracket opened here is closed in the alternate suffix, so the tolerance lines between them
  // fall inside it.
  main = "[" + style.alternatePrefix + main;
  // The two spaces separate the alternate text from the primary one that shares its line.
  if (style.alternatePlacement == drawing::AlternatePlacement::SameLine) main = "  " + main;
  Piece(pieces, TextPiece::AlternateSuffix) = style.alternateSuffix + "]";
}

void FormatAngularText(const CDimensionStyle& style, std::string_view textOverride, double angle,
                       TextPieces& pieces) {
  if (TakeOverride(pieces, textOverride)) return;
  std::string& main = Piece(pieces, TextPiece::Main);
  const auto number = [&](double x) {
    return Angle(style, x, style.anglePrecision, style.angleSuppressLeading, style.angleSuppressTrailing);
  };
  const auto tolerance = [&](double x) {
    return Angle(style, x, style.tolerancePrecision, style.toleranceZeros.leading, style.toleranceZeros.trailing);
  };
  // Angles read the stored method one step higher than lengths do.
  // Other values stay out of range and give no text, as they do for lengths.
  const int stored = static_cast<int>(style.toleranceMethod);
  // Stored 1 to 4 become 0 to 3 and 0 stays 0, so 0 and 1 choose the same method.
  const auto method = static_cast<ToleranceMethod>(stored >= 1 && stored <= 4 ? stored - 1 : stored);
  // The gap is empty, so the signs of an angle's tolerances get no space before them as those of a
  // length do.
  FormatTolerances(method, angle, style.upperDeviation, style.lowerDeviation, style.rounding, "", number, tolerance,
                   main, Piece(pieces, TextPiece::Upper), Piece(pieces, TextPiece::Lower));
  main = style.prefix + main;
  Piece(pieces, TextPiece::Suffix) = style.suffix;
}

}  // namespace dimensions
