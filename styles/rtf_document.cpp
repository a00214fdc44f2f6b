/*
 * Reads RTF or plain text into a document of fonts, colours and paragraphs made of formatted runs,
 * and writes such a document back as RTF. ReadRtf splits plain text into lines itself and hands
 * RTF to Reader, whose Parse walks the text with a stack of formatting states, one for each open
 * group. Groups that are destinations skip that walk: font and colour tables are parsed into the
 * document, and others are kept as raw text for WriteRtf to put back. Runs name a font by its
 * position in the document's list, not by its number in the file, and WriteRtf numbers the fonts
 * by those positions.
 */
#include "styles/rtf_document.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>

#include "platform/string_table.h"
#include "platform/text.h"

namespace styles::rtf {

namespace {

// Deeper nesting than this is taken as a damaged file, not as text.
constexpr int kMostDepth = 256;

// One control word or symbol. param counts only when hasParam is set, and the name stays empty
// when the text ends right after the backslash.
struct Word {
  std::string name;
  bool hasParam = false;
  int param = 0;
};

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Reads a control word or symbol after the backslash at p; p ends past it
// (and past the one space that ends a word).
Word ReadWord(std::string_view s, size_t& p) {
  Word w;
  ++p;  // the backslash
  if (p >= s.size()) return w;
  if (!IsLetter(s[p])) {
    // A symbol is a single non-letter and, unlike a word, does not take a following space. For
    // \'e9 the name is ' and param is 233.
    w.name = std::string(1, s[p++]);
    // Only two hex digits are the byte: a brace after "\'" still closes its
    // group, whatever follows it when the group is written back.
    if (w.name == "'" && p + 2 <= s.size() && std::isxdigit(static_cast<unsigned char>(s[p])) &&
        std::isxdigit(static_cast<unsigned char>(s[p + 1]))) {
      w.hasParam = true;
      w.param = static_cast<int>(std::strtol(std::string(s.substr(p, 2)).c_str(), nullptr, 16));
      p += 2;
    }
    return w;
  }
  while (p < s.size() && IsLetter(s[p])) w.name += s[p++];
  // An optional minus and digits belong to the word: \fs24 gives fs with 24. A minus without
  // digits is passed over and leaves hasParam false.
  size_t q = p;
  if (q < s.size() && (s[q] == '-' || std::isdigit(static_cast<unsigned char>(s[q])))) {
    if (s[q] == '-') ++q;
    while (q < s.size() && std::isdigit(static_cast<unsigned char>(s[q]))) ++q;
    w.hasParam = q > p + (s[p] == '-' ? 1 : 0);
    if (w.hasParam) w.param = std::atoi(std::string(s.substr(p, q - p)).c_str());
    p = q;
  }
  // Only one space ends the word; a second one is already text.
  if (p < s.size() && s[p] == ' ') ++p;
  return w;
}

// The end of the group opening at p (just past its closing brace), or npos.
size_t GroupEnd(std::string_view s, size_t p) {
  int depth = 0;
  while (p < s.size()) {
    const char c = s[p];
    // Stepping over whole control words keeps the escaped braces \{ and \} out of the depth count.
    if (c == '\\') {
      size_t q = p;
      const Word w = ReadWord(s, q);
      // The raw bytes after \bin may contain braces or backslashes, so they are jumped over by
      // their stated length.
      if (w.name == "bin" && w.hasParam && w.param > 0) q += static_cast<size_t>(w.param);
      p = q;
      continue;
    }
    if (c == '{') ++depth;
    if (c == '}' && --depth == 0) return p + 1;
    ++p;
  }
  return std::string_view::npos;
}

// The first control word of the group at p ("*" then the word for an
// ignorable destination).
std::string GroupWord(std::string_view s, size_t p, bool& ignorable) {
  ignorable = false;
  size_t q = p + 1;
  while (q < s.size() && (s[q] == '\r' || s[q] == '\n')) ++q;
  // A group that opens with text or another group has no word. The empty name matches no
  // destination, so Parse treats it as an ordinary formatting group.
  if (q >= s.size() || s[q] != '\\') return {};
  Word w = ReadWord(s, q);
  if (w.name == "*") {
    ignorable = true;
    while (q < s.size() && (s[q] == '\r' || s[q] == '\n' || s[q] == ' ')) ++q;
    if (q < s.size() && s[q] == '\\') w = ReadWord(s, q);
  }
  return w.name;
}

// The conversion takes UTF-16, so a character above 0xFFFF is split into a surrogate pair first:
// 0x1F600 becomes 0xD83D and 0xDE00.
void AppendUtf8(std::string& out, char32_t c) {
  std::u16string units;
  if (c >= 0x10000) {
    units += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
    units += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
  } else {
    units += static_cast<char16_t>(c);
  }
  out += platform::text::FromUtf16(units);
}

// Takes each inner group of the table as one font. The map leads from the font number used in the
// file to the position in the list, which is what the runs store.
void ParseFontTable(std::string_view group, std::vector<Font>& fonts, std::map<int, int>& numbers) {
  size_t p = 1;
  while (p < group.size()) {
    if (group[p] != '{') {
      ++p;
      continue;
    }
    const size_t end = GroupEnd(group, p);
    if (end == std::string_view::npos) return;
    // Cuts off the entry's own braces, so a brace met below belongs to a nested group.
    std::string_view entry = group.substr(p + 1, end - p - 2);
    Font font;
    // Used when the entry has no \f number of its own.
    int number = static_cast<int>(fonts.size());
    size_t q = 0;
    // Name characters not yet taken into the name: plain bytes, and the
    // UTF-16 units of \u escapes (a pair makes one character).
    std::string bytes;
    std::u16string units;
    // Moves the gathered characters into the name. Only one of the two buffers is filled at a
    // time, because each is flushed before the other starts, so the order of characters holds.
    // Bytes are collected rather than converted singly so that a UTF-8 sequence is judged whole.
    auto take = [&] {
      font.name += platform::text::FromUtf16(units);
      units.clear();
      font.name += platform::text::IsValidUtf8(bytes) ? bytes : platform::text::FromWindows1252(bytes);
      bytes.clear();
    };
    int skip = 0;  // fallback characters still to drop after \u
    while (q < entry.size()) {
      if (entry[q] == '\\') {
        const Word w = ReadWord(entry, q);
        if (w.name == "u" && w.hasParam) {
          if (!bytes.empty()) take();
          units += static_cast<char16_t>(w.param < 0 ? w.param + 65536 : w.param);
          skip = 1;
          continue;
        }
        if (w.name == "'" && w.hasParam) {
          if (skip > 0) {
            --skip;
          } else {
            take();
            font.name += platform::text::FromWindows1252(std::string(1, static_cast<char>(w.param)));
          }
          continue;
        }
        take();
        skip = 0;
        // The order of these tests matters: \fcharset also starts with f and must be caught before
        // the family test. \fswiss has no number and gives the family swiss.
        if (w.name == "f" && w.hasParam) number = w.param;
        else if (w.name == "fcharset") font.charset = w.param;
        else if (w.name.size() > 1 && w.name[0] == 'f' && !w.hasParam) font.family = w.name.substr(1);
        else if (w.name == "\\" || w.name == "{" || w.name == "}") font.name += w.name;
      } else if (entry[q] == '{') {
        const size_t skipTo = GroupEnd(entry, q);  // panose, alternative names
        q = skipTo == std::string_view::npos ? entry.size() : skipTo;
      } else if (entry[q] == ';') {
        break;
      } else {
        if (skip > 0) {
          --skip;
        } else if (entry[q] != '\r' && entry[q] != '\n') {
          if (!units.empty()) take();
          bytes += entry[q];
        }
        ++q;
      }
    }
    take();
    font.name = std::string(platform::text::Trim(font.name));
    // Set before the push, while the size is still the new font's position. If a number occurs
    // twice, the later font takes it.
    numbers[number] = static_cast<int>(fonts.size());
    fonts.push_back(std::move(font));
    p = end;
  }
}

// Each semicolon closes one entry, and the position of an entry is the number \cf refers to. In
// {\colortbl;\red255\green0\blue0;} entry 0 is automatic and entry 1 is red.
void ParseColourTable(std::string_view group, std::vector<Colour>& colours) {
  Colour c;
  bool any = false;
  size_t p = 1;
  while (p + 1 < group.size()) {
    if (group[p] == '\\') {
      const Word w = ReadWord(group, p);
      const auto v = static_cast<uint8_t>(std::clamp(w.param, 0, 255));
      if (w.name == "red") c.red = v, any = true;
      if (w.name == "green") c.green = v, any = true;
      if (w.name == "blue") c.blue = v, any = true;
      if (w.name == "colortbl") any = false;
      continue;
    }
    if (group[p] == ';') {
      // An entry without components is the automatic colour, which keeps it apart from a black
      // written out as three zeros.
      c.automatic = !any;
      colours.push_back(c);
      c = Colour{};
      any = false;
    }
    ++p;
  }
}

// What a group inherits and gives back: Parse copies the top state at an opening brace and drops
// the copy at the closing one.
struct State {
  CharFormat format;
  Alignment alignment = Alignment::Left;
  int skipAfterUnicode = 1;
};

// Serves one parse: the members carry on from wherever Parse stops. It holds only a view of the
// text and a reference to the document, so both must outlive it.
class Reader {
 public:
  Reader(std::string_view s, Document& d) : s_(s), d_(d) {}

