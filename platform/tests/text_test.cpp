/*
 * Checks the text helpers for decoding, comparison without case, and reading and writing numbers.
 * The tests of appended numbers take printf, reached through StrFormat, as their reference and
 * compare whole strings, so that digits, signs and special values must all agree.
 */
#include "platform/text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace text = platform::text;

TEST(Text, Windows1252IsDecodedWhenNotUtf8) {
  // Lone \x80 and \xB0 are not valid UTF-8, so the whole text is read as Windows-1252, where they
  // are the euro and degree signs.
  EXPECT_EQ(text::FromStored("Profilo \x80 5\xB0"), "Profilo \xE2\x82\xAC 5\xC2\xB0");
  EXPECT_EQ(text::FromStored("\xC3\xA9t\xC3\xA9"), "\xC3\xA9t\xC3\xA9");  // already UTF-8
  // The last character has no place in Windows-1252 and becomes one "?", not one for each of its
  // three bytes.
  EXPECT_EQ(text::ToWindows1252("\xE2\x82\xAC\xC3\xA9\xE4\xB8\xAD"), "\x80\xE9?");
  EXPECT_FALSE(text::IsValidUtf8("\xC0\xAF"));  // overlong
  EXPECT_TRUE(text::IsValidUtf8("plain ASCII then \xC3\xA9 and more"));
  EXPECT_FALSE(text::IsValidUtf8("plain ASCII then \xC3"));  // cut short at the end
}

TEST(Text, CaseInsensitiveComparison) {
  EXPECT_TRUE(text::EqualsNoCase("Impostazioni", "IMPOSTAZIONI"));
  EXPECT_TRUE(text::EqualsNoCase("\xC3\x89T\xC3\x89", "\xC3\xA9t\xC3\xA9"));
  EXPECT_LT(text::CompareNoCase("abc", "ABD"), 0);
  EXPECT_GT(text::CompareNoCase("abcd", "ABC"), 0);
  EXPECT_TRUE(text::EndsWithNoCase("wing.KV1", ".kv1"));
  // The order of a name that leaves ASCII part way, either side first, and
  // of bytes that are no UTF-8: the same whichever way the comparison runs.
  struct Order {
    const char *a, *b;
    int sign;
  };
  // "[" and "{" differ by 0x20, just as "A" and "a" do, so folding case by that bit alone would
  // wrongly call them equal. Digits are compared one by one, not as numbers: "#12" comes before
  // "#2".
  const Order orders[] = {
      {"Sez\xC3\x89", "sez\xC3\xA9", 0},  {"sez\xC3\xA9x", "SEZ\xC3\x89", 1}, {"Sez", "sez\xC3\xA9", -1},
      {"sez\xC3\xA9", "sezz", 1},          {"[A]", "{a", -1},                 {"\xFF", "\xC3\xA0", 1},
      {"ab\xFF", "AB\xFF", 0},             {"Z", "a", 1},                      {"", "", 0},
      // Long names, alike for a word or more before a case, letter or byte differs.
      {"SectionNameAlpha", "sectionnamealpha", 0}, {"SectionName_#12", "SectionName_#2", -1},
      {"CommonPrefix\xC3\x89", "commonprefix\xC3\xA9", 0}, {"CommonPrefixes", "CommonPrefix", 1},
      {"CommonPrefix\xFF", "COMMONPREFIX\xFF", 0}, {"CommonPrefix[", "commonprefix{", -1},
  };
  for (const Order& o : orders) {
    SCOPED_TRACE(std::string(o.a) + " / " + o.b);
    // Only the sign of the result is compared, as its size carries no meaning here.
    const auto sign = [](int v) { return (v > 0) - (v < 0); };
    EXPECT_EQ(sign(text::CompareNoCase(o.a, o.b)), o.sign);
    EXPECT_EQ(sign(text::CompareNoCase(o.b, o.a)), -o.sign);
  }
}

TEST(Text, NumberPrefixesAsTheCLibraryReadsThem) {
  struct Case {
    const char* in;
    double d;
    int i;
  };
  // The two readers stop at different places: "-3.5e2x" is -350 as a double, but the integer ends
  // at the point and gives -3. An integer too large is held at 2147483647.
  const Case cases[] = {
      {"12abc", 12, 12}, {"abc", 0, 0},       {"  -3.5e2x", -350, -3}, {"+7", 7, 7},
      {"", 0, 0},        {"0.10000000", 0.1, 0}, {"99999999999", 99999999999.0, 2147483647},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_DOUBLE_EQ(text::ParseDoublePrefix(c.in), c.d);
    EXPECT_EQ(text::ParseIntPrefix(c.in), c.i);
  }
  EXPECT_TRUE(std::isinf(text::ParseDoublePrefix("1e999")));
  double d = 0;
  // The strict form wants the whole text to be one number and allows blanks only around it.
  EXPECT_FALSE(text::ParseDoubleStrict("2*3", d));
  EXPECT_FALSE(text::ParseDoubleStrict("1 5", d));
  EXPECT_TRUE(text::ParseDoubleStrict(" 1.25 ", d));
  EXPECT_EQ(d, 1.25);
}

