// A wing as a user makes one, cut through the model: two panels with sweep,
// washout and a dihedral break, closed-form four-digit sections, stock at
// both edges, two spars, an aileron slot, lightening holes and a customised
// rib. Every block gets its path with every internal cut in it, and the
// machine files open in outside readers.

#include <gtest/gtest.h>

#include <map>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "airfoils/tests/airfoil_test_support.h"
#include "foam_blocks/cut.h"
#include "foam_blocks/foam_block.h"
#include "foam_blocks/gcode_strategy.h"
#include "project/tests/job_fixture.h"
#include "foam_cutting/gcode_file.h"
#include "foam_cutting/gcode_format.h"
#include "foam_cutting/job_paths.h"
#include "foam_cutting/machine_files.h"
#include "foam_cutting/tests/outside_readers.h"
#include "platform/settings_file.h"
#include "project/progetto.h"
#include "wing/entry_exit_mode.h"
#include "wing/station.h"
#include "project/tests/wing_test_env.h"
#include "wing/wing_panel.h"
#include "wing_geometry/leading_edge.h"
#include "wing_geometry/slot.h"
#include "wing_geometry/spar.h"
#include "wing_geometry/trailing_edge.h"

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

double TotalArea(const CQvxCurves& list) {
  double a = 0.0;
  for (int i = 0; i < list.GetCount(); ++i) a += list.GetAt(i)->GetArea();
  return a;
}

double SegmentDistance(const CPoint2D& p, const CPoint2D& a, const CPoint2D& b) {
  const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
  const double t = l2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0, 1.0) : 0.0;
  return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

bool InsidePolygon(const CPointArray& ring, const CPoint2D& p) {
  bool inside = false;
  for (int i = 0, j = ring.GetSize() - 1; i < ring.GetSize(); j = i++) {
    const CPoint2D &a = ring[i], &b = ring[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) inside = !inside;
  }
  return inside;
}

class RealWing : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(BuildSections(*project, 10.0 * kDegree));
    AddElements();
  }

  // The panels and their sections, the second panel broken up by `dihedral`.
  static void BuildSections(CProgetto& p, double dihedral) {
    p.CordaRootMM = 260.0;
    const double lengths[2] = {450.0, 400.0};
    const double tipChords[2] = {220.0, 160.0};
    const double washout[2] = {1.0 * kDegree, 2.5 * kDegree};
    double le = 0.0;
    for (int i = 0; i < 2; ++i) {
      CPannello* panel = p.Pannelli.AddNew();
      panel->LunghezzaMM = lengths[i];
      le += 15.0 + 10.0 * i;  // the leading edge sweeps back
      panel->yLEFineMM = p.CordaRootMM - le;
      panel->yTEFineMM = panel->yLEFineMM - tipChords[i];
      panel->DiedroAngolo = i == 1 ? dihedral : 0.0;
      panel->WashoutAngoloFine = washout[i];
      for (double mm : {0.0, lengths[i] / 2, lengths[i]}) panel->Centine.AddCentina()->SetPosition(mm);
    }
    p.Pannelli.items.front()->ProfiloInizio = FourDigitAirfoil(0.02, 0.4, 0.12, 81, "NACA 2412");
    p.Pannelli.items.back()->ProfiloFine = FourDigitAirfoil(0.0, 0.0, 0.12, 81, "NACA 0012");
    p.Pannelli.UpdatePanelPositions(0);
    p.Pannelli.BuildPlanLines();
    p.Pannelli.ValidateCentine();
    ASSERT_EQ(CreateSections(p.Pannelli), 1);
  }

  void AddElements() {
    CProgetto& p = *project;
    const auto wholeWing = [&](auto& e) {
      e.IndPannelloFrom = e.IndCentinaFrom = 0;
      e.IndPannelloTo = 1;
      e.IndCentinaTo = p.Pannelli.items[1]->Centine.GetSize() - 1;
    };
    wholeWing(*p.LeadingEdges.AddNew());  // an 8 mm stock
    CTrailingEdge& te = *p.TrailingEdges.AddNew();
    wholeWing(te);
    te.SizeMM0 = te.SizeMM1 = 15.0;
    wholeWing(*p.Spars.AddNew());
    CSpar& rear = *p.Spars.AddNew();  // the first panel only, behind the main spar
    rear.IndPannelloFrom = rear.IndPannelloTo = 0;
    rear.IndCentinaFrom = 0;
    rear.IndCentinaTo = p.Pannelli.items[0]->Centine.GetSize() - 1;
    rear.dxMM0 = rear.dxMM1 = 50.0;
    rear.TipoPosY = static_cast<int>(SparPosY::ExternalUpper);  // its slot opens onto the skin
    CSpar& cap = *p.Spars.AddNew();  // a lower cap behind the main spar, all along the wing
    wholeWing(cap);
    cap.dxMM0 = cap.dxMM1 = 30.0;
    cap.TipoPosY = static_cast<int>(SparPosY::ExternalLower);
    CAileronSlot& slot = *p.AileronSlots.AddNew();
    slot.ApplyTypeDefaults(p);
    slot.IndPannelloFrom = slot.IndPannelloTo = 1;
    slot.IndCentinaFrom = 0;
    slot.IndCentinaTo = p.Pannelli.items[1]->Centine.GetSize() - 1;
    ASSERT_EQ(p.Coperture.ApplyAll(false), 1);
    ASSERT_EQ(p.LeadingEdges.ApplyAll(false), 1);
    ASSERT_EQ(p.TrailingEdges.ApplyAll(false), 1);
    ASSERT_TRUE(p.Spars.ApplyAll(false));
    ASSERT_EQ(p.AileronSlots.ApplyAll(false), 1);
    // Automatic lightening holes in every rib, and one rib left without its
    // spars by its customisation.
    for (const auto& panel : p.Pannelli.items)
      for (const auto& station : panel->Centine.items)
        for (int side = 0; side < 2; ++side) station->Alleggs[side].AUTO = 1;
    ASSERT_TRUE(p.Blocchi.ApplyLighteningHoles(false));
    CustomisedRib().Customization[1].APPLY_SPARS = 0;
    ASSERT_EQ(p.ApplyRibCustomizations(), 1);

    foam_test::SelectAllBlocks(p);
    for (const auto& b : p.BlocchiToCut.items) {
      b->KerfMM = {0.8, 1.0};
      for (const auto& c : b->Tagli.items) c->KerfMM = b->KerfMM;
    }
    const bool kerfed = p.BlocchiToCut.ApplyKerfAll();
    for (const auto& b : p.BlocchiToCut.items) EXPECT_EQ(b->GetKerfError(), "");
    ASSERT_TRUE(kerfed);
    p.FoamJob.IndiciBlocchiToCut.clear();
    for (int i = 0; i < p.BlocchiToCut.GetSize(); ++i) p.FoamJob.IndiciBlocchiToCut.push_back(i);
    p.FoamJob.GCodeStrategy.ResetDefaults();
    p.FoamJob.AdvancedPathSettings.ResetDefaults();
    p.FoamValues.TipoLE_TE_Shaping = 0;
    p.FoamValues.MaxXCarrelloMM = 2000.0;
    p.FoamValues.MaxYCarrelloMM = 1000.0;
  }

  CCentina& CustomisedRib() { return *project->Pannelli.items[0]->Centine.items[1]; }

  bool RunJob() {
    CProgetto& p = *project;
    if (!ComputeCuttingPaths(p) || !ComputeMainJob(p)) return false;
    p.FoamValues.DistanzaCarrelliMM = p.FoamValues.FoamSizeXMM + p.FoamValues.DLeftMM + p.FoamValues.DRightMM;
    return PlaceMainJob(p);
  }

  WingTestEnv env;
  std::unique_ptr<CProgetto> project = std::make_unique<CProgetto>(env.Archive(), "", 1);
};

