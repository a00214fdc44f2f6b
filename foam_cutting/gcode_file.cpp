/*
 * Turns the wire paths of a foam cutting job, or of one preview, into 4-axis G-code text, saves
 * it, and can hand it to a simulator. The text is gathered in one string through a CDialGCode4Assi
 * and reaches the disk only at the end. WriteGCodeFile writes path part after path part with a
 * single GCodeRunState, so the last feed, the last position and the G93 mode carry over from one
 * part to the next. The preset writers first replace the user's format and part of the job's
 * strategy, and the simulator calls write such a preset file to a scratch path before starting
 * anything.
 */
#include "foam_cutting/gcode_file.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>
#include <random>

#include "drawing/cad_drawing.h"
#include "foam_blocks/foam_block.h"
#include "foam_cutting/gcode_format.h"
#include "foam_cutting/job_paths.h"
#include "foam_cutting/machine_files.h"
#include "platform/atomic_file.h"
#include "platform/file_utilities.h"
#include "platform/paths.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/trace_log.h"
#include "platform/units_of_measure.h"
#include "platform/user_interaction.h"

namespace tid = platform::text_id;
using platform::text::StrFormat;
using namespace path_flag;

namespace {

constexpr double kFeedChange = 1e-7;        // mm/s: a smaller change repeats no F word
constexpr double kMinInverseTimeMove = 0.001;  // mm: shorter moves are dropped in G93
constexpr double kMinCornerLeg = 0.1;       // mm: shorter legs make no corner
constexpr double kMinScaleWidth = 1.0;      // mm: narrower paths are not scaled

// Horizontal extent of the points flagged kSurface; the scan makes a list without such points
// count as 0, whatever the masked bounds give for it.
double Width(const CPointArray& list) {
  const CRectD r = list.GetBoundsMasked(kSurface);
  bool any = false;
  for (int i = 0; i < list.GetSize() && !any; ++i) any = (list[i].classWord & kSurface) != 0;
  return any ? r.Width() : 0.0;
}

double Distance(const CPoint2D& a, const CPoint2D& b) { return std::hypot(b.x - a.x, b.y - a.y); }

// Saves the job's strategy and restores it whatever happens.
class StrategyPresets {
 public:
  // Changes the caller's own job, not a copy: while this object lives, every reader of the job's
  // strategy sees inverse time and M0. The old strategy is copied before the first change. Fields
  // not set here, such as the stop switches and the speed limit, keep the user's values.
  explicit StrategyPresets(CFoamJob& job) : job_(job), saved_(job.GCodeStrategy) {
    CGCodeStrategy& s = job.GCodeStrategy;
    s.TipoCalcoloF = static_cast<int32_t>(FeedMode::InverseTime);
    s.StopCommandOnHomeXExit_Text = "M0";
    s.StopCommandOnMaxXExit_Text = "M0";
  }
  ~StrategyPresets() { job_.GCodeStrategy = saved_; }
  StrategyPresets(const StrategyPresets&) = delete;
  StrategyPresets& operator=(const StrategyPresets&) = delete;

