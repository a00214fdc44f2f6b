#pragma once
// One G-code output through a post-processor definition (".con"): the
// definition's keys and templates, the variable table the templates refer
// to, and the output state of the file being written. Lengths handed in are
// drawing units; the table's scaled variables turn them into the
// definition's units.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <unordered_map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cam/cam_tool.h"
#include "platform/atomic_file.h"

class CPostProcessor;

class CPostVariable {
 public:
  std::string name;
  std::string prefix;
  int32_t alwaysWrite = 1;
  // Minimum width and decimals, "1.3"; a comma for the point gives a decimal comma.
  std::string format;
  double factor = 1.0;
  double value = 0.0;
  std::string textValue;
  int32_t isText = 0;
  CPostProcessor* owner = nullptr;

  // Width, decimals and separator of a format such as "1.3" or "8,2".
  struct NumberFormat {
    int width = 0, decimals = 6;
    bool comma = false;
  };
  static NumberFormat ParseFormat(std::string_view format);

  // The fields of a reference [name|always|prefix|format|factor] that are given.
  void ParseOverrides(std::string_view reference);
  // The output text of one use; a reference with fields changes only this use.
  std::string Substitute(std::string_view reference);
  // The same, appended to out.
  void AppendSubstitute(std::string& out, std::string_view reference);
  // The number times factor in the given format, appended to out.
  void AppendNumber(std::string& out, const NumberFormat& shape, double times) const;
  // The same written at out, which has room for kNumberRoom characters; the end.
  static constexpr size_t kNumberRoom = 480;
  char* WriteNumber(char* out, const NumberFormat& shape, double times) const;
  // The variable's own format, read once for as long as it stays the same.
  const NumberFormat& OwnFormat() const {
    const size_t n = format.size();
    bool same = parsedOnce_ && parsedFormat_.size() == n;
    for (size_t i = 0; same && i < n; ++i) same = parsedFormat_[i] == format[i];
    return same ? parsed_ : ReadOwnFormat();
  }

 private:
  const NumberFormat& ReadOwnFormat() const;

  mutable std::string parsedFormat_;
  mutable NumberFormat parsed_;
  mutable bool parsedOnce_ = false;
};

class CPostVariableMap {
 public:
  explicit CPostVariableMap(CPostProcessor* owner) : owner_(owner) {}
  CPostVariableMap(const CPostVariableMap&) = delete;
  CPostVariableMap& operator=(const CPostVariableMap&) = delete;

  // Null when unknown and create is false.
  CPostVariable* GetVariable(std::string_view name, bool create);
  void SetNumber(std::string_view name, double value, bool scaled);
  void SetText(std::string_view name, std::string_view text);
  void CopyValue(std::string_view destination, std::string_view source);
  void ApplyFormat(std::string_view reference);
  // Replaces character codes and references in place; at most 100 items.
  void ExpandLine(std::string& line);
  // The same, naming original in its messages.
  void ExpandLine(std::string& line, const std::string& original);
  void Clear() {
    variables_.clear();
    ++generation_;
  }
  // Changes whenever a variable is added or the table cleared, so that
  // pointers kept to variables are known to be current.
  uint64_t Generation() const { return generation_; }

 private:
  CPostProcessor* owner_;
  uint64_t generation_ = 0;
  // Names match exactly; looked up by view, without a copy.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::unique_ptr<CPostVariable>, NameHash, std::equal_to<>> variables_;
};

// Field k of a bracketed text, counting "[", "]" and "|" as separators;
// false when it does not exist.
bool GetBracketField(std::string_view text, int field, std::string& out);

class CPostProcessor {
 public:
  // A length of at least this counts as none.
  static constexpr double kNone = 1e30;

  explicit CPostProcessor(bool inchDrawing);
  ~CPostProcessor();
  CPostProcessor(const CPostProcessor&) = delete;
  CPostProcessor& operator=(const CPostProcessor&) = delete;

  void Reset();
  // 1 when the definition is complete; messages name the file.
  int Load(const std::string& path);
  void UpdateUnitScale();
  // Replaces "[n]" codes (only [91] and [93] with bracketsOnly) in place.
  void ReplaceCharCodes(std::string& text, bool bracketsOnly);

  // Output. Each returns or records failure; a failed output reports 64354
  // once and leaves no file behind. Only CloseOutput puts the file in place:
  // an output still open when the object goes is dropped.
  int OpenOutput(const std::string& path);
  // Left, top, right, bottom of the block's rectangle, then its Z range.
  void SetMaterialVariables(double left, double top, double right, double bottom, double zMin, double zMax);
  void SetToolpathVariables(double homeX, double homeY, double homeZ, double safeZ, const std::string& name);
  void BeginProgram(const CCamTool& tool);
  void ChangeTool(const CCamTool& tool);
  void RapidMoveXY(double x, double y, bool first);
  void FeedMoveXY(double x, double y, bool first);
  void RapidMoveZ(double z, bool first);
  void FeedMoveZ(double z, bool first);
  // direction < 0 clockwise; angles in radians.
  void ArcMoveXY(double cx, double cy, double radius, double startAngle, double sweep, int direction, double endX,
                 double endY, double chordTolerance, bool first);
  void EndProgram();
  // 1 when every write and the close succeeded (or nothing was open).
  int CloseOutput();
  // Ends an open output without writing it: the temporary file goes, an
  // existing file stays as it was, and 64354 shows with the reason.
  void AbortOutput(const std::string& reason);
  void WriteBlock(const std::vector<std::string>& lines);
  void WriteLine(const std::string& templateLine);
  bool IsOutputOpen() const { return open_; }
  bool HasOutputFailed() const { return failed_; }
  bool HasProgramStarted() const { return programStarted_; }