TEST_F(RealWing, EveryBlockGetsItsPathWithEveryInternalCut) {
  ASSERT_EQ(project->BlocchiToCut.GetSize(), 4);
  std::set<CutKind> kinds;
  for (const auto& b : project->BlocchiToCut.items)
    for (const auto& c : b->Tagli.items) kinds.insert(c->Kind);
  EXPECT_EQ(kinds, (std::set<CutKind>{CutKind::LeadingEdge, CutKind::TrailingEdge, CutKind::Spar, CutKind::Slot,
                                       CutKind::LighteningHole}))
      << "the elements reached the blocks";
  // Every block face holds holes: its rib outline lost area to them.
  for (const auto& b : project->Blocchi.items)
    for (const auto& [station, side] : {std::pair{b->GetSection(0), 1}, {b->GetSection(1), 0}}) {
      ASSERT_NE(station, nullptr);
      SCOPED_TRACE("station " + std::to_string(station->GetId()) + " side " + std::to_string(side));
      const CPanelSection& s = station->Section;
      EXPECT_GT(station->Alleggs[side].holes.GetSize(), 0);
      EXPECT_LT(TotalArea(s.HoleOutlines[side]), TotalArea(s.SlotOutlines[side]) - 10.0);
    }
  // The customised face keeps its holes but not the spars' notches; the
  // rib's other face keeps everything.
  const CPanelSection& custom = CustomisedRib().Section;
  EXPECT_GT(TotalArea(custom.CustomRibOutlines[1]), TotalArea(custom.HoleOutlines[1]) + 10.0);
  EXPECT_NEAR(TotalArea(custom.CustomRibOutlines[0]), TotalArea(custom.HoleOutlines[0]),
              0.02 * TotalArea(custom.HoleOutlines[0]));
  ASSERT_TRUE(RunJob()) << ::testing::PrintToString(env.ui.Texts());
  for (int i = 0; i < project->BlocchiToCut.GetSize(); ++i) {
    const CBlocco& b = *project->BlocchiToCut.GetAt(i);
    SCOPED_TRACE(b.FormatLabel(i));
    ASSERT_GT(b.XYPath[0].GetSize(), 0);
    ASSERT_EQ(b.XYPath[0].GetSize(), b.XYPath[1].GetSize());
    // A cut is in the path when a point names its start label.
    std::set<std::string> named;
    for (int k = 0; k < b.XYPath[0].GetSize(); ++k) {
      const int label = b.XYPath[0][k].reference;
      if (label >= 0 && label < project->PathLabels.GetSize()) named.insert(project->PathLabels.GetAt(label).text);
    }
    for (const auto& c : b.Tagli.items)
      EXPECT_EQ(named.count(b.GetDisplayName(i) + ": Start cutting '" + c->GetLabel() + "'"), 1u) << c->GetLabel();
    // However far apart the two faces meet a cut, each face's wire passes
    // every point of its kerfed surfaces that no cut takes away (nor the turn
    // round a corner where a cut opens onto the skin: a point nearer the
    // cut's outline than half the kerf).
    for (int s = 0; s < 2; ++s) {
      std::set<std::pair<double, double>> onPath;
      for (int k = 0; k < b.XYPath[s].GetSize(); ++k) onPath.emplace(b.XYPath[s][k].x, b.XYPath[s][k].y);
      int missed = 0;
      for (const CPointArray* surface : {&b.KerfUpperPoints[s], &b.KerfLowerPoints[s]})
        for (int k = 2; k + 2 < surface->GetSize(); ++k) {
          const CPoint2D& v = (*surface)[k];
          bool taken = false;
          for (const auto& c : b.Tagli.items) {
            taken = taken || InsidePolygon(c->KerfPoints[s], v);
            const CPointArray& o = c->OutlinePoints[s];
            for (int e = 0; e < o.GetSize() && !taken; ++e)
              taken = SegmentDistance(v, o[e], o[(e + 1) % o.GetSize()]) < b.KerfMM[static_cast<size_t>(s)] / 2.0 - 1e-6;
          }
          if (!taken && !onPath.count({v.x, v.y})) ++missed;
        }
      EXPECT_EQ(missed, 0) << "face " << s;
    }
  }
}

