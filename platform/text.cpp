/*
 * Converts text between UTF-8, Windows-1252 and UTF-16, compares it without regard to case, and
 * reads and writes numbers. The conversions run through DecodeUtf8 and AppendUtf8, and each caller
 * decides what becomes of bytes that do not decode: kept, read as a code point of the same value,
 * or replaced. The strict parsers wrap the prefix parsers and add the demand that the whole
 * trimmed text was used. Fixed-point output first tries an integer route that writes digits
 * backwards, and goes to the general conversion when that returns nullptr. No function keeps state
 * between calls.
 */
#include "platform/text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

namespace platform::text {
namespace {

// Windows-1252 0x80..0x9F; 0 marks the five unassigned bytes (kept as C1 controls).
constexpr char32_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Picks the shortest form for the value: 0x20AC becomes E2 82 AC. Surrogates and values above
// 0x10FFFF are not filtered here, so a caller that can meet them has to replace them first, as
// FromUtf16 does with surrogates.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Decodes one code point of valid UTF-8 at s[i]; returns its length, 0 when invalid.
size_t DecodeUtf8(std::string_view s, size_t i, char32_t& cp) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  }
  size_t len = 0;
  // The smallest value that needs this length. Without it an overlong form such as C0 80 would
  // pass as a zero.
  char32_t min = 0;
  if ((b0 & 0xE0) == 0xC0) {
    len = 2, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is invalid. This has to be known before the loop
  // reads s[i + k].
  if (i + len > s.size()) return 0;
  for (size_t k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  // These checks need the complete value, so cp may already hold something when 0 is returned;
  // callers must look at the length before they use it.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

// One code point in, one out, for ASCII, Latin-1 and Latin Extended-A; the rest comes back
// unchanged.
char32_t FoldCodePoint(char32_t cp) {
  if (cp >= 'A' && cp <= 'Z') return cp + 32;
  // 0xD7 is the multiplication sign, which sits among the capitals but has no lower case.
  if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) return cp + 32;
  if (cp >= 0x100 && cp <= 0x17F) {
    // Latin Extended-A pairs upper/lower at even/odd, except a shifted run.
    if ((cp >= 0x139 && cp <= 0x148) || (cp >= 0x179 && cp <= 0x17E)) return (cp % 2 == 1) ? cp + 1 : cp;
    // Its small letter lies in Latin-1. The even/odd rule below would turn it into 0x179, a
    // different letter, so it is handled first.
    if (cp == 0x178) return 0xFF;
    return (cp % 2 == 0) ? cp + 1 : cp;
  }
  return cp;
}

char32_t UpperCodePoint(char32_t cp) {
  if (cp >= 'a' && cp <= 'z') return cp - 32;
  // 0xF7 is the division sign. 0xFF is left out because its capital, 0x178, is not 32 below it.
  if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7) return cp - 32;
  return cp;
}

// Bytes that do not decode are copied one at a time without calling f, so damaged places pass
// through as they are.
template <class F>
std::string MapCodePoints(std::string_view utf8, F f) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    char32_t cp = 0;
    const size_t n = DecodeUtf8(utf8, i, cp);
    if (n == 0) {
      out += utf8[i];
      ++i;
      continue;
    }
    AppendUtf8(out, f(cp));
    i += n;
  }
  return out;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size();) {
    // Runs of ASCII, as most stored text is, without decoding each byte.
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    char32_t cp = 0;
    const size_t n = DecodeUtf8(bytes, i, cp);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::string FromWindows1252(std::string_view bytes) {
  std::string out;
  // A quarter more than the input, because bytes from 0x80 up grow to two or three.
  out.reserve(bytes.size() + bytes.size() / 4);
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    char32_t cp = b;
    // 0x80 becomes U+20AC, while the unassigned 0x81 finds a 0 in the table and stays U+0081.
    if (b >= 0x80 && b < 0xA0 && kCp1252High[b - 0x80] != 0) cp = kCp1252High[b - 0x80];
    AppendUtf8(out, cp);
  }
  return out;
}

std::string ToWindows1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    char32_t cp = 0;
    size_t n = DecodeUtf8(utf8, i, cp);
    if (n == 0) {
      // A byte that does not decode counts as the code point of the same value, so a lone E9 comes
      // out as E9 again.
      cp = static_cast<unsigned char>(utf8[i]);
      n = 1;
    }
    i += n;
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
      out += static_cast<char>(cp);
      continue;
    }
    // What the table does not hold becomes one question mark per code point. The zeros in the
    // table cannot match, since a cp of 0 was already written as ASCII above.
    char mapped = '?';
    for (int k = 0; k < 32; ++k) {
      if (kCp1252High[k] == cp) {
        mapped = static_cast<char>(0x80 + k);
        break;
      }
    }
    out += mapped;
  }
  return out;
}

