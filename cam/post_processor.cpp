/*
 * Turns tool moves into the text of a machine program by filling bracketed templates read from a
 * definition. Load resets the state and reads the templates. After that the expected order is
 * OpenOutput, BeginProgram, the moves and tool changes, EndProgram and CloseOutput. A move stores
 * its numbers in the shared variables and then calls WriteLine, which fills a template and buffers
 * the text for the file. WriteLine either joins a template already taken apart or expands it step
 * by step, and both ways must give the same text. Current positions are kept in drawing units,
 * last written ones in output units.
 */
#include "cam/post_processor.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include "cam/cam_geometry.h"
#include "drawing/qvx_curve.h"
#include "drawing/polyline_pieces.h"
#include "geometry/kernel/geo_types.h"
#include "platform/file_utilities.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/trace_log.h"
#include "platform/user_interaction.h"

namespace tid = platform::text_id;

namespace {

// A template line holds at most this many bracketed items.
constexpr int kMostItems = 100;
// Slack for the line number test, so that the rounding of fractional increments does not make the
// number wrap one line early.
constexpr double kEps = 1e-7;
// Printed numbers stay within these, whatever a definition asks.
constexpr int kMostWidth = 64;
// WriteNumber's buffer sizes rely on this limit and on the width limit; raise either one only
// together with them.
constexpr int kMostDecimals = 30;
// Output is handed to the file in pieces of this size.
constexpr size_t kFlushSize = 1 << 16;
// Arcs shorter than this (millimetres) are written as a straight move.
constexpr double kShortArc = 0.01;

// Works byte by byte. The cast to unsigned char is needed because toupper is undefined for
// negative char values.
std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string_view TrimLeft(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  return s;
}

// The leading number of the text; 0 when it starts with none.
template <class T>
T LeadingNumber(std::string_view s) {
  // from_chars accepts neither leading white space nor a plus sign, so both are taken off first.
  // Text after the number is ignored, so "12abc" gives 12, and a number out of range for T gives
  // 0.
  s = TrimLeft(s);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  T v = 0;
  if (std::from_chars(s.data(), s.data() + s.size(), v).ec != std::errc()) return 0;
  return v;
}

double ToDouble(std::string_view s) { return LeadingNumber<double>(s); }

// Reads 64 bits and then clamps, so 3000000000 becomes 2147483647 instead of wrapping to a
// negative number.
int32_t ToInt(std::string_view s) {
  return static_cast<int32_t>(std::clamp<int64_t>(LeadingNumber<int64_t>(s), INT32_MIN, INT32_MAX));
}

// A character code: 1 to 255 written as the integer prints, no sign, no leading zero.
bool IsCharCode(std::string_view s, int& code) {
  // "65" is a code, while "065" and "256" are not and are treated as variable names. When the
  // result is false, code keeps its old value.
  if (s.empty() || s.size() > 3 || s.front() == '0') return false;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v < 1 || v > 255) return false;
  code = v;
  return true;
}

// The first "%s" by first, the next one after it by second, so neither
// value is searched for placeholders.
std::string Fill(int id, std::string_view first, std::string_view second) {
  std::string text = platform::LoadText(id);
  size_t at = text.find("%s");
  if (at == std::string::npos) return text;
  text.replace(at, 2, first);
  at = text.find("%s", at + first.size());
  if (at != std::string::npos) text.replace(at, 2, second);
  return text;
}

void Show(platform::MessageKind kind, const std::string& text) {
  platform::UI().ShowMessage({kind, text, "", platform::Buttons::Ok});
}

// Home positions share the slot of their axis, so a template that prints XH also counts as having
// written an X position. On false, axis is left unchanged.
bool LastWrittenSlot(const std::string& name, int& axis) {
  if (name == "X" || name == "XH") axis = 0;
  else if (name == "Y" || name == "YH") axis = 1;
  else if (name == "Z" || name == "ZH") axis = 2;
  else return false;
  return true;
}

}  // namespace

// Counts the separators [, | and ] and returns the text between number field and the next one. In
// "[X|@|G1X|1.3]" field 0 is "X", field 2 is "G1X" and field 3 is "1.3". An empty field still
// returns true with an empty out; a missing field returns false and leaves out unchanged, so
// callers can tell the two apart.
bool GetBracketField(std::string_view text, int field, std::string& out) {
  size_t from = std::string_view::npos;
  int bars = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '[' && c != ']' && c != '|') continue;
    if (bars == field) from = i + 1;
    if (bars == field + 1) {
      out.assign(text.substr(from, i - from));
      return true;
    }
    ++bars;
  }
  return false;
}

namespace {

// End also covers an opening bracket with no closing one, which then stays in the line as plain
// text.
enum class UseScan { Use, End, TooMany };

// The next variable use of a definition line from pos, the one scan of the
// expansion and the compile: character codes on the way are put in (91 and
// 93 stay bracketed) and empty names passed over. Every bracket pair looked at
// counts in visits, and the scan stops once they pass most.
UseScan NextVariableUse(std::string& line, size_t& pos, int& visits, int most, size_t& open, size_t& close,
                        std::string& name) {
  for (;; ++visits) {
    if (visits > most) return UseScan::TooMany;
    open = line.find('[', pos);
    if (open == std::string::npos) return UseScan::End;
    close = line.find(']', open + 1);
    if (close == std::string::npos) return UseScan::End;
    int code = 0;
    if (IsCharCode(std::string_view(line.data() + open + 1, close - open - 1), code)) {
      // These two codes are the brackets themselves. Put in here, they would be taken for the
      // start or end of a use by the next search, so ReplaceCodes changes them once the uses are
      // gone.
      if (code == 91 || code == 93) {
        pos = close;
      } else {
        line.replace(open, close - open + 1, 1, static_cast<char>(code));
        pos = open;
      }
      continue;
    }
    name.clear();
    GetBracketField(std::string_view(line).substr(open, close - open + 1), 0, name);
    if (name.empty()) {
      pos = close;
      continue;
    }
    // The return skips the loop's own increment, so a use has to be counted here.
    ++visits;
    return UseScan::Use;
  }
}

}  // namespace

// ---- variables ----