TEST_F(RealWing, HolesKeepTheirEntryAndExitThroughARegenerationIntoTheirCuts) {
  CProgetto& p = *project;
  CCentina& station = CustomisedRib();
  CModoInOutTaglio chosen;
  chosen.Modo = static_cast<int32_t>(InOutMode::UpperBefore);
  chosen.DistanzaMM = 7.5;
  ASSERT_GT(station.Alleggs[1].holes.GetSize(), 0);
  for (const auto& hole : station.Alleggs[1].holes.items) hole->InOut = chosen;
  ASSERT_TRUE(p.Blocchi.ApplyLighteningHoles(false));
  ASSERT_GT(station.Alleggs[1].holes.GetSize(), 0);
  for (const auto& hole : station.Alleggs[1].holes.items) EXPECT_EQ(hole->InOut, chosen);
  // And through a save of the hole list.
  CSettingsFile file("", true);
  station.Alleggs[1].holes.Save(file, "Station", "Holes");
  CShapes read;
  read.Load(file, "Station", "Holes");
  ASSERT_EQ(read.GetSize(), station.Alleggs[1].holes.GetSize());
  for (const auto& hole : read.items) EXPECT_EQ(hole->InOut, chosen);
  // The block starting at that rib face cuts its holes the chosen way.
  const CBlocco* block = p.Blocchi.FindByPanelSplit(0, 1);
  ASSERT_NE(block, nullptr);
  int holes = 0;
  for (const auto& c : block->Tagli.items) {
    if (c->Kind != CutKind::LighteningHole) continue;
    ++holes;
    EXPECT_EQ(c->Modo, chosen) << c->Name;
  }
  EXPECT_GT(holes, 0);
}

TEST_F(RealWing, StockCutsRunHalfTheKerfOutsideTheCore) {
  constexpr double kMicron = 1e-3;
  for (int i = 0; i < project->BlocchiToCut.GetSize(); ++i) {
    const CBlocco& b = *project->BlocchiToCut.GetAt(i);
    for (const auto& c : b.Tagli.items) {
      if (c->Kind != CutKind::LeadingEdge && c->Kind != CutKind::TrailingEdge) continue;
      for (int s = 0; s < 2; ++s) {
        SCOPED_TRACE(b.FormatLabel(i) + " " + c->GetLabel() + (s == 0 ? " root face" : " tip face"));
        // The cut line, and the side of it the core lies on (mid chord).
        const CPointArray& line = c->OutlinePoints[s];
        ASSERT_GE(line.GetSize(), 2);
        const CPoint2D a = line[0], z = line[1];
        const double l = std::hypot(z.x - a.x, z.y - a.y);
        ASSERT_GT(l, 10.0);
        const auto signedDistance = [&](const CPoint2D& p) {
          return ((z.x - a.x) * (p.y - a.y) - (z.y - a.y) * (p.x - a.x)) / l;
        };
        const CPointArray& upper = b.UpperPoints[s];
        const CPoint2D middle((upper[0].x + upper[upper.GetSize() - 1].x) / 2.0, 0.0);
        const double core = signedDistance(middle) > 0.0 ? 1.0 : -1.0;
        const double r = b.KerfMM[static_cast<size_t>(s)] / 2.0;
        ASSERT_GT(c->KerfPoints[s].GetSize(), 1);
        for (int k = 0; k < c->KerfPoints[s].GetSize(); ++k)
          ASSERT_NEAR(-core * signedDistance(c->KerfPoints[s][k]), r, kMicron) << "point " << k;
      }
    }
  }
}

// ---- The wire against the designed part, face by face ----------------------