 private:
  CFoamJob& job_;
  CGCodeStrategy saved_;
};

bool SaveText(const std::string& path, const std::string& text) {
  std::string error;
  if (platform::WriteTextFileAtomically(path, text, &error)) return true;
  platform::ShowError(FileExceptionText(path, FileErrorCause::Generic) + "\n" + error);
  return false;
}

// The numbers of the parameter comments: d tower distance, dl and dr tower offsets, ox and oy
// material offset, mx and my machine size, a, b and c material size.
struct JobValues {
  double d, dl, dr, ox, oy, mx, my, a, b, c;
};

// Sides shaping swaps the foam's X and Y sizes in a and c against the main blocks. All ten values
// leave here in display units, so WriteParameters must not convert again.
JobValues ValuesOf(const CProjectFoamValues& f, int job) {
  const CUnitsOfMeasure& u = *g_pUnits();
  JobValues v = job == 0 ? JobValues{f.DistanzaCarrelliMM, f.DLeftMM, f.DRightMM, f.OXMM, f.OYMM, f.MaxXCarrelloMM,
                                     f.MaxYCarrelloMM, f.FoamSizeYMM, f.FoamSizeZMM, f.FoamSizeXMM}
                         : JobValues{f.SideShaping_DistanzaCarrelliMM, f.SideShaping_DLeftMM, f.SideShaping_DRightMM,
                                     f.SideShaping_OXMM, f.SideShaping_OYMM, f.SideShaping_MaxXCarrelloMM,
                                     f.SideShaping_MaxYCarrelloMM, f.FoamSizeXMM, f.FoamSizeZMM, f.FoamSizeYMM};
  for (double* x : {&v.d, &v.dl, &v.dr, &v.ox, &v.oy, &v.mx, &v.my, &v.a, &v.b, &v.c}) *x = u.LengthToDisplay(*x);
  return v;
}

// These lines go through WriteComment, so a format with comments switched off gets none of them.
void WriteParameters(CDialGCode4Assi& f, std::string& file, int variant, const JobValues& v) {
  if (variant == 0) {
    f.WriteComment(file, "param, AxisNames=" + f.NomeAsseHL + f.NomeAsseVL + f.NomeAsseHR + f.NomeAsseVR);
    f.WriteComment(file, StrFormat("param, towerDistance=%.1lf", v.d));
    f.WriteComment(file, StrFormat("param, towerOffsetL=%.1lf", v.dl));
    f.WriteComment(file, StrFormat("param, towerOffsetR=%.1lf", v.dr));
    f.WriteComment(file, StrFormat("param, materialSize=%.1lf;%.1lf;%.1lf", v.a, v.b, v.c));
    f.WriteComment(file, StrFormat("param, materialOffset=%.1lf;%.1lf", v.ox, v.oy));
    f.WriteComment(file, StrFormat("param, machineSizeX=%.1lf", v.mx));
    f.WriteComment(file, StrFormat("param, machineSizeY=%.1lf", v.my));
    return;
  }
  f.WriteComment(file, StrFormat("param, towerDistance=%.1lf", v.d));
  f.WriteComment(file, StrFormat("param, towerOffsetXY=%.1lf", v.dl));
  f.WriteComment(file, StrFormat("param, towerOffsetUV=%.1lf", v.dr));
  f.WriteComment(file, StrFormat("param, materialSize=%.1lf;%.1lf;%.1lf", v.a, v.b, v.c));
  // The third offset counts from the tower distance: with d = 1000 and dr = 200 it reads -800.0.
  f.WriteComment(file, StrFormat("param, materialOffset=%.1lf;%.1lf;%.1lf", v.ox, v.oy, -(v.d - v.dr)));
  f.WriteComment(file, "param, materialKind=Foam");
  f.WriteComment(file, "param, materialName=Example2");
  f.WriteComment(file, StrFormat("param, machineSizeX=%.1lf;%.1lf", 0.0, v.mx));
  f.WriteComment(file, StrFormat("param, machineSizeY=%.1lf;%.1lf", 0.0, v.my));
  f.WriteComment(file, StrFormat("param, machineSizeU=%.1lf;%.1lf", 0.0, v.mx));
  f.WriteComment(file, StrFormat("param, machineSizeV=%.1lf;%.1lf", 0.0, v.my));
}

}  // namespace

