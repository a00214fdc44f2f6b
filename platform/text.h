#pragma once
// Text in memory is UTF-8. Stored text that is not valid UTF-8 is taken as
// Windows-1252, the code page of project and library files kept in a single-byte
// encoding.
// Numbers in files always use the "C" conventions, whatever the user's locale.

#include <cstdarg>
#include <string>
#include <string_view>
#include <vector>

namespace platform::text {

bool IsValidUtf8(std::string_view bytes);
std::string FromWindows1252(std::string_view bytes);
// Characters without a Windows-1252 form become '?'.
std::string ToWindows1252(std::string_view utf8);
// Valid UTF-8 stays as it is; anything else is decoded as Windows-1252.
std::string FromStored(std::string_view bytes);
std::string FromUtf16(std::u16string_view units);
std::u16string ToUtf16(std::string_view utf8);
// The code points of the text, one per character; a byte that is no UTF-8
// becomes U+FFFD.
std::u32string ToCodePoints(std::string_view utf8);
std::string FromCodePoint(char32_t cp);

// Letter case folding for names (ASCII and the Latin-1 / Latin Extended-A letters).
std::string FoldCase(std::string_view utf8);
std::string ToUpper(std::string_view utf8);
bool EqualsNoCase(std::string_view a, std::string_view b);
// <0, 0, >0 like strcmp, without regard to letter case.
int CompareNoCase(std::string_view a, std::string_view b);
struct LessNoCase {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return CompareNoCase(a, b) < 0; }
};

std::string_view Trim(std::string_view s, std::string_view chars = " \t");
std::string_view TrimLeft(std::string_view s, std::string_view chars = " \t");
std::string_view TrimRight(std::string_view s, std::string_view chars = " \t");
bool StartsWithNoCase(std::string_view s, std::string_view prefix);
bool EndsWithNoCase(std::string_view s, std::string_view suffix);
std::vector<std::string> Split(std::string_view s, char separator);
std::string ReplaceAll(std::string s, std::string_view from, std::string_view to);

// The C library's text-to-number conversions in the "C" locale: leading blanks
// skipped, the longest valid prefix read, 0 when there is none. consumed (if
// given) receives the number of characters used.
double ParseDoublePrefix(std::string_view s, size_t* consumed = nullptr);
// Out-of-range values clamp to the int limits.
int ParseIntPrefix(std::string_view s, size_t* consumed = nullptr);
long long ParseInt64Prefix(std::string_view s, size_t* consumed = nullptr);
// The whole text (blanks around allowed) must be one number.
bool ParseDoubleStrict(std::string_view s, double& out);
bool ParseIntStrict(std::string_view s, int& out);

// printf-style formatting into a std::string. The process keeps the numeric
// locale "C", so "%f" always writes a point.
std::string StrFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string StrFormatV(const char* format, va_list args);
// Same as "%.<decimals>f" in the "C" locale.
std::string FormatFixed(double value, int decimals);
// The same text appended, without a string of its own per number.
void AppendFixed(std::string& out, double value, int decimals);
// The text AppendFixed appends for the usual machine-file number (at most 9
// decimals, well inside 2^52 once scaled), written at out, which has room
// for kFixedShortRoom characters; the end, or nullptr with nothing written
// when the value needs the general conversion.
inline constexpr size_t kFixedShortRoom = 24;
char* WriteFixedShort(char* out, double value, int decimals);
// Same as "%i".
void AppendInt(std::string& out, long long value);

}  // namespace platform::text