// One face of a block as designed: the core between its surfaces less every
// internal cut's outline, and the boundary of what is left. A block split
// along a line is two pieces, each the part on its side of the line, moved
// half the kerf away from it (the upper up, the lower down), as the split
// cut's kerf leaves them.
struct DesignedFace {
  struct Piece {
    CPointArray outer;
    std::vector<CPointArray> cuts;
  };
  std::vector<Piece> pieces;
  std::vector<std::pair<CPoint2D, CPoint2D>> boundary;
  std::vector<int> owner;  // -1 the surfaces, the cut count the split line, else the cut's index
  std::vector<CPoint2D> mouths;

  // split: the line the block is split along (none for a block in one piece).
  DesignedFace(const CBlocco& b, int s, const CPointArray* split = nullptr) {
    if (!split) {
      AddPiece(b, s, nullptr, 0);
      return;
    }
    AddPiece(b, s, split, 1);
    AddPiece(b, s, split, -1);
  }

 private:
  // half: 1 the piece above the split line, -1 the one below, 0 the whole.
  void AddPiece(const CBlocco& b, int s, const CPointArray* split, int half) {
    Piece piece;
    CPointArray& outer = piece.outer;
    std::vector<CPointArray>& cuts = piece.cuts;
    for (int i = 0; i < b.UpperPoints[s].GetSize(); ++i) outer.Add(b.UpperPoints[s][i]);
    for (int i = b.LowerPoints[s].GetSize() - 1; i >= 0; --i) outer.Add(b.LowerPoints[s][i]);
    const CPoint2D trailingEdge = b.UpperPoints[s][b.UpperPoints[s].GetSize() - 1];
    // A cut along a line: a stock's takes away all on the line's far side
    // from the core (the nose before a leading-edge stock, the tail behind a
    // trailing-edge stock); any other is the wire's own kerf along the line.
    const CPoint2D middle((outer[0].x + trailingEdge.x) / 2.0, 0.0);
    const double r = b.KerfMM[static_cast<size_t>(s)] / 2.0;
    constexpr double kFar = 1000.0;
    for (const auto& c : b.Tagli.items) {
      const CPointArray& o = c->OutlinePoints[s];
      const bool line = (o.GetSize() == 2 || (o.GetSize() == 3 && o[0].x == o[2].x && o[0].y == o[2].y));
      if (!line) {
        double area = 0.0;
        for (int i = 0; i < o.GetSize(); ++i) {
          const CPoint2D &p = o[i], &q = o[(i + 1) % o.GetSize()];
          area += p.x * q.y - q.x * p.y;
        }
        EXPECT_GT(std::abs(area), 1.0) << c->GetLabel() << ": a cut of a shape this check does not know";
        cuts.push_back(o);
        continue;
      }
      const CPoint2D &a = o[0], &z = o[1];
      const double l = std::hypot(z.x - a.x, z.y - a.y);
      double nx = -(z.y - a.y) / l, ny = (z.x - a.x) / l;
      if (nx * (middle.x - a.x) + ny * (middle.y - a.y) > 0.0) nx = -nx, ny = -ny;
      const bool stock = c->Kind == CutKind::LeadingEdge || c->Kind == CutKind::TrailingEdge;
      const double from = stock ? 0.0 : -r, to = stock ? kFar : r;
      CPointArray band;
      band.AddPoint(a.x + from * nx, a.y + from * ny);
      band.AddPoint(z.x + from * nx, z.y + from * ny);
      band.AddPoint(z.x + to * nx, z.y + to * ny);
      band.AddPoint(a.x + to * nx, a.y + to * ny);
      cuts.push_back(band);
    }
    if (split) {
      // The other piece's side of the line, as one more cut.
      const CPointArray& l = *split;
      CPointArray other;
      other.AddPoint(l[0].x - kFar, l[0].y);
      for (int i = 0; i < l.GetSize(); ++i) other.Add(l[i]);
      other.AddPoint(l[l.GetSize() - 1].x + kFar, l[l.GetSize() - 1].y);
      other.AddPoint(l[l.GetSize() - 1].x + kFar, l[l.GetSize() - 1].y - half * kFar);
      other.AddPoint(l[0].x - kFar, l[0].y - half * kFar);
      cuts.push_back(other);
    }
    // Pieces of each ring that bound the part: each edge split where another
    // ring crosses it, so a piece lies on one side of every other ring, and
    // kept when its middle is in the part's outline and in no other cut.
    std::vector<const CPointArray*> rings{&outer};
    for (const auto& c : cuts) rings.push_back(&c);
    const double dy = half * r;
    const auto keep = [&](size_t self) {
      const CPointArray& ring = *rings[self];
      for (int i = 0; i < ring.GetSize(); ++i) {
        const CPoint2D &a = ring[i], &z = ring[(i + 1) % ring.GetSize()];
        const double ex = z.x - a.x, ey = z.y - a.y;
        std::vector<double> at{0.0, 1.0};
        for (size_t o = 0; o < rings.size(); ++o) {
          if (o == self) continue;
          const CPointArray& other = *rings[o];
          for (int k = 0; k < other.GetSize(); ++k) {
            const CPoint2D &c = other[k], &e = other[(k + 1) % other.GetSize()];
            const double fx = e.x - c.x, fy = e.y - c.y, det = ex * fy - ey * fx;
            if (det == 0.0) continue;
            const double t = ((c.x - a.x) * fy - (c.y - a.y) * fx) / det;
            const double u = ((c.x - a.x) * ey - (c.y - a.y) * ex) / det;
            if (t > 0.0 && t < 1.0 && u >= 0.0 && u <= 1.0) at.push_back(t);
          }
        }
        std::sort(at.begin(), at.end());
        for (size_t k = 0; k + 1 < at.size(); ++k) {
          const CPoint2D p(a.x + ex * at[k], a.y + ey * at[k]), q(a.x + ex * at[k + 1], a.y + ey * at[k + 1]);
          const CPoint2D m((p.x + q.x) / 2, (p.y + q.y) / 2);
          bool bounds = self == 0 || InsidePolygon(outer, m);
          for (size_t c = 1; c < rings.size() && bounds; ++c) bounds = c == self || !InsidePolygon(*rings[c], m);
          if (!bounds) continue;
          boundary.emplace_back(CPoint2D(p.x, p.y + dy), CPoint2D(q.x, q.y + dy));
          owner.push_back(static_cast<int>(self) - 1);
          // Where a cut opens onto the surface the boundary turns from one
          // ring to another; the wire leaves the outline there.
          if (k > 0) mouths.emplace_back(p.x, p.y + dy);
          if (k + 2 < at.size()) mouths.emplace_back(q.x, q.y + dy);
        }
      }
    };
    for (size_t k = 0; k < rings.size(); ++k) keep(k);
    // The piece where it lies.
    for (int i = 0; i < outer.GetSize(); ++i) outer[i].y += dy;
    for (auto& c : cuts)
      for (int i = 0; i < c.GetSize(); ++i) c[i].y += dy;
    pieces.push_back(std::move(piece));
  }

