#include "cam/toolpath_moves.h"

#include <cmath>
#include <limits>
#include <cstdio>
#include <vector>

#include "cam/cam_geometry.h"
#include "cam/paths.h"
#include "cam/post_processor.h"
#include "cam/toolpath.h"
#include "drawing/cam_data.h"
#include "drawing/curve_pieces.h"
#include "drawing/qvx_curves.h"
#include "geometry/path_segment.h"
#include "platform/settings_file.h"
#include "platform/string_table.h"
#include "platform/user_interaction.h"
#include "styles/layer_table.h"

using drawing::kKindLine;
using drawing::kKindPoint;
using drawing::kKindPolyline;

namespace cam {
namespace {

constexpr double kEps = 1e-7;
// The marker size of the point entities of vertical moves.
constexpr double kMoveMarkerSize = 5.0;
// Layer names are cut to this many characters.
constexpr size_t kMostLayerName = 31;

CPoint2D EndOf(const CQvxCurve& e, int end) {
  CPoint2D p;
  e.GetEndPoint(end, p);
  return p;
}

// Moves handed straight to a post-processor, as the export of the same
// moves made into entities would write them.
class MoveWriter {
 public:
  MoveWriter(CPostProcessor& post, double tolerance) : post_(post), tolerance_(tolerance) {}

  void Vertical(double to, bool fast) {
    if (fast)
      post_.RapidMoveZ(to, true);
    else
      post_.FeedMoveZ(to, true);
  }
  void Line(const CPoint2D& end, bool fast) {
    if (fast)
      post_.RapidMoveXY(end.x, end.y, true);
    else
      post_.FeedMoveXY(end.x, end.y, true);
  }
  // A feed along the path at height to; a kind that is no move writes nothing.
  void Path(const CQvxCurve& path, double to) {
    switch (path.GetKind()) {
      case kKindLine: Line(EndOf(path, 1), false); break;
      case kKindPoint: Vertical(to, false); break;
      case kKindPolyline:
        path.GetSegments(segments_, true);
        Segments(segments_);
        break;
      default: break;
    }
  }
  // A feed along a polyline's segments.
  void Segments(const std::vector<CPathSegment>& segments) {
    bool afterArc = false;
    for (size_t k = 0; k < segments.size(); ++k) {
      const CPathSegment& s = segments[k];
      if (s.arc) {
        post_.ArcMoveXY(s.cx, s.cy, s.radius, s.startAngle, s.sweep, s.sweep < 0 ? -1 : 1, s.ex, s.ey, tolerance_,
                        k == 0);
      } else {
        post_.FeedMoveXY(s.ex, s.ey, k == 0 || afterArc);
      }
      afterArc = s.arc;
    }
  }

 private:
  CPostProcessor& post_;
  double tolerance_;
  std::vector<CPathSegment> segments_;
};

// One generation run: where the tool stands and the heights of the
// toolpath. Its moves become entities of a collection, or go straight to a
// writer.
class MoveRun {
 public:
  MoveRun(CQvxCurves& out, double shift) : out_(&out), shift_(shift) {}
  MoveRun(MoveWriter& writer, double shift) : writer_(&writer), shift_(shift) {}

  void MoveZ(double h, bool fast, bool home = false) {
    if (std::fabs(height - h) < kEps && !home) return;
    if (writer_) {
      writer_->Vertical(h - shift_, fast);
    } else {
      CQvxCurve& e = Add();
      e.MakePoint(point, 0, 0, kMoveMarkerSize, "", 0);
      Finish(e, home ? kHomeColour : fast ? kFastColour : kFeedColour, height, h, fast, home);
    }
    height = h;
  }

  void MoveXY(const CPoint2D& p, bool home = false) {
    if (Distance(point, p) < kEps && !home) return;
    if (writer_) {
      writer_->Line(p, true);
    } else {
      CQvxCurve& e = Add();
      e.SetKind(kKindLine);
      e.SetAsLine(point, p);
      Finish(e, home ? kHomeColour : kFastColour, height, height, true, home);
    }
    point = p;
  }