bool WriteGCodePathPart(const FoamJobRef& foamJob, CDialGCode4Assi& format, std::string& file,
                        const std::array<CPointArray, 2>& carriage, const std::array<CPointArray, 2>& face,
                        double s1, double s2, double sf, GCodeRunState& R) {
  const CPointArray &CL = carriage[0], &CR = carriage[1], &FL = face[0], &FR = face[1];
  // Tested before the first append, since the loop below indexes all four lists with one counter.
  // A refused part therefore leaves the text as it was.
  if (CL.GetSize() != CR.GetSize() || CL.GetSize() != FL.GetSize() || FL.GetSize() != FR.GetSize()) return false;
  if (CL.IsEmpty()) return true;
  const CGCodeStrategy& st = foamJob.job.GCodeStrategy;
  const CAdvancedPathSettings& t = foamJob.job.AdvancedPathSettings;
  const CUnitsOfMeasure& units = *g_pUnits();
  const bool inch = units.IsInch();
  const int decimals = format.Decimals();

  // W is the width the speeds refer to, L the width the chosen mode wants them for. L stays -1 in
  // modes without scaling, inverse time among them, and the width test then skips the scaling.
  const double wl = Width(CL), wr = Width(CR);
  const double W = st.APPLY_SPEED_EXTRAPOLATION ? std::max(Width(FL), Width(FR)) : std::max(wl, wr);
  double L = -1.0;
  switch (static_cast<FeedMode>(st.TipoCalcoloF)) {
    case FeedMode::LeftCarriage: L = wl; break;
    case FeedMode::RightCarriage: L = wr; break;
    case FeedMode::LongerPath: L = std::max(wl, wr); break;
    case FeedMode::ShorterPath: L = std::min(wl, wr); break;
    case FeedMode::MediumPath: L = (wl + wr) * 0.5; break;
    case FeedMode::SumOfPaths: L = wl + wr; break;
    default: break;
  }
  const bool inverseTime = st.TipoCalcoloF == static_cast<int32_t>(FeedMode::InverseTime);
  // With MediumPath, widths of 100 and 60 mm and no extrapolation, L is 80 and W is 100, so 5 mm/s
  // becomes 4. Near-zero widths are kept out of the division.
  if (L > kMinScaleWidth && W > kMinScaleWidth)
    for (double* s : {&s1, &s2, &sf}) *s *= L / W;
  // The limit comes after the scaling, so that a factor above 1 cannot lift a speed over it.
  if (st.APPLY_SPEED_LIMIT)
    for (double* s : {&s1, &s2, &sf}) *s = std::min(*s, st.SpeedLimitMM_Sec);

  // A label with a nonzero value opens a section and goes before its point's move; one with zero
  // closes it and goes after. References outside the label list are ignored.
  const auto label = [&](int index, bool start) {
    if (index < 0 || index >= foamJob.labels.GetSize()) return;
    const PathLabel& l = foamJob.labels.GetAt(index);
    if ((l.value != 0) == start) format.WriteComment(file, l.text);
  };

  const CPoint2D* previous = nullptr;  // the previous written point of this part
  bool previousStopped = false;
  const int n = CL.GetSize();
  for (int i = 0; i < n; ++i) {
    const CPoint2D &P = CL[i], &Q = CR[i];
    label(P.reference, true);
    // The point's tag picks the speed; any tag other than 0, 1 or 2 gives a plain 1 mm/s, neither
    // scaled nor limited.
    const double U = P.tag == 0 ? s1 : P.tag == 1 ? s2 : P.tag == 2 ? sf : 1.0;
    // F is per minute, so 5 mm/s gives 300. The value -1 tells WriteMove to leave the F word out,
    // because the last feed still holds.
    double f = std::fabs(U - R.lastFeed) > kFeedChange ? U * 60.0 : -1.0;
    if (inch && f >= 0.0) f = MillimetresToInches(f);
    bool dropped = false;
    // In inverse time F is the number of such moves per minute: 10 mm at 5 mm/s takes 2 s and
    // gives F 30. It depends on the move's length, so it replaces the value above on every move
    // kept, and being a ratio it needs no inch conversion. Without a previous position there is no
    // length, and the move keeps its per-minute feed.
    if (inverseTime) {
      const CPoint2D& cl = st.APPLY_SPEED_EXTRAPOLATION ? FL[i] : P;
      const CPoint2D& cr = st.APPLY_SPEED_EXTRAPOLATION ? FR[i] : Q;
      if (R.hasPreviousPosition) {
        // The carriage with the longer way sets the time. Dropped moves leave the previous pair
        // alone, so their lengths add up: steps of 0.0004 mm on a straight line are dropped twice
        // and the third, at 0.0012 mm, is written. This also keeps d away from zero in the
        // division.
        const double d = std::max(Distance(R.previousLeft, cl), Distance(R.previousRight, cr));
        if (d < kMinInverseTimeMove) dropped = true;
        else f = U / d * 60.0;
        if (!R.g93Written) {
          format.WriteNumberedLine(file, "G93");
          R.g93Written = true;
        }
      }
      if (!dropped) {
        R.previousLeft = cl;
        R.previousRight = cr;
      }
    }
    if (!dropped)
      format.WriteMove(file, t.HorizontalLeft(P.x, units), t.VerticalLeft(P.y, units), t.HorizontalRight(Q.x, units),
                       t.VerticalRight(Q.y, units), f, decimals);
    bool stopped = false;
    // A run of consecutive far-end points gives one stop: the later ones find previousStopped set
    // and only pass it on.
    if (st.AddStopCommandOnMaxXExit && (P.classWord & kFarEnd)) {
      if (!previousStopped) format.WriteNumberedLine(file, st.StopCommandOnMaxXExit_Text);
      stopped = true;
    }
    // Only the arrival at the home end counts, so the first point of a part, which has no previous
    // one, never stops here.
    if (st.AddStopCommandOnHomeXExit && (P.classWord & kHomeEnd) && previous && !(previous->classWord & kHomeEnd)) {
      if (!previousStopped) format.WriteNumberedLine(file, st.StopCommandOnHomeXExit_Text);
      stopped = true;
    }
    // A dwell needs a written point before and another point after, and is left out on fast moves
    // and where a stop already halts the wire. The left carriage's path alone decides.
    if (!stopped && st.AddDwellCommandOnCorners && i < n - 1 && previous && P.tag != 2) {
      const CPoint2D& V = *previous;
      const CPoint2D& N = CL[i + 1];
      if (Distance(P, V) > kMinCornerLeg && Distance(N, P) > kMinCornerLeg) {
        // The difference of two headings can wrap round: from 170 to -170 degrees it is 340,
        // though the path bends by only 20. Hence the upper bound of 315 degrees beside the lower
        // one of 45.
        double turn = std::fabs(std::atan2(N.y - P.y, N.x - P.x) - std::atan2(P.y - V.y, P.x - V.x));
        while (turn > 2.0 * std::numbers::pi) turn -= 2.0 * std::numbers::pi;
        if (turn > std::numbers::pi / 4.0 && turn < 7.0 * std::numbers::pi / 4.0)
          format.WriteNumberedLine(file, st.DwellCommandOnCorners_Text);
      }
    }
    label(P.reference, false);
    if (!dropped) {
      // Keeps the speed in mm/s, not the F value, as the comparison with U needs it. A dropped
      // move changes nothing here, since its F word was never written.
      R.lastFeed = U;
      previous = &P;
      R.hasPreviousPosition = true;
    }
    previousStopped = stopped;
  }
  return true;
}

