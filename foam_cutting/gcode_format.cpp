/*
 * Holds the user's G-code format, loads and stores it in a settings file, and appends header,
 * comments, numbered lines and moves to a text in that format. WriteHeader has to come before the
 * numbered lines and moves of a file, as it resets the line counter and the last axis values that
 * relative moves count from. Text passes through AppendText, which makes the line ends, while
 * WriteMove takes a faster way with cached axis words and a stack buffer.
 */
#include "foam_cutting/gcode_format.h"

#include <cstdlib>
#include <cstring>

#include "platform/settings_file.h"
#include "platform/text.h"
#include "platform/units_of_measure.h"
#include "wing/settings_keys.h"

using platform::text::AppendFixed;
using platform::text::AppendInt;
using platform::text::StrFormat;

namespace {

// The line end of a text file.
constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

// One list serves Load and Save, so a key cannot be read under one name and written under another.
// Self is const when saving. Header and Footer are left out because they need their line breaks
// encoded.
template <class Self, class Visit>
void CDialGCode4Assi::ForEachKey(Self& self, Visit&& visit) {
  visit("AbilitaNumBlocchi", self.AbilitaNumBlocchi);
  visit("NumBloccoIniziale", self.NumBloccoIniziale);
  visit("NumBloccoPasso", self.NumBloccoPasso);
  visit("CoordRelative", self.CoordRelative);
  visit("AddSpazio", self.AddSpazio);
  visit("AddSpazioDopoG", self.AddSpazioDopoG);
  visit("UsaGXX", self.UsaGXX);
  visit("NomeAsseHL", self.NomeAsseHL);
  visit("NomeAsseHR", self.NomeAsseHR);
  visit("NomeAsseVL", self.NomeAsseVL);
  visit("NomeAsseVR", self.NomeAsseVR);
  visit("NomeFiloOn", self.NomeFiloOn);
  visit("NomeFiloOff", self.NomeFiloOff);
  visit("AddCommenti", self.AddCommenti);
  visit("PrefissoCommento", self.PrefissoCommento);
  visit("PostfissoCommento", self.PostfissoCommento);
}

CDialGCode4Assi::CDialGCode4Assi() {
  CSettingsFile program;
  Load(program);
}

// Keeps a text of several lines on one settings line: both kinds of line break become the mark, so
// "a\r\nb\nc" is stored as "a<CR>b<CR>c". A lone '\r' stays.
std::string CDialGCode4Assi::EncodeLines(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      out += "<CR>";
      ++i;
    } else if (text[i] == '\n') {
      out += "<CR>";
    } else {
      out += text[i];
    }
  }
  return out;
}

// Every mark comes back as "\r\n", also where the text first had a bare '\n'. Near the end substr
// just returns fewer characters, which cannot match.
std::string CDialGCode4Assi::DecodeLines(std::string_view stored) {
  std::string out;
  for (size_t i = 0; i < stored.size();) {
    if (stored.substr(i, 4) == "<CR>") {
      out += "\r\n";
      i += 4;
    } else {
      out += stored[i++];
    }
  }
  return out;
}

void CDialGCode4Assi::Load(CSettingsFile& file) {
  Header = DecodeLines(file.GetString(kSection, "Header", EncodeLines(Header)));
  Footer = DecodeLines(file.GetString(kSection, "Footer", EncodeLines(Footer)));
  ForEachKey(*this, foam_keys::Reader{file, std::string(kSection)});
}

void CDialGCode4Assi::Save(CSettingsFile& file) const {
  file.WriteString(kSection, "Header", EncodeLines(Header));
  file.WriteString(kSection, "Footer", EncodeLines(Footer));
  ForEachKey(*this, foam_keys::Writer{file, std::string(kSection)});
}

void CDialGCode4Assi::SaveToProgramSettings() const {
  CSettingsFile program;
  Save(program);
}

// Changes this object only; nothing is saved. The numbering start and step keep their values,
// which have no effect while numbering is off.
void CDialGCode4Assi::ApplyControllerPresets() {
  // Copied from strings, not from literals: GCC 12 warns falsely on the latter here.
  static const std::string kNames[] = {"X", "Y", "U", "V", "M3", "M5", "(", ")", "M30"};
  AddSpazio = 0;
  AddSpazioDopoG = 1;
  UsaGXX = 1;
  NomeAsseHL = kNames[0];
  NomeAsseVL = kNames[1];
  NomeAsseHR = kNames[2];
  NomeAsseVR = kNames[3];
  NomeFiloOn = kNames[4];
  NomeFiloOff = kNames[5];
  AddCommenti = 1;
  PrefissoCommento = kNames[6];
  PostfissoCommento = kNames[7];
  Footer = kNames[8];
  Header.clear();
  AbilitaNumBlocchi = 0;
  CoordRelative = 0;
}