  void FollowPath(const CQvxCurve& path) { FollowPath(path, EndOf(path, 1)); }
  // The same, the path's end known.
  void FollowPath(const CQvxCurve& path, const CPoint2D& end) {
    if (writer_) {
      writer_->Path(path, height - shift_);
    } else {
      CQvxCurve& e = *out_->GetAt(out_->AddCopy(path, nullptr, -999));
      e.DeleteCamData();
      Finish(e, kFeedColour, height, height, false, false);
    }
    point = end;
  }

  // Whether the moves go straight to a writer.
  bool Writes() const { return writer_ != nullptr; }
  // A span stored with the bridged pieces, as FollowPath of it; only when
  // the moves go to a writer.
  void FollowSpan(const CBridgedSpan& span) {
    writer_->Segments(span.segments);
    point = span.end;
  }

  void ToSafeHomeAndHomeHeight() {
    MoveZ(safe, true);
    MoveXY(home, true);
    MoveZ(homeHeight, true, true);
  }

  // The start at home: one home marker.
  void StartAtHome() {
    if (writer_) {
      writer_->Vertical(homeHeight - shift_, true);
    } else {
      CQvxCurve& e = Add();
      e.MakePoint(home, 0, 0, kMoveMarkerSize, "", 0);
      Finish(e, kHomeColour, homeHeight, homeHeight, true, true);
    }
    point = home;
    height = homeHeight;
  }

  int16_t layer = 0;
  bool lastPass = false;
  CPoint2D point, home;
  double height = 0, homeHeight = 0, safe = 0;

 private:
  CQvxCurve& Add() { return *out_->GetAt(out_->AddNew()); }
  void Finish(CQvxCurve& e, int colour, double from, double to, bool fast, bool home) {
    e.SetLayer(layer);
    e.SetColor(colour);
    e.SetLineweight(static_cast<int16_t>(lastPass ? kLastPassMark : 0));
    SetMoveInfo(e, from - shift_, to - shift_, fast, home);
  }