TEST(Text, FormattingUsesThePoint) {
  EXPECT_EQ(text::FormatFixed(0.1, 8), "0.10000000");
  EXPECT_EQ(text::FormatFixed(-2.5, 2), "-2.50");
  EXPECT_EQ(text::StrFormat("%i-%.3lf-%s", 5, 25.4, "x"), "5-25.400-x");
  // 600 characters must come through whole, whatever buffer the formatting starts with.
  EXPECT_EQ(text::StrFormat("%s", std::string(600, 'a').c_str()).size(), 600u);
}

// The machine files put their numbers with these: every byte as printf's.
TEST(Text, AppendedNumbersAreWhatPrintfWrites) {
  const double values[] = {0.0,     -0.0,     0.125,   -0.125,  2.5e-5, -4e-5,   0.00005,   1234.56785,
                           -999.99995, 1e15,  1e300,   5e-324,  0.1,    1.0 / 3, -2.0 / 3, 123456789.98765,
                           INFINITY, -INFINITY, NAN};
  for (const double v : values)
    for (const int decimals : {0, 1, 4, 6, 7}) {
      // The "x" already in the string shows that the number is appended and does not replace what
      // was there.
      std::string out = "x";
      text::AppendFixed(out, v, decimals);
      EXPECT_EQ(out, "x" + text::StrFormat("%.*f", decimals, v)) << v << " at " << decimals;
      EXPECT_EQ(text::FormatFixed(v, decimals), text::StrFormat("%.*f", decimals, v)) << v;
    }
  // Halfway and nearly halfway numbers, where a scaled shortcut would round
  // the wrong way, and a seeded spread of sizes: byte for byte printf's.
  std::vector<double> hard;
  // Dividing by a power of two is exact, so these are true ties. With n = 2 and k = 0 the value is
  // 2.5, which printf writes as 2 at no decimals because it rounds ties to even.
  for (int k = 0; k <= 12; ++k)
    for (const double n : {0.0, 1.0, 2.0, 7.0, 12345.0, 4503599.0})
      hard.push_back((n + 0.5) / std::ldexp(1.0, k));
  for (int p = 0; p <= 9; ++p)
    for (const double n : {0.0, 1.0, 14.0, 999.0, 123456.0}) {
      // Most decimal halves have no exact double: 14.5 / 10 is stored as the double nearest to
      // 1.45, and the side it falls on decides the last digit at one decimal. The neighbours on
      // both sides are tried as well.
      const double v = (n + 0.5) / std::pow(10.0, p);
      hard.insert(hard.end(), {v, std::nextafter(v, 0.0), std::nextafter(v, 1e300)});
    }
  // The fixed seed gives the same numbers on each run, so a failure can be repeated.
  std::mt19937_64 rng(20261219);
  std::uniform_real_distribution<double> exponent(-8.0, 16.0);
  for (int i = 0; i < 4000; ++i) hard.push_back((rng() & 1 ? -1.0 : 1.0) * std::pow(10.0, exponent(rng)));
  for (const double v : hard)
    for (int decimals = 0; decimals <= 10; ++decimals) {
      std::string out;
      text::AppendFixed(out, v, decimals);
      ASSERT_EQ(out, text::StrFormat("%.*f", decimals, v)) << std::hexfloat << v << " at " << decimals;
      // Written in place, the same text, or nothing for the general conversion.
      char room[text::kFixedShortRoom];
      // A null result means the number was declined, which is allowed only beyond 9 decimals or
      // when the scaled size reaches 4e15. For example, 1e12 may be declined at 4 decimals (1e16)
      // but must be written at 2 (1e14). The text is taken up to the returned end, with no
      // terminator relied on.
      if (const char* end = text::WriteFixedShort(room, v, decimals))
        ASSERT_EQ(std::string(static_cast<const char*>(room), end), out) << std::hexfloat << v << " at " << decimals;
      else
        ASSERT_TRUE(decimals > 9 || std::fabs(v) * std::pow(10.0, decimals) >= 4e15) << v << " at " << decimals;
    }
  for (const long long v : {0LL, -1LL, 42LL, -2147483648LL, 9223372036854775807LL}) {
    std::string out;
    text::AppendInt(out, v);
    EXPECT_EQ(out, text::StrFormat("%lld", v));
  }
}