// The order matters to the machine: header with units, hot wire on, home in, the parts, back to
// G94, home out, hot wire off, footer. Each early return comes before SaveText, so an existing
// file at the path is not touched by a failed run.
bool WriteGCodeFile(const FoamJobRef& foamJob, int job, int variant, const std::string& path, CDialGCode4Assi& F) {
  platform::WaitCursor wait;
  if (foamJob.blocks.GetSize() == 0) return false;
  const bool inch = g_pUnits()->IsInch();
  const double homeFeed = (inch ? MillimetresToInches(foamJob.blocks.GetAt(0)->Speed1MM_Sec) : foamJob.blocks.GetAt(0)->Speed1MM_Sec) * 60.0;
  const CAdvancedPathSettings& t = foamJob.job.AdvancedPathSettings;
  const CProjectFoamValues& fv = foamJob.values;
  std::string file;
  // Room for the moves at once (about 50 characters a move), so that the
  // text is not copied over as it grows.
  size_t moves = static_cast<size_t>(foamJob.job.LeTeShaping.carriage[0].GetSize()) +
                 static_cast<size_t>(foamJob.job.SideShaping.carriage[0].GetSize());
  for (int i = 0; i < static_cast<int>(foamJob.job.IndiciBlocchiToCut.size()); ++i)
    if (const CBlocco* b = BlockInCuttingOrder(foamJob, i)) moves += static_cast<size_t>(b->MachinePath[0].GetSize());
  file.reserve(4096 + 64 * moves);
  F.WriteHeader(file);
  WriteParameters(F, file, variant, ValuesOf(fv, job));
  F.WriteComment(file, "Switch On Hot wire");
  F.WriteNumberedLine(file, F.NomeFiloOn);
  GCodeRunState R;
  if (t.APPLY_HOME_IN) {
    F.WriteComment(file, "Go Home In");
    F.WriteMove(file, t.HorizontalLeft(t.XHomeIn0), t.VerticalLeft(t.YHomeIn0), t.HorizontalRight(t.XHomeIn1),
                t.VerticalRight(t.YHomeIn1), homeFeed);
    // Gives the first path move a distance to measure from, so in inverse time G93 already stands
    // before it.
    R.previousLeft = CPoint2D(t.XHomeIn0, t.YHomeIn0);
    R.previousRight = CPoint2D(t.XHomeIn1, t.YHomeIn1);
    R.hasPreviousPosition = true;
  }
  // A part that cannot be written fails the whole file: a file without one
  // of its blocks must never reach the machine as if it were complete.
  const auto part = [&](const std::array<CPointArray, 2>& carriage, const std::array<CPointArray, 2>& face, double a,
                        double b, double c, const std::string& name) {
    if (WriteGCodePathPart(foamJob, F, file, carriage, face, a, b, c, R)) return true;
    platform::ShowError(platform::FormatText(tid::kUnequalPathCounts, name));
    return false;
  };
  const auto shapingSection = [&](const CShapingPath& sp, const char* start, const char* end, int name) {
    if (sp.carriage[0].IsEmpty()) return true;
    F.WriteComment(file, start);
    // Shaping has one cutting speed, passed for tags 0 and 1 alike.
    if (!part(sp.carriage, sp.face, fv.Speed1ShapingMM_Sec, fv.Speed1ShapingMM_Sec, fv.SpeedFastShapingMM_Sec,
              platform::LoadText(name)))
      return false;
    F.WriteComment(file, end);
    return true;
  };
  if (job == 0) {
    if (!shapingSection(foamJob.job.LeTeShaping, "Start shaping Leading and Trailing edges",
                        "End shaping Leading and Trailing edges", tid::kLeTeShapingName))
      return false;
    F.WriteComment(file, "Start Cutting Blocks");
    for (int i = 0; i < static_cast<int>(foamJob.job.IndiciBlocchiToCut.size()); ++i) {
      const CBlocco* b = BlockInCuttingOrder(foamJob, i);
      // An index without a block is passed over and does not fail the file.
      if (!b) continue;
      if (!part(b->MachinePath, b->FoamFacePath, b->Speed1MM_Sec, b->Speed2MM_Sec, b->SpeedFastMM_Sec,
                b->GetDisplayName(foamJob.job.IndiciBlocchiToCut[static_cast<size_t>(i)])))
        return false;
    }
    F.WriteComment(file, "End Cutting Blocks");
  } else if (!shapingSection(foamJob.job.SideShaping, "Start shaping sides", "End shaping sides",
                             tid::kSidesShapingName)) {
    return false;
  }
  // The home-out feed below is per minute; under G93 the machine would read it as an inverse time.
  if (R.g93Written) F.WriteNumberedLine(file, "G94");
  if (t.APPLY_HOME_OUT) {
    F.WriteComment(file, "Go Home Out");
    F.WriteMove(file, t.HorizontalLeft(t.XHomeOut0), t.VerticalLeft(t.YHomeOut0), t.HorizontalRight(t.XHomeOut1),
                t.VerticalRight(t.YHomeOut1), homeFeed);
  }
  F.WriteComment(file, "Switch Off Hot wire");
  F.WriteNumberedLine(file, F.NomeFiloOff);
  F.WriteFooter(file);
  if (!SaveText(path, file)) return false;
  WarnIfJobExceedsMachine(foamJob, job);
  return true;
}

