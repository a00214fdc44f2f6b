/*
 * Turns the placed carriage paths of a foam job into machine files: G-code, a timed GMFC script,
 * point lists, HPGL and DXF. Each save command returns early when there are no blocks, asks for a
 * file, starting from the one chosen last, and apart from G-code gathers its points through
 * CollectJobPath before formatting and writing them. Job 0 is the main job, and any other value
 * the side shaping job. The paths must already be placed on the machine, since they are only read
 * here. The map of chosen files is shared by all commands and lasts for the program run.
 */
#include "foam_cutting/job_paths.h"
#include "foam_cutting/machine_files.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

#include "display/drawing_context.h"
#include "drawing/cad_drawing.h"
#include "drawing/qvx_curves.h"
#include "dxf/dxf_export.h"
#include "foam_blocks/foam_block.h"
#include "foam_cutting/gcode_file.h"
#include "foam_cutting/gcode_format.h"
#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "platform/profile_store.h"
#include "platform/settings_file.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/trace_log.h"
#include "platform/user_interaction.h"
#include "wing/settings_keys.h"

namespace tid = platform::text_id;
using platform::text::AppendFixed;
using platform::text::AppendInt;
using platform::text::StrFormat;

namespace {

// Also the time given to a move whose speed class is none of the three known ones.
constexpr double kMinLineTime = 0.01;   // s: the script never holds a shorter step
constexpr double kPlotterUnitsPerMM = 40.0;
constexpr int kHpglPointsPerLine = 10;
constexpr double kDxfPointSize = 5.0;
constexpr int16_t kColourRed = 1, kColourGreen = 3;

// The user is told about a failure here, so callers only have to return false.
bool SaveText(const std::string& path, const std::string& text) {
  std::string error;
  if (platform::WriteTextFileAtomically(path, text, &error)) return true;
  platform::ShowError(FileExceptionText(path, FileErrorCause::Generic) + "\n" + error);
  return false;
}

// A text file's line ends.
std::string TextFile(std::string_view text) {
  std::string out;
  CDialGCode4Assi::AppendText(out, text);
  return out;
}

// Works on copies of the points, so their speed classes carry over while x and y go through the
// job's path settings. With withUnits the result is in the output unit, otherwise in millimetres.
void AppendTransformed(const FoamJobRef& foamJob, CPointArray& list, const CPointArray& from, int side,
                       bool withUnits) {
  const CAdvancedPathSettings& t = foamJob.job.AdvancedPathSettings;
  for (int i = 0; i < from.GetSize(); ++i) {
    CPoint2D p = from[i];
    p.x = withUnits ? t.Horizontal(side, p.x) : t.HorizontalMM(side, p.x);
    p.y = withUnits ? t.Vertical(side, p.y) : t.VerticalMM(side, p.y);
    list.Add(p);
  }
}

// The home position passes through the same transformation as the path. Its class 0 makes
// WriteCutFile time the move to it with CutSpeed1.
void AppendHome(const FoamJobRef& foamJob, CPointArray& list, int side, bool withUnits, double x, double y) {
  CPointArray home;
  CPoint2D p(x, y);
  p.tag = 0;
  p.reference = -1;
  home.Add(p);
  AppendTransformed(foamJob, list, home, side, withUnits);
}

// A path counts only if both wire ends have the same number of points. Leaving out an unequal pair
// on both sides keeps the left and right lists in step.
bool EqualCounts(const std::array<CPointArray, 2>& pair) { return pair[0].GetSize() == pair[1].GetSize(); }

// The path the user chose last for each command, for the program run.
// The path chosen last in this run, per form and side; the first of a run
// starts in the folder chosen last for that form, in an earlier run too.
// The kind under which the folder of any machine file is kept.
constexpr const char* kMachineFileKind = "machine";

// The files chosen in this run, by kind, project and job.
std::map<std::string, std::string>& ChosenFiles() {
  static std::map<std::string, std::string> chosen;
  return chosen;
}

// The line feeds keep the parts from running together. For the left point file of job 1 in a
// project named Wing, the key is "dat0", "Wing" and "1" on three lines.
std::string ChosenKey(const FoamJobRef& foamJob, int job, const std::string& kind) {
  return kind + '\n' + foamJob.projectName + '\n' + std::to_string(job);
}

std::optional<std::string> AskSavePath(const std::string& remembered, const std::string& description,
                                       const std::vector<std::string>& patterns, const std::string& extension) {
  platform::FileRequest request;
  request.fileName = remembered;
  request.filters = {{description, patterns}};
  request.defaultExtension = extension;
  return platform::UI().ChooseFileToSave(request);
}

const char* SideName(int side) { return side == 0 ? "Left" : "Right"; }

}  // namespace