void CPostVariable::ParseOverrides(std::string_view reference) {
  // Changes the variable it is called on. AppendSubstitute therefore calls it on a copy for a
  // single use, while ApplyFormat calls it on the stored variable to make the settings last.
  std::string f;
  if (GetBracketField(reference, 1, f) && !f.empty() && (f.front() == '@' || f.front() == '#')) alwaysWrite = 1;
  // An empty prefix field counts: "[X|@||1.3]" removes the prefix. Empty format and factor fields
  // keep what the variable had.
  if (GetBracketField(reference, 2, f)) prefix = f;
  if (GetBracketField(reference, 3, f) && !f.empty()) format = f;
  if (GetBracketField(reference, 4, f) && !f.empty()) factor = ToDouble(f);
}

// "1.3" gives width 1 and three decimals; "8,2" gives width 8, two decimals and a decimal comma.
// The digits are capped at 1000 while they are read, so a long run of them cannot overflow the
// int.
CPostVariable::NumberFormat CPostVariable::ParseFormat(std::string_view f) {
  // A format that is not of the shape width[.decimals] prints as an empty
  // one (six decimals).
  NumberFormat shape;
  size_t i = 0;
  int w = 0, d = 0;
  bool comma = false, hasDecimals = false;
  while (i < f.size() && std::isdigit(static_cast<unsigned char>(f[i]))) w = std::min(w * 10 + (f[i++] - '0'), 1000);
  if (i < f.size() && (f[i] == '.' || f[i] == ',')) {
    comma = f[i] == ',';
    ++i;
    hasDecimals = true;
    while (i < f.size() && std::isdigit(static_cast<unsigned char>(f[i]))) d = std::min(d * 10 + (f[i++] - '0'), 1000);
  }
  // Characters are left over, as in "1.3f". The shape is filled in only after this test, so the
  // caller gets the untouched defaults.
  if (i != f.size()) return shape;
  shape.width = std::min(w, kMostWidth);
  // "%.lf" prints no decimals, as a format "1." does.
  if (hasDecimals) shape.decimals = std::min(d, kMostDecimals);
  shape.comma = comma;
  return shape;
}

// Keeps the parsed shape next to the text it came from. The reference returned is to that stored
// shape, so the next parse for this variable overwrites what the caller sees.
const CPostVariable::NumberFormat& CPostVariable::ReadOwnFormat() const {
  parsed_ = ParseFormat(format);
  parsedFormat_ = format;
  parsedOnce_ = true;
  return parsed_;
}

// Writes the scaled value at out without a terminating zero and returns the end of the text. The
// caller must provide kNumberRoom bytes, as AppendNumber and AppendCompiled do. If the conversion
// fails, the number is left empty and only the padding remains.
char* CPostVariable::WriteNumber(char* out, const NumberFormat& shape, double times) const {
  const double v = value * times;
  char* end = nullptr;
  if (std::fabs(v) < 1e15) {
    // The machine's usual sizes: the shared writer, the same digits faster.
    end = platform::text::WriteFixedShort(out, v, shape.decimals);
    if (!end) {
      // As the shared writer's own general conversion writes them.
      auto r = std::to_chars(out, out + 128, v, std::chars_format::fixed, shape.decimals);
      end = r.ec == std::errc() ? r.ptr : out;
    }
  } else {
    // The largest double has 309 digits before the point. With a sign, the point and 30 decimals
    // that makes 341 characters, which fits the room given here.
    auto r = std::to_chars(out, out + kMostWidth + 400, v, std::chars_format::fixed, shape.decimals);
    end = r.ec == std::errc() ? r.ptr : out;
  }
  // A tiny negative value rounds to zero: no sign on it.
  if (end - out > 1 && out[0] == '-' && std::all_of(out + 1, end, [](char c) { return c == '0' || c == '.'; })) {
    std::memmove(out, out + 1, static_cast<size_t>(end - out - 1));
    --end;
  }
  // The point may become a comma only now, because the zero test above looks for '.'.
  if (shape.comma) std::replace(out, end, '.', ',');
  // The width is a minimum and never cuts a number. With format "8.2" the value 12.3456 becomes
  // "12.35", five characters, and is moved right behind three spaces.
  if (const auto n = static_cast<size_t>(end - out); static_cast<int>(n) < shape.width) {
    const auto pad = static_cast<size_t>(shape.width) - n;
    std::memmove(out + pad, out, n);
    std::memset(out, ' ', pad);
    end += pad;
  }
  return end;
}

void CPostVariable::AppendNumber(std::string& out, const NumberFormat& shape, double times) const {
  char text[kNumberRoom];
  out.append(text, static_cast<size_t>(WriteNumber(text, shape, times) - text));
}

std::string CPostVariable::Substitute(std::string_view reference) {
  std::string out;
  AppendSubstitute(out, reference);
  return out;
}

// Overrides in the reference apply to a temporary copy, so they hold for this use only. The copy
// is made only when a bar is present, which keeps plain uses cheap. A text variable is put in as
// it stands, without prefix or format.
void CPostVariable::AppendSubstitute(std::string& out, std::string_view reference) {
  CPostVariable use;
  const CPostVariable* v = this;
  if (reference.find('|') != std::string_view::npos) {
    use = *this;
    use.ParseOverrides(reference);
    v = &use;
  }
  if (v->isText) {
    out += v->textValue;
    return;
  }
  out += v->prefix;
  v->AppendNumber(out, v->OwnFormat(), v->factor);
  int axis = 0;
  // Records the stored value, before the factor is applied, because BeginProgram turns it back
  // into a drawing position. A factor of -1 on Z thus changes the printed sign but not the
  // recorded height.
  if (owner && LastWrittenSlot(name, axis)) (axis == 0 ? owner->lastX : axis == 1 ? owner->lastY : owner->lastZ) = value;
}

// The variables sit behind unique_ptr, so a pointer returned here stays valid when other variables
// are added later.
CPostVariable* CPostVariableMap::GetVariable(std::string_view name, bool create) {
  auto it = variables_.find(name);
  if (it != variables_.end()) return it->second.get();
  if (!create) return nullptr;
  // A name that a compiled template did not know may now exist. The changed generation makes
  // Compiled take such templates apart again.
  ++generation_;
  auto v = std::make_unique<CPostVariable>();
  v->name = std::string(name);
  v->owner = owner_;
  CPostVariable* raw = v.get();
  variables_.emplace(std::string(name), std::move(v));
  return raw;
}