// Expects bare '\n' breaks, each written as "\r\n". A '\r' already in front of one would be
// doubled, which is why WriteSectionText removes it first.
void CDialGCode4Assi::AppendText(std::string& file, std::string_view text) {
  // Runs without a line end go in whole.
  for (;;) {
    const size_t end = text.find('\n');
    if (end == std::string_view::npos) {
      file.append(text);
      return;
    }
    file.append(text.substr(0, end));
    file += kLineEnd;
    text.remove_prefix(end + 1);
  }
}

int CDialGCode4Assi::Decimals() const { return g_pUnits()->IsInch() ? 6 : 4; }

void CDialGCode4Assi::BeginNumberedLine(std::string& file) const {
  if (AbilitaNumBlocchi) {
    file += 'N';
    if (AddSpazio) file += ' ';
    // With a start of 10 and a step of 5 the third line, counter 2, gets N20.
    AppendInt(file, counter_ * NumBloccoPasso + NumBloccoIniziale);
    if (AddSpazioDopoG) file += ' ';
  }
}

void CDialGCode4Assi::EndNumberedLine(std::string& file) {
  file += kLineEnd;
  // Advances with numbering off too; WriteMove does the same by itself.
  ++counter_;
}

// A command text with line breaks of its own still gets one number, on its first line.
void CDialGCode4Assi::WriteNumberedLine(std::string& file, std::string_view line) {
  BeginNumberedLine(file);
  AppendText(file, line);
  EndNumberedLine(file);
}

// Comments carry no line number and leave the counter alone.
void CDialGCode4Assi::WriteComment(std::string& file, std::string_view text) {
  if (!AddCommenti) return;
  AppendText(file, PrefissoCommento);
  AppendText(file, text);
  AppendText(file, PostfissoCommento);
  AppendText(file, "\n");
}

void CDialGCode4Assi::WriteSectionText(std::string& file, const std::string& text) {
  std::string lines;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    lines += text[i];
  }
  // Makes sure that what follows the user's text starts on a new line.
  if (!lines.empty() && lines.back() != '\n') lines += '\n';
  AppendText(file, lines);
}

void CDialGCode4Assi::WriteHeader(std::string& file) {
  // Relative moves start from zero, so the first increments equal the first absolute positions.
  last_.fill(0.0);
  WriteComment(file, "Begin Header section");
  counter_ = 0;
  if (!Header.empty()) WriteSectionText(file, Header);
  // Must agree with Decimals and with the units of the values the callers pass, all following the
  // same unit setting.
  WriteNumberedLine(file, g_pUnits()->IsInch() ? "G20" : "G21");
  WriteNumberedLine(file, "G17");
  WriteNumberedLine(file, CoordRelative ? "G91" : "G90");
  WriteComment(file, "End Header section");
}

void CDialGCode4Assi::WriteFooter(std::string& file) {
  // Without a footer text the section comments are left out as well.
  if (Footer.empty()) return;
  WriteComment(file, "Begin Footer section");
  WriteSectionText(file, Footer);
  WriteComment(file, "End Footer section");
}

// Builds each axis name with its spaces once and reuses it until a name or spacing setting
// changes, so fields may be edited between moves. With only AddSpazioDopoG set, "X" becomes " X".
// The order HL, VL, HR, VR must match the values in WriteMove.
const std::array<std::string, 4>& CDialGCode4Assi::AxisTexts() {
  const std::string* names[4] = {&NomeAsseHL, &NomeAsseVL, &NomeAsseHR, &NomeAsseVR};
  AxisWords& w = axisWords_;
  const bool spaced = AddSpazio != 0, spacedAfterG = AddSpazioDopoG != 0;
  bool same = w.made && w.spaced == spaced && w.spacedAfterG == spacedAfterG;
  // Axis names are mostly one letter: compared without a library call.
  const auto equal = [](const std::string& a, const std::string& b) {
    return a.size() == b.size() && (a.size() == 1 ? a.data()[0] == b.data()[0] : a == b);
  };
  for (size_t a = 0; a < 4 && same; ++a) same = equal(w.names[a], *names[a]);
  if (same) return w.text;
  w.spaced = spaced;
  w.spacedAfterG = spacedAfterG;
  w.made = true;
  for (size_t a = 0; a < 4; ++a) {
    w.names[a] = *names[a];
    std::string& text = w.text[a];
    text.clear();
    if (spacedAfterG) text += ' ';
    if (spaced) text += ' ';
    AppendText(text, *names[a]);
    if (spaced) text += ' ';
  }
  return w.text;
}