namespace {

// Both preset writers end here and differ only in the parameter comments. The format is a local
// object, so its presets never reach the user's stored settings.
bool WritePresetGCode(const FoamJobRef& foamJob, int job, const std::string& path, int variant) {
  if (foamJob.blocks.GetSize() == 0) return false;
  CDialGCode4Assi format;
  format.ApplyControllerPresets();
  // Must outlive the WriteGCodeFile call, which reads the strategy from the job; the destructor
  // puts the user's strategy back on success and failure alike.
  StrategyPresets presets(foamJob.job);
  return WriteGCodeFile(foamJob, job, variant, path, format);
}

}  // namespace

bool WriteControllerGCode(const FoamJobRef& foamJob, int job, const std::string& path) {
  return WritePresetGCode(foamJob, job, path, 0);
}

bool WriteCncUsbControllerGCode(const FoamJobRef& foamJob, int job, const std::string& path) {
  return WritePresetGCode(foamJob, job, path, 1);
}

bool WritePreviewGCode(const FoamJobRef& foamJob, const GCodePreview& preview, const std::string& path) {
  if (foamJob.blocks.GetSize() == 0) return false;
  const CBlocco& first = *foamJob.blocks.GetAt(0);
  CDialGCode4Assi format;
  format.ApplyControllerPresets();
  StrategyPresets presets(foamJob.job);
  const CUnitsOfMeasure& u = *g_pUnits();
  // The offsets and machine sizes stay 0. The length between the carriages serves both as tower
  // distance and as the third material size.
  JobValues v{};
  v.d = u.LengthToDisplay(preview.sizesMM[2]);
  v.a = u.LengthToDisplay(preview.sizesMM[0]);
  v.b = u.LengthToDisplay(preview.sizesMM[1]);
  v.c = u.LengthToDisplay(preview.sizesMM[2]);
  std::string file;
  WriteParameters(format, file, 0, v);
  format.WriteHeader(file);
  GCodeRunState R;
  // A preview has no separate face paths, so the carriage pair stands in for them and
  // extrapolation changes nothing.
  const bool ok = WriteGCodePathPart(foamJob, format, file, preview.carriage, preview.carriage, first.Speed1MM_Sec,
                                     first.Speed2MM_Sec, first.SpeedFastMM_Sec, R);
  format.WriteFooter(file);
  return SaveText(path, file) && ok;
}