// With scaled set, the value goes from drawing to output units: in a millimetre drawing with inch
// output, 25.4 is stored as 1. A text variable of this name becomes a number.
void CPostVariableMap::SetNumber(std::string_view name, double value, bool scaled) {
  CPostVariable* v = GetVariable(name, true);
  v->value = scaled && owner_ ? value * owner_->unitScale : value;
  v->isText = 0;
}

void CPostVariableMap::SetText(std::string_view name, std::string_view text) {
  CPostVariable* v = GetVariable(name, true);
  v->textValue.assign(text);
  v->isText = 1;
}

void CPostVariableMap::CopyValue(std::string_view destination, std::string_view source) {
  CPostVariable* d = GetVariable(destination, true);
  const CPostVariable* s = GetVariable(source, true);
  // The destination's kind decides which value is copied, and that kind does not change. Both
  // variables are created when missing.
  if (d->isText)
    d->textValue = s->textValue;
  else
    d->value = s->value;
}

// Creates the variable when the name is new, so a FORMAT line can introduce a name that templates
// may then use. A reference with an empty name is ignored.
void CPostVariableMap::ApplyFormat(std::string_view reference) {
  std::string name;
  if (!GetBracketField(reference, 0, name) || name.empty()) return;
  GetVariable(name, true)->ParseOverrides(reference);
}

void CPostVariableMap::ExpandLine(std::string& line) {
  // The line is changed in place, while the messages have to quote the template as it was, hence
  // the copy.
  const std::string original = line;
  ExpandLine(line, original);
}

// Replaces the uses in line from left to right. An unknown name is reported and stays in the text
// with its brackets. Past the item limit the rest of the line stays unexpanded, and the caller
// still goes on with it.
void CPostVariableMap::ExpandLine(std::string& line, const std::string& original) {
  size_t pos = 0, open = 0, close = 0;
  int visits = 0;
  std::string name;
  std::string text;  // one use's output, its room kept from use to use
  for (;;) {
    const UseScan step = NextVariableUse(line, pos, visits, kMostItems, open, close, name);
    if (step == UseScan::End) return;
    if (step == UseScan::TooMany) {
      if (owner_) owner_->ReportOnce(tid::kCamPostTooManyItems, original, original, {});
      return;
    }
    CPostVariable* v = GetVariable(name, false);
    if (!v) {
      if (owner_) owner_->ReportOnce(tid::kCamPostUnknownVariable, original, name, original);
      pos = close;
      continue;
    }
    text.clear();
    v->AppendSubstitute(text, std::string_view(line).substr(open, close - open + 1));
    line.replace(open, close - open + 1, text);
    // Continues after the text just put in, so brackets inside a variable's value are not expanded
    // as uses and a value cannot lead to endless expansion.
    pos = open + text.size();
  }
}

// ---- definition ----

CPostProcessor::CPostProcessor(bool inchDrawing) : inch_(inchDrawing) {
  unitScale = 1.0;
  Reset();
}

// An output never closed is incomplete; the writer drops its temporary file.
CPostProcessor::~CPostProcessor() = default;

void CPostProcessor::Reset() {
  description.clear();
  fileExtension.clear();
  units = 0;
  lineNumStart = 10.0, lineNumIncrement = 2.0, lineNumMaximum = 999999.0;
  rapidFeedRate = -1.0;
  endOfLine.clear();
  for (auto* list : {&startBlock, &toolChangeBlock, &endBlock, &drillBankOn, &drillBankOff, &drillList, &drillChange,
                     &drillChangeX, &drillChangeY, &rotaryAIndex})
    list->clear();
  for (auto* t : {&feedRateMove, &firstFeedRateMove, &rapidRateMove, &firstRapidRateMove, &firstPlungeRateMove,
                  &plungeRateMove, &retractMove, &cwArcMove, &firstCwArcMove, &ccwArcMove, &firstCcwArcMove,
                  &feedRateChange, &ccompLeft, &ccompRight, &ccompOff})
    t->clear();
  maxSegmentLines = 1000000;
  minArcLength = 0.01;
  // kNone marks a position that is not known yet. It is a very large number, and users of these
  // fields test for a known position with < kNone / 10.
  lastX = lastY = lastZ = currentX = currentY = currentZ = kNone;

  variables.Clear();
  // Compiled templates hold pointers to variables, and recent_ holds pointers into compiled_. Both
  // must be emptied together with the variables, or later lines would be written through dangling
  // pointers.
  compiled_.clear();
  recent_.fill({});
  // Names created here are known from the start, so a template that uses one before it has a value
  // does not cause an unknown variable message. FORMAT lines read later can replace these default
  // formats.
  auto number = [&](std::initializer_list<const char*> names, const char* format) {
    for (const char* n : names) variables.GetVariable(n, true)->format = format;
  };
  auto text = [&](std::initializer_list<const char*> names) {
    for (const char* n : names) variables.SetText(n, "");
  };
  number({"X", "Y", "Z", "XH", "YH", "ZH", "SZ", "Radius", "I", "J", "IA", "JA", "ArcStartX", "ArcStartY",
          "ArcMidX", "ArcMidY"},
         "1.3");
  // Format "1.0" prints whole numbers, so a feed of 1524.6 is written as 1525.
  number({"S", "F", "FR", "FC", "FP", "N", "T", "TP"}, "1.0");
  text({"TOOLDESC", "TOOLDESCU", "PATHNAME", "PATHNAMEU", "FILENAME", "FILENAMEU", "FILEDIRECTORY",
        "FILEDIRECTORYU", "FILEEXTENSION", "FILEEXTENSIONU"});
  number({"XMIN", "YMIN", "ZMIN", "XMAX", "YMAX", "ZMAX", "XSIZE", "YSIZE", "ZSIZE", "ZMATERIAL"}, "1.3");
  text({"TOOLPATHNAME", "TOOLPATHNAMEU"});
  number({"AH"}, "1.3");
  number({"D", "DB", "DBX", "DBY"}, "1.0");
  number({"CCL", "CCR", "CCO"}, "1.3");
  text({"COMMENT", "COMMENTU"});
  for (int i = 1; i <= 9; ++i) {
    variables.SetText("USER" + std::to_string(i), "");
    variables.SetText("USER" + std::to_string(i) + "U", "");
  }
  UpdateUnitScale();
}