 public:
  // A corner whose part takes less than half of a small circle about it.
  bool Convex(const CPoint2D& m, double r) const {
    constexpr int kRound = 72;
    int in = 0;
    for (int i = 0; i < kRound; ++i) {
      const double a = 2.0 * std::numbers::pi * (i + 0.5) / kRound;
      in += InPart(CPoint2D(m.x + 0.25 * r * std::cos(a), m.y + 0.25 * r * std::sin(a)));
    }
    return 2 * in < kRound;
  }
  bool InPart(const CPoint2D& p) const {
    for (const Piece& piece : pieces) {
      bool in = InsidePolygon(piece.outer, p);
      for (size_t c = 0; c < piece.cuts.size() && in; ++c) in = !InsidePolygon(piece.cuts[c], p);
      if (in) return true;
    }
    return false;
  }
  double Distance(const CPoint2D& p, int* nearest = nullptr) const {
    double d = 1e300;
    for (size_t i = 0; i < boundary.size(); ++i) {
      const double e = SegmentDistance(p, boundary[i].first, boundary[i].second);
      if (e < d) {
        d = e;
        if (nearest) *nearest = owner[i];
      }
    }
    return d;
  }
  // The distance to the boundary where it is below the limit, else the limit:
  // only the pieces in the grid cells within the limit are measured.
  double DistanceWithin(const CPoint2D& p, double limit, int* nearest = nullptr, size_t* piece = nullptr) {
    if (cells.empty()) BuildGrid(limit);
    double d = limit;
    const auto cx = static_cast<long>(std::floor(p.x / cellSize)), cy = static_cast<long>(std::floor(p.y / cellSize));
    for (long x = cx - 1; x <= cx + 1; ++x)
      for (long y = cy - 1; y <= cy + 1; ++y) {
        const auto it = cells.find({x, y});
        if (it == cells.end()) continue;
        for (const size_t i : it->second) {
          const double e = SegmentDistance(p, boundary[i].first, boundary[i].second);
          if (e < d) {
            d = e;
            if (nearest) *nearest = owner[i];
            if (piece) *piece = i;
          }
        }
      }
    return d;
  }

 private:
  // Each piece in every cell its box, grown by the cell size, touches; a cell
  // is at least the largest limit asked, so the 3 x 3 cells about a point hold
  // every piece within it.
  void BuildGrid(double limit) {
    cellSize = std::max(limit, 0.25);
    for (size_t i = 0; i < boundary.size(); ++i) {
      const auto& [a, z] = boundary[i];
      const auto x0 = static_cast<long>(std::floor(std::min(a.x, z.x) / cellSize));
      const auto x1 = static_cast<long>(std::floor(std::max(a.x, z.x) / cellSize));
      const auto y0 = static_cast<long>(std::floor(std::min(a.y, z.y) / cellSize));
      const auto y1 = static_cast<long>(std::floor(std::max(a.y, z.y) / cellSize));
      for (long x = x0; x <= x1; ++x)
        for (long y = y0; y <= y1; ++y) cells[{x, y}].push_back(i);
    }
  }
  double cellSize = 1.0;
  std::map<std::pair<long, long>, std::vector<size_t>> cells;
};