  bool Parse(std::string* error) {
    // The first state belongs to the document's own group, whose opening brace ReadRtf has already
    // removed. A closing brace met with only this state left therefore ends the document, and
    // whatever follows is ignored.
    std::vector<State> stack{State{}};
    size_t p = 0;
    int skip = 0;  // fallback characters still to drop after \u
    bool anyParagraphMark = false;
    while (p < s_.size()) {
      const char c = s_[p];
      if (c == '{') {
        bool ignorable = false;
        const std::string word = GroupWord(s_, p, ignorable);
        if (IsDestination(word, ignorable)) {
          const size_t end = GroupEnd(s_, p);
          if (end == std::string_view::npos) return Fail(error, platform::LoadText(platform::text_id::kRtfGroupNotClosed));
          // The group is handed over whole and then jumped, so nothing inside it reaches the body
          // text or the state stack.
          Destination(word, s_.substr(p, end - p), stack.back());
          p = end;
          continue;
        }
        if (static_cast<int>(stack.size()) >= kMostDepth) return Fail(error, platform::LoadText(platform::text_id::kRtfGroupsTooDeep));
        stack.push_back(stack.back());
        ++p;
        continue;
      }
      if (c == '}') {
        if (stack.size() <= 1) break;  // the document's own group ends
        stack.pop_back();
        ++p;
        continue;
      }
      if (c == '\\') {
        const Word w = ReadWord(s_, p);
        State& st = stack.back();
        if (w.name == "'" && !w.hasParam) {
          skip = 0;  // no byte follows: nothing to show
        } else if (w.name == "'") {
          // A hex byte counts as one fallback character, the same as a plain one.
          if (skip > 0) {
            --skip;
          } else {
            const char byte = static_cast<char>(w.param);
            Text(platform::text::FromWindows1252(std::string_view(&byte, 1)), st);
          }
        } else if (w.name == "u" && w.hasParam) {
          // The parameter is a signed 16-bit number, so units from 0x8000 up arrive negative:
          // -10179 stands for 55357, which is 0xD83D.
          int code = w.param < 0 ? w.param + 65536 : w.param;
          if (code >= 0xD800 && code < 0xDC00) {
            // The first half of a surrogate pair is no character yet; it waits here for the escape
            // with the second half.
            pendingHigh_ = code;
          } else {
            std::string t;
            if (code >= 0xDC00 && code < 0xE000 && pendingHigh_) {
              // Joins the halves: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
              AppendUtf8(t, 0x10000 + ((pendingHigh_ - 0xD800) << 10) + (code - 0xDC00));
              pendingHigh_ = 0;
            } else {
              AppendUtf8(t, static_cast<char32_t>(code));
            }
            Text(t, st);
          }
          // Set for the first half of a pair too, since each escape brings its own fallback.
          skip = st.skipAfterUnicode;
          continue;
        } else {
          // Another control word ends the fallback, even if fewer characters than announced were
          // found.
          skip = 0;
          Control(w, st, anyParagraphMark);
        }
        continue;
      }
      // Line breaks in the file only lay out the source. They are passed before the fallback test
      // and so do not use up a character to drop.
      if (c == '\r' || c == '\n') {
        ++p;
        continue;
      }
      if (skip > 0) {
        --skip;
        ++p;
        continue;
      }
      // Plain text up to the next special character.
      size_t q = p;
      while (q < s_.size() && s_[q] != '\\' && s_[q] != '{' && s_[q] != '}' && s_[q] != '\r' && s_[q] != '\n') ++q;
      std::string_view chunk = s_.substr(p, q - p);
      Text(platform::text::IsValidUtf8(chunk) ? std::string(chunk) : platform::text::FromWindows1252(chunk),
           stack.back());
      p = q;
    }
    // The last paragraph needs no \par after it. Once a \par was seen, what follows counts as a
    // paragraph even when empty, so a text ending in \par gets an empty last one. This fits
    // WriteRtf, which writes \par only between paragraphs.
    if (!current_.runs.empty() || anyParagraphMark) EndParagraph(stack.back());
    return true;
  }