namespace {

// A move's words gathered on the stack and put into the file in one piece. A
// number the short writer leaves to the general conversion, or a name longer
// than the room, goes straight into the file after what is gathered so far.
class GCodeMoveLine {
 public:
  explicit GCodeMoveLine(std::string& file) : file_(file) {}
  GCodeMoveLine(const GCodeMoveLine&) = delete;
  GCodeMoveLine& operator=(const GCodeMoveLine&) = delete;

  void Put(std::string_view text) {
    // Text that does not fit empties the buffer first, which keeps the order. A name above 160
    // characters then skips the buffer.
    if (text.size() > Room()) {
      Flush();
      if (text.size() > sizeof buf_) {
        file_.append(text);
        return;
      }
    }
    // A word of one letter (an axis name) goes in without a library call.
    if (text.size() == 1)
      *at_ = text.front();
    else
      std::memcpy(at_, text.data(), text.size());
    at_ += text.size();
  }
  void Put(char c) {
    if (Room() == 0) Flush();
    *at_++ = c;
  }
  void PutFixed(double value, int decimals) {
    if (Room() < platform::text::kFixedShortRoom) Flush();
    // On a null result at_ has not moved, so anything the short writer left in the buffer is
    // overwritten later.
    if (char* end = platform::text::WriteFixedShort(at_, value, decimals)) {
      at_ = end;
      return;
    }
    Flush();
    AppendFixed(file_, value, decimals);
  }
  // No destructor does this: words not flushed before the object goes are lost.
  void Flush() {
    file_.append(buf_, static_cast<size_t>(at_ - buf_));
    at_ = buf_;
  }

 private:
  size_t Room() const { return static_cast<size_t>(buf_ + sizeof buf_ - at_); }

  std::string& file_;
  char buf_[160];
  char* at_ = buf_;
};

}  // namespace

void CDialGCode4Assi::WriteMove(std::string& file, double hl, double vl, double hr, double vr, double feed) {
  WriteMove(file, hl, vl, hr, vr, feed, Decimals());
}

void CDialGCode4Assi::WriteMove(std::string& file, double hl, double vl, double hr, double vr, double feed,
                                int decimals) {
  const std::array<double, 4> values{hl, vl, hr, vr};
  const std::array<std::string, 4>& axisTexts = AxisTexts();
  // Straight into the file: only the names the user typed can hold a line end.
  BeginNumberedLine(file);
  GCodeMoveLine line(file);
  line.Put(UsaGXX ? std::string_view("G01") : std::string_view("G1"));
  std::string number;
  for (size_t a = 0; a < 4; ++a) {
    double v = values[a];
    if (CoordRelative) {
      // The increment between the values as written, so that the rounding of
      // one line is never carried into the next.
      number.clear();
      // With 4 decimals, positions 0.00004, 0.00008 and 0.00012 are written as 0, 0.0001 and
      // 0.0001, giving increments 0, 0.0001 and 0. Rounding each step of 0.00004 by itself would
      // give 0 three times and lose the way.
      AppendFixed(number, v, decimals);
      const double written = std::strtod(number.c_str(), nullptr);
      v = written - last_[a];
      last_[a] = written;
    }
    line.Put(axisTexts[a]);
    line.PutFixed(v, decimals);
  }
  // A negative feed means no F word, so the machine keeps the last one.
  if (feed >= 0.0) {
    if (AddSpazioDopoG) line.Put(' ');
    if (AddSpazio) line.Put(' ');
    line.Put('F');
    if (AddSpazio) line.Put(' ');
    line.PutFixed(feed, decimals);
  }
  // The line end goes with the words, as EndNumberedLine puts it.
  line.Put(kLineEnd);
  line.Flush();
  ++counter_;
}
