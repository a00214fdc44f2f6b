#pragma once
// Formatted text as the program stores it: RTF read into paragraphs of runs
// (font, size, bold, italic, underline, colour, alignment) and written back.
// Pictures, objects and other groups the editor does not edit are kept as
// the bytes they came in and written back unchanged; nothing in them is
// ever interpreted.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace styles::rtf {

struct CharFormat {
  int font = 0;          // index into the font table
  int halfPoints = 24;   // size in half points
  bool bold = false;
  bool italic = false;
  bool underline = false;
  int colour = 0;        // index into the colour table; 0 the automatic colour
  bool operator==(const CharFormat&) const = default;
};

enum class Alignment : uint8_t { Left, Centre, Right, Justify };

struct Run {
  std::string text;    // UTF-8
  CharFormat format;
  std::string opaque;  // a group kept as it came (text is then empty)
  bool operator==(const Run&) const = default;
};

struct Paragraph {
  Alignment alignment = Alignment::Left;
  std::vector<Run> runs;
  bool operator==(const Paragraph&) const = default;
};

struct Font {
  std::string name;
  std::string family = "nil";  // nil, roman, swiss, modern, script, decor, tech
  int charset = 0;
  bool operator==(const Font&) const = default;
};

struct Colour {
  uint8_t red = 0, green = 0, blue = 0;
  bool automatic = false;  // the empty first entry of a colour table
  bool operator==(const Colour&) const = default;
};

struct Document {
  std::vector<Font> fonts;
  std::vector<Colour> colours;
  std::vector<Paragraph> paragraphs;
  // Header groups the editor leaves alone (style sheet, information ...).
  std::vector<std::string> keptGroups;
  bool operator==(const Document&) const = default;
  // The plain text, paragraphs ended by "\n".
  std::string PlainText() const;
};

// Bytes that do not start with "{\rtf" are taken as plain text (lines
// become paragraphs). False, with the reason, for an RTF whose groups do not
// close or that nests deeper than the reader allows; out then holds what was
// read up to there.
bool ReadRtf(std::string_view bytes, Document& out, std::string* error = nullptr);
std::string WriteRtf(const Document& document);

}  // namespace styles::rtf