  CQvxCurves* out_ = nullptr;
  MoveWriter* writer_ = nullptr;
  double shift_;
};

// The depths of one toolpath, in drawing units.
struct Depths {
  double top = 0;       // material top
  double approach = 0;  // where rapid approaches end: a clearance above the top
  double passTop = 0, passBottom = 0;
  double stepdown = 0, preDrillStepdown = 0;
  double drillStart = 0, preDrillStart = 0;
};

const CQvxCurves* GeneratedList(const CQvxCurve& entity, int list) {
  const CQvxCurveCamData* cam = entity.GetCamData();
  return cam ? cam->FindPaths(list) : nullptr;
}

void PathPasses(MoveRun& run, const Depths& d, const CQvxCurves& paths, int16_t key) {
  for (int k = 0; k < paths.GetCount(); ++k) {
    const CQvxCurve& path = *paths.GetAt(k);
    if (path.GetLayer() != key) continue;
    const double range = d.passTop - d.passBottom;
    const int n = CToolpath::PassCount(range, d.stepdown);
    if (n <= 0) continue;
    const double step = range / n;
    const bool closed = path.IsClosed();
    for (int i = 1; i <= n; ++i) {
      run.lastPass = i == n;
      if (i == 1 || !closed) {
        run.MoveZ(run.safe, true);
        run.MoveXY(EndOf(path, 0));
        run.MoveZ(d.approach, true);
      }
      run.MoveZ(d.passTop - i * step, false);
      run.FollowPath(path);
      if (!closed || i == n) run.MoveZ(run.safe, true);
    }
  }
  run.lastPass = false;
}

// A piece of a loop as a path entity; false when there is none.
bool LoopPiece(GeoCurvePtr curve, CQvxCurve& piece) {
  if (!curve) return false;
  piece.SetKind(kKindPolyline);
  return piece.SetPolylineCurve(std::move(curve));
}

void BridgedContourPasses(MoveRun& run, const Depths& d, const CQvxCurve& entity, int16_t key, bool inch) {
  const CQvxCurveCamData* cam = entity.GetCamData();
  const CQvxCurves* loops = GeneratedList(entity, kPaths);
  const CQvxCurves* pieces = GeneratedList(entity, kBridgedPieces);
  if (!cam || !loops || !pieces) return;
  const double bridgeTop = d.passBottom + MmToUnits(cam->bridges.value, inch);
  const double range = d.passTop - d.passBottom;
  for (int li = 0; li < loops->GetCount(); ++li) {
    const CQvxCurve& loop = *loops->GetAt(li);
    if (loop.GetLayer() != key) continue;
    const int n = CToolpath::PassCount(range, d.stepdown);
    if (n <= 0) continue;
    const double step = range / n;
    // What was stored for the loop when the pieces were made, while both
    // lists hold what they held then: its pieces need not be looked at.
    const CBridgedContour* contour = run.Writes() ? StoredBridgedContour(entity, li, loop) : nullptr;
    std::vector<const CQvxCurve*> mine;
    std::vector<int> mineAt;  // their places in the list
    if (contour) {
      for (int k : contour->pieces) mine.push_back(pieces->GetAt(k)), mineAt.push_back(k);
    } else {
      for (int k = 0; k < pieces->GetCount(); ++k)
        if (pieces->GetAt(k)->GetLayer() == key && pieces->GetAt(k)->GetColor() == loop.GetColor())
          mine.push_back(pieces->GetAt(k)), mineAt.push_back(k);
    }
    // Where the k-th piece's start (end 0) or end (end 1) lies on the loop.
    auto pieceEndOn = [&](size_t k, int end, const CPoint2D& p, GeoParam& at) {
      return BridgedPieceEndOn(entity, loop, mineAt[k], *mine[k], end, p, at);
    };
    // The pieces' ends, found once for the passes under the bridge top.
    std::vector<std::pair<CPoint2D, CPoint2D>> ends;
    std::vector<const CBridgedPieceEnds*> storedPieces;  // what was stored for them, if anything holds
    const CPoint2D loopStart = contour ? contour->start : EndOf(loop, 0);
    auto followLoop = [&] {
      if (contour)
        run.FollowSpan(contour->path);
      else
        run.FollowPath(loop);
    };
    // The span before the k-th piece (or after it) stored with the pieces;
    // null when the moves become entities or nothing holds for them.
    auto storedSpan = [&](size_t k, bool after) -> const CBridgedSpan* {
      if (!run.Writes()) return nullptr;
      const bool withPrevious = k > 0 && !after;
      return StoredBridgedSpan(entity, loop, loopStart, mineAt[k], contour ? nullptr : mine[k], ends[k].first,
                               ends[k].second, withPrevious ? mineAt[k - 1] : -1,
                               withPrevious && !contour ? mine[k - 1] : nullptr,
                               k > 0 ? ends[k - 1].second : CPoint2D(), after);
    };
    for (int i = 1; i <= n; ++i) {
      const double z = d.passTop - i * step;
      if (z > bridgeTop - kEps) {
        run.lastPass = bridgeTop + kEps >= z;
        if (i == 1) {
          run.MoveZ(run.safe, true);
          run.MoveXY(loopStart);
          run.MoveZ(d.approach, true);
        }
        run.MoveZ(z, false);
        followLoop();
        if (i == n && bridgeTop < kEps) run.MoveZ(run.safe, true);
        continue;
      }
      const bool belowBefore = bridgeTop + kEps >= z + step;
      if (ends.empty())
        for (size_t k = 0; k < mine.size(); ++k) {
          const CBridgedPieceEnds* s =
              run.Writes() ? StoredBridgedPiece(entity, loop, loopStart, mineAt[k], contour ? nullptr : mine[k])
                           : nullptr;
          storedPieces.push_back(s);
          if (s)
            ends.emplace_back(s->start, s->end);
          else
            ends.emplace_back(EndOf(*mine[k], 0), EndOf(*mine[k], 1));
        }
      for (size_t k = 0; k < mine.size(); ++k) {
        const CQvxCurve& piece = *mine[k];
        const CPoint2D& pieceStart = ends[k].first;
        if (belowBefore) {
          run.lastPass = i == n;
          if (Distance(run.point, pieceStart) > kEps) {
            run.MoveZ(run.safe, true);
            run.MoveXY(pieceStart);
            run.MoveZ(bridgeTop, true);
          }
        } else {
          // The first pass under the bridge top travels the whole loop, the
          // spans over the bridges at the bridge top.
          run.lastPass = true;
          if (k == 0 && i == 1) {
            run.MoveZ(run.safe, true);
            run.MoveXY(loopStart);
            run.MoveZ(d.approach, true);
          }
          if (const CBridgedSpan* stored = storedSpan(k, false)) {
            if (stored->travelled) {
              run.MoveZ(bridgeTop, k != 0);
              run.FollowSpan(*stored);
            }
          } else {
            CQvxCurve span(-1);
            GeoParam a{}, b{};
            if (k == 0) {
              if (Distance(loopStart, pieceStart) > kEps && pieceEndOn(k, 0, pieceStart, b) &&
                  LoopPiece(drawing::CurveToPoint(loop.GetCurve(), b), span)) {
                run.MoveZ(bridgeTop, false);
                run.FollowPath(span);
              }
            } else if (pieceEndOn(k - 1, 1, ends[k - 1].second, a) && pieceEndOn(k, 0, pieceStart, b) &&
                       LoopPiece(drawing::CurveBetweenPoints(loop.GetCurve(), a, b), span)) {
              run.MoveZ(bridgeTop, true);
              run.FollowPath(span);
            }
          }
        }
        run.MoveZ(z, false);
        if (storedPieces[k])
          run.FollowSpan(storedPieces[k]->piece);
        else
          run.FollowPath(piece, ends[k].second);
      }
      if (!belowBefore && !mine.empty()) {
        const CPoint2D& lastEnd = ends.back().second;
        if (const CBridgedSpan* stored = storedSpan(mine.size() - 1, true)) {
          if (stored->travelled) {
            run.MoveZ(bridgeTop, true);
            run.FollowSpan(*stored);
          }
        } else {
          CQvxCurve rest(-1);
          GeoParam a{};
          if (Distance(lastEnd, loopStart) > kEps && pieceEndOn(mine.size() - 1, 1, lastEnd, a) &&
              LoopPiece(drawing::CurveFromPoint(loop.GetCurve(), a), rest)) {
            run.MoveZ(bridgeTop, true);
            run.FollowPath(rest);
          }
        }
      }
      if (i == n) run.MoveZ(run.safe, true);
    }
  }
  run.lastPass = false;
}

void DrillPoints(MoveRun& run, const Depths& d, const CQvxCurves& points, int16_t key, bool peck, double start,
                 double stepdown) {
  for (int k = 0; k < points.GetCount(); ++k) {
    const CQvxCurve& p = *points.GetAt(k);
    if (p.GetLayer() != key) continue;
    run.MoveZ(run.safe, true);
    run.MoveXY(EndOf(p, 0));
    run.MoveZ(start, true);
    if (peck) {
      const double range = d.passTop - d.passBottom;
      const int n = CToolpath::PassCount(range, stepdown);
      const double step = n > 0 ? range / n : 0;
      for (int i = 1; i <= n; ++i) {
        run.lastPass = i == n;
        run.MoveZ(d.passTop - i * step, false);
        if (i < n) run.MoveZ(start, true);
      }
    } else {
      run.lastPass = true;
      run.MoveZ(d.passBottom, false);
    }
    run.lastPass = false;
    run.MoveZ(run.safe, true);
  }
}

}  // namespace
}  // namespace cam