TEST_F(RealWing, TheWireRunsHalfTheKerfFromEveryFaceAndItsKerfNeverEntersThePart) {
  // Every way the spars' and the aileron's slots reach the skin in a block
  // cut in one piece: as each cut chooses, from above, from below, and made
  // on the way along the upper or the lower surface (a slot through the
  // whole section then opens onto the surface it is made from).
  // And blocks split along the chord, once or twice, the slots, holes and
  // stocks cut from the split line as they choose.
  struct Way {
    const char* name;
    int32_t mode;  // of the spars and the aileron slot; 0 as they choose
    CuttingMode split = CuttingMode::OnePiece;
  };
  const Way ways[] = {
      {"as each cut chooses", 0},
      {"from above", static_cast<int32_t>(InOutMode::UpperBefore)},
      {"from below", static_cast<int32_t>(InOutMode::LowerBefore)},
      {"with the upper surface", static_cast<int32_t>(InOutMode::WithUpperSurface)},
      {"with the lower surface", static_cast<int32_t>(InOutMode::WithLowerSurface)},
      {"split once along the chord", 0, CuttingMode::ChordSingleCut},
      {"split twice along the chord", 0, CuttingMode::ChordDoubleCut},
      {"split once along the mean line", 0, CuttingMode::MeanSingleCut},
      {"split twice along the mean line", 0, CuttingMode::MeanDoubleCut},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    for (const auto& b : project->BlocchiToCut.items) {
      b->Strategy.ModoTaglio = static_cast<int32_t>(way.split);
      for (const auto& c : b->Tagli.items)
        if (c->Kind == CutKind::Spar || c->Kind == CutKind::Slot)
          c->Modo.Modo = way.mode ? way.mode : static_cast<int32_t>(InOutMode::Automatic);
    }
    ASSERT_TRUE(RunJob()) << ::testing::PrintToString(env.ui.Texts());
    constexpr double kMicron = 1e-3;
    int turns = 0, corners = 0;
    for (int i = 0; i < project->BlocchiToCut.GetSize(); ++i) {
      const CBlocco& b = *project->BlocchiToCut.GetAt(i);
      // Both faces are cut by one wire: point for point in step.
      ASSERT_EQ(b.XYPathKerf[0].GetSize(), b.XYPathKerf[1].GetSize()) << b.FormatLabel(i);
      for (int s = 0; s < 2; ++s) {
        SCOPED_TRACE(b.FormatLabel(i) + (s == 0 ? " root face" : " tip face"));
        const bool split = way.split != CuttingMode::OnePiece;
        ASSERT_EQ(b.SplitApplied != 0, split);
        DesignedFace face(b, s, split ? &b.SplitPoints[s] : nullptr);
        const double r = b.KerfMM[s] / 2.0;
        // The pieces of a block split along a sloping line move apart
        // straight up and down, so across the line they lie nearer together
        // than the kerf is wide: near the line the kerf takes r (1 - cos a)
        // from each face, a the line's slope there.
        const auto slack = [&](const CPoint2D& p) {
          if (!split) return 0.0;
          const CPointArray& line = b.SplitPoints[s];
          double d = 1e300, slope = 0.0;
          for (int k = 0; k + 1 < line.GetSize(); ++k) {
            const double e = SegmentDistance(p, line[k], line[k + 1]);
            if (e >= d) continue;
            d = e;
            slope = std::atan2(line[k + 1].y - line[k].y, line[k + 1].x - line[k].x);
          }
          return d < 1.5 * r ? r * (1.0 - std::cos(slope)) : 0.0;
        };
        // In the part's own frame: a cut from below lets the block down by a
        // kerf and the machine path follows it; the path before that shift is
        // the wire against the part as designed. A split block's pieces lie
        // where the machine path leaves them.
        const CPointArray& path = split ? b.XYPathKerf[s] : b.XYPath[s];
        ASSERT_GT(path.GetSize(), 1);
        // The wire's centre sampled along the path. Where it goes through the
        // part to reach an internal cut, and a kerf either side of where it
        // goes in and out, it cuts the part on purpose: a move that runs inside
        // the part for more than half the kerf, its centre going in deeper than
        // a quarter of it, is such a cut as a whole. A move that only clips a
        // corner or runs a little inside the outline (round a mouth, say) is no
        // such cut, and is measured.
        std::vector<CPoint2D> samples, heading;  // heading: the unit direction of the sample's move
        std::vector<char> deliberate, inside, rapid;
        std::vector<CPoint2D> crossings;
        for (int k = 0; k + 1 < path.GetSize(); ++k) {
          const CPoint2D &a = path[k], &z = path[k + 1];
          const int n = std::max(1, static_cast<int>(std::hypot(z.x - a.x, z.y - a.y) / 0.05));
          const size_t first = samples.size();
          const double step = std::hypot(z.x - a.x, z.y - a.y) / n;
          double within = 0.0, deepest = 0.0;
          for (int j = 0; j <= n; ++j) {
            samples.emplace_back(a.x + (z.x - a.x) * j / n, a.y + (z.y - a.y) * j / n);
            inside.push_back(face.InPart(samples.back()));
            deliberate.push_back(0);
            rapid.push_back(z.tag == 2);
            heading.emplace_back(step > 0.0 ? (z.x - a.x) / (n * step) : 0.0,
                                 step > 0.0 ? (z.y - a.y) / (n * step) : 0.0);
            if (!inside.back()) continue;
            within += step;
            deepest = std::max(deepest, face.DistanceWithin(samples.back(), r + 0.2));
          }
          if (within <= r || deepest <= r / 4.0) continue;
          std::fill(deliberate.begin() + static_cast<std::ptrdiff_t>(first), deliberate.end(), 1);
          for (size_t j = first + 1; j < samples.size(); ++j)
            if (inside[j] != inside[j - 1]) crossings.push_back(samples[j]);
        }
        const auto nearCrossing = [&](const CPoint2D& p) {
          for (const CPoint2D& c : crossings)
            if (std::hypot(p.x - c.x, p.y - c.y) < 2.0 * r) return true;
          return false;
        };
        int checked = 0, failures = 0;
        for (size_t k = 0; k < samples.size() && failures < 5; ++k) {
          const CPoint2D& c = samples[k];
          if (deliberate[k] || nearCrossing(c)) continue;
          int nearest = -1;
          size_t piece = 0;
          // The kerf disc about the wire's centre reaches into the part by
          // r - d where the centre lies outside it, by r + d where inside.
          const double d = face.DistanceWithin(c, r + 0.2, &nearest, &piece);
          const double entry = inside[k] ? r + d : r - d;
          const auto what = [&] {
            return nearest < 0                    ? std::string("the surfaces")
                   : nearest >= b.Tagli.GetSize() ? std::string("the split line")
                                                  : b.Tagli.GetAt(nearest)->GetLabel();
          };
          if (entry > kMicron + slack(c)) {
            ADD_FAILURE() << "the kerf enters the part by " << entry << " mm at (" << c.x << ", " << c.y << ") near "
                          << what();
            ++failures;
            continue;
          }
          // Where the wire follows the outline, running along it, it runs half
          // the kerf from it. (Past a corner and on its way to a cut the wire
          // leaves or meets the outline.)
          const auto& [pa, pz] = face.boundary[piece];
          const double pl = std::hypot(pz.x - pa.x, pz.y - pa.y);
          // Along the piece, and beside it rather than past one of its ends.
          const double t = pl > 0.0 ? ((c.x - pa.x) * (pz.x - pa.x) + (c.y - pa.y) * (pz.y - pa.y)) / (pl * pl) : 0.0;
          const bool along = pl > 0.0 && t > 0.0 && t < 1.0 &&
                             std::abs(heading[k].x * (pz.y - pa.y) - heading[k].y * (pz.x - pa.x)) < 0.5 * pl;
          // A rapid move crosses freed foam (a split block's element, across
          // from where the line meets it to where it leaves it); it cuts nothing.
          if (d < r + 0.05 && along && !rapid[k]) {
            ++checked;
            if (std::abs(d - r) > kMicron + slack(c)) {
              ADD_FAILURE() << "the wire runs " << d << " mm from the outline at (" << c.x << ", " << c.y << "), not "
                            << r << ", near " << what();
              ++failures;
            }
          }
        }
        EXPECT_GT(checked, 100) << "the wire follows the outline";
        // Every convex corner of the face, where a cut opens onto the surface
        // or two cuts meet: the wire passes it half the kerf off, on a circle
        // about it (an arc, not a mitre, which passes farther off), or along
        // a straight cut through it; nearer, the kerf would take the corner.
        for (const CPoint2D& m : face.mouths) {
          if (!face.Convex(m, r)) continue;
          bool skin = false, spar = false;
          for (size_t j = 0; j < face.boundary.size(); ++j) {
            const auto& [p, q] = face.boundary[j];
            if (std::hypot(p.x - m.x, p.y - m.y) > 1e-7 && std::hypot(q.x - m.x, q.y - m.y) > 1e-7) continue;
            skin = skin || face.owner[j] < 0;
            spar = spar || (face.owner[j] >= 0 && face.owner[j] < b.Tagli.GetSize() &&
                            b.Tagli.GetAt(face.owner[j])->Kind == CutKind::Spar);
          }
          if (skin && spar) ++turns;
          ++corners;
          double closest = 1e300;
          int off = 0;
          for (size_t k = 0; k < samples.size(); ++k) {
            if (deliberate[k] || nearCrossing(samples[k])) continue;
            const double fromCorner = std::hypot(samples[k].x - m.x, samples[k].y - m.y);
            closest = std::min(closest, fromCorner);
            // Where a spar's slot opens onto the skin, the wire coming along
            // the surface turns round into the slot as each spar chooses: it
            // stays half the kerf from the part near the corner.
            if (!(skin && spar) || way.mode != 0 || fromCorner > r + 0.1 || off >= 3) continue;
            const double d = face.DistanceWithin(samples[k], r + 0.2);
            if (std::abs(d - r) > kMicron + slack(samples[k])) {
              ADD_FAILURE() << "round the corner at (" << m.x << ", " << m.y << ") the wire runs " << d
                            << " mm from the part at (" << samples[k].x << ", " << samples[k].y << ")";
              ++off;
            }
          }
          if (closest < 1e299 && std::abs(closest - r) > kMicron + slack(m))
            ADD_FAILURE() << "the wire passes the corner at (" << m.x << ", " << m.y << ") " << closest
                          << " mm off, not " << r;
        }
      }
    }
    EXPECT_GT(corners, 10) << "the faces' corners were measured";
    EXPECT_GT(turns, 0) << "a spar's slot opens onto the skin";
  }
}