// A file already chosen in this run is proposed again as it is. Otherwise the folder is the first
// one found among the last for this kind, the last for any machine file, the foam cutting
// project's folder and the documents folder. The name joins project, job, suffix and extension, as
// in "Wing_", the job's name, "_Left" and ".dat"; without a project name it starts with the job's
// name.
std::string ProposedMachineFile(const FoamJobRef& foamJob, int job, const std::string& kind, const std::string& suffix,
                                const std::string& extension) {
  const auto it = ChosenFiles().find(ChosenKey(foamJob, job, kind));
  if (it != ChosenFiles().end()) return it->second;
  std::string folder = platform::LastFolderFor(kind);
  if (folder.empty()) folder = platform::LastFolderFor(kMachineFileKind);
  if (folder.empty() && !foamJob.job.FoamCuttingProjectPath.empty())
    folder = platform::paths::Parent(foamJob.job.FoamCuttingProjectPath);
  if (folder.empty()) folder = CCadDrawing::GetDocumentsFolder();
  const std::string jobName = platform::LoadText(job == 0 ? tid::kMainJobFileName : tid::kSidesJobFileName);
  std::string name = foamJob.projectName.empty() ? jobName : foamJob.projectName + "_" + jobName;
  name += suffix + extension;
  return folder.empty() ? name : platform::paths::Join(folder, name);
}

// The folder is kept twice, under its own kind and under the common one, so that a kind not yet
// used starts where the last machine file of another kind went.
void RememberMachineFile(const FoamJobRef& foamJob, int job, const std::string& kind, const std::string& chosen) {
  ChosenFiles()[ChosenKey(foamJob, job, kind)] = chosen;
  platform::RememberFolderOf(kind, chosen);
  platform::RememberFolderOf(kMachineFileKind, chosen);
}

// ---- GMFC script -------------------------------------------------------------------

CDialGmfcCut::CDialGmfcCut() {
  CSettingsFile program;
  Load(program);
}

void CDialGmfcCut::Load(CSettingsFile& file) {
  foam_keys::Reader r{file, std::string(kSection)};
  r("FoamName", FoamName);
  r("TableName", TableName);
  r("CutSpeed1", CutSpeed1);
  r("CutSpeed2", CutSpeed2);
  r("FastSpeed", FastSpeed);
  r("Heat", Heat);
}

// The key names must match those in Load, or a saved value would not be found again.
void CDialGmfcCut::Save(CSettingsFile& file) const {
  foam_keys::Writer w{file, std::string(kSection)};
  w("FoamName", FoamName);
  w("TableName", TableName);
  w("CutSpeed1", CutSpeed1);
  w("CutSpeed2", CutSpeed2);
  w("FastSpeed", FastSpeed);
  w("Heat", Heat);
}

// WriteCutFile divides by the speeds, hence the lower bound. Heat is limited only from above.
void CDialGmfcCut::ClampValues() {
  for (double* s : {&CutSpeed1, &CutSpeed2, &FastSpeed}) *s = std::max(*s, kMinSpeed);
  Heat = std::min(Heat, kMaxHeat);
}

// Fractions are cut off, not rounded: 125.7 seconds give 2 minutes and 5 seconds. The loaded text
// must take exactly two integers in that order.
std::string CDialGmfcCut::FormatTotalTime(double seconds) {
  const long long whole = static_cast<long long>(seconds);
  return platform::text::StrFormat(platform::LoadText(tid::kTotalCuttingTime).c_str(),
                                   static_cast<int>(seconds / 60.0), static_cast<int>(whole % 60));
}

