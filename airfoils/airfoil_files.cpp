// The airfoil's files: the binary ".pro" (two versions), the text formats
// ".dat", ".koo" and ".cor", and the two-column export.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "airfoils/airfoil.h"
#include "airfoils/airfoil_database.h"
#include "platform/atomic_file.h"
#include "platform/byte_stream.h"
#include "platform/paths.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/trace_log.h"
#include "platform/user_interaction.h"

namespace {

namespace text = platform::text;

constexpr char kHeaderV1[] = "Amperla v.1.0";
constexpr char kHeaderV2[] = "Amperla v.2.0";
constexpr size_t kHeaderLength = 13;
// Far beyond any airfoil file; keeps a wrong pick from filling memory.
constexpr size_t kMaxFileSize = 16u * 1024u * 1024u;
// Real airfoils have a few hundred points; far more would only make every
// later step slow (the surface lookups go point by point).
constexpr int kMaxSurfacePoints = 10000;
// Coordinates are in percent of the chord or in millimetres: one beyond this
// is a damaged file, and the section builders' searches would find no point.
constexpr double kMostCoordinate = 99999.0;

bool IsPlausibleCoordinate(double v) { return std::isfinite(v) && std::fabs(v) < kMostCoordinate; }

// The platform's "Failure on" text with the reader's own cause, which says
// more than any of the platform's fixed causes.
void ReportFileException(const std::string& path, const std::string& cause) {
  platform::ShowWarning(FileExceptionText(path, FileErrorCause::None) + cause);
}

void ReportTooLarge(const std::string& path) {
  ReportFileException(path, platform::LoadText(platform::text_id::kTheFileIsTooLargeTo));
}

void ReportDamaged(const std::string& path) {
  platform::ShowWarning(platform::FormatText(platform::text_id::kAirfoilFileDamaged, path));
}

// Two numbers: a number, exactly one character of any kind, then a number
// (blanks before it skipped). Numbers that are not finite make no point.
bool ParsePointLine(std::string_view line, double& x, double& y) {
  size_t used = 0;
  x = text::ParseDoublePrefix(line, &used);
  if (used == 0 || used >= line.size()) return false;
  size_t used2 = 0;
  y = text::ParseDoublePrefix(line.substr(used + 1), &used2);
  if (used2 == 0) return false;
  return std::isfinite(x) && std::isfinite(y);
}

// A text file's lines as views into its bytes (without the "\r" of a "\r\n"),
// each with its point parsed once when it holds one.
struct TextLine {
  std::string_view text;
  bool point = false;
  double x = 0.0, y = 0.0;
};

struct TextLines {
  std::vector<uint8_t> bytes;
  std::vector<TextLine> lines;
  size_t points = 0;