 private:
  static bool IsDestination(const std::string& word, bool ignorable) {
    static const char* const kDestinations[] = {
        "fonttbl", "colortbl", "stylesheet", "info",     "pict",     "object",   "field",    "header",
        "footer",  "headerl",  "headerr",    "footerl",  "footerr",  "footnote", "listtable", "listoverridetable",
        "shp",     "shppict",  "nonshppict", "rsidtbl",  "generator", "xmlnstbl", "themedata", "latentstyles",
        "datastore", "colorschememapping", "pgdsctbl", "revtbl", "filetbl", "annotation", "atnid", "bkmkstart",
        "bkmkend", "fldinst", "fldrslt", "result"};
    // A group marked with \* is meant to be passed over by readers that do not know it, so it
    // never counts as body text.
    if (ignorable) return true;
    for (const char* d : kDestinations)
      if (word == d) return true;
    return false;
  }

  void Destination(const std::string& word, std::string_view group, State& st) {
    if (word == "fonttbl") {
      ParseFontTable(group, d_.fonts, fontNumbers_);
      return;
    }
    if (word == "colortbl") {
      ParseColourTable(group, d_.colours);
      return;
    }
    // Before any text the group belongs to the header; later it is kept in
    // its place in the text.
    if (!bodyStarted_) {
      d_.keptGroups.emplace_back(group);
      return;
    }
    styles::rtf::Run kept;
    // The raw group becomes a run of its own with no text. Its filled opaque member keeps Text
    // from adding characters to it.
    kept.format = st.format;
    kept.opaque = std::string(group);
    current_.runs.push_back(std::move(kept));
  }