// Factor from drawing to output units, where units is 1 for inch output. An inch drawing with
// millimetre output gives 25.4, a millimetre drawing with inch output gives 1/25.4, and equal
// units give 1. It must be called again whenever units changes.
void CPostProcessor::UpdateUnitScale() { unitScale = (inch_ ? 25.4 : 1.0) * (units == 1 ? 1.0 / 25.4 : 1.0); }

void CPostProcessor::ReplaceCharCodes(std::string& text, bool bracketsOnly) {
  const std::string original = text;
  ReplaceCodes(text, bracketsOnly, original);
}

// With bracketsOnly, just [91] and [93] are changed. The expansion has already put in the
// template's other codes, and a value that brought in "[65]" keeps it.
void CPostProcessor::ReplaceCodes(std::string& text, bool bracketsOnly, const std::string& reportAs) {
  size_t pos = 0;
  for (int depth = 0;; ++depth) {
    if (depth > kMostItems) {
      ReportOnce(tid::kCamPostTooManyItems, reportAs, reportAs, {});
      return;
    }
    const size_t open = text.find('[', pos);
    if (open == std::string::npos) return;
    const size_t close = text.find(']', open + 1);
    if (close == std::string::npos) return;
    int code = 0;
    if (IsCharCode(std::string_view(text).substr(open + 1, close - open - 1), code) &&
        (!bracketsOnly || code == 91 || code == 93)) {
      text.replace(open, close - open + 1, 1, static_cast<char>(code));
      // In "G[91]X[93]" the first step gives "G[X[93]". Searching on from the new bracket would
      // pair it with the last one and miss the second code; going past it gives "G[X]".
      pos = open + 1;  // past the character put in, which may be a bracket
    } else {
      pos = close;
    }
  }
}

namespace {

// The value of "KEY = value" for key (any case); false for another key.
bool MatchKey(std::string_view line, std::string_view key, std::string& value) {
  // The key must be given in upper case, since only the line's letters are raised. The '=' has to
  // follow the key directly or after white space, which keeps a DRILLCHANGE_X line from matching
  // DRILLCHANGE. Spaces and quotes around the value are dropped, so units = "MM" gives MM.
  if (line.size() < key.size()) return false;
  for (size_t i = 0; i < key.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(line[i])) != static_cast<unsigned char>(key[i])) return false;
  std::string_view rest = TrimLeft(line.substr(key.size()));
  if (rest.empty() || rest.front() != '=') return false;
  rest.remove_prefix(1);
  while (!rest.empty() && (rest.front() == ' ' || rest.front() == '"')) rest.remove_prefix(1);
  while (!rest.empty() && (rest.back() == ' ' || rest.back() == '"')) rest.remove_suffix(1);
  value.assign(rest);
  return true;
}

}  // namespace