  size_t size() const { return lines.size(); }
  const TextLine& operator[](size_t k) const { return lines[k]; }
};

// Asked before reading, so that a wrong pick is not read into memory first;
// the readers ask again after, for a file that grew meanwhile.
bool TooLargeToRead(const std::string& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  if (error || size <= kMaxFileSize) return false;
  ReportTooLarge(path);
  return true;
}

bool ReadLines(const std::string& path, TextLines& file) {
  if (TooLargeToRead(path)) return false;
  std::string error;
  if (!platform::ReadWholeFile(path, file.bytes, &error)) {
    ReportFileException(path, error);
    return false;
  }
  if (file.bytes.size() > kMaxFileSize) {
    ReportTooLarge(path);
    return false;
  }
  const char* const begin = reinterpret_cast<const char*>(file.bytes.data());
  const char* const end = begin + file.bytes.size();
  auto add = [&](const char* from, const char* to) {
    if (to > from && to[-1] == '\r') --to;
    TextLine line;
    line.text = std::string_view(from, static_cast<size_t>(to - from));
    line.point = ParsePointLine(line.text, line.x, line.y);
    file.points += line.point ? 1 : 0;
    file.lines.push_back(line);
  };
  const char* from = begin;
  while (from < end) {
    const char* newline = static_cast<const char*>(std::memchr(from, '\n', static_cast<size_t>(end - from)));
    if (!newline) break;
    add(from, newline);
    from = newline + 1;
  }
  // A last line without its newline counts unless it is empty.
  if (from < end) add(from, end);
  return true;
}

bool TooManyPoints(const TextLines& file, const std::string& path) {
  if (file.points <= 2 * static_cast<size_t>(kMaxSurfacePoints)) return false;
  platform::ShowWarning(text::StrFormat(platform::LoadText(platform::text_id::kTheFileSHoldsMorePoints).c_str(),
                                        path.c_str(), kMaxSurfacePoints));
  return true;
}

std::string TrimmedName(std::string_view line) { return text::FromStored(text::Trim(line, " \t\r\n\f\v")); }

bool IsBlank(std::string_view line) { return text::Trim(line, " \t\r\n\f\v").empty(); }

// The two point counts that open the other common layout (upper surface then
// lower surface, each from the leading edge): integral, at least 2 each,
// followed by a point at the leading edge.
bool LooksLikePointCounts(double a, double b, const TextLines& lines, size_t from) {
  if (a < 2.0 || b < 2.0 || a != std::floor(a) || b != std::floor(b)) return false;
  for (size_t k = from; k < lines.size(); ++k) {
    if (lines[k].point) return std::fabs(lines[k].x) <= 0.01;
  }
  return false;
}

// The x that becomes 100: that of the trailing edge's midpoint, so that an open
// trailing edge, whose two points straddle the chord's end, keeps its scale.
double TrailingEdgeX(const CPoint2D& upperEnd, const CPoint2D& lowerEnd) {
  const double mid = 0.5 * (upperEnd.x + lowerEnd.x);
  return mid > 0.01 ? mid : upperEnd.x;
}

// The leading edge of a contour running from the trailing edge round the nose:
// the point given at x = 0, else the point farthest from the trailing edge's
// midpoint. On a cambered section the leftmost point lies on the upper surface
// ahead of the nose, so the leftmost point would not do.
size_t LeadingEdgeIndex(const std::vector<CPoint2D>& points) {
  if (points.empty()) return 0;
  const double xte = 0.5 * (points.front().x + points.back().x);
  const double yte = 0.5 * (points.front().y + points.back().y);
  auto distance = [&](size_t i) { return std::hypot(points[i].x - xte, points[i].y - yte); };
  size_t best = points.size();
  for (size_t i = 0; i < points.size(); ++i) {
    if (points[i].x == 0.0 && (best == points.size() || distance(i) > distance(best))) best = i;
  }
  if (best < points.size()) return best;
  best = 0;
  for (size_t i = 1; i < points.size(); ++i) {
    if (distance(i) > distance(best)) best = i;
  }
  return best;
}

}  // namespace

// ---- ".pro" ----

int CAirfoil::ReadProV1(const std::string& path, bool headerOnly, bool normalise) {
  return ReadPro(path, headerOnly, normalise, 1);
}

int CAirfoil::ReadProV2(const std::string& path, bool headerOnly, bool normalise) {
  return ReadPro(path, headerOnly, normalise, 2);
}

int CAirfoil::ReadPro(const std::string& path, bool headerOnly, bool normalise, int version) {
  if (TooLargeToRead(path)) return 0;
  std::string error;
  auto reader = platform::ByteReader::FromFile(path, &error);
  if (!reader) {
    ReportFileException(path, error);
    return 0;
  }
  const char* expected = version == 2 ? kHeaderV2 : kHeaderV1;
  char header[kHeaderLength + 1] = {};
  if (!reader->ReadBytes(header, kHeaderLength) || std::memcmp(header, expected, kHeaderLength) != 0) return 0;

  // Everything is read into a copy first: a damaged file changes nothing.
  std::string note;
  double maxima[4] = {MaxSpessore, MaxSpessoreSuCorda, MaxCamber, MaxCamberSuCorda};
  CPointArray upper, lower;
  std::string badPoint;  // the first point that is no number or far off, as text
  bool ok = reader->ReadFrameworkString(note);
  if (ok && version == 2) {
    for (double& m : maxima) ok = ok && reader->ReadF64(m);
  }
  auto readList = [&](CPointArray& list) {
    int32_t count = 0;
    if (!reader->ReadI32(count) || count < 0 || count > kMaxSurfacePoints || !reader->CheckCount(count, 16)) {
      return false;
    }
    for (int32_t i = 0; i < count; ++i) {
      double x = 0.0, y = 0.0;
      if (!reader->ReadF64(x) || !reader->ReadF64(y)) return false;
      if (!IsPlausibleCoordinate(x) || !IsPlausibleCoordinate(y)) {
        badPoint = text::StrFormat("(%g, %g)", x, y);
        return false;
      }
      list.AddPoint(x, y);
    }
    return true;
  };
  if (ok && !headerOnly) ok = readList(upper) && readList(lower);
  if (!ok && !badPoint.empty()) {
    platform::ShowWarning(text::StrFormat(platform::LoadText(platform::text_id::kTheAirfoilFileSHoldsThe).c_str(),
                                          path.c_str(), badPoint.c_str(), kMostCoordinate));
    return 0;
  }
  if (!ok) {
    ReportDamaged(path);
    return 0;
  }
  Id = -1;
  FileHeader = expected;
  Nome = CutToCharacters(text::FromStored(platform::paths::Stem(platform::paths::FileName(path))), kAirfoilNameLength);
  Note = note;
  if (version == 2) {
    MaxSpessore = maxima[0];
    MaxSpessoreSuCorda = maxima[1];
    MaxCamber = maxima[2];
    MaxCamberSuCorda = maxima[3];
  }
  if (!headerOnly) {
    XYSup = upper;
    XYInf = lower;
  }
  if (normalise) Normalise();
  return 1;
}