  void Text(const std::string& text, const State& st) {
    if (text.empty()) return;
    bodyStarted_ = true;
    // Text arrives in pieces, cut at each escape and line break. Joining equal formats keeps a
    // word with an escaped letter in one run.
    if (!current_.runs.empty() && current_.runs.back().opaque.empty() && current_.runs.back().format == st.format) {
      current_.runs.back().text += text;
      return;
    }
    current_.runs.push_back({text, st.format, {}});
  }

  void EndParagraph(const State& st) {
    // The alignment in force at the end of the paragraph counts, not the one at its start.
    current_.alignment = st.alignment;
    d_.paragraphs.push_back(std::move(current_));
    current_ = Paragraph{};
  }

  void Control(const Word& w, State& st, bool& anyParagraphMark) {
    const std::string& n = w.name;
    // A toggle word is on when bare or with a number other than 0: \b starts bold and \b0 ends it.
    const bool on = !w.hasParam || w.param != 0;
    if (n == "par") {
      // From here on unknown groups are kept in their place, even if no text has come yet.
      bodyStarted_ = true;
      anyParagraphMark = true;
      EndParagraph(st);
    } else if (n == "pard") {
      st.alignment = Alignment::Left;
    } else if (n == "ql") {
      st.alignment = Alignment::Left;
    } else if (n == "qc") {
      st.alignment = Alignment::Centre;
    } else if (n == "qr") {
      st.alignment = Alignment::Right;
    } else if (n == "qj") {
      st.alignment = Alignment::Justify;
    } else if (n == "plain") {
      st.format = CharFormat{};
      st.format.font = DefaultFont();
    } else if (n == "b") {
      st.format.bold = on;
    } else if (n == "i") {
      st.format.italic = on;
    } else if (n == "ul") {
      st.format.underline = on;
    } else if (n == "ulnone") {
      st.format.underline = false;
    } else if (n == "f" && w.hasParam) {
      const auto it = fontNumbers_.find(w.param);
      // Turns the file's font number into a list position, so the font table has to come before
      // its first use. An unknown number falls back to position 0.
      st.format.font = it == fontNumbers_.end() ? 0 : it->second;
    } else if (n == "deff" && w.hasParam) {
      defaultFontNumber_ = w.param;
    } else if (n == "fs" && w.hasParam && w.param > 0) {
      // A missing, zero or negative size matches no branch and leaves the size as it was.
      st.format.halfPoints = w.param;
    } else if (n == "cf" && w.hasParam && w.param >= 0) {
      st.format.colour = w.param;
    } else if (n == "uc" && w.hasParam && w.param >= 0) {
      st.skipAfterUnicode = w.param;
    } else if (n == "line") {
      // Held as the line separator U+2028, which WriteEscaped turns back into \line.
      Text("\u2028", st);
    } else if (n == "tab") {
      Text("\t", st);
    } else if (n == "~") {
      Text("\u00A0", st);
    } else if (n == "_") {
      Text("\u2011", st);
    } else if (n == "\\" || n == "{" || n == "}") {
      Text(n, st);
    }
  }