// Each output row holds a time and the position both carriages reach in it. Lists of unequal
// length are refused before anything is written, and totalSeconds is set only once the file has
// been saved.
bool CDialGmfcCut::WriteCutFile(const std::string& path, const CPointArray& Lf, const CPointArray& Rt,
                                double* totalSeconds) const {
  if (Lf.GetSize() != Rt.GetSize()) return false;
  std::string text = StrFormat("F:%s\nN:%s\nHw:%i\n", FoamName.c_str(), TableName.c_str(), Heat);
  double total = 0.0;
  for (int i = 0; i < Lf.GetSize(); ++i) {
    // The first row is the starting position and takes no time, so it is exempt from the minimum
    // below.
    double T = 0.0;
    if (i > 0) {
      // The carriage with the longer way sets the time, and the other moves slower to arrive with
      // it. With 30 mm on the left and 40 mm on the right at 4 mm/s, the step lasts 10 s.
      const double d = std::max(std::hypot(Lf[i].x - Lf[i - 1].x, Lf[i].y - Lf[i - 1].y),
                                std::hypot(Rt[i].x - Rt[i - 1].x, Rt[i].y - Rt[i - 1].y));
      // The left point's class decides for both carriages.
      const int c = Lf[i].tag;
      T = c == 0 ? d / CutSpeed1 : c == 1 ? d / CutSpeed2 : c == 2 ? d / FastSpeed : kMinLineTime;
      // Written as a negated comparison so that a NaN, as from 0 / 0, also ends up at the minimum.
      // Repeated points, which have no distance, get it too.
      if (!(T > kMinLineTime)) T = kMinLineTime;
    }
    total += T;
    const std::pair<const char*, double> fields[] = {
        {"T:", T}, {" XG:", Lf[i].x}, {" YG:", Lf[i].y}, {" XD:", Rt[i].x}, {" YD:", Rt[i].y}};
    for (const auto& [label, value] : fields) {
      text += label;
      AppendFixed(text, value, 6);
    }
    text += " \n";
  }
  if (!SaveText(path, TextFile(text))) return false;
  if (totalSeconds) *totalSeconds = total;
  return true;
}

// ---- the job's points --------------------------------------------------------------

bool CollectJobPath(const FoamJobRef& foamJob, CPointArray& list, int side, int job, bool withUnits) {
  // The points come in the order the machine runs them: home entry, shaping, blocks in cutting
  // order, home exit. The result is false with fewer than two points, since no move can be made of
  // them.
  list.RemoveAll();
  const CAdvancedPathSettings& t = foamJob.job.AdvancedPathSettings;
  const size_t s = static_cast<size_t>(side);
  if (t.APPLY_HOME_IN)
    AppendHome(foamJob, list, side, withUnits, side == 0 ? t.XHomeIn0 : t.XHomeIn1, side == 0 ? t.YHomeIn0 : t.YHomeIn1);
  if (job == 0) {
    const auto& shaping = foamJob.job.LeTeShaping.carriage;
    if (EqualCounts(shaping)) AppendTransformed(foamJob, list, shaping[s], side, withUnits);
    for (int i = 0; i < static_cast<int>(foamJob.job.IndiciBlocchiToCut.size()); ++i) {
      const CBlocco* b = BlockInCuttingOrder(foamJob, i);
      // Empty places in the order and blocks whose two sides differ in length are passed over,
      // while the rest of the job is still collected.
      if (b && EqualCounts(b->MachinePath)) AppendTransformed(foamJob, list, b->MachinePath[s], side, withUnits);
    }
  } else {
    const auto& shaping = foamJob.job.SideShaping.carriage;
    if (EqualCounts(shaping)) AppendTransformed(foamJob, list, shaping[s], side, withUnits);
  }
  if (t.APPLY_HOME_OUT)
    AppendHome(foamJob, list, side, withUnits, side == 0 ? t.XHomeOut0 : t.XHomeOut1,
               side == 0 ? t.YHomeOut0 : t.YHomeOut1);
  return list.GetSize() > 1;
}

// ---- point, HPGL and DXF files -------------------------------------------------------

std::string FormatPointFile(const std::string& title, const CPointArray& points) {
  // The title and an empty line come first, then one point per line with seven decimals and a tab
  // between x and y.
  std::string text = title + "\n\n";
  for (int i = 0; i < points.GetSize(); ++i) {
    AppendFixed(text, points[i].x, 7);
    text += '\t';
    AppendFixed(text, points[i].y, 7);
    text += '\n';
  }
  return TextFile(text);
}