int CAirfoil::WritePro(const std::string& path) {
  ComputeMaxima();
  FileHeader = kHeaderV2;
  platform::ByteWriter out;
  out.WriteBytes(kHeaderV2, kHeaderLength);
  out.WriteFrameworkString(text::ToWindows1252(Note));
  out.WriteF64(MaxSpessore);
  out.WriteF64(MaxSpessoreSuCorda);
  out.WriteF64(MaxCamber);
  out.WriteF64(MaxCamberSuCorda);
  for (const CPointArray* list : {&XYSup, &XYInf}) {
    out.WriteI32(list->GetSize());
    for (int i = 0; i < list->GetSize(); ++i) {
      out.WriteF64((*list)[i].x);
      out.WriteF64((*list)[i].y);
    }
  }
  std::string error;
  if (!out.SaveToFile(path, &error)) {
    ReportFileException(path, error);
    return 0;
  }
  return 1;
}

// ---- text formats ----

int CAirfoil::ReadDat(const std::string& path, bool interactive, bool normalise, bool storeInLibrary) {
  XYSup.RemoveAll();
  XYInf.RemoveAll();
  TextLines lines;
  if (!ReadLines(path, lines) || TooManyPoints(lines, path)) return 0;
  size_t k = 0;
  while (k < lines.size() && IsBlank(lines[k].text)) ++k;
  if (k < lines.size()) {
    if (IsTitleLine(lines[k].text)) Nome = TrimmedName(lines[k].text);
    ++k;  // the first line is never a point
  }
  while (k < lines.size() && !lines[k].point) ++k;
  const double x = k < lines.size() ? lines[k].x : 0.0, y = k < lines.size() ? lines[k].y : 0.0;

  if (k < lines.size() && LooksLikePointCounts(x, y, lines, k + 1)) {
    // Upper surface then lower surface, each from the leading edge.
    // No count can exceed the lines that follow; checked before the counts become sizes.
    const double most = static_cast<double>(lines.size());
    const size_t counts[2] = {static_cast<size_t>(std::min(x, most + 1)), static_cast<size_t>(std::min(y, most + 1))};
    std::vector<CPoint2D> sides[2];
    size_t at = k + 1;
    for (int side = 0; side < 2; ++side) {
      while (at < lines.size() && sides[side].size() < counts[side]) {
        if (lines[at].point) sides[side].emplace_back(lines[at].x, lines[at].y);
        ++at;
      }
    }
    if (sides[0].size() != counts[0] || sides[1].size() != counts[1] || !(sides[0].back().x > 0.01)) {
      platform::ShowWarning(platform::FormatText(platform::text_id::kAirfoilFilePointsShort, path));
      return 0;
    }
    const double scale = 100.0 / TrailingEdgeX(sides[0].back(), sides[1].back());
    for (const CPoint2D& p : sides[0]) XYSup.AddPoint(scale * p.x, scale * p.y);
    for (const CPoint2D& p : sides[1]) XYInf.AddPoint(scale * p.x, scale * p.y);
  } else if (k < lines.size() && x > 0.01) {
    // Trailing edge over the upper surface to the leading edge and back.
    std::vector<CPoint2D> points;
    points.reserve(lines.points);
    for (; k < lines.size(); ++k) {
      if (lines[k].point) points.emplace_back(lines[k].x, lines[k].y);
    }
    const size_t le = LeadingEdgeIndex(points);
    const double scale = 100.0 / TrailingEdgeX(points.front(), points.back());
    // The upper surface runs from the leading edge: the file's points up to it, last first.
    for (size_t i = le + 1; i-- > 0;) XYSup.AddPoint(scale * points[i].x, scale * points[i].y);
    for (size_t i = le; i < points.size(); ++i) XYInf.AddPoint(scale * points[i].x, scale * points[i].y);
  }
  if (normalise) Normalise();
  return ImportOutcome(interactive, storeInLibrary);
}