// Returns 0 when the file cannot be read or a required key is empty. In the second case the
// members are already filled, so the caller has to go by the result and not by the contents.
int CPostProcessor::Load(const std::string& path) {
  Reset();
  std::string content, error;
  if (!platform::ReadTextFile(path, content, &error)) {
    ReportFileException(path, errno ? FileErrorCauseFromErrno(errno) : FileErrorCause::Generic);
    return 0;
  }
  enum class K { Text, List, Units, Double, Int, Rapid, EndOfLine, Format };
  // One row of the key table. The kind says which of the pointers is used, and the others stay
  // null.
  struct Handler {
    const char* key;
    K kind;
    std::string* text = nullptr;
    std::vector<std::string>* list = nullptr;
    double* number = nullptr;
  };
  const Handler handlers[] = {
      {"DESCRIPTION", K::Text, &description},
      {"UNITS", K::Units},
      {"FILE_EXTENSION", K::Text, &fileExtension},
      {"LINE_NUM_START", K::Double, nullptr, nullptr, &lineNumStart},
      {"LINE_NUM_INCREMENT", K::Double, nullptr, nullptr, &lineNumIncrement},
      {"LINE_NUM_MAXIMUM", K::Double, nullptr, nullptr, &lineNumMaximum},
      {"RAPID_FEED_RATE", K::Rapid},
      {"END_OF_LINE", K::EndOfLine, &endOfLine},
      {"FORMAT", K::Format},
      {"START", K::List, nullptr, &startBlock},
      {"FEED_RATE_MOVE", K::Text, &feedRateMove},
      {"FIRST_FEED_RATE_MOVE", K::Text, &firstFeedRateMove},
      {"RAPID_RATE_MOVE", K::Text, &rapidRateMove},
      {"FIRST_RAPID_RATE_MOVE", K::Text, &firstRapidRateMove},
      {"FIRST_PLUNGE_RATE_MOVE", K::Text, &firstPlungeRateMove},
      {"PLUNGE_RATE_MOVE", K::Text, &plungeRateMove},
      {"RETRACT_MOVE", K::Text, &retractMove},
      {"CW_ARC_MOVE", K::Text, &cwArcMove},
      {"FIRST_CW_ARC_MOVE", K::Text, &firstCwArcMove},
      {"CCW_ARC_MOVE", K::Text, &ccwArcMove},
      {"FIRST_CCW_ARC_MOVE", K::Text, &firstCcwArcMove},
      {"FEED_RATE_CHANGE", K::Text, &feedRateChange},
      {"TOOLCHANGE", K::List, nullptr, &toolChangeBlock},
      {"END", K::List, nullptr, &endBlock},
      {"MAX_SEGMENT_LINES", K::Int},
      {"MIN_ARC_LENGTH", K::Double, nullptr, nullptr, &minArcLength},
      {"DRILLBANK_ON", K::List, nullptr, &drillBankOn},
      {"DRILLBANK_OFF", K::List, nullptr, &drillBankOff},
      {"DRILL_LIST", K::List, nullptr, &drillList},
      {"DRILLCHANGE", K::List, nullptr, &drillChange},
      {"DRILLCHANGE_X", K::List, nullptr, &drillChangeX},
      {"DRILLCHANGE_Y", K::List, nullptr, &drillChangeY},
      {"ROTARY_A_INDEX", K::List, nullptr, &rotaryAIndex},
      {"CCOMP_LEFT", K::Text, &ccompLeft},
      {"CCOMP_RIGHT", K::Text, &ccompRight},
      {"CCOMP_OFF", K::Text, &ccompOff},
  };
  size_t from = 0;
  while (from < content.size()) {
    size_t end = content.find('\n', from);
    if (end == std::string::npos) end = content.size();
    std::string_view line(content.data() + from, end - from);
    from = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    line = TrimLeft(line);
    if (line.empty() || line.front() == ';') continue;
    std::string value;
    for (const Handler& h : handlers) {
      if (!MatchKey(line, h.key, value)) continue;
      bool accepted = true;
      switch (h.kind) {
        case K::Text: *h.text = value; break;
        // A repeated list key adds a line to its block in file order, whereas for a repeated text
        // key the last value wins.
        case K::List: h.list->push_back(value); break;
        // For an unknown unit the search goes on, finds no further row with this key, and the line
        // has no effect: units keeps its earlier value.
        case K::Units: {
          const std::string u = Upper(value);
          if (u == "MM") units = 0;
          else if (u == "INCH") units = 1;
          else accepted = false;
          break;
        }
        case K::Double: *h.number = ToDouble(value); break;
        case K::Int: maxSegmentLines = ToInt(value); break;
        case K::Rapid:
          rapidFeedRate = ToDouble(value);
          // Stored without scaling: the definition's rate is used as written, whatever the
          // drawing's unit.
          variables.SetNumber("FR", rapidFeedRate, false);
          break;
        case K::EndOfLine:
          endOfLine = value;
          ReplaceCharCodes(endOfLine, false);
          break;
        case K::Format: variables.ApplyFormat(value); break;
      }
      if (accepted) break;
    }
  }
  // Done after the whole file is read, because the UNITS line may stand anywhere in it.
  UpdateUnitScale();
  int result = 1;
  // Only the first missing key is shown, so one bad definition gives one message.
  for (auto [key, member] : {std::pair{"DESCRIPTION", &description}, std::pair{"FILE_EXTENSION", &fileExtension},
                             std::pair{"FEED_RATE_MOVE", &feedRateMove}}) {
    if (!member->empty()) continue;
    Show(platform::MessageKind::Error, Fill(tid::kCamPostMissingKey, key, path));
    result = 0;
    break;
  }
  auto fill = [](std::string& t, const std::string& from) {
    if (t.empty()) t = from;
  };
  // The order matters, since later lines copy from members filled by earlier ones: retractMove
  // comes last and takes firstRapidRateMove, which may itself come from feedRateMove. A definition
  // with just FEED_RATE_MOVE thus uses it for all straight moves. The arc templates are not filled
  // from it, because an empty one tells ArcMoveXY to write chords.
  fill(firstFeedRateMove, feedRateMove);
  fill(rapidRateMove, feedRateMove);
  fill(firstRapidRateMove, rapidRateMove);
  fill(firstCwArcMove, cwArcMove);
  fill(firstCcwArcMove, ccwArcMove);
  fill(plungeRateMove, feedRateMove);
  fill(firstPlungeRateMove, firstFeedRateMove);
  fill(retractMove, firstRapidRateMove);
  variables.SetNumber("N", lineNumStart, false);
  return result;
}

void CPostProcessor::ReportOnce(int textId, const std::string& templateLine, std::string_view first,
                                std::string_view second) {
  std::string text = Fill(textId, first, second);
  // A template can be written thousands of times in one program. The set holds the message
  // together with its template, so the same problem in the same line is shown once. Reset does not
  // empty the set.
  if (!reported_.emplace(textId, templateLine + '\n' + text).second) return;
  const bool warning = textId == tid::kCamPostUnknownVariable;
  Show(warning ? platform::MessageKind::Warning : platform::MessageKind::Error, text);
}

// ---- output ----

void CPostProcessor::SetFileVariables(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  // The dot is looked for in the name alone, so a dot in a folder is not taken for an extension.
  // For "out/part.nc" the variables become "part.nc", "out/" and ".nc".
  const size_t dot = name.find_last_of('.');
  const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
  for (auto [key, value] : {std::pair{"PATHNAME", &path}, std::pair{"FILENAME", &name},
                            std::pair{"FILEDIRECTORY", &folder}, std::pair{"FILEEXTENSION", &extension}}) {
    variables.SetText(key, *value);
    variables.SetText(std::string(key) + "U", Upper(*value));
  }
}

int CPostProcessor::OpenOutput(const std::string& path) {
  // An output still open is finished and committed first, since there is one buffer and one file.
  // This must come before path_, failed_ and used_ are set for the new file.
  if (open_) CloseOutput();
  SetFileVariables(path);
  path_ = path;
  failed_ = false;
  used_ = 0;
  if (!file_.Open(path)) {
    Show(platform::MessageKind::Error, platform::FormatText(tid::kCamPostCannotCreate, path) + "\n" + file_.Error());
    return 0;
  }
  open_ = true;
  return 1;
}

// Acts on the first failure only, so the user sees one message however many lines follow. The
// buffered text is dropped. open_ is left set, and CloseOutput later clears it and returns 0.
void CPostProcessor::FailOutput(const std::string& reason) {
  if (failed_) return;
  failed_ = true;
  used_ = 0;
  file_.Abort();
  Show(platform::MessageKind::Error, platform::FormatText(tid::kCamPostCannotCreate, path_) + "\n" + reason);
}

bool CPostProcessor::Flush() {
  if (failed_ || !open_) return false;
  if (used_ > 0 && !file_.Write(out_.data(), used_)) {
    FailOutput(file_.Error());
    return false;
  }
  used_ = 0;
  return true;
}