  // Reports a template's message only once per output object.
  void ReportOnce(int textId, const std::string& templateLine, std::string_view first, std::string_view second);

  bool IsInch() const { return inch_; }

  // Definition.
  std::string description, fileExtension;
  int32_t units = 0;  // 0 millimetres, 1 inches
  double lineNumStart = 10.0, lineNumIncrement = 2.0, lineNumMaximum = 999999.0;
  double rapidFeedRate = -1.0;
  std::string endOfLine;
  std::vector<std::string> startBlock, toolChangeBlock, endBlock;
  std::string feedRateMove, firstFeedRateMove, rapidRateMove, firstRapidRateMove, firstPlungeRateMove,
      plungeRateMove, retractMove, cwArcMove, firstCwArcMove, ccwArcMove, firstCcwArcMove, feedRateChange;
  int32_t maxSegmentLines = 1000000;
  double minArcLength = 0.01;
  std::vector<std::string> drillBankOn, drillBankOff, drillList, drillChange, drillChangeX, drillChangeY,
      rotaryAIndex;
  std::string ccompLeft, ccompRight, ccompOff;

  double unitScale = 1.0;
  CPostVariableMap variables{this};
  // Output units; kNone when none was written.
  double lastX = kNone, lastY = kNone, lastZ = kNone;
  // Drawing units; kNone when unknown.
  double currentX = kNone, currentY = kNone, currentZ = kNone;
  CCamTool currentTool;

 private:
  void MoveXY(double x, double y, bool first, const CPostVariable* feed, const std::string& firstTemplate,
              const std::string& plainTemplate);
  void ReplaceCodes(std::string& text, bool bracketsOnly, const std::string& reportAs);
  void SetToolVariables(const CCamTool& tool);
  void SetFileVariables(const std::string& path);
  bool Flush();
  void FailOutput(const std::string& reason);

  // A template line taken apart once: literal text with, between its runs,
  // the uses of variables, their reference's own fields applied. Made again
  // when the template or the variable table changed; a line whose meaning
  // needs the general expansion (unknown names, very many items) is marked.
  struct LineUse {
    CPostVariable* variable = nullptr;
    size_t literalEnd = 0;  // where the literal text before this use ends
    int axis = -1;          // the last written X, Y or Z it sets
    bool ownPrefix = true, ownFormat = true, ownFactor = true;
    std::string prefix;
    CPostVariable::NumberFormat format;
    double factor = 1.0;
  };
  struct CompiledLine {
    std::string source;
    uint64_t generation = 0;
    bool general = false;
    // The literal text, then room to copy it in pieces of kLiteralPiece.
    std::string literals;
    size_t literalSize = 0;
    std::vector<LineUse> uses;
  };
  static constexpr size_t kLiteralPiece = 16;
  const CompiledLine& Compiled(const std::string& templateLine);
  void Compile(CompiledLine& line);
  // False when the line must take the general expansion.
  bool AppendCompiled(const CompiledLine& line);
  void WriteLineGenerally(const std::string& templateLine);

  // The variables every move sets, found once per variable table.
  struct MoveVariables {
    uint64_t generation = ~uint64_t{0};
    CPostVariable *x, *y, *z, *f, *fr, *fc, *fp, *n, *i, *j, *ia, *ja, *radius, *arcStartX, *arcStartY, *arcMidX,
        *arcMidY;
  };
  MoveVariables& Moves() { return moves_.generation == variables.Generation() ? moves_ : FindMoveVariables(); }
  MoveVariables& FindMoveVariables();
  void SetScaled(CPostVariable* v, double value) {
    v->value = value * unitScale;
    v->isText = 0;
  }
  static void CopyInto(CPostVariable* destination, const CPostVariable* source);

  bool inch_;
  std::unordered_map<const std::string*, CompiledLine> compiled_;
  // The line last found for a few template addresses.
  std::array<std::pair<const std::string*, CompiledLine*>, 32> recent_{};
  MoveVariables moves_;
  platform::AtomicFileWriter file_;
  // Room for n more bytes of output.
  char* Room(size_t n) {
    if (out_.size() - used_ < n) out_.resize(std::max(out_.size() * 2, used_ + n + (size_t{1} << 16)));
    return out_.data() + used_;
  }
  void Put(std::string_view text) {
    if (!text.empty()) std::memcpy(Room(text.size()), text.data(), text.size());
    used_ += text.size();
  }

  std::string path_;
  // Output not yet handed to the file: the first used_ bytes.
  std::vector<char> out_;
  size_t used_ = 0;
  bool open_ = false, failed_ = false, programStarted_ = false;
  std::set<std::pair<int, std::string>> reported_;
};