// Upper minus lower at the same x, at its largest.
double SectionThickness(const CPanelSection& s) {
  double most = 0.0;
  for (int i = 0; i < s.Upper.GetSize(); ++i) {
    const CPoint2D& u = s.Upper[i];
    for (int k = 0; k + 1 < s.Lower.GetSize(); ++k) {
      const CPoint2D &a = s.Lower[k], &b = s.Lower[k + 1];
      if ((a.x - u.x) * (b.x - u.x) > 0.0 || a.x == b.x) continue;
      most = std::max(most, u.y - (a.y + (b.y - a.y) * (u.x - a.x) / (b.x - a.x)));
      break;
    }
  }
  return most;
}

TEST_F(RealWing, AJointKeepsTheSectionsHeightWhateverTheBreak) {
  // Turned into its plane below 4 degrees of inclination, reached along the
  // wire above: both ways the joint rib keeps the height of a flat joint.
  const auto jointThickness = [&](double dihedral) {
    CProgetto p(env.Archive(), "", 1);
    BuildSections(p, dihedral);
    return std::pair{SectionThickness(p.Pannelli.items[0]->Centine.GetLastItem()->Section),
                     SectionThickness(p.Pannelli.items[1]->Centine.items.front()->Section)};
  };
  const auto flat = jointThickness(0.0);
  ASSERT_GT(flat.first, 20.0);
  for (const double degrees : {6.0, 10.0}) {
    SCOPED_TRACE(degrees);
    const auto broken = jointThickness(degrees * kDegree);
    EXPECT_NEAR(broken.first, flat.first, 1e-3);
    EXPECT_NEAR(broken.second, flat.second, 1e-3);
  }
}