// Commits only after the last buffered piece was written. Called again, it repeats the outcome: 0
// after a failure, otherwise 1.
int CPostProcessor::CloseOutput() {
  if (!open_) return failed_ ? 0 : 1;
  const bool flushed = Flush();
  open_ = false;
  if (!flushed) return 0;
  if (!file_.Commit()) {
    FailOutput(file_.Error());
    return 0;
  }
  return 1;
}

void CPostProcessor::AbortOutput(const std::string& reason) {
  if (!open_) return;
  // Must run before open_ is cleared only in the sense that both are needed: failed_ makes a later
  // CloseOutput return 0, and open_ stops further lines from being buffered.
  FailOutput(reason);
  open_ = false;
}

namespace {

// Stands for a variable's use while a template is taken apart; a template
// holding it is expanded the general way.
constexpr char kUseMark = '\x01';
// Templates with more items than this are expanded the general way, which
// reports the ones past its limit.
constexpr size_t kMostCompiledItems = kMostItems - 10;
// Templates kept taken apart; past this many (templates handed in one by
// one) the store starts again.
constexpr size_t kMostCompiledLines = 256;

}  // namespace

// The same scan as the general expansion, each use replaced by one mark
// character: a use's text holds no bracket, so neither scan could tell it
// from one character. What stays between the marks is the literal text.
void CPostProcessor::Compile(CompiledLine& c) {
  c.generation = variables.Generation();
  // Stays true until the last line of the method, so each early return leaves the template to the
  // general expansion.
  c.general = true;
  c.literals.clear();
  c.uses.clear();
  const std::string& source = c.source;
  if (source.find(kUseMark) != std::string::npos ||
      static_cast<size_t>(std::count(source.begin(), source.end(), '[')) > kMostCompiledItems)
    return;
  std::string line = source;
  std::vector<LineUse> uses;
  std::string field, name;
  size_t pos = 0, open = 0, close = 0;
  int visits = 0;
  // The count of brackets was checked above, so the scan never stops early.
  while (NextVariableUse(line, pos, visits, std::numeric_limits<int>::max(), open, close, name) == UseScan::Use) {
    const std::string_view reference = std::string_view(line).substr(open, close - open + 1);
    CPostVariable* v = variables.GetVariable(name, false);
    if (!v) return;  // reported by the general expansion
    LineUse& use = uses.emplace_back();
    use.variable = v;
    // -1 marks a use that records no written position.
    if (!LastWrittenSlot(v->name, use.axis)) use.axis = -1;
    if (reference.find('|') != std::string_view::npos) {
      // These rules repeat those of ParseOverrides, including the empty prefix that counts, and
      // have to change together with them. Where no override is given, the own flags stay set and
      // the variable's current settings are read at write time.
      if (GetBracketField(reference, 2, field)) use.ownPrefix = false, use.prefix = field;
      if (GetBracketField(reference, 3, field) && !field.empty())
        use.ownFormat = false, use.format = CPostVariable::ParseFormat(field);
      if (GetBracketField(reference, 4, field) && !field.empty()) use.ownFactor = false, use.factor = ToDouble(field);
    }
    line.replace(open, close - open + 1, 1, kUseMark);
    pos = open + 1;
  }
  ReplaceCodes(line, true, source);
  // A template with the code [1] gets a character equal to the mark. The counts then differ, and
  // the general expansion takes over.
  if (static_cast<size_t>(std::count(line.begin(), line.end(), kUseMark)) != uses.size()) return;
  size_t k = 0;
  for (char ch : line) {
    // literalEnd is where the plain text before this use ends. "N[N] G1 [X]" gives the literals "N
    // G1 " with ends 1 and 5, and literalSize 5.
    if (ch == kUseMark)
      uses[k++].literalEnd = c.literals.size();
    else
      c.literals += ch;
  }
  c.literalSize = c.literals.size();
  // Padding for CopyTemplateLiteral, which reads in blocks of 16 bytes and may go past the text.
  // literalSize was taken before it and does not count it.
  c.literals.append(kLiteralPiece, '\0');
  c.uses = std::move(uses);
  c.general = false;
}

const CPostProcessor::CompiledLine& CPostProcessor::Compiled(const std::string& templateLine) {
  // The template's address picks the slot, so the usual case needs no search in compiled_. The low
  // four bits are dropped because they differ little between objects.
  auto& slot = recent_[(reinterpret_cast<uintptr_t>(&templateLine) >> 4) % recent_.size()];
  if (slot.first != &templateLine) {
    if (compiled_.size() >= kMostCompiledLines && !compiled_.count(&templateLine)) {
      // recent_ points into compiled_, so the two are emptied together.
      compiled_.clear();
      recent_.fill({});
    }
    slot = {&templateLine, &compiled_[&templateLine]};
  }
  CompiledLine& c = *slot.second;
  // The address alone proves nothing: the string may have been changed, or another one may now
  // live there. Hence the text is compared too, and the generation shows whether variables were
  // added since.
  if (c.generation != variables.Generation() || c.source != templateLine) {
    c.source = templateLine;
    Compile(c);
  }
  return c;
}

namespace {

// n bytes of a text readable 16 bytes past them, copied 16 at a time into
// room as large.
char* CopyTemplateLiteral(char* to, const char* from, size_t n) {
  // Copies whole blocks, so up to 15 bytes past n are written as well. With n = 5, eleven surplus
  // bytes land in the room and are overwritten by the next piece or lie beyond the counted end.
  for (size_t i = 0; i < n; i += 16) std::memcpy(to + i, from + i, 16);
  return to + n;
}

}  // namespace