// The first point is reached with the pen up and the others with it down, so the path is one
// unbroken stroke. Coordinates become whole plotter units, 40 to the millimetre: 12.34 mm gives
// 493.6 and is written as 494.
std::string FormatHpglFile(const CPointArray& points) {
  // Half a plotter unit goes away from zero on both sides of the origin.
  const auto unit = [](double mm) { return static_cast<int>(std::lround(mm * kPlotterUnitsPerMM)); };
  std::string text = "IN;\n";
  for (int i = 0; i < points.GetSize(); ++i) {
    const CPoint2D& p = points[i];
    // A pen is selected only where the speed class changes: pen 3 for class 1, pen 2 for the other
    // classes.
    if (i == 0 || p.tag != points[i - 1].tag) text += p.tag == 1 ? "SP3;" : "SP2;";
    text += i == 0 ? "PU" : "PD";
    AppendInt(text, unit(p.x));
    text += ',';
    AppendInt(text, unit(p.y));
    text += ';';
    // The break falls after points 0, 10, 20 and so on, so the first line holds a single point and
    // the following ones ten.
    if (i % kHpglPointsPerLine == 0) text += "\n";
  }
  return TextFile(text);
}

// The colour follows the speed class, green for class 1 and red otherwise; the plain polyline
// alone gets no colour here. With no points an empty drawing is still written.
bool WritePathDxf(const std::string& path, const CPointArray& points, DxfPathMode mode) {
  CQvxCurves drawing;
  const auto colourOf = [](const CPoint2D& p) { return p.tag == 1 ? kColourGreen : kColourRed; };
  const auto add = [&](int16_t colour) { return drawing.GetAt(drawing.AddNewWithCurve(0, colour, -1, -1, 1.0f, nullptr)); };
  const int n = points.GetSize();
  switch (mode) {
    case DxfPathMode::Polyline: {
      if (n == 0) break;
      CQvxCurve* e = drawing.GetAt(drawing.AddNew());
      e->StartPolylineReserve(points[0], n);
      for (int i = 1; i < n; ++i) e->AddVertex(points[i]);
      break;
    }
    case DxfPathMode::PolylinesBySpeed: {
      CQvxCurve* current = nullptr;
      int currentClass = 0;
      for (int i = 0; i < n; ++i) {
        if (current && points[i].tag == currentClass) {
          current->AddVertex(points[i]);
          continue;
        }
        current = add(colourOf(points[i]));
        // A new polyline begins at the point before the change, so the pieces join without a gap.
        // With classes 0, 0, 1, 1 the first runs through points 0 and 1 and the second through 1,
        // 2 and 3.
        if (i > 0) {
          current->StartPolylineReserve(points[i - 1], 2);
          current->AddVertex(points[i]);
        } else {
          current->StartPolylineReserve(points[i], 1);
        }
        currentClass = points[i].tag;
      }
      break;
    }
    case DxfPathMode::Lines:
      // A segment takes its colour from its end point, because that point's class belongs to the
      // move leading to it.
      for (int k = 0; k + 1 < n; ++k) add(colourOf(points[k + 1]))->MakeSegment(points[k], points[k + 1], 1);
      break;
    case DxfPathMode::Points:
      for (int k = 0; k < n; ++k)
        add(colourOf(points[k]))->MakePoint(CPoint2D(points[k].x, points[k].y), 0, 0, kDxfPointSize, "", 0.0);
      break;
  }
  display::CDrawingContext dc;
  return WriteDxf(drawing, path, dc) == 1;
}

// Only warns: the commands call it after the file has been saved, and the file stays. The test
// reads the extents stored when the job was placed.
void WarnIfJobExceedsMachine(const FoamJobRef& foamJob, int job) {
  std::vector<std::string> problems;
  const bool ok = job == 0 ? TestMainJobLimits(foamJob, problems) : TestSidesJobLimits(foamJob, problems);
  if (!ok) platform::ShowWarning(platform::LoadText(tid::kLimitWarningOnWrite) + "\n\n" + FormatLimitTestReport(problems));
}

// ---- commands -----------------------------------------------------------------------

bool SaveGCodeFile(const FoamJobRef& foamJob, int job, int variant, const GCodeFormatEditor& edit) {
  if (foamJob.blocks.GetSize() == 0) return false;
  CDialGCode4Assi format;
  // The editor is optional. Without one the loaded settings are used unchanged; when it returns
  // false the command ends before a file is asked for.
  if (edit && !edit(format)) return false;
  platform::FileRequest request;
  request.fileName = ProposedMachineFile(foamJob, job, "nc", "", ".nc");
  request.filters = {{platform::LoadText(tid::kFoamGCodeFileKind), {"*.nc"}}, {platform::LoadText(tid::kFcwAllFiles), {"*.*"}}};
  const auto path = platform::UI().ChooseFileToSave(request);
  if (!path) return false;
  RememberMachineFile(foamJob, job, "nc", *path);
  return WriteGCodeFile(foamJob, job, variant, *path, format);
}