int CToolpath::PassCount(double depth, double step) {
  if (!(step > 0) || !(depth > 0)) return 0;
  const double whole = std::trunc(depth / step);
  if (!(whole < static_cast<double>(std::numeric_limits<int>::max() - 1))) return std::numeric_limits<int>::max();
  return static_cast<int>(whole) + (depth - cam::kEps > step * whole ? 1 : 0);
}

int CToolpath::GetMoveLayer(CQvxCurves& output) const {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "Id-%li_", static_cast<long>(id));
  std::string layerName = buffer + name;
  for (char& c : layerName)
    if (std::string_view("<>/\\\"':;?*,=` ").find(c) != std::string_view::npos) c = '_';
  if (layerName.size() > cam::kMostLayerName) layerName.resize(cam::kMostLayerName);
  LayerTable* table = output.GetLayers();
  if (!table) return 0;
  if (const int found = table->FindByName(layerName); found >= 0) return found;
  const int added = table->Add(Layer(layerName));
  return added >= 0 ? added : 0;
}

namespace cam {

double ApproachClearance(bool inchDrawing) {
  CSettingsFile file;
  const double value = inchDrawing ? file.GetDouble(kApproachSection, kApproachKeyInches, kDefaultApproachInches)
                                   : file.GetDouble(kApproachSection, kApproachKeyMM, kDefaultApproachMM);
  // A stock a little thicker than set, or not flat, is met at feed rate.
  return std::isfinite(value) && value >= 0 ? value : inchDrawing ? kDefaultApproachInches : kDefaultApproachMM;
}

namespace {

// The passes of the toolpath through the run; last is the move a
// continuation starts from.
void RunToolpathMoves(const CToolpath& t, const CQvxCurves& drawing, MoveRun& run, double materialTop, double zShift,
                 int continuation, const CQvxCurve* last, bool preDrillPass, bool mainPass) {
  const bool inch = drawing.IsInch();
  auto units = [&](double mm) { return MmToUnits(mm, inch); };
  run.home = CPoint2D(units(t.homeX), units(t.homeY));
  run.homeHeight = units(t.homeZ) + zShift;
  run.safe = units(t.safeZ) + zShift;
  Depths d;
  d.top = materialTop;
  d.approach = materialTop + ApproachClearance(inch);
  d.passTop = materialTop - units(t.startDepth);
  d.passBottom = materialTop - units(t.finalDepth);
  d.stepdown = units(t.tool.stepdown);
  d.preDrillStepdown = units(t.preDrillTool.stepdown);
  d.drillStart = materialTop + units(t.drillClearance);
  d.preDrillStart = materialTop + units(t.plungeClearance);
  const int16_t key = static_cast<int16_t>(-t.id);

  double from = 0, to = 0;
  bool fast = false, home = false;
  if (continuation > 0 && last && last->GetKind() != drawing::kKindPrintArea &&
      GetMoveInfo(*last, from, to, fast, home)) {
    last->GetEndPoint(1, run.point);
    run.height = to + zShift;
    run.ToSafeHomeAndHomeHeight();
  } else {
    run.StartAtHome();
  }
  auto eachEntity = [&](auto&& fn) {
    for (int32_t entityId : t.entityIds) {
      const CQvxCurve* e = drawing.FindById(entityId);
      if (e && !e->IsErased() && e->GetCamData()) fn(*e);
    }
  };
  if (t.preDrilling && preDrillPass) {
    eachEntity([&](const CQvxCurve& e) {
      if (const CQvxCurves* points = GeneratedList(e, kPreDrillPoints))
        DrillPoints(run, d, *points, key, t.preDrillPeck != 0, d.preDrillStart, d.preDrillStepdown);
    });
    run.ToSafeHomeAndHomeHeight();
  }
  if (mainPass) {
    eachEntity([&](const CQvxCurve& e) {
      const CQvxCurves* paths = GeneratedList(e, kPaths);
      if (!paths) return;
      if (t.kind == CToolpath::kProfile && HasCamGeometry(e, kBridgedPieces, -key))
        BridgedContourPasses(run, d, e, key, inch);
      else if (t.kind == CToolpath::kProfile || t.kind == CToolpath::kAreaClearance ||
               t.kind == CToolpath::kAlongVector)
        PathPasses(run, d, *paths, key);
      else if (t.kind == CToolpath::kDrilling)
        DrillPoints(run, d, *paths, key, t.drillPeck != 0, d.drillStart, d.stepdown);
    });
    run.ToSafeHomeAndHomeHeight();
  }
}

// One pass of the toolpath written with its tool: the program opened by the
// first pass written, whichever toolpath it belongs to, a tool change after.
void WriteToolpathPass(const CToolpath& t, const CQvxCurves& drawing, CPostProcessor& post, const CCamTool& tool,
               double materialTop, double zShift, int continuation, bool preDrillPass, bool mainPass) {
  const bool inch = drawing.IsInch();
  post.SetToolpathVariables(MmToUnits(t.homeX, inch), MmToUnits(t.homeY, inch), MmToUnits(t.homeZ, inch),
                            MmToUnits(t.safeZ, inch), t.name);
  if (post.HasProgramStarted())
    post.ChangeTool(tool);
  else
    post.BeginProgram(tool);
  MoveWriter writer(post, MmToUnits(t.tolerance, inch));
  MoveRun run(writer, zShift);
  // Each pass starts as a fresh set of moves would: from home.
  RunToolpathMoves(t, drawing, run, materialTop, zShift, continuation, nullptr, preDrillPass, mainPass);
}

}  // namespace
}  // namespace cam