bool CPostProcessor::AppendCompiled(const CompiledLine& c) {
  static_assert(kLiteralPiece == 16);
  size_t most = c.literalSize + kLiteralPiece;
  for (const LineUse& use : c.uses) {
    const CPostVariable& v = *use.variable;
    const std::string& text = v.isText ? v.textValue : use.ownPrefix ? v.prefix : use.prefix;
    // The general way runs ReplaceCodes over the values too, so a value holding "[91]" would come
    // out differently here. Such a line is refused before anything has been written.
    if (!text.empty() && text.find_first_of("[]") != std::string::npos) return false;
    // An upper bound for this use, with one block extra for the overshoot of the literal copy. The
    // writing below does not check bounds, so a new kind of output must be added to this sum.
    most += text.size() + (v.isText ? 0 : CPostVariable::kNumberRoom) + kLiteralPiece;
  }
  char* const begin = Room(most);
  char* p = begin;
  const char* literals = c.literals.data();
  size_t from = 0;
  for (const LineUse& use : c.uses) {
    p = CopyTemplateLiteral(p, literals + from, use.literalEnd - from);
    from = use.literalEnd;
    const CPostVariable& v = *use.variable;
    const std::string& text = v.isText ? v.textValue : use.ownPrefix ? v.prefix : use.prefix;
    if (!text.empty()) {
      std::memcpy(p, text.data(), text.size());
      p += text.size();
    }
    if (v.isText) continue;
    p = v.WriteNumber(p, use.ownFormat ? v.OwnFormat() : use.format, use.ownFactor ? v.factor : use.factor);
    // As in AppendSubstitute, the value before the factor is recorded.
    if (use.axis >= 0) (use.axis == 0 ? lastX : use.axis == 1 ? lastY : lastZ) = v.value;
  }
  p = CopyTemplateLiteral(p, literals + from, c.literalSize - from);
  used_ += static_cast<size_t>(p - begin);
  return true;
}

void CPostProcessor::WriteLineGenerally(const std::string& templateLine) {
  std::string line = templateLine;
  variables.ExpandLine(line, templateLine);
  // Messages name the template, not the half-expanded text.
  ReplaceCodes(line, true, templateLine);
  if (open_ && !failed_) Put(line);
}

void CPostProcessor::WriteLine(const std::string& templateLine) {
  // An empty template writes no line and does not advance N, so optional templates such as
  // FEED_RATE_CHANGE leave no gap in the numbering.
  if (templateLine.empty()) return;
  // Only a line that goes into the file is written from its parts; the
  // general way writes the same text.
  bool written = false;
  if (open_ && !failed_) {
    const CompiledLine& c = Compiled(templateLine);
    written = !c.general && AppendCompiled(c);
  }
  // Without an open output the template is still expanded, so messages appear and the last written
  // positions are recorded all the same.
  if (!written) WriteLineGenerally(templateLine);
  if (open_ && !failed_) {
    Put(endOfLine);
    if (used_ >= kFlushSize) Flush();
  }
  CPostVariable* n = Moves().n;
  n->value += lineNumIncrement;
  // The number advances after each line, whether or not the template prints it. With start 10,
  // increment 2 and maximum 14 the lines get 10, 12, 14 and then 10 again.
  if (n->value > lineNumMaximum + kEps) n->value = lineNumStart;
}

CPostProcessor::MoveVariables& CPostProcessor::FindMoveVariables() {
  MoveVariables& m = moves_;
  std::pair<CPostVariable**, const char*> names[] = {
      {&m.x, "X"},   {&m.y, "Y"},   {&m.z, "Z"},   {&m.f, "F"},   {&m.fr, "FR"},          {&m.fc, "FC"},
      {&m.fp, "FP"}, {&m.n, "N"},   {&m.i, "I"},   {&m.j, "J"},   {&m.ia, "IA"},          {&m.ja, "JA"},
      {&m.radius, "Radius"},        {&m.arcStartX, "ArcStartX"},  {&m.arcStartY, "ArcStartY"},
      {&m.arcMidX, "ArcMidX"},      {&m.arcMidY, "ArcMidY"}};
  for (auto& [slot, name] : names) *slot = variables.GetVariable(name, true);
  // Taken after the lookups, because creating a missing variable changes the generation. Taken
  // before them, the stored pointers would look out of date at once.
  m.generation = variables.Generation();
  return m;
}

void CPostProcessor::CopyInto(CPostVariable* destination, const CPostVariable* source) {
  if (destination->isText)
    destination->textValue = source->textValue;
  else
    destination->value = source->value;
}

void CPostProcessor::WriteBlock(const std::vector<std::string>& lines) {
  for (const std::string& l : lines) WriteLine(l);
}

// Expects top above bottom and right beyond left, with Y growing upwards; otherwise the sizes come
// out negative. ZSIZE and ZMATERIAL both get the thickness.
void CPostProcessor::SetMaterialVariables(double left, double top, double right, double bottom, double zMin,
                                          double zMax) {
  variables.SetNumber("XMIN", left, true);
  variables.SetNumber("YMIN", bottom, true);
  variables.SetNumber("ZMIN", zMin, true);
  variables.SetNumber("XMAX", right, true);
  variables.SetNumber("YMAX", top, true);
  variables.SetNumber("ZMAX", zMax, true);
  variables.SetNumber("XSIZE", right - left, true);
  variables.SetNumber("YSIZE", top - bottom, true);
  variables.SetNumber("ZSIZE", zMax - zMin, true);
  variables.SetNumber("ZMATERIAL", zMax - zMin, true);
}

void CPostProcessor::SetToolpathVariables(double homeX, double homeY, double homeZ, double safeZ,
                                          const std::string& name) {
  variables.SetNumber("XH", homeX, true);
  variables.SetNumber("YH", homeY, true);
  variables.SetNumber("ZH", homeZ, true);
  variables.SetNumber("SZ", safeZ, true);
  variables.SetText("TOOLPATHNAME", name);
  variables.SetText("TOOLPATHNAMEU", Upper(name));
}

void CPostProcessor::SetToolVariables(const CCamTool& tool) {
  // Turns millimetres per second into output units per minute: a feed of 20 becomes 1200 for
  // millimetre output and about 47.24 for inch output. The drawing's unit plays no part, so the
  // values are stored unscaled.
  const double k = units == 0 ? 60.0 : 60.0 / 25.4;
  variables.SetNumber("FP", tool.plungeRate * k, false);
  variables.SetNumber("FC", tool.feedRate * k, false);
  variables.SetNumber("S", tool.spindleSpeed, false);
  variables.SetNumber("T", tool.toolNumber, false);
  variables.SetText("TOOLDESC", tool.description);
  variables.SetText("TOOLDESCU", Upper(tool.description));
}