namespace {

struct SimulatorHook {
  std::mutex mutex;
  CuttingSimulatorStarter starter;
};

// A function-local static is built on first use, so a starter can be installed even during the
// start-up of other static objects.
SimulatorHook& Simulator() {
  static SimulatorHook hook;
  return hook;
}

bool HandToSimulator(const std::string& path) {
  // Copied under the lock and called outside it: a starter that runs long, or itself calls
  // SetCuttingSimulatorStarter, then blocks nobody. An empty starter gives false.
  CuttingSimulatorStarter starter;
  {
    std::lock_guard<std::mutex> guard(Simulator().mutex);
    starter = Simulator().starter;
  }
  return starter && starter(path) == 1;
}

}  // namespace

CuttingSimulatorStarter SetCuttingSimulatorStarter(CuttingSimulatorStarter starter) {
  std::lock_guard<std::mutex> guard(Simulator().mutex);
  // After the swap the parameter holds the former starter, which is what gets returned.
  std::swap(Simulator().starter, starter);
  return starter;
}

std::string SimulatorExchangePath() {
  static std::mt19937 letters{std::random_device{}()};
  const char letter = static_cast<char>('a' + letters() % 22);
  return MakeUniqueFileName(platform::paths::Join(CCadDrawing::GetTempFolder(), std::string("Exch") + letter + ".bin"));
}

bool SimulateJob(const FoamJobRef& foamJob, int job) {
  const std::string path = SimulatorExchangePath();
  // The starter runs only after the file has been written in full.
  return WriteControllerGCode(foamJob, job, path) && HandToSimulator(path);
}

bool SimulatePreview(const FoamJobRef& foamJob, const GCodePreview& preview) {
  const std::string path = SimulatorExchangePath();
  return WritePreviewGCode(foamJob, preview, path) && HandToSimulator(path);
}