  int DefaultFont() const {
    // Looked up at each use instead of when \deff is met, because \deff stands ahead of the font
    // table and the map is still empty then.
    const auto it = fontNumbers_.find(defaultFontNumber_);
    return it == fontNumbers_.end() ? 0 : it->second;
  }

  bool Fail(std::string* error, const std::string& why) {
    // Saves the paragraph in progress, so after a failure the document still holds the text read
    // up to that point.
    if (!current_.runs.empty()) d_.paragraphs.push_back(std::move(current_));
    if (error) *error = why;
    return false;
  }

  std::string_view s_;
  Document& d_;
  Paragraph current_;
  std::map<int, int> fontNumbers_;
  int defaultFontNumber_ = 0;
  int pendingHigh_ = 0;
  bool bodyStarted_ = false;
};

// A font name's ";" would end it: written as a hex byte there.
void WriteEscaped(std::string& out, std::string_view utf8, bool fontName = false) {
  const std::u16string units = platform::text::ToUtf16(utf8);
  for (char16_t u : units) {
    if (fontName && u == ';') {
      out += "\\'3b";
    } else if (u == '\\' || u == '{' || u == '}') {
      out += '\\';
      out += static_cast<char>(u);
    } else if (u == '\t') {
      // The space ends the control word and is swallowed on reading. Without it a following letter
      // would become part of the word.
      out += "\\tab ";
    } else if (u == 0x2028) {
      out += "\\line ";
    } else if (u == '\n' || u == '\r') {
      out += "\\line ";
    } else if (u < 0x80) {
      out += static_cast<char>(u);
    } else {
      out += "\\u" + std::to_string(static_cast<int16_t>(u)) + "?";
    }
  }
}

}  // namespace

std::string Document::PlainText() const {
  std::string text;
  for (const Paragraph& p : paragraphs) {
    // Kept raw groups add nothing here, since their runs have no text. Every paragraph, the last
    // included, ends in a line feed.
    for (const Run& r : p.runs) text += r.text;
    text += '\n';
  }
  return text;
}

bool ReadRtf(std::string_view bytes, Document& out, std::string* error) {
  // The previous contents are lost even when reading fails.
  out = Document{};
  while (!bytes.empty() && (bytes.back() == '\0')) bytes.remove_suffix(1);
  if (bytes.substr(0, 5) != "{\\rtf") {
    // Plain text: every line a paragraph.
    std::string text = platform::text::IsValidUtf8(bytes) ? std::string(bytes)
                                                          : platform::text::FromWindows1252(bytes);
    size_t start = 0;
    for (;;) {
      const size_t end = text.find_first_of("\r\n", start);
      std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
      Paragraph p;
      if (!line.empty()) p.runs.push_back({line, {}, {}});
      if (end == std::string::npos) {
        // Empty input gives no paragraph at all, while text that ends in a line break gets an
        // empty last one, just as Parse does after a final \par.
        if (!line.empty() || !out.paragraphs.empty()) out.paragraphs.push_back(std::move(p));
        break;
      }
      out.paragraphs.push_back(std::move(p));
      // A carriage return with its line feed is one break; either of them alone is one too.
      start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return true;
  }
  if (bytes.front() == '{') {
    // Inside the document's own group.
    Reader reader(bytes.substr(1), out);
    return reader.Parse(error);
  }
  return true;
}

std::string WriteRtf(const Document& d) {
  std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
  // Copied so that a font can be added without touching the document. Every run names a font, so
  // the table needs at least one entry.
  std::vector<Font> fonts = d.fonts;
  if (fonts.empty()) fonts.push_back({"Arial", "swiss", 0});
  for (size_t i = 0; i < fonts.size(); ++i) {
    // Gives entries such as {\f0\fswiss\fcharset0 Arial;}, the form ParseFontTable takes apart
    // again.
    out += "{\\f" + std::to_string(i) + "\\f" + fonts[i].family + "\\fcharset" + std::to_string(fonts[i].charset) + " ";
    WriteEscaped(out, fonts[i].name, true);
    out += ";}";
  }
  out += "}";
  if (!d.colours.empty()) {
    out += "{\\colortbl";
    for (const Colour& c : d.colours) {
      // The automatic colour is only its semicolon, which also keeps the numbers of the colours
      // after it in place.
      if (!c.automatic)
        out += "\\red" + std::to_string(c.red) + "\\green" + std::to_string(c.green) + "\\blue" + std::to_string(c.blue);
      out += ";";
    }
    out += "}";
  }
  for (const std::string& g : d.keptGroups) out += g;
  out += "\n";
  // Indexed by the Alignment value, so the order must follow that enumeration.
  static const char* const kAlign[] = {"\\ql", "\\qc", "\\qr", "\\qj"};
  for (size_t i = 0; i < d.paragraphs.size(); ++i) {
    const Paragraph& p = d.paragraphs[i];
    // Each paragraph resets and then states its alignment, so none carries over from the one
    // before.
    out += "\\pard";
    out += kAlign[static_cast<int>(p.alignment)];
    out += " ";
    for (const Run& r : p.runs) {
      if (!r.opaque.empty()) {
        // Written as it was read, without a formatting group around it.
        out += r.opaque;
        continue;
      }
      const CharFormat& f = r.format;
      // The braces confine the formatting to this run, so bold, italic and underline only ever
      // need switching on.
      out += "{\\f" + std::to_string(f.font) + "\\fs" + std::to_string(f.halfPoints);
      if (f.bold) out += "\\b";
      if (f.italic) out += "\\i";
      if (f.underline) out += "\\ul";
      if (f.colour > 0) out += "\\cf" + std::to_string(f.colour);
      out += " ";
      WriteEscaped(out, r.text);
      out += "}";
    }
    if (i + 1 < d.paragraphs.size()) out += "\\par\n";
  }
  out += "}";
  return out;
}

}  // namespace styles::rtf