bool SaveGmfcCutFile(const FoamJobRef& foamJob, int job, const GmfcCutEditor& edit) {
  if (foamJob.blocks.GetSize() == 0) return false;
  CDialGmfcCut dialog;
  // The speeds of the first block in the list replace the ones loaded from the settings and apply
  // to the whole job unless the editor changes them.
  const CBlocco& first = *foamJob.blocks.GetAt(0);
  dialog.CutSpeed1 = first.Speed1MM_Sec;
  dialog.CutSpeed2 = first.Speed2MM_Sec;
  dialog.FastSpeed = first.SpeedFastMM_Sec;
  if (edit && !edit(dialog)) return false;
  const auto path = AskSavePath(ProposedMachineFile(foamJob, job, "cut", "", ".cut"), platform::LoadText(tid::kFoamGmfcFileKind), {"*.cut"}, ".cut");
  if (!path) return false;
  platform::WaitCursor wait;
  RememberMachineFile(foamJob, job, "cut", *path);
  CPointArray left, right;
  // Collected in millimetres, because WriteCutFile divides the distances by speeds in millimetres
  // per second.
  if (!CollectJobPath(foamJob, left, 0, job, false) || !CollectJobPath(foamJob, right, 1, job, false)) return false;
  double total = 0.0;
  if (!dialog.WriteCutFile(*path, left, right, &total)) return false;
  platform::ShowInfo(CDialGmfcCut::FormatTotalTime(total));
  WarnIfJobExceedsMachine(foamJob, job);
  return true;
}

bool SaveDatFile(const FoamJobRef& foamJob, int side, int job) {
  if (foamJob.blocks.GetSize() == 0) return false;
  // The side is part of the key, so the left and right files are remembered separately.
  const std::string key = StrFormat("dat%i", side);
  const auto path = AskSavePath(ProposedMachineFile(foamJob, job, key, StrFormat("_%s", SideName(side)), ".dat"), platform::LoadText(tid::kFoamDatFileKind), {"*.dat"}, ".dat");
  if (!path) return false;
  platform::WaitCursor wait;
  CPointArray points;
  // Point files are written in the output unit, unlike the HPGL and GMFC files.
  if (!CollectJobPath(foamJob, points, side, job, true)) return false;
  RememberMachineFile(foamJob, job, key, *path);
  // The first line of the file is its own name without folder and extension.
  if (!SaveText(*path, FormatPointFile(platform::paths::Stem(*path), points))) return false;
  WarnIfJobExceedsMachine(foamJob, job);
  return true;
}

bool SaveHpglFile(const FoamJobRef& foamJob, int side, int job) {
  if (foamJob.blocks.GetSize() == 0) return false;
  const std::string key = StrFormat("hgl%i", side);
  platform::FileRequest request;
  request.fileName = ProposedMachineFile(foamJob, job, key, StrFormat("_%s", SideName(side)), ".hgl");
  request.filters = {{platform::LoadText(tid::kFoamHpglFileKind), {"*.hgl"}}, {platform::LoadText(tid::kFoamPltFileKind), {"*.plt"}}};
  const auto path = platform::UI().ChooseFileToSave(request);
  if (!path) return false;
  platform::WaitCursor wait;
  CPointArray points;
  // Must stay in millimetres, since FormatHpglFile applies its own scale of 40 units per
  // millimetre.
  if (!CollectJobPath(foamJob, points, side, job, false)) return false;
  RememberMachineFile(foamJob, job, key, *path);
  if (!SaveText(*path, FormatHpglFile(points))) return false;
  WarnIfJobExceedsMachine(foamJob, job);
  return true;
}

bool SaveDxfFile(const FoamJobRef& foamJob, DxfPathMode mode, int side, int job) {
  if (foamJob.blocks.GetSize() == 0) return false;
  const std::string key = StrFormat("dxf%i", side);
  const auto path = AskSavePath(ProposedMachineFile(foamJob, job, key, StrFormat("_%s", SideName(side)), ".dxf"), platform::LoadText(tid::kFoamDxfFileKind), {"*.dxf"}, ".dxf");
  if (!path) return false;
  RememberMachineFile(foamJob, job, key, *path);
  platform::WaitCursor wait;
  CPointArray points;
  // Taken in the output unit, so the drawing's coordinates agree with those of the point files.
  if (!CollectJobPath(foamJob, points, side, job, true)) return false;
  if (!WritePathDxf(*path, points, mode)) return false;
  WarnIfJobExceedsMachine(foamJob, job);
  return true;
}
