/*
 * Tests the conversions between stored millimetres and displayed inches, and the texts built from
 * them. The main expected values come from decimal strings, integer arithmetic or 128-bit floats
 * and not from the conversion itself, so a wrong factor cannot hide by cancelling out in a round
 * trip. Units objects are made by code, where 1 is inch and the other codes tried behave as
 * millimetre. The last two tests go through the settings file and the program-wide object, both
 * shared state that is put back afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>
#include <ios>
#include <string>

#include "platform/settings_file.h"
#include "platform/testing/temp_dir.h"
#include "platform/text.h"
#include "platform/units_of_measure.h"

using platform::testing::TempDir;

namespace {

// Points the program INI file at a scratch file for one test.
class ScratchIniFile {
 public:
  // dir_ is declared first and so already exists when the body asks it for a path. The old default
  // name is read before it is replaced.
  ScratchIniFile() : previous_(CSettingsFile::DefaultFileName()) {
    CSettingsFile::SetDefaultFileName(dir_.File("VelkorFoam.INI"));
  }
  // The body runs before the members are destroyed, so the default name is back in place before
  // dir_ goes.
  ~ScratchIniFile() { CSettingsFile::SetDefaultFileName(previous_); }
  const TempDir& Dir() const { return dir_; }

 private:
  TempDir dir_;
  std::string previous_;
};

// A text that does not parse marks the test as failed, with the text in the message, and yields 0,
// because ParseDoubleStrict leaves v alone on failure.
double Parse(const char* text) {
  double v = 0;
  EXPECT_TRUE(platform::text::ParseDoubleStrict(text, v)) << text;
  return v;
}

// got is the correctly rounded want or one of its two neighbours.
bool WithinOneUlp(double got, double want) {
  // Comparing with the neighbouring doubles gives the same strictness at every magnitude, which a
  // fixed epsilon would not. A NaN in got fails all three comparisons.
  return got == want || got == std::nextafter(want, INFINITY) || got == std::nextafter(want, -INFINITY);
}

}  // namespace

// Every mm column is the inch column times 25.4 worked out by hand in decimals;
// exact marks the pairs whose typed inches must store as the mm double bit for
// bit and come back as typed, bit for bit.
TEST(UnitsOfMeasure, InchLengthsFollowExactDecimalArithmetic) {
  struct Case {
    const char* inch;
    const char* mm;
    bool exact;
    // Decimals for inch mode; the 2 passed next to it below is the millimetre count and has no
    // effect here.
    int decimals;
    const char* shown;
  };
  // The two rows for -0.0004 belong together: at three decimals the value rounds to zero and must
  // lose its sign, at four it must keep it.
  const Case cases[] = {
      {"1", "25.4", true, 3, "1.000"},
      {"0.1", "2.54", true, 3, "0.100"},
      {"0.5", "12.7", true, 3, "0.500"},
      {"0.015625", "0.396875", true, 3, "0.016"},  // 1/64 in
      {"0.015625", "0.396875", true, 6, "0.015625"},
      {"10", "254", true, 3, "10.000"},
      {"-3.25", "-82.55", true, 2, "-3.25"},
      {"2.54", "64.516", false, 3, "2.540"},
      {"12", "304.8", false, 3, "12.000"},
      {"0.3", "7.62", false, 3, "0.300"},
      {"-0.0004", "-0.01016", false, 3, "0.000"},
      {"-0.0004", "-0.01016", false, 4, "-0.0004"},
  };
  const auto inch = CUnitsOfMeasure::WithCode(1);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.inch) + " in = " + c.mm + " mm");
    // Both sides are parsed from their own decimal text, so neither depends on the conversion
    // under test.
    const double typed = Parse(c.inch);
    const double mm = Parse(c.mm);
    const double stored = inch->LengthFromDisplay(typed);
    const double shown = inch->LengthToDisplay(mm);
    if (c.exact) {
      EXPECT_EQ(stored, mm) << std::hexfloat << stored;
      EXPECT_EQ(shown, typed) << std::hexfloat << shown;
    } else {
      EXPECT_TRUE(WithinOneUlp(stored, mm)) << stored;
      EXPECT_TRUE(WithinOneUlp(shown, typed)) << shown;
    }
    const std::string want = std::string(c.shown) + " in";
    EXPECT_EQ(inch->FormatLengthWithUnit(mm, 2, c.decimals), want);
    EXPECT_EQ(inch->FormatLengthWithUnit(stored, 2, c.decimals), want);  // typed, stored, shown again
  }
}

// Millimetre values as typed (two decimals) shown in inches at three decimals,
// against integer arithmetic: n hundredths of a mm are n * 50 / 127 thousandths
// of an inch, never exactly half-way, so the rounding is unambiguous.
TEST(UnitsOfMeasure, TypedMillimetresShowTheNearestThousandthOfAnInch) {
  const auto inch = CUnitsOfMeasure::WithCode(1);
  int wrong = 0;
  // Covers 0 to 2000.00 mm in steps of 0.01 and stops after five mismatches, so a wrong factor
  // does not flood the output.
  for (long n = 0; n <= 200000 && wrong < 5; ++n) {
    // Rounds to nearest in integers: n * 50 / 127 is written as 100 * n / 254, and half the
    // divisor is added before the truncating division. For 25.40 mm, n is 2540 and 254127 / 254
    // gives 1000, shown as 1.000.
    const long thousandths = (100 * n + 127) / 254;
    // Adding 1000 and dropping the first digit keeps the leading zeros: 16 becomes 1016 and then
    // 016. The hundredths of mmText are padded the same way.
    const std::string fraction = std::to_string(1000 + thousandths % 1000).substr(1);
    const std::string want = std::to_string(thousandths / 1000) + "." + fraction;
    const std::string mmText = std::to_string(n / 100) + "." + std::to_string(100 + n % 100).substr(1);
    const std::string got = inch->FormatLength(Parse(mmText.c_str()));
    if (got != want) {
      ++wrong;
      ADD_FAILURE() << mmText << " mm shows " << got << " in, want " << want;
    }
  }
}

// Whole and binary-fraction inches come back bit for bit, and every value typed
// in inches with up to four decimals shows again as typed.
TEST(UnitsOfMeasure, InchesComeBackAsTyped) {
  const auto inch = CUnitsOfMeasure::WithCode(1);
  // 25.4, 645.16 and the hexadecimal constant are the stored values of one inch, one square inch
  // and one inch per minute.
  EXPECT_EQ(inch->LengthToDisplay(25.4), 1.0) << std::hexfloat << inch->LengthToDisplay(25.4);
  EXPECT_EQ(inch->AreaToDisplay(645.16), 1.0);
  EXPECT_EQ(inch->SpeedToDisplay(0x1.b17e4b17e4b18p-2), 1.0);
  for (double typed : {1.0, 0.5, 0.25, 0.125, 2.0, 0.0625, -4.0}) {
    SCOPED_TRACE(typed);
    EXPECT_EQ(inch->LengthToDisplay(inch->LengthFromDisplay(typed)), typed);
    EXPECT_EQ(inch->AreaToDisplay(inch->AreaFromDisplay(typed)), typed);
    EXPECT_EQ(inch->SpeedToDisplay(inch->SpeedFromDisplay(typed)), typed);
  }
  // Counts over both passes, so five mismatches at three decimals also skip the pass at four.
  int wrong = 0;
  for (int decimals : {3, 4}) {
    const double scale = decimals == 3 ? 1000.0 : 10000.0;
    // Each value is computed from the integer n, so no error builds up from step to step. A step
    // of 7 takes the last decimal through all ten digits. The range is -40 to 400 inches at three
    // decimals and -4 to 40 at four.
    for (long n = -40000; n <= 400000 && wrong < 5; n += 7) {
      const std::string typedText = platform::text::FormatFixed(static_cast<double>(n) / scale, decimals);
      const double typed = Parse(typedText.c_str());
      const std::string got = inch->FormatLengthWithUnit(inch->LengthFromDisplay(typed), 2, decimals);
      // FormatShown of the typed value gives the wanted text, so what is tested is the way through
      // millimetres and back, not the layout of the number.
      if (got != CUnitsOfMeasure::FormatShown(typed, decimals) + " in" && ++wrong <= 5)
        ADD_FAILURE() << typedText << " in shows " << got;
    }
  }
}

// Every conversion is one rounded operation on a double factor: the correctly
// rounded exact ratio v x p / q (worked out in 113-bit arithmetic) or one of
// its two neighbours.
TEST(UnitsOfMeasure, EveryConversionIsWithinOneUlpOfTheExactRatio) {
  using Fn = double (CUnitsOfMeasure::*)(double) const;
  struct Conversion {
    const char* name;
    Fn fn;
    // The exact ratio in lowest terms. An inch is 127 / 5 mm; squared, that is 16129 / 25 for
    // areas, and divided by 60 seconds it is 127 / 300 for speeds.
    double p, q;
  };
  const Conversion conversions[] = {
      {"LengthToDisplay", &CUnitsOfMeasure::LengthToDisplay, 5, 127},
      {"LengthFromDisplay", &CUnitsOfMeasure::LengthFromDisplay, 127, 5},
      {"AreaToDisplay", &CUnitsOfMeasure::AreaToDisplay, 25, 16129},
      {"AreaFromDisplay", &CUnitsOfMeasure::AreaFromDisplay, 16129, 25},
      {"SpeedToDisplay", &CUnitsOfMeasure::SpeedToDisplay, 300, 127},
      {"SpeedFromDisplay", &CUnitsOfMeasure::SpeedFromDisplay, 127, 300},
  };
  const auto inch = CUnitsOfMeasure::WithCode(1);
  EXPECT_EQ(MillimetresToInches(0.001), inch->LengthToDisplay(0.001));
  EXPECT_EQ(InchesToMillimetres(1.0), 25.4);
  std::vector<double> values = {0.001, 0.01, 0.1, 1.0, 2.54, 25.4, 100.0, 127.0, 645.16, 1e-9, 1e9, -12.7};
  // The fixed start value makes the sequence the same on each run, so a failure can be repeated.
  std::uint64_t state = 0x9e3779b97f4a7c15ull;
  for (int i = 0; i < 20000; ++i) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    // The top 53 bits times 2^-53 give a double in [0, 1) without rounding. ldexp then spreads the
    // values over binary exponents from -20 to 19.
    const double unit = static_cast<double>(state >> 11) * 0x1p-53;
    values.push_back(std::ldexp(unit, static_cast<int>(state % 40) - 20));
  }
  for (const Conversion& c : conversions) {
    int wrong = 0;
    for (double v : values) {
      const double r = ((*inch).*c.fn)(v);
      // The product is exact: v has 53 significant bits and p at most 14 (16129 is below 2^14),
      // well within 113. Only the division and the final narrowing to double round.
      const double nearest = static_cast<double>(static_cast<__float128>(v) * c.p / c.q);
      // Every mismatch is counted for the check after the loop, but only the first three of a
      // conversion are printed.
      if (!WithinOneUlp(r, nearest) && ++wrong <= 3) ADD_FAILURE() << c.name << "(" << std::hexfloat << v << ") = " << r;
    }
    EXPECT_EQ(wrong, 0) << c.name;
  }
  EXPECT_EQ(inch->LengthToDisplay(0.0), 0.0);
}

TEST(UnitsOfMeasure, SpeedFactorIsTheCorrectlyRoundedRatio) {
  const auto inch = CUnitsOfMeasure::WithCode(1);
  const auto mm = CUnitsOfMeasure::WithCode(0);
  // 1 in/min = 127/300 mm/s; the correctly rounded double of 127/300, worked
  // out with exact fractions (25.4 / 60 evaluated in doubles is one ulp lower).
  constexpr double kExactRatio = 0x1.b17e4b17e4b18p-2;
  EXPECT_EQ(inch->SpeedFromDisplay(1.0), kExactRatio) << std::hexfloat << inch->SpeedFromDisplay(1.0);
  EXPECT_EQ(inch->SpeedToDisplay(kExactRatio), 1.0) << std::hexfloat << inch->SpeedToDisplay(kExactRatio);
  // In millimetre mode the first count, 4, applies, and the stored 0.42333... is shown without
  // conversion.
  EXPECT_EQ(mm->FormatSpeedWithUnit(inch->SpeedFromDisplay(1.0), 4, 0), "0.4233 mm/s");

  // in/min values whose mm/s value is a finite decimal (in/min x 127 / 300).
  struct Case {
    const char* inPerMin;
    const char* mmPerS;
    const char* shown;
  };
  const Case cases[] = {
      {"60", "25.4", "60.000"}, {"6", "2.54", "6.000"},    {"30", "12.7", "30.000"},
      {"3", "1.27", "3.000"},   {"0.6", "0.254", "0.600"}, {"600", "254", "600.000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.inPerMin) + " in/min = " + c.mmPerS + " mm/s");
    const double typed = Parse(c.inPerMin);
    const double mmPerS = Parse(c.mmPerS);
    // The factor is itself rounded, so multiplying by it can land one double beside the nearest
    // one to the decimal. The factor alone is compared exactly above.
    EXPECT_TRUE(WithinOneUlp(inch->SpeedFromDisplay(typed), mmPerS));
    EXPECT_TRUE(WithinOneUlp(inch->SpeedToDisplay(mmPerS), typed));
    EXPECT_EQ(inch->FormatSpeedWithUnit(mmPerS, 2, 3), std::string(c.shown) + " in/min");
    EXPECT_EQ(inch->FormatSpeedWithUnit(inch->SpeedFromDisplay(typed), 2, 3), std::string(c.shown) + " in/min");
  }
  EXPECT_EQ(inch->FormatSpeedWithUnit(1.0, 2, 6), "2.362205 in/min");  // 300/127 = 2.3622047...
}

TEST(UnitsOfMeasure, ValuesRoundingToZeroShowNoMinusSign) {
  const auto mm = CUnitsOfMeasure::WithCode(0);
  const auto inch = CUnitsOfMeasure::WithCode(1);
  struct Case {
    std::string got;
    std::string want;
  };
  // FormatValue shows two decimals in millimetre mode and three in inch mode, so -0.004 and
  // -0.0004 both round to zero. The -0.01016 mm used further on is -0.0004 in.
  const Case cases[] = {
      {inch->FormatValue(-0.0004), "0.000"},
      {inch->FormatValue(-0.0), "0.000"},
      {mm->FormatValue(-0.004), "0.00"},
      {mm->FormatValue(-0.006), "-0.01"},  // still negative once rounded
      {inch->FormatLength(-0.01016), "0.000"},
      {inch->FormatLengthWithUnit(-0.01016, 2, 3), "0.000 in"},
      {inch->FormatLengthWithUnit(-0.01016, 2, 4), "-0.0004 in"},
      {inch->FormatSpeedWithUnit(-0.0001, 2, 3), "0.000 in/min"},
      {mm->FormatAreaWithUnit(-0.4, 0, 0), "0 mmq"},
      {CUnitsOfMeasure::FormatShown(-1e-300, 15), "0.000000000000000"},
      {CUnitsOfMeasure::FormatShown(-0.4, 0), "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(UnitsOfMeasure, ConversionsInBothModes) {
  using Fn = double (CUnitsOfMeasure::*)(double) const;
  struct Case {
    const char* name;
    Fn fn;
    double v;
    // Expected result in millimetre mode, equal to v because nothing is converted there; the next
    // field is the result in inch mode.
    double mm;
    double inch;
  };
  const Case cases[] = {
      {"LengthFromDisplay", &CUnitsOfMeasure::LengthFromDisplay, 2.0, 2.0, 50.8},
      {"AreaFromDisplay", &CUnitsOfMeasure::AreaFromDisplay, 2.0, 2.0, 1290.32},
      {"SpeedFromDisplay", &CUnitsOfMeasure::SpeedFromDisplay, 60.0, 60.0, 25.4},
      {"LengthToDisplay", &CUnitsOfMeasure::LengthToDisplay, 50.8, 50.8, 2.0},
      {"AreaToDisplay", &CUnitsOfMeasure::AreaToDisplay, 1290.32, 1290.32, 2.0},
      {"SpeedToDisplay", &CUnitsOfMeasure::SpeedToDisplay, 25.4, 25.4, 60.0},
      {"LengthToDisplay negative", &CUnitsOfMeasure::LengthToDisplay, -25.4, -25.4, -1.0},
  };
  const auto mm = CUnitsOfMeasure::WithCode(0);
  const auto inch = CUnitsOfMeasure::WithCode(1);
  const auto odd = CUnitsOfMeasure::WithCode(7);  // any code but 1 is millimetre
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_DOUBLE_EQ(((*mm).*c.fn)(c.v), c.mm);
    EXPECT_DOUBLE_EQ(((*odd).*c.fn)(c.v), c.mm);
    // The allowance is relative, about 1.3e-9 for the area of 1290.32.
    EXPECT_NEAR(((*inch).*c.fn)(c.v), c.inch, 1e-12 * std::fabs(c.inch));
  }
  EXPECT_DOUBLE_EQ(inch->LengthToDisplay(inch->LengthFromDisplay(1.0)), 1.0);
  EXPECT_DOUBLE_EQ(inch->AreaToDisplay(inch->AreaFromDisplay(1.0)), 1.0);
  EXPECT_DOUBLE_EQ(inch->SpeedToDisplay(inch->SpeedFromDisplay(1.0)), 1.0);
  EXPECT_TRUE(inch->IsInch());
  EXPECT_FALSE(odd->IsInch());
}

TEST(UnitsOfMeasure, TextsAndFormats) {
  const auto mm = CUnitsOfMeasure::WithCode(0);
  const auto inch = CUnitsOfMeasure::WithCode(1);
  struct Case {
    std::string got;
    std::string want;
  };
  // Of the two decimal counts, millimetre mode uses the first and inch mode the second: 10.0 with
  // 1 and 3 reads 10.0 mm or 0.394 in. The row with -3 decimals expects the same text as zero
  // decimals, where the tie at 1.5 goes to the even 2.
  const Case cases[] = {
      {mm->FormatValue(25.4), "25.40"},
      {inch->FormatValue(25.4), "25.400"},  // no conversion
      {inch->FormatLength(25.4), "1.000"},
      {inch->FormatArea(645.16), "1.000"},
      {inch->FormatSpeed(0.4233333333333333), "1.000"},
      {mm->FormatLengthWithUnit(10.0, 1, 3), "10.0 mm"},
      {inch->FormatLengthWithUnit(10.0, 1, 3), "0.394 in"},
      {inch->FormatAreaWithUnit(645.16, 1, 2), "1.00 sq in"},
      {mm->FormatAreaWithUnit(12.0, 0, 2), "12 mmq"},
      {inch->FormatSpeedWithUnit(0.4233333333333333, 1, 1), "1.0 in/min"},
      {mm->FormatSpeedWithUnit(3.0, 2, 1), "3.00 mm/s"},
      {mm->FormatLengthWithUnit(1.5, -3, 0), "2 mm"},  // nonsense decimals stay a number
      {mm->LengthUnitName() + mm->LengthUnitAbbrev() + mm->AreaUnitAbbrev() + mm->SpeedUnitAbbrev(),
       "mmmmmmqmm/s"},
      {inch->LengthUnitName() + "|" + inch->LengthUnitAbbrev() + "|" + inch->AreaUnitAbbrev() + "|" +
           inch->SpeedUnitAbbrev(),
       "inches|in|sq in|in/min"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(UnitsOfMeasure, CodeLivesInTheProgramIniFile) {
  // Has to come before any units object, since a default-constructed one takes its code from the
  // default settings file.
  ScratchIniFile ini;
  EXPECT_EQ(CUnitsOfMeasure().Code(), 0);  // missing file: millimetre

  CUnitsOfMeasure units;
  units.SetCode(1);
  // The checks that follow use fresh objects, so they see what reached the file and not what units
  // holds.
  units.Save();
  // The fallback -5 differs from the codes written here, so reading 1 proves that the entry was
  // stored.
  EXPECT_EQ(CSettingsFile().GetInt("UnitaMisura", "Codice", -5), 1);
  EXPECT_TRUE(CUnitsOfMeasure().IsInch());

  CSettingsFile().WriteInt("UnitaMisura", "Codice", 5);
  const CUnitsOfMeasure odd;
  // An unknown code is kept as read and not turned into 0; it only behaves as millimetre.
  EXPECT_EQ(odd.Code(), 5);
  EXPECT_FALSE(odd.IsInch());
  EXPECT_EQ(odd.FormatLengthWithUnit(10.0, 1, 3), "10.0 mm");
}

TEST(UnitsOfMeasure, ProgramWideObjectIsNeverNull) {
  ASSERT_NE(g_pUnits(), nullptr);
  EXPECT_FALSE(g_pUnits()->IsInch());
  {
    // The inner block ends the life of scoped, and the check after it shows that the millimetre
    // units are back.
    ScopedProgramUnits scoped(CUnitsOfMeasure::WithCode(1));
    EXPECT_TRUE(g_pUnits()->IsInch());
  }
  EXPECT_FALSE(g_pUnits()->IsInch());
}