void CPostProcessor::BeginProgram(const CCamTool& tool) {
  // Comes before the start block, whose templates may print the tool's values. Setting currentTool
  // as well makes a ChangeTool to the same tool write nothing.
  SetToolVariables(tool);
  currentTool = tool;
  WriteBlock(startBlock);
  programStarted_ = true;
  // Finds the starting position on one axis. If the start block printed the axis, that value
  // counts, otherwise the home position. Both are in output units, so dividing by unitScale gives
  // drawing units: 1 inch written for a millimetre drawing becomes 25.4. It therefore has to run
  // after the start block.
  auto from = [&](double last, const char* home) {
    const double v = last < kNone / 10 ? last : variables.GetVariable(home, true)->value;
    return v / unitScale;
  };
  currentX = from(lastX, "XH");
  currentY = from(lastY, "YH");
  currentZ = from(lastZ, "ZH");
}

void CPostProcessor::ChangeTool(const CCamTool& tool) {
  if (tool.IsSameTool(currentTool)) return;
  currentTool = tool;
  // TP must take the old tool number before SetToolVariables overwrites T.
  variables.CopyValue("TP", "T");
  SetToolVariables(tool);
  WriteBlock(toolChangeBlock);
}

// The values go into the variables before any template is written, since the feed rate change line
// may print them too. first marks the start of a run of like moves and selects the opening
// template. The position kept afterwards is the unscaled one.
void CPostProcessor::MoveXY(double x, double y, bool first, const CPostVariable* feed,
                            const std::string& firstTemplate, const std::string& plainTemplate) {
  MoveVariables& m = Moves();
  SetScaled(m.x, x);
  SetScaled(m.y, y);
  CopyInto(m.f, feed);
  if (first) WriteLine(feedRateChange);
  WriteLine(first ? firstTemplate : plainTemplate);
  currentX = x, currentY = y;
}

void CPostProcessor::RapidMoveXY(double x, double y, bool first) {
  MoveXY(x, y, first, Moves().fr, firstRapidRateMove, rapidRateMove);
}

void CPostProcessor::FeedMoveXY(double x, double y, bool first) {
  MoveXY(x, y, first, Moves().fc, firstFeedRateMove, feedRateMove);
}

void CPostProcessor::RapidMoveZ(double z, bool first) {
  MoveVariables& m = Moves();
  // Templates for Z moves may print X and Y, so these are set to where the tool stands. An unknown
  // position leaves the variable as it was.
  if (currentX < kNone / 10) SetScaled(m.x, currentX);
  if (currentY < kNone / 10) SetScaled(m.y, currentY);
  SetScaled(m.z, z);
  CopyInto(m.f, m.fr);
  if (first) {
    WriteLine(feedRateChange);
    // A rise from 2 to 10 takes the retract template, and a move down or to the same height the
    // first rapid one. The test needs the old height, so currentZ is updated last.
    WriteLine(z > currentZ ? retractMove : firstRapidRateMove);
  } else {
    WriteLine(rapidRateMove);
  }
  currentZ = z;
}

void CPostProcessor::FeedMoveZ(double z, bool first) {
  MoveVariables& m = Moves();
  if (currentX < kNone / 10) SetScaled(m.x, currentX);
  if (currentY < kNone / 10) SetScaled(m.y, currentY);
  SetScaled(m.z, z);
  CopyInto(m.f, m.fp);
  // The direction only chooses the template: a move up or level uses the feed templates, yet F
  // holds the plunge rate in both cases.
  const bool down = z < currentZ;
  if (first) {
    WriteLine(feedRateChange);
    WriteLine(down ? firstPlungeRateMove : firstFeedRateMove);
  } else {
    WriteLine(down ? plungeRateMove : feedRateMove);
  }
  currentZ = z;
}

void CPostProcessor::ArcMoveXY(double cx, double cy, double radius, double startAngle, double sweep, int direction,
                               double endX, double endY, double chordTolerance, bool first) {
  // The length is compared in millimetres whatever the drawing's unit: 0.0003 inch is 0.00762 mm
  // and counts as short. The straight move is passed as a first one, so it opens with its own feed
  // rate change and template.
  if ((inch_ ? 25.4 : 1.0) * std::fabs(radius * sweep) < kShortArc) {
    FeedMoveXY(endX, endY, true);
    return;
  }
  const std::string& plain = direction < 0 ? cwArcMove : ccwArcMove;
  // The plain template decides even for the first arc of a run, so a definition that gives only
  // the first-arc template still gets chords.
  if (plain.empty()) {
    CopyInto(Moves().f, Moves().fc);
    GeoCurvePtr chords = cam::FlattenArc(CPoint2D(cx, cy), radius, startAngle, sweep, chordTolerance);
    if (const GeoVertexArray* v = chords ? drawing::PolylineVertices(chords.get()) : nullptr) {
      // Starts at 1 because vertex 0 is the start of the arc, where the tool already is.
      for (int i = 1; i < v->count; ++i) {
        // The last chord ends exactly where the arc does.
        const bool last = i == v->count - 1;
        FeedMoveXY(last ? endX : v->verts[i].x, last ? endY : v->verts[i].y, i == 1 && first);
      }
    }
    currentX = endX, currentY = endY;
    return;
  }
  MoveVariables& m = Moves();
  SetScaled(m.ia, cx);
  SetScaled(m.ja, cy);
  SetScaled(m.i, cx - currentX);
  SetScaled(m.j, cy - currentY);
  SetScaled(m.radius, radius);
  SetScaled(m.x, endX);
  SetScaled(m.y, endY);
  SetScaled(m.arcStartX, currentX);
  SetScaled(m.arcStartY, currentY);
  SetScaled(m.arcMidX, cx + radius * std::cos(startAngle + sweep / 2));
  SetScaled(m.arcMidY, cy + radius * std::sin(startAngle + sweep / 2));
  CopyInto(m.f, m.fc);
  if (first) {
    WriteLine(feedRateChange);
    WriteLine(direction < 0 ? firstCwArcMove : firstCcwArcMove);
  } else {
    WriteLine(plain);
  }
  currentX = endX, currentY = endY;
}

// Writes the closing lines only; the output stays open until CloseOutput.
void CPostProcessor::EndProgram() { WriteBlock(endBlock); }
