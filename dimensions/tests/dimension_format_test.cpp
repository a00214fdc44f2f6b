/*
 * Checks dimension texts from the bottom up: rounding to an increment, then single lengths and
 * angles as strings, then whole texts with tolerances, prefixes and alternate units. A whole text
 * is an array of eight pieces: main text, upper and lower tolerance and suffix in 0 to 3, and the
 * same four for the alternate units in 4 to 7. FormatLinearText and FormatAngularText write the
 * first half and FormatAlternateText the second, so one array can be passed through both. Expected
 * values follow from a style that each test sets up afresh.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "dimensions/dimension_format.h"
#include "display/text_entity.h"

namespace dimensions {
namespace {

using drawing::AngleUnitFormat;
using drawing::CDimensionStyle;
using drawing::DimZeroSuppression;
using drawing::LinearUnitFormat;
using drawing::ToleranceMethod;

// Held as std::string so that the expected texts can be joined with + to plain literals.
const std::string kDeg(display::kDegreeSign);
const std::string kPm(display::kPlusMinusSign);

// The tables give angles in degrees, but the formatter and the angular deviations take radians.
double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// The bias below one half is added before truncating toward zero, also
// below zero: a negative value moves up by up to one increment.
TEST(RoundToIncrementTest, BiasThenTruncationTowardZeroInBothSigns) {
  struct Case {
    double value, increment, expected;
  };
  // For 2.75 at 0.5 the quotient is 5.5; the bias keeps the sum just below 6, so it is cut to 5
  // and gives 2.5. For -2.74 the quotient -5.48 becomes about -4.98, is cut to -4 and gives -2.0.
  // Even an exact multiple moves below zero: -2.5 gives -2.0. An increment of 0 or 1e-8 leaves the
  // value as it is.
  const Case cases[] = {
      {2.74, 0.5, 2.5},   {2.75, 0.5, 2.5},   {2.76, 0.5, 3.0},   {-2.74, 0.5, -2.0}, {-2.75, 0.5, -2.5},
      {-2.76, 0.5, -2.5}, {-2.5, 0.5, -2.0},  {-3.1, 0.5, -2.5},  {0.0, 0.5, 0.0},    {3.3, 0.0, 3.3},
      {3.3, 1e-8, 3.3},   {7.0, 2.0, 6.0},    {-7.0, 2.0, -6.0},
      // Quotients far beyond 32 bits.
      {1e12 + 0.3, 0.5, 1e12 + 0.5}, {-3e10, 0.25, -3e10 + 0.25}, {5e15, 1.0, 5e15},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(RoundToIncrement(c.value, c.increment), c.expected) << c.value << " at " << c.increment;
  // Rounded up to zero, a value shows no sign.
  EXPECT_FALSE(std::signbit(RoundToIncrement(-0.4, 0.5)));
}

TEST(FormatLinearNumberTest, EveryUnitFormat) {
  struct Case {
    double value;
    LinearUnitFormat format;
    int precision;
    DimZeroSuppression zeros;
    char separator;
    std::string expected;
  };
  // The four flags are, in order, leading zeros, trailing zeros, zero feet and zero inches.
  const DimZeroSuppression none{0, 0, 0, 0};
  const DimZeroSuppression leading{1, 0, 0, 0};
  const DimZeroSuppression trailing{0, 1, 0, 0};
  const DimZeroSuppression feetInches{0, 0, 1, 1};
  const DimZeroSuppression inches{0, 0, 0, 1};
  // Feet formats take the value in inches: 62.5 is 5 feet and 2.5 inches. Fractions appear in
  // lowest terms, and a whole number keeps the blank before the missing fraction, as in "2 ".
  // Trailing zeros are cut only behind the separator, so 10 at precision 0 stays "10". The
  // separator has no effect on the architectural row, and an unknown format gives an empty string.
  const Case cases[] = {
      {12.5, LinearUnitFormat::Decimal, 2, none, '.', "12.50"},
      {12.5, LinearUnitFormat::Decimal, 2, trailing, '.', "12.5"},
      {0.5, LinearUnitFormat::Decimal, 2, leading, '.', ".50"},
      {10.0, LinearUnitFormat::Decimal, 0, trailing, '.', "10"},
      {12.5, LinearUnitFormat::Decimal, 2, none, ',', "12,50"},
      {-3.25, LinearUnitFormat::Decimal, 1, none, '.', "-3.2"},
      {1234.0, LinearUnitFormat::Scientific, 3, none, '.', "1.234E+003"},
      {1000.0, LinearUnitFormat::Scientific, 3, trailing, '.', "1E+003"},
      {0.025, LinearUnitFormat::Scientific, 4, none, ',', "2,5000E-002"},
      {62.5, LinearUnitFormat::Engineering, 2, none, '.', "5'-2.50\""},
      {60.0, LinearUnitFormat::Engineering, 2, inches, '.', "5'"},
      {6.5, LinearUnitFormat::Engineering, 1, feetInches, ',', "6,5\""},
      {62.25, LinearUnitFormat::Architectural, 4, none, '.', "5'-2 1/4\""},
      {62.0, LinearUnitFormat::Architectural, 4, none, '.', "5'-2 \""},
      {0.0, LinearUnitFormat::Architectural, 4, feetInches, '.', ""},
      {62.25, LinearUnitFormat::Architectural, 4, none, ',', "5'-2 1/4\""},
      {2.375, LinearUnitFormat::Fractional, 3, none, '.', "2 3/8"},
      {2.0, LinearUnitFormat::Fractional, 3, none, '.', "2 "},
      {0.5, LinearUnitFormat::Fractional, 3, none, '.', "0 1/2"},
      {0.5, LinearUnitFormat::Fractional, 3, leading, '.', "1/2"},
      {2.5, static_cast<LinearUnitFormat>(7), 2, none, '.', ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatLinearNumber(c.value, c.format, c.precision, c.separator, c.zeros), c.expected)
        << c.value << " in format " << static_cast<int>(c.format) << " precision " << c.precision;
}

TEST(FormatLinearNumberTest, PrecisionsFromDamagedFilesStayBounded) {
  const DimZeroSuppression none{0, 0, 0, 0};
  // A negative precision counts as 0, so 1.5 is shown as a whole number.
  EXPECT_EQ(FormatLinearNumber(1.5, LinearUnitFormat::Decimal, -3, '.', none), "2");
  // Decimals stop at 20: one digit, the separator and 20 decimals make 22 characters.
  EXPECT_EQ(FormatLinearNumber(1.5, LinearUnitFormat::Decimal, 32000, '.', none).size(), 22u);
  EXPECT_EQ(FormatLinearNumber(0.5, LinearUnitFormat::Fractional, 32000, '.', none), "0 1/2");
}

TEST(FormatAngleNumberTest, EveryAngleFormat) {
  struct Case {
    double degrees;
    AngleUnitFormat format;
    int precision;
    bool leading, trailing;
    std::string expected;
  };
  // In degrees, minutes and seconds the precision chooses the parts: 0 shows degrees, 2 adds
  // minutes, 4 adds seconds and 6 adds two decimals to them. 30.5125 degrees is 30 degrees 30.75
  // minutes, and at precision 2 the minutes are cut to 30, not rounded to 31. The row with 30.1
  // shows that this cut must still give 06, although the conversion through radians may land a
  // hair below 6.
  const Case cases[] = {
      {90.0, AngleUnitFormat::DecimalDegrees, 0, false, true, "90" + kDeg},
      {45.5, AngleUnitFormat::DecimalDegrees, 2, false, false, "45.50" + kDeg},
      {45.5, AngleUnitFormat::DecimalDegrees, 2, false, true, "45.5" + kDeg},
      {0.5, AngleUnitFormat::DecimalDegrees, 1, true, false, ".5" + kDeg},
      {30.5125, AngleUnitFormat::DegreesMinutesSeconds, 4, false, false, "30" + kDeg + "30'45\""},
      {30.5125, AngleUnitFormat::DegreesMinutesSeconds, 2, false, false, "30" + kDeg + "30'"},
      {30.5125, AngleUnitFormat::DegreesMinutesSeconds, 0, false, false, "30" + kDeg},
      {30.1, AngleUnitFormat::DegreesMinutesSeconds, 2, false, false, "30" + kDeg + "06'"},
      {30.0, AngleUnitFormat::DegreesMinutesSeconds, 4, true, true, "30" + kDeg},
      {30.5125, AngleUnitFormat::DegreesMinutesSeconds, 6, false, false, "30" + kDeg + "30'45.00\""},
      {90.0, AngleUnitFormat::Grads, 1, false, false, "100.0g"},
      {90.0, AngleUnitFormat::Grads, 1, false, true, "100g"},
      {85.9436692696, AngleUnitFormat::Radians, 2, false, false, "1.50r"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatAngleNumber(Radians(c.degrees), c.format, c.precision, '.', c.leading, c.trailing), c.expected)
        << c.degrees << " in format " << static_cast<int>(c.format) << " precision " << c.precision;
  EXPECT_EQ(FormatAngleNumber(Radians(45.5), AngleUnitFormat::DecimalDegrees, 2, ',', false, false), "45,50" + kDeg);
}

class DimensionTextTest : public ::testing::Test {
 protected:
  CDimensionStyle style;
  TextPieces pieces;
};

TEST_F(DimensionTextTest, ToleranceMethodsOfLengths) {
  style.tolerancePrecision = 2;
  style.upperDeviation = 0.1;
  style.lowerDeviation = 0.2;
  struct Case {
    ToleranceMethod method;
    std::string main, upper, lower;
  };
  // The main text keeps the style's default of four decimals while the tolerances use their own
  // two. Limits replace the main text: 20 + 0.1 and 20 - 0.2. The pieces are not cleared between
  // rows, so the empty strings also show that each call wipes what the last one left.
  const Case cases[] = {
      {ToleranceMethod::None, "20.0000", "", ""},
      {ToleranceMethod::Symmetrical, "20.0000", " " + kPm + "0.10", ""},
      {ToleranceMethod::Deviation, "20.0000", " +0.10", " -0.20"},
      {ToleranceMethod::Limits, "", "20.10", "19.80"},
      {ToleranceMethod::Basic, "20.0000", "", ""},
  };
  for (const Case& c : cases) {
    style.toleranceMethod = c.method;
    FormatLinearText(style, "", 20.0, pieces);
    EXPECT_EQ(pieces[0], c.main) << static_cast<int>(c.method);
    EXPECT_EQ(pieces[1], c.upper) << static_cast<int>(c.method);
    EXPECT_EQ(pieces[2], c.lower) << static_cast<int>(c.method);
  }
}

// A lower limit below zero goes through the same rounding as every figure.
TEST_F(DimensionTextTest, ALowerLimitBelowZeroIsRoundedByTheSameRule) {
  style.tolerancePrecision = 2;
  style.toleranceMethod = ToleranceMethod::Limits;
  style.rounding = 0.5;
  style.upperDeviation = 0.5;
  style.lowerDeviation = 3.24;
  // -2.74 becomes -2.00 and not the nearer -2.50, as the bias moves negative values up.
  FormatLinearText(style, "", 0.5, pieces);  // limits 1.0 and -2.74
  EXPECT_EQ(pieces[1], "1.00");
  EXPECT_EQ(pieces[2], "-2.00");
  style.lowerDeviation = 0.9;  // -0.4 rounds to zero
  FormatLinearText(style, "", 0.5, pieces);
  // No minus sign may remain on the zero.
  EXPECT_EQ(pieces[2], "0.00");
}

TEST_F(DimensionTextTest, PrefixesSuffixScaleAndRounding) {
  style.prefix = "A";
  style.kindPrefix = "B";
  style.kindSuffix = "C";
  style.suffix = " mm";
  style.linearPrecision = 1;
  style.linearScale = 2.0;
  style.rounding = 0.5;
  // The scale is applied before the rounding: 1.375 * 2 = 2.75. Rounding first would give 1.5 and
  // then 3.0.
  FormatLinearText(style, "", 1.375, pieces);  // 2.75 rounds to 2.5
  // The general prefix stands outside the kind's own. The kind's suffix belongs to the main piece,
  // while the general suffix has a piece of its own behind the tolerances.
  EXPECT_EQ(pieces[0], "AB2.5C");
  EXPECT_EQ(pieces[3], " mm");
}

TEST_F(DimensionTextTest, AnOverrideIsShownExactly) {
  style.prefix = "P";
  style.suffix = "S";
  style.toleranceMethod = ToleranceMethod::Deviation;
  style.alternateUnits = 1;
  // Filled with a marker so that a piece the formatters fail to write shows up in the comparison.
  pieces.fill("stale");
  FormatLinearText(style, "N.T.S.", 20.0, pieces);
  FormatAlternateText(style, "N.T.S.", 20.0, pieces);
  // The override drops prefix, suffix and tolerances, and the alternate text stays empty although
  // alternate units are on.
  const TextPieces expected{"N.T.S.", "", "", "", "", "", "", ""};
  EXPECT_EQ(pieces, expected);
  FormatAngularText(style, "N.T.S.", 1.0, pieces);
  EXPECT_EQ(pieces[0], "N.T.S.");
  EXPECT_EQ(pieces[3], "");
}

TEST_F(DimensionTextTest, AlternateUnitsInBracketsWithTheirOwnSettings) {
  style.alternateUnits = 1;
  style.alternatePrecision = 2;
  style.alternatePrefix = "~";
  style.alternateSuffix = " mm";
  style.alternateTolerancePrecision = 1;
  style.linearScale = 2.0;
  style.toleranceMethod = ToleranceMethod::Deviation;
  style.upperDeviation = 0.1;
  style.lowerDeviation = 0.05;
  FormatAlternateText(style, "", 0.5, pieces);
  // 0.5 * 2.0 * 25.4 = 25.4, the last factor being the style's default. The opening bracket goes
  // into this piece and the closing one into the last, and two blanks set it off from the main
  // text.
  EXPECT_EQ(pieces[4], "  [~25.40");
  // Deviations take the alternate factor but not the linear scale.
  EXPECT_EQ(pieces[5], " +2.5");
  // 0.05 * 25.4 = 1.27 shows as 1.3; with the linear scale it would be 2.5.
  EXPECT_EQ(pieces[6], " -1.3");
  EXPECT_EQ(pieces[7], " mm]");
  style.alternatePlacement = drawing::AlternatePlacement::Below;
  FormatAlternateText(style, "", 0.5, pieces);
  // Placed below, the text starts a line of its own and drops the two blanks.
  EXPECT_EQ(pieces[4], "[~25.40");
  style.alternateUnits = 0;
  FormatAlternateText(style, "", 0.5, pieces);
  // Switching alternate units off clears the pieces the earlier calls filled.
  EXPECT_EQ(pieces[4] + pieces[7], "");
}

TEST_F(DimensionTextTest, AnglesReadTheToleranceMethodOneStepHigher) {
  style.anglePrecision = 0;
  style.tolerancePrecision = 1;
  style.upperDeviation = Radians(0.5);
  style.lowerDeviation = Radians(1.5);
  style.prefix = "<";
  style.kindPrefix = "ignored";
  struct Case {
    int method;
    std::string main, upper, lower;
  };
  // Method 1 is plain, 2 symmetrical, 3 deviations and 4 limits. The limits are 30 + 0.5 and 30 -
  // 1.5 degrees and leave only the prefix in the main piece. Unlike the lengths, the tolerances
  // carry no blank in front, and the kind prefix is not used.
  const Case cases[] = {
      {1, "<30" + kDeg, "", ""},
      {2, "<30" + kDeg, kPm + "0.5" + kDeg, ""},
      {3, "<30" + kDeg, "+0.5" + kDeg, "-1.5" + kDeg},
      {4, "<", "30.5" + kDeg, "28.5" + kDeg},
  };
  for (const Case& c : cases) {
    style.toleranceMethod = static_cast<ToleranceMethod>(c.method);
    FormatAngularText(style, "", Radians(30.0), pieces);
    EXPECT_EQ(pieces[0], c.main) << c.method;
    EXPECT_EQ(pieces[1], c.upper) << c.method;
    EXPECT_EQ(pieces[2], c.lower) << c.method;
  }
}

}  // namespace
}  // namespace dimensions
