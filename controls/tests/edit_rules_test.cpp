/*
 * Checks the plain functions behind the numeric and text edits, with no widget involved: a value,
 * character or string goes in and the new value or text is compared. Stepping, character
 * filtering, reading and formatting are tested apart, so a failure points at one rule. Many checks
 * run over a table whose rows are printed on failure. The last test turns to value ranges and the
 * sentence that refuses a value.
 */
#include "controls/edit_rules.h"

#include <cmath>
#include <gtest/gtest.h>

#include "platform/units_of_measure.h"
#include "platform/value_range.h"

namespace controls {
namespace {

// The page step is a tenth of the value at 100 and 200 (10 and 20), but 2.5 at 10. The value
// counts with its sign: -100 also steps by 2.5, giving -97.5, not -90. A value as near zero as
// 0.00005 is handled as zero, so PageUp gives exactly 1, not 1.00005. With positive set, results
// stop at 0.
TEST(EditRules, KeyStepTable) {
  struct Case {
    double v;
    StepKey key;
    bool positive;
    double expected;
  };
  const StepConstants mm = StepConstantsFor(false);
  const Case cases[] = {
      {100, StepKey::PageUp, false, 110},    {100, StepKey::Up, false, 101},
      {10, StepKey::PageUp, false, 12.5},    {10, StepKey::Up, false, 10.5},
      {-100, StepKey::PageUp, false, -97.5}, {-100, StepKey::PageDown, false, -102.5},
      {0, StepKey::Up, false, 1},            {0, StepKey::Down, false, -1},
      {0.00005, StepKey::PageUp, false, 1},  {1, StepKey::PageDown, true, 0},
      {0, StepKey::Down, true, 0},           {200, StepKey::PageDown, false, 180},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(KeyStep(c.key, c.v, mm, c.positive), c.expected) << c.v << " key " << static_cast<int>(c.key);

  // Inches have their own constants: at 1.0 the small step is 0.025, and from zero it is 0.05
  // where millimetres give 1.
  const StepConstants inch = StepConstantsFor(true);
  EXPECT_DOUBLE_EQ(KeyStep(StepKey::Up, 1.0, inch, false), 1.025);
  EXPECT_DOUBLE_EQ(KeyStep(StepKey::PageUp, 0.5, inch, false), 0.6);
  EXPECT_DOUBLE_EQ(KeyStep(StepKey::Up, 0.0, inch, false), 0.05);
}

TEST(EditRules, DecimalCharacterFilter) {
  struct Case {
    char32_t c;
    bool signedEdit, positiveEdit;
  };
  // Backspace passes in both modes because it arrives as a character too; refusing it would stop
  // the user deleting. The minus sign is the one row where the signed and the positive edit
  // differ.
  const Case cases[] = {
      {U'7', true, true},  {U'.', true, true},   {U',', true, true},   {U'-', true, false},
      {U'\b', true, true}, {U'a', false, false}, {U'+', false, false}, {U'e', false, false},
      {U' ', false, false}, {U'é', false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AcceptDecimalChar(c.c, '.', true), c.signedEdit) << static_cast<int>(c.c);
    EXPECT_EQ(AcceptDecimalChar(c.c, '.', false), c.positiveEdit) << static_cast<int>(c.c);
  }
  // With a comma separator the comma is the separator; with another one it is refused.
  EXPECT_TRUE(AcceptDecimalChar(U',', ',', true));
  EXPECT_FALSE(AcceptDecimalChar(U',', ';', true));
}

TEST(EditRules, PasteFilterAndReading) {
  // The paste filter judges single characters, not the number they form, so a minus in the middle
  // survives. Reading copes with that: it takes the leading number of "12.5-3" and stops at the
  // second sign, giving 12.5. Text with no number reads as 0.
  EXPECT_EQ(FilterDecimalPaste("a1b2.5c-3", '.', true), "12.5-3");
  EXPECT_EQ(FilterDecimalPaste("a1b2.5c-3", '.', false), "12.53");
  EXPECT_DOUBLE_EQ(ReadDecimalText("12.5-3", '.'), 12.5);
  EXPECT_DOUBLE_EQ(ReadDecimalText("12,5", '.'), 12.5);
  EXPECT_DOUBLE_EQ(ReadDecimalText("abc", '.'), 0.0);
  EXPECT_EQ(FilterIntPaste("12-3x", true), "12-3");
  EXPECT_EQ(FilterIntPaste("-7", false), "7");
}

TEST(EditRules, Formatting) {
  EXPECT_EQ(FormatDecimals(110, 2), "110.00");
  EXPECT_EQ(FormatDecimals(1.23456, 3), "1.235");
  EXPECT_EQ(FormatDecimalsPositive(-0.0, 2), "0.00");
  EXPECT_EQ(FormatDecimalsPositive(-3, 2), "0.00");
  EXPECT_EQ(FormatIntPositive(-2), "0");

  const auto inch = CUnitsOfMeasure::WithCode(1);
  const auto mm = CUnitsOfMeasure::WithCode(0);
  // A decimals argument of -1 takes the unit's own count, three for inches and two for
  // millimetres. With the third argument true the value stays unconverted, 25.40 even under
  // inches, and shows two decimals although 0 is passed.
  EXPECT_EQ(FormatLengthText(25.4, -1, false, *inch), "1.000");
  EXPECT_EQ(FormatLengthText(25.4, 2, false, *inch), "1.00");
  EXPECT_EQ(FormatLengthText(25.4, 0, true, *inch), "25.40");
  EXPECT_EQ(FormatLengthText(25.4, -1, false, *mm), "25.40");

  // Numbers that round to zero lose their minus sign in every edit format.
  EXPECT_EQ(FormatDecimals(-0.0004, 3), "0.000");
  EXPECT_EQ(FormatDecimals(-0.0004, 4), "-0.0004");
  // -0.01016 mm is -0.0004 inch, so the rounding that decides about the sign must come after the
  // conversion.
  EXPECT_EQ(FormatLengthText(-0.01016, -1, false, *inch), "0.000");
  EXPECT_EQ(FormatLengthText(-0.01016, 2, false, *inch), "0.00");
  EXPECT_EQ(FormatLengthText(-0.004, 0, true, *inch), "0.00");
}

TEST(EditRules, SpinStepClampsAndReportsNoMove) {
  // A negative second argument moves the value up, a positive one down. The flag picks the step:
  // false takes 1, true takes 10.
  SpinOutcome r = SpinStep(10, -1, 1, 10, false, -60, 60);
  EXPECT_TRUE(r.changed);
  EXPECT_DOUBLE_EQ(r.value, 11);
  r = SpinStep(10, -1, 1, 10, true, -60, 60);
  EXPECT_DOUBLE_EQ(r.value, 20);
  // 55 + 10 would be 65, so the result is cut to the upper limit; a move that is cut short still
  // gives the limit as the value.
  r = SpinStep(55, -1, 1, 10, true, -60, 60);
  EXPECT_DOUBLE_EQ(r.value, 60);
  r = SpinStep(60, -1, 1, 10, false, -60, 60);
  EXPECT_FALSE(r.changed);
  r = SpinStep(-60, 1, 1, 10, false, -60, 60);
  EXPECT_FALSE(r.changed);
}

TEST(EditRules, IntegerSteps) {
  EXPECT_EQ(IntKeyStep(StepKey::PageDown, 5, false), -5);
  EXPECT_EQ(IntKeyStep(StepKey::PageDown, 5, true), 0);
  EXPECT_EQ(IntKeyStep(StepKey::Down, 5, true), 4);
  EXPECT_EQ(IntKeyStep(StepKey::Down, 0, true), 0);
  // The step saturates at the ends of long. Adding 10 to LONG_MAX - 3 would overflow, which is
  // undefined for signed integers, so the limit has to be tested before the sum is made.
  EXPECT_EQ(IntKeyStep(StepKey::PageUp, LONG_MAX - 3, false), LONG_MAX);
  EXPECT_EQ(IntKeyStep(StepKey::Down, LONG_MIN, false), LONG_MIN);
}

TEST(EditRules, NameAndFileNameFilters) {
  // The literal goes through std::u32string because looping over the array itself would also visit
  // its terminating zero.
  for (char32_t c : std::u32string(U"*:\\|.\"<>/?é")) EXPECT_FALSE(FileNameCharAllowed(c)) << static_cast<int>(c);
  for (char32_t c : std::u32string(U"aZ0_- (")) EXPECT_TRUE(FileNameCharAllowed(c)) << static_cast<int>(c);
  for (char32_t c : std::u32string(U" ()[]{}+-!~`'*:\\|.\"<>/?ü")) EXPECT_FALSE(NameCharAllowed(c)) << static_cast<int>(c);
  for (char32_t c : std::u32string(U"aZ0_#\b")) EXPECT_TRUE(NameCharAllowed(c)) << static_cast<int>(c);
}

TEST(EditRules, CharSetFilter) {
  CharSetFilter allowed{"", "0123456789."};
  EXPECT_TRUE(allowed.Accepts(U'.'));
  EXPECT_FALSE(allowed.Accepts(U'a'));
  EXPECT_TRUE(allowed.Accepts(U'\b'));
  // With a forbidden set present, q passes although "0123" does not list it.
  CharSetFilter forbidden{"xy", "0123"};  // the forbidden set wins, the allowed one is not consulted
  EXPECT_FALSE(forbidden.Accepts(U'x'));
  EXPECT_TRUE(forbidden.Accepts(U'q'));
  EXPECT_TRUE(CharSetFilter{}.Accepts(U'q'));
  EXPECT_EQ(KeepChars("1a2.b3", "0123456789."), "12.3");
  EXPECT_EQ(RemoveChars("aébéc", "é"), "abc");
}

TEST(EditRules, KindColours) {
  EXPECT_EQ(ColorKindColor(1), (Rgb{255, 255, 192}));
  EXPECT_EQ(ColorKindColor(4), (Rgb{235, 235, 255}));
  EXPECT_EQ(ColorKindColor(0), (Rgb{255, 255, 255}));
  EXPECT_EQ(ColorKindColor(9), (Rgb{255, 255, 255}));
  EXPECT_EQ(DecimalSeparator(), '.');
}

}  // namespace
}  // namespace controls

TEST(EditRules, RangesRefuseWhatLiesOutsideAndAskAboutTheUnusual) {
  // The three numbers are the minimum, the maximum and the value above which the user is asked.
  // Both limits belong to the range, and 5.0 itself still fits. NaN compares false with
  // everything, so a check written only as "below minimum or above maximum" would let it through.
  const platform::ValueRange kerf{0.0, 25.0, 5.0};
  struct Case {
    double value;
    platform::RangeVerdict verdict;
  } cases[] = {
      {-0.1, platform::RangeVerdict::Refused}, {0.0, platform::RangeVerdict::Fits},
      {5.0, platform::RangeVerdict::Fits},     {5.5, platform::RangeVerdict::Unusual},
      {25.0, platform::RangeVerdict::Unusual}, {30.0, platform::RangeVerdict::Refused},
      {std::nan(""), platform::RangeVerdict::Refused},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::CheckRange(c.value, kerf), c.verdict) << c.value;
  // A range left at its defaults sets no bound that even 1e300 would reach.
  EXPECT_EQ(platform::CheckRange(1e300, platform::ValueRange{}), platform::RangeVerdict::Fits);
  EXPECT_EQ(controls::RangeRefusalText("30 mm", "0 mm", "25 mm"),
            "30 mm cannot be used here: the allowed values are from 0 mm to 25 mm.");
}