// Validity alone decides the encoding, for the text as a whole. Valid UTF-8, which includes plain
// ASCII and the empty text, is kept byte for byte; a lone E9 is not valid and becomes C3 A9.
std::string FromStored(std::string_view bytes) {
  if (IsValidUtf8(bytes)) return std::string(bytes);
  return FromWindows1252(bytes);
}

std::string FromUtf16(std::u16string_view units) {
  std::string out;
  for (size_t i = 0; i < units.size(); ++i) {
    char32_t cp = units[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
        units[i + 1] <= 0xDFFF) {
      // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      // A surrogate without its partner has no valid UTF-8 form, so the replacement character
      // takes its place.
      cp = 0xFFFD;
    }
    AppendUtf8(out, cp);
  }
  return out;
}

std::u32string ToCodePoints(std::string_view utf8) {
  std::u32string out;
  for (size_t i = 0; i < utf8.size();) {
    char32_t cp = 0;
    size_t n = DecodeUtf8(utf8, i, cp);
    if (n == 0) {
      // One replacement character per undecodable byte. As DecodeUtf8 also refuses surrogates,
      // ToUtf16 can rely on getting none from here.
      cp = 0xFFFD;
      n = 1;
    }
    i += n;
    out += cp;
  }
  return out;
}

std::string FromCodePoint(char32_t cp) {
  std::string out;
  AppendUtf8(out, cp);
  return out;
}