int CAirfoil::ReadKoo(const std::string& path, bool interactive, bool normalise, bool storeInLibrary) {
  int result = ReadDat(path, false, normalise, storeInLibrary);
  if (result == 0) return 0;
  const size_t comma = Nome.rfind(',');
  if (comma == std::string::npos) return result;
  Nome = std::string(text::TrimRight(std::string_view(Nome).substr(0, comma), " \t\r\n\f\v"));
  if (storeInLibrary) {
    result = SaveToLibrary(LibraryDatabase()) ? 1 : 0;
    if (result == 1 && interactive) platform::ShowInfo(platform::FormatText(platform::text_id::kAirfoilAddedAs, Nome));
  }
  return result;
}

int CAirfoil::ReadCor(const std::string& path, bool normalise, bool interactive, bool storeInLibrary) {
  XYSup.RemoveAll();
  XYInf.RemoveAll();
  TextLines lines;
  if (!ReadLines(path, lines) || TooManyPoints(lines, path)) return 0;
  size_t k = 0;
  while (k < lines.size() && !(lines[k].point && lines[k].text.find('.') != std::string_view::npos)) ++k;
  if (k >= lines.size()) return 0;  // no points and the name unchanged

  if (lines[k].x > 0.01) {
    // The points run on while each line gives two numbers; split and scaled
    // as the ".dat" reader does, so that a cambered nose and an open
    // trailing edge read as written.
    std::vector<CPoint2D> points;
    for (; k < lines.size() && lines[k].point; ++k) points.emplace_back(lines[k].x, lines[k].y);
    const size_t le = LeadingEdgeIndex(points);
    const double scale = 100.0 / TrailingEdgeX(points.front(), points.back());
    for (size_t i = le + 1; i-- > 0;) XYSup.AddPoint(scale * points[i].x, scale * points[i].y);
    for (size_t i = le; i < points.size(); ++i) XYInf.AddPoint(scale * points[i].x, scale * points[i].y);
  }
  std::string name;
  for (; k < lines.size(); ++k) {
    name = TrimmedName(lines[k].text);
    if (!name.empty()) break;
  }
  Nome = !name.empty() ? name : text::FromStored(platform::paths::Stem(platform::paths::FileName(path)));
  if (normalise) Normalise();
  return ImportOutcome(interactive, storeInLibrary);
}

int CAirfoil::ImportOutcome(bool interactive, bool storeInLibrary) {
  bool hardError = false;
  const int valid = Validate(hardError, interactive);
  auto store = [&]() {
    const bool saved = SaveToLibrary(LibraryDatabase());
    if (saved && interactive) platform::ShowInfo(platform::FormatText(platform::text_id::kAirfoilAddedAs, Nome));
    if (!saved) platform::ShowInfo(platform::LoadText(platform::text_id::kAirfoilNotAddedToTheDatabase));
    return saved ? 1 : 0;
  };
  if (valid == 1) return storeInLibrary ? store() : 1;
  if (hardError) {
    if (storeInLibrary) platform::ShowInfo(platform::LoadText(platform::text_id::kAirfoilNotAddedToTheDatabase));
    return 0;
  }
  if (!storeInLibrary) return 0;
  platform::ShowWarning(platform::LoadText(platform::text_id::kThereAreMinorErrorsOnAirfoil));
  return store();
}

int CAirfoil::ExportDat(const std::string& path, bool repanel) {
  if (repanel) Resample(130, true);
  std::string out = Nome + "\n";
  auto line = [&](const CPoint2D& p) { out += text::StrFormat("%10.5f\t%10.5f\n", p.x / 100.0, p.y / 100.0); };
  for (int i = XYSup.GetSize() - 1; i >= 0; --i) line(XYSup[i]);
  for (int i = 0; i < XYInf.GetSize(); ++i) {
    if (i == 0 && !XYSup.IsEmpty() && std::fabs(XYInf[0].y - XYSup[0].y) < 0.00001) continue;
    line(XYInf[i]);
  }
  std::string error;
  if (!platform::WriteTextFileAtomically(path, out, &error)) {
    ReportFileException(path, error);
    return 0;
  }
  return 1;
}