int CToolpath::GenerateMoves(const CQvxCurves& drawing, CQvxCurves& output, double materialTop, double zShift,
                             int continuation, bool preDrillPass, bool mainPass) const {
  cam::MoveRun run(output, zShift);
  run.layer = static_cast<int16_t>(GetMoveLayer(output));
  const CQvxCurve* last = output.GetCount() > 0 ? output.GetAt(output.GetCount() - 1) : nullptr;
  cam::RunToolpathMoves(*this, drawing, run, materialTop, zShift, continuation, last, preDrillPass, mainPass);
  return 1;
}

int CToolpath::WriteGCode(const CQvxCurves& drawing, CPostProcessor& post, double materialTop, double zShift,
                          int continuation, bool preDrill, bool mainPass) const {
  // Moves are always generated; only the output can fail.
  if (preDrilling && preDrill)
    cam::WriteToolpathPass(*this, drawing, post, preDrillTool, materialTop, zShift, continuation, true, false);
  if (mainPass) cam::WriteToolpathPass(*this, drawing, post, tool, materialTop, zShift, continuation, false, true);
  return post.HasOutputFailed() ? 0 : 1;
}

namespace cam {

int ExportGCode(CQvxCurves& drawing, const CToolpathList& toolpaths, CPostProcessor& post,
                const std::string& path, const StockBlock& stock, const GCodeChoice& choice) {
  namespace tid = platform::text_id;
  if (!post.OpenOutput(path)) return 0;
  const double zMin = stock.originOnTop ? -stock.thickness : 0, zMax = stock.originOnTop ? 0 : stock.thickness;
  post.SetMaterialVariables(stock.rect.left, stock.rect.top, stock.rect.right, stock.rect.bottom, zMin, zMax);
  const double top = stock.thickness, shift = stock.originOnTop ? stock.thickness : 0;
  int before = 0;
  for (int i = 0; i < toolpaths.GetCount(); ++i) {
    const CToolpath& t = *toolpaths.GetAt(i);
    if (!choice.Admits(t.enabled, i)) continue;
    // Missing geometry is made first. A toolpath whose tools are refused ends
    // the export with nothing written, so no incomplete program is left to run;
    // its tools are checked here so that the one message says which and why.
    std::string why = t.ValidateTools();
    if (why.empty()) why = UpdateToolpathGeometry(t, drawing, false);
    if (!why.empty()) {
      post.AbortOutput(platform::FormatText(tid::kCamGCodeToolpathRefused, t.name) + "\n" + why);
      return 0;
    }
    if (!t.WriteGCode(drawing, post, top, shift, before, choice.preDrillPass, choice.mainPass)) {
      post.AbortOutput({});  // the failed output has said why already
      return 0;
    }
    ++before;
  }
  post.EndProgram();
  if (!post.CloseOutput()) return 0;
  platform::UI().ShowMessage({platform::MessageKind::Information, platform::FormatText(tid::kCamPostFileCreated, path),
                              "", platform::Buttons::Ok});
  return 1;
}

}  // namespace cam