std::u16string ToUtf16(std::string_view utf8) {
  std::u16string out;
  for (char32_t cp : ToCodePoints(utf8)) {
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

std::string FoldCase(std::string_view utf8) { return MapCodePoints(utf8, FoldCodePoint); }
std::string ToUpper(std::string_view utf8) { return MapCodePoints(utf8, UpperCodePoint); }

// Orders by folded code point, not by the alphabet of a language, and returns -1, 0 or 1. When one
// text is the beginning of the other, the shorter comes first.
int CompareNoCase(std::string_view a, std::string_view b) {
  // Settings names are ASCII: compare bytes until either side leaves ASCII,
  // then go on decoding from there (both sides have used one byte a letter).
  const size_t common = std::min(a.size(), b.size());
  size_t i = 0;
  // Equal ASCII words at a time first: names often share long beginnings.
  for (; i + 8 <= common; i += 8) {
    uint64_t wa = 0, wb = 0;
    std::memcpy(&wa, a.data() + i, 8);
    std::memcpy(&wb, b.data() + i, 8);
    // The mask tests the top bit of all eight bytes. A difference or a non-ASCII byte leaves the
    // block to the loop below, which finds the deciding byte, so the byte order of the machine
    // does not matter.
    if (wa != wb || (wa & 0x8080808080808080ull) != 0) break;
  }
  for (; i < common; ++i) {
    auto ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[i]);
    if ((ca | cb) >= 0x80) break;
    if (ca == cb) continue;
    if (ca >= 'A' && ca <= 'Z') ca = static_cast<unsigned char>(ca + 32);
    if (cb >= 'A' && cb <= 'Z') cb = static_cast<unsigned char>(cb + 32);
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  size_t j = i;
  while (i < a.size() && j < b.size()) {
    char32_t ca = 0, cb = 0;
    size_t na = DecodeUtf8(a, i, ca), nb = DecodeUtf8(b, j, cb);
    // An undecodable byte counts as one code point, so each round moves on by at least one byte in
    // both texts.
    if (na == 0) ca = static_cast<unsigned char>(a[i]), na = 1;
    if (nb == 0) cb = static_cast<unsigned char>(b[j]), nb = 1;
    ca = FoldCodePoint(ca);
    cb = FoldCodePoint(cb);
    if (ca != cb) return ca < cb ? -1 : 1;
    i += na;
    j += nb;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

bool EqualsNoCase(std::string_view a, std::string_view b) { return CompareNoCase(a, b) == 0; }

// The result is a view into s and lives no longer than the text behind it. A text made only of
// chars gives an empty view. TrimRight works the same way from the other end.
std::string_view TrimLeft(std::string_view s, std::string_view chars) {
  const auto p = s.find_first_not_of(chars);
  return p == std::string_view::npos ? std::string_view() : s.substr(p);
}
std::string_view TrimRight(std::string_view s, std::string_view chars) {
  const auto p = s.find_last_not_of(chars);
  return p == std::string_view::npos ? std::string_view() : s.substr(0, p + 1);
}
std::string_view Trim(std::string_view s, std::string_view chars) { return TrimRight(TrimLeft(s, chars), chars); }

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  // Cutting at the byte length of the prefix is enough, because FoldCodePoint only pairs letters
  // whose UTF-8 forms are equally long.
  return s.size() >= prefix.size() && EqualsNoCase(s.substr(0, prefix.size()), prefix);
}
bool EndsWithNoCase(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && EqualsNoCase(s.substr(s.size() - suffix.size()), suffix);
}

// Gives one part more than there are separators, empty ones included: "a," splits into "a" and an
// empty part, and an empty text gives one empty part.
std::vector<std::string> Split(std::string_view s, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const auto p = s.find(separator, start);
    if (p == std::string_view::npos) {
      parts.emplace_back(s.substr(start));
      return parts;
    }
    parts.emplace_back(s.substr(start, p - start));
    start = p + 1;
  }
}

std::string ReplaceAll(std::string s, std::string_view from, std::string_view to) {
  // An empty from would be found at every position and the loop would not end.
  if (from.empty()) return s;
  size_t p = 0;
  while ((p = s.find(from, p)) != std::string::npos) {
    s.replace(p, from.size(), to);
    // Continues behind the inserted text, so a to that contains from is not replaced again.
    p += to.size();
  }
  return s;
}

namespace {
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
}  // namespace

double ParseDoublePrefix(std::string_view s, size_t* consumed) {
  size_t i = 0;
  while (i < s.size() && IsSpace(s[i])) ++i;
  bool negative = false;

  // from_chars does not accept a leading plus, so the sign is taken off here and applied to the
  // result.
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    ++i;
  }
  double value = 0.0;
  const char* first = s.data() + i;
  const char* last = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
  if (ptr == first) {
    // Without a number nothing counts as used, not even the blanks or the sign already passed.
    if (consumed) *consumed = 0;

    return 0.0;
  }
  if (ec == std::errc::result_out_of_range) {
    // Like strtod: huge values become infinity, tiny ones (denormal or) zero.
    const std::string copy(first, ptr);
    // from_chars leaves value unchanged when the number is out of range. strtod needs a
    // terminating zero, which a view does not promise, hence the copy.
    value = std::strtod(copy.c_str(), nullptr);
  }
  // Counted from the start of s, with blanks and sign, so that ParseDoubleStrict can compare it
  // with the length of the text.
  if (consumed) *consumed = static_cast<size_t>(ptr - s.data());
  return negative ? -value : value;
}

long long ParseInt64Prefix(std::string_view s, size_t* consumed) {
  size_t i = 0;
  while (i < s.size() && IsSpace(s[i])) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    ++i;
  }
  const size_t digitsStart = i;
  long long value = 0;
  bool overflow = false;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
    const int d = s[i] - '0';
    // Tested before multiplying, because signed overflow is undefined. At 922337203685477580 a
    // further 7 still fits and an 8 does not. After an overflow the remaining digits are still
    // read, so consumed covers the whole number.
    if (value > (std::numeric_limits<long long>::max() - d) / 10) overflow = true;
    if (!overflow) value = value * 10 + d;
    ++i;
  }
  if (i == digitsStart) {
    if (consumed) *consumed = 0;
    return 0;
  }
  if (consumed) *consumed = i;
  // The minimum itself also arrives here: its digits are one more than the maximum, and the value
  // returned is then exact.
  if (overflow) return negative ? std::numeric_limits<long long>::min() : std::numeric_limits<long long>::max();
  return negative ? -value : value;
}