TEST_F(RealWing, MachineFilesOpenInOutsideReaders) {
  ASSERT_TRUE(RunJob()) << ::testing::PrintToString(env.ui.Texts());
  // The carriages' point files ("_Left" and "_Right" pairs), read back.
  CPointArray left, right;
  for (const auto& [side, list] : {std::pair{0, &left}, {1, &right}}) {
    CPointArray collected;
    ASSERT_TRUE(CollectJobPath(FoamJobOf(*project), collected, side, 0, true));
    std::istringstream dat(FormatPointFile(side == 0 ? "Wing_Left" : "Wing_Right", collected));
    std::string line;
    std::getline(dat, line);
    double x, y;
    while (dat >> x >> y) list->AddPoint(x, y);
    ASSERT_EQ(list->GetSize(), collected.GetSize());
  }
  if (!foam_test::HaveRs274()) {
    GTEST_SKIP() << "LinuxCNC's rs274 (linuxcnc-uspace) is not installed";
  }
  for (const bool preset : {false, true}) {
    SCOPED_TRACE(preset ? "controller form" : "user form");
    const std::string path = env.dir.File(preset ? "controller.nc" : "user.nc");
    CDialGCode4Assi f;
    if (preset) {
      f.ApplyControllerPresets();
      ASSERT_TRUE(WriteControllerGCode(FoamJobOf(*project), 0, path));
    } else {
      ASSERT_TRUE(WriteGCodeFile(FoamJobOf(*project), 0, 0, path, f));
    }
    const foam_test::Rs274Result run = foam_test::RunRs274(path, f, path + ".run");
    ASSERT_TRUE(run.ok) << run.log;
    // In inverse time (the user form's default feed) a move shorter than a
    // micrometre on both carriages is left out; every other point is a move.
    const bool inverseTime =
        preset || project->FoamJob.GCodeStrategy.TipoCalcoloF == static_cast<int32_t>(FeedMode::InverseTime);
    size_t m = 0;
    int last = -1;
    for (int i = 0; i < left.GetSize(); ++i) {
      if (inverseTime && last >= 0 &&
          std::max(std::hypot(left[i].x - left[last].x, left[i].y - left[last].y),
                   std::hypot(right[i].x - right[last].x, right[i].y - right[last].y)) < 0.001)
        continue;
      last = i;
      ASSERT_LT(m, run.moves.size()) << "point " << i;
      const auto& move = run.moves[m++];
      ASSERT_NEAR(move[0], left[i].x, 6e-5) << i;
      ASSERT_NEAR(move[1], left[i].y, 6e-5) << i;
      ASSERT_NEAR(move[2], right[i].x, 6e-5) << i;
      ASSERT_NEAR(move[3], right[i].y, 6e-5) << i;
    }
    EXPECT_EQ(m, run.moves.size());
  }
  if (!foam_test::HaveEzdxf()) GTEST_SKIP() << "python3-ezdxf is not installed";
  for (const DxfPathMode mode :
       {DxfPathMode::Polyline, DxfPathMode::PolylinesBySpeed, DxfPathMode::Lines, DxfPathMode::Points}) {
    const std::string path = env.dir.File("left" + std::to_string(static_cast<int>(mode)) + ".dxf");
    ASSERT_TRUE(WritePathDxf(path, left, mode));
    EXPECT_EQ(platform::testing::RunOutsideProgram(
                  {foam_test::SystemPython(), "-c",
                   "import ezdxf,sys; a=ezdxf.readfile(sys.argv[1]).audit(); sys.exit(1 if a.has_errors else 0)",
                   path},
                  "/dev/null"),
              0)
        << "ezdxf audit of mode " << static_cast<int>(mode);
  }
}

}  // namespace