int ParseIntPrefix(std::string_view s, size_t* consumed) {
  const long long v = ParseInt64Prefix(s, consumed);
  // Out-of-range values stick to the nearest limit: 3000000000 becomes 2147483647.
  return static_cast<int>(std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

bool ParseDoubleStrict(std::string_view s, double& out) {
  const auto t = Trim(s, " \t\r\n");
  if (t.empty()) return false;
  size_t used = 0;
  const double v = ParseDoublePrefix(t, &used);
  // "1.5x" uses 3 of 4 characters and is refused. out is written only on success, so a caller's
  // default survives a failure.
  if (used != t.size()) return false;
  out = v;
  return true;
}

bool ParseIntStrict(std::string_view s, int& out) {
  const auto t = Trim(s, " \t\r\n");
  if (t.empty()) return false;
  size_t used = 0;
  const long long v = ParseInt64Prefix(t, &used);
  // The check uses the 64-bit value, so a number too big for int is refused here and not clamped
  // as in ParseIntPrefix.
  if (used != t.size() || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
  out = static_cast<int>(v);
  return true;
}

std::string StrFormatV(const char* format, va_list args) {
  char small[256];
  va_list copy;
  // vsnprintf uses up the list it is given. The first attempt gets a copy so that args is still
  // unread if a second pass is needed.
  va_copy(copy, args);
  const int n = std::vsnprintf(small, sizeof small, format, copy);
  va_end(copy);
  if (n < 0) return {};
  // n does not count the terminating zero, so 255 characters still fit and 256 take the second
  // pass.
  if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
  // The extra character is for the terminating zero that vsnprintf writes; resize removes it
  // again.
  std::string out(static_cast<size_t>(n) + 1, '\0');
  std::vsnprintf(out.data(), out.size(), format, args);
  out.resize(static_cast<size_t>(n));
  return out;
}

std::string StrFormat(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string out = StrFormatV(format, args);
  va_end(args);
  return out;
}

std::string FormatFixed(double value, int decimals) {
  std::string out;
  AppendFixed(out, value, decimals);
  return out;
}

namespace {

// Indexed by the number of decimals. These powers are exact as doubles, which the residual in
// FixedScaledBackward relies on.
constexpr double kFixedScale[10] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};

// The usual machine-file number (a few decimals, well inside 2^52 once
// scaled) without the general conversion: the scaled value's exact residual
// (fma) decides the rounding, ties go to even as printf's do. Written
// backwards so that it ends at end; its start, or nullptr to leave the value
// to the general conversion.
constexpr char kDigitPairs[] =
    "0001020304050607080910111213141516171819202122232425262728293031323334353637383940414243444546474849"
    "5051525354555657585960616263646566676869707172737475767778798081828384858687888990919293949596979899";

// n must be below 100, as it picks two characters at 2 * n: 42 copies those at 84 and 85.
template <class Unsigned>
void PutDigitPair(char* at, Unsigned n) {
  at[0] = kDigitPairs[2 * n];
  at[1] = kDigitPairs[2 * n + 1];
}

// The digits of n, at least one, backwards ending at p; their start.
template <class Unsigned>
char* WholeDigitsBackward(char* p, Unsigned n) {
  // 12345 is written as 45, then 23, and the 1 is left for the single digit below.
  while (n >= 100) {
    const Unsigned rest = n / 100;
    p -= 2;
    PutDigitPair(p, n - rest * 100);
    n = rest;
  }
  if (n >= 10) {
    p -= 2;
    PutDigitPair(p, n);
  } else {
    *--p = static_cast<char>('0' + n);
  }
  return p;
}

// digits, a number scaled by 10^kDecimals, as a fixed-point text backwards
// ending at end: the decimals two at a time, the point, the whole part.
template <int kDecimals>
char* ScaledDigitsBackward(char* end, unsigned long long digits) {
  char* p = end;
  unsigned long long whole = digits;
  if constexpr (kDecimals > 0) {
    constexpr unsigned long long kDivisor = [] {
      unsigned long long d = 1;
      for (int i = 0; i < kDecimals; ++i) d *= 10;
      return d;
    }();
    whole = digits / kDivisor;
    // At most nine decimals are used, so the fraction is below 10^9 and fits 32 bits.
    auto fraction = static_cast<uint32_t>(digits - whole * kDivisor);
    for (int i = 0; i + 2 <= kDecimals; i += 2) {
      const uint32_t rest = fraction / 100;
      p -= 2;
      PutDigitPair(p, fraction - rest * 100);
      fraction = rest;
    }
    // With an odd count one digit is left over, the one right after the point.
    if constexpr (kDecimals % 2 != 0) *--p = static_cast<char>('0' + fraction);
    *--p = '.';
  }
  if (whole <= UINT32_MAX) return WholeDigitsBackward(p, static_cast<uint32_t>(whole));
  return WholeDigitsBackward(p, whole);
}

// Needs room for up to 18 characters before end: a sign, 16 digits and the point. No terminating
// zero is written.
char* FixedScaledBackward(char* end, double value, int decimals) {
  if (decimals > 9 || decimals < 0) return nullptr;
  const double scale = kFixedScale[decimals];
  const double magnitude = std::fabs(value);
  const double scaled = magnitude * scale;
  // Written as a negated comparison because NaN compares false with everything and must be turned
  // away too.
  if (!(scaled < 4503599627370496.0)) return nullptr;  // 2^52, NaN and infinities too
  // Not negative and below 2^52: truncation is the floor, and exact.
  auto digits = static_cast<unsigned long long>(static_cast<long long>(scaled));
  const double fromHalf = (scaled - static_cast<double>(digits)) - 0.5;  // exact below 2^52
  if (fromHalf > 0.0) {
    ++digits;
  } else if (fromHalf == 0.0) {
    // A tie in the scaled value: the residual left by the product decides.
    const double residual = std::fma(magnitude, scale, -scaled);  // magnitude*scale == scaled + residual
    // 2.675 at two decimals scales to 267.5, but the double lies slightly below 2.675, so the
    // residual is negative and 2.67 results. 0.125 scales to exactly 12.5 and stays at the even
    // 12.
    if (residual > 0.0 || (residual == 0.0 && (digits & 1U) != 0)) ++digits;
  }
  char* p = nullptr;
  // Turns the run-time count into a template argument, so each division is by a constant. After
  // the range check, default can only mean 9.
  switch (decimals) {
    case 0: p = ScaledDigitsBackward<0>(end, digits); break;
    case 1: p = ScaledDigitsBackward<1>(end, digits); break;
    case 2: p = ScaledDigitsBackward<2>(end, digits); break;
    case 3: p = ScaledDigitsBackward<3>(end, digits); break;
    case 4: p = ScaledDigitsBackward<4>(end, digits); break;
    case 5: p = ScaledDigitsBackward<5>(end, digits); break;
    case 6: p = ScaledDigitsBackward<6>(end, digits); break;
    case 7: p = ScaledDigitsBackward<7>(end, digits); break;
    case 8: p = ScaledDigitsBackward<8>(end, digits); break;
    default: p = ScaledDigitsBackward<9>(end, digits); break;
  }
  // signbit also sees -0.0 and negatives that round to zero, so -0.0004 at three decimals gives
  // -0.000, as printf does.
  if (std::signbit(value)) *--p = '-';
  return p;
}

// Leaves out untouched when it returns false, so the caller can append the general form.
bool AppendFixedScaled(std::string& out, double value, int decimals) {
  char buf[kFixedShortRoom];
  char* end = buf + sizeof buf;
  const char* p = FixedScaledBackward(end, value, decimals);
  if (!p) return false;
  out.append(p, static_cast<size_t>(end - p));
  return true;
}

}  // namespace

void AppendFixed(std::string& out, double value, int decimals) {
  if (decimals >= 0 && AppendFixedScaled(out, value, decimals)) return;
  char buf[128];
  // A negative count passes by both routes to printf, which treats a negative precision as none
  // given and writes six decimals.
  if (std::isfinite(value) && decimals >= 0) {
    const auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    // to_chars reports an error when buf is too small, as for 1e200 with its 201 digits; StrFormat
    // then finds its own room.
    if (ec == std::errc()) {
      out.append(buf, ptr);
      return;
    }
  }
  // Huge values, many decimals, infinities and NaN: as printf writes them.
  out += StrFormat("%.*f", decimals, value);
}

// out must have kFixedShortRoom writable characters, however short the text. Returns the end of
// the text, without a terminating zero, or nullptr with out untouched when the value needs the
// general conversion.
char* WriteFixedShort(char* out, double value, int decimals) {
  // Written backwards into the middle of buf, then copied out whole: a copy
  // of fixed size, past the text's end into out's room.
  char buf[2 * kFixedShortRoom];
  // p is never past this middle point, so reading kFixedShortRoom characters from p stays inside
  // buf.
  char* end = buf + kFixedShortRoom;
  const char* p = FixedScaledBackward(end, value, decimals);
  if (!p) return nullptr;
  std::memcpy(out, p, kFixedShortRoom);
  return out + (end - p);
}

void AppendInt(std::string& out, long long value) {
  // The longest value, the minimum of long long, takes 20 characters, so to_chars cannot run out
  // of room.
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, r.ptr);
}

}  // namespace platform::text
