// Reading, measuring and re-panelling checked against four-digit sections
// built from their closed-form thickness and mean line.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "airfoils/airfoil.h"
#include "airfoils/airfoil_database.h"
#include "airfoils/airfoil_library_import.h"
#include "airfoils/tests/four_digit_files.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"

namespace {

using platform::testing::RecordingUserInteraction;
using platform::testing::TempDir;

const FourDigitSection kSections[] = {
    {"NACA 0012", 0.00, 0.4, 0.12, true},  {"NACA 2412", 0.02, 0.4, 0.12, true},
    {"NACA 4415", 0.04, 0.4, 0.15, true},  {"NACA 6409", 0.06, 0.4, 0.09, true},
    {"NACA 0012", 0.00, 0.4, 0.12, false}, {"NACA 2412", 0.02, 0.4, 0.12, false},
    {"NACA 4415", 0.04, 0.4, 0.15, false}, {"NACA 6409", 0.06, 0.4, 0.09, false},
};

std::string Label(const FourDigitSection& s) {
  return std::string(s.name) + (s.closedTrailingEdge ? " closed, " : " open, ") + std::to_string(s.perSide) +
         " stations";
}

// The section as an airfoil in percent of chord, as a reader should give it.
CAirfoil SectionAirfoil(const FourDigitSection& s) {
  CAirfoil a;
  a.Nome = s.name;
  for (const ContourPoint& p : s.Upper()) a.XYSup.AddPoint(100.0 * p.x, 100.0 * p.y);
  for (const ContourPoint& p : s.Lower()) a.XYInf.AddPoint(100.0 * p.x, 100.0 * p.y);
  return a;
}

// Largest distance, in chord units, between the read points and the section's.
double LargestOffset(const CPointArray& read, const std::vector<ContourPoint>& section) {
  if (read.GetSize() != static_cast<int>(section.size())) return 1e9;
  double worst = 0.0;
  for (int i = 0; i < read.GetSize(); ++i) {
    worst = std::max(worst, std::hypot(read[i].x / 100.0 - section[i].x, read[i].y / 100.0 - section[i].y));
  }
  return worst;
}

// Thickness and camber in chord units within 1e-4, positions within 0.005.
constexpr double kFigureTolerance = 1e-4;
constexpr double kPositionTolerance = 0.005;

TEST(FourDigitSectionTest, BothLayoutsReadAsTheSectionItself) {
  TempDir dir;
  RecordingUserInteraction ui;
  for (const FourDigitSection& s : kSections) {
    const std::string selig = dir.Path() + "/selig.dat", lednicer = dir.Path() + "/lednicer.dat";
    ASSERT_TRUE(WriteSelig(selig, s) && WriteLednicer(lednicer, s)) << Label(s);
    for (const std::string& path : {selig, lednicer}) {
      for (bool normalise : {false, true}) {
        CAirfoil a;
        ASSERT_EQ(a.ReadDat(path, false, normalise, false), 1) << Label(s) << " " << path;
        EXPECT_EQ(a.Nome, s.name);
        EXPECT_LT(LargestOffset(a.XYSup, s.Upper()), 1e-9) << Label(s) << " " << path << " upper";
        EXPECT_LT(LargestOffset(a.XYInf, s.Lower()), 1e-9) << Label(s) << " " << path << " lower";
        a.ComputeMaxima();
        EXPECT_NEAR(a.MaxCamber, 100.0 * s.camber, 100.0 * kFigureTolerance) << Label(s) << " " << path;
        if (s.camber > 0.0) {
          EXPECT_NEAR(a.MaxCamberSuCorda, 100.0 * s.camberPos, 100.0 * kPositionTolerance) << Label(s) << " " << path;
        }
      }
    }
    // The ".cor" layout: the same points, the name after them.
    const std::string cor = dir.Path() + "/section.cor";
    ASSERT_TRUE(WriteCor(cor, s)) << Label(s);
    for (bool normalise : {false, true}) {
      CAirfoil a;
      ASSERT_EQ(a.ReadCor(cor, normalise, false, false), 1) << Label(s) << " .cor";
      EXPECT_EQ(a.Nome, s.name);
      EXPECT_LT(LargestOffset(a.XYSup, s.Upper()), 1e-9) << Label(s) << " .cor upper, normalise " << normalise;
      EXPECT_LT(LargestOffset(a.XYInf, s.Lower()), 1e-9) << Label(s) << " .cor lower, normalise " << normalise;
    }
  }
  EXPECT_TRUE(ui.messages.empty());
}

// The road of the selection dialog: a file imported into the library and
// chosen from it comes back as written (at the library's single precision),
// the nose of a cambered section that runs ahead of its leading-edge point
// and an open trailing edge included.
TEST(FourDigitSectionTest, ImportedIntoTheLibraryAndChosenComesBackAsWritten) {
  TempDir dir;
  RecordingUserInteraction ui;
  ASSERT_TRUE(CAirfoilDatabase::CreateLibraryFile(dir.File("library.db")));
  ASSERT_TRUE(OpenLibraryDatabase(dir.File("library.db")));
  constexpr double kSinglePrecision = 2e-7;  // of the chord, for coordinates in percent
  for (const FourDigitSection& s : kSections) {
    const std::string selig = dir.Path() + "/selig.dat", lednicer = dir.Path() + "/lednicer.dat";
    ASSERT_TRUE(WriteSelig(selig, s) && WriteLednicer(lednicer, s)) << Label(s);
    for (const std::string& path : {selig, lednicer}) {
      const LibraryImportReport r = ImportIntoLibrary(AirfoilFileKind::Dat, {path}, true);
      ASSERT_EQ(r.added.size(), 1u) << Label(s) << " " << path;
      CAirfoil chosen;
      ASSERT_TRUE(chosen.LoadFromLibrary(r.added.front(), false, LibraryDatabase())) << r.added.front();
      EXPECT_TRUE(chosen.IsNormalised()) << Label(s) << " " << path;
      chosen.Normalise();  // as the dialog hands it on
      EXPECT_LT(LargestOffset(chosen.XYSup, s.Upper()), kSinglePrecision) << Label(s) << " " << path << " upper";
      EXPECT_LT(LargestOffset(chosen.XYInf, s.Lower()), kSinglePrecision) << Label(s) << " " << path << " lower";
    }
  }
  CloseLibraryDatabase();
}

// The import of the selection dialog checks the ends of what it read.
TEST(FourDigitSectionTest, OpenTrailingEdgesReadWithoutMessagesAndBadEndsStillWarn) {
  TempDir dir;
  RecordingUserInteraction ui;
  for (const FourDigitSection& s : kSections) {
    const std::string path = dir.Path() + "/section.dat";
    ASSERT_TRUE(WriteSelig(path, s));
    for (bool normalise : {false, true}) {
      ui.messages.clear();
      CAirfoil a;
      EXPECT_EQ(a.ReadDat(path, true, normalise, false), 1) << Label(s);
      EXPECT_TRUE(ui.messages.empty()) << Label(s) << ": " << (ui.messages.empty() ? "" : ui.messages[0].text);
    }
  }
  // Ends that are really off: a lower surface stopping short of the chord's
  // end, and a whole trailing edge standing off it.
  struct Case {
    const char* what;
    double upperEndX, upperEndY, lowerEndX, lowerEndY;
    bool upperWarns, lowerWarns;
  } cases[] = {
      {"open, across the end", 100.03, 0.3, 99.97, -0.3, false, false},
      {"lower short of the end", 100.0, 0.0, 99.9, 0.0, false, true},
      {"lower short, upper right", 100.0, 0.3, 99.5, -0.3, false, true},
      {"both beyond the end", 100.5, 0.3, 100.5, -0.3, true, true},
  };
  for (const Case& c : cases) {
    CAirfoil a = SectionAirfoil(kSections[2]);
    a.XYSup[a.XYSup.GetSize() - 1] = CPoint2D(c.upperEndX, c.upperEndY);
    a.XYInf[a.XYInf.GetSize() - 1] = CPoint2D(c.lowerEndX, c.lowerEndY);
    ui.messages.clear();
    bool hard = true;
    EXPECT_EQ(a.Validate(hard, true), c.upperWarns || c.lowerWarns ? 0 : 1) << c.what;
    EXPECT_FALSE(hard) << c.what;
    EXPECT_EQ(ui.Saw("Last X upper coordinate  not equal to 100."), c.upperWarns) << c.what;
    EXPECT_EQ(ui.Saw("Last X lower coordinate  not equal to 100."), c.lowerWarns) << c.what;
  }
}

// Both measures take the thickness as upper minus lower at the same x, and
// the camber as their mean there, above the chord line. The mean line is flat at its top, so its
// position is the loosest figure.
TEST(FourDigitSectionTest, BothMeasuresGiveTheClosedFormFigures) {
  // The vertical thickness of a cambered four-digit section is not its
  // nominal one: these are the figures the closed form itself gives.
  {
    double t, tx, c, cx;
    kSections[2].VerticalMaxima(t, tx, c, cx);
    EXPECT_NEAR(t, 0.15020, 5e-6);
    kSections[3].VerticalMaxima(t, tx, c, cx);
    EXPECT_NEAR(t, 0.09028, 5e-6);
    EXPECT_NEAR(tx, 0.2920, 5e-5);
  }
  // At 41 stations the points near the maxima are 0.04 c apart: only a
  // maximum taken between points meets the position tolerance.
  struct Density {
    int perSide;
    double figure, position, camberPosition;
  } densities[] = {{160, 1e-4, 5e-4, 2e-3}, {41, 1e-3, 0.005, 0.01}};
  for (const Density& d : densities)
  for (FourDigitSection s : kSections) {
    s.perSide = d.perSide;
    double tTrue, txTrue, cTrue, cxTrue;
    s.VerticalMaxima(tTrue, txTrue, cTrue, cxTrue);
    const std::string what = Label(s);
    CAirfoil a = SectionAirfoil(s);
    a.ComputeMaxima();
    double t, tPos, c, cPos, r, gap;
    a.MeasureShape(t, tPos, c, cPos, r, gap);
    EXPECT_NEAR(a.MaxSpessore / 100.0, tTrue, d.figure) << what;
    EXPECT_NEAR(a.MaxSpessoreSuCorda / 100.0, txTrue, d.position) << what;
    EXPECT_NEAR(a.MaxCamber / 100.0, cTrue, d.figure) << what;
    EXPECT_NEAR(t, tTrue, d.figure) << what;
    EXPECT_NEAR(tPos, txTrue, d.position) << what;
    EXPECT_NEAR(c, cTrue, d.figure) << what;
    if (s.camber > 0.0) {
      EXPECT_NEAR(a.MaxCamberSuCorda / 100.0, cxTrue, d.camberPosition) << what;
      EXPECT_NEAR(cPos, cxTrue, d.camberPosition) << what;
    }
  }
}

TEST(FourDigitSectionTest, MeasuringLeavesThePointsAsTheyWere) {
  for (const FourDigitSection& s : {kSections[2], kSections[7]}) {
    CAirfoil a = SectionAirfoil(s);
    const CAirfoil before = a;
    double t, tPos, c, cPos, r, gap;
    a.MeasureShape(t, tPos, c, cPos, r, gap);
    a.ApplyShape(t, tPos, c, cPos, r, gap);
    ASSERT_EQ(a.XYSup.GetSize(), 160) << Label(s);
    ASSERT_EQ(a.XYInf.GetSize(), 160) << Label(s);
    for (int i = 0; i < 160; ++i) {
      EXPECT_EQ(a.XYSup[i].x, before.XYSup[i].x);
      EXPECT_EQ(a.XYSup[i].y, before.XYSup[i].y);
      EXPECT_EQ(a.XYInf[i].x, before.XYInf[i].x);
      EXPECT_EQ(a.XYInf[i].y, before.XYInf[i].y);
    }
  }
}

TEST(FourDigitSectionTest, RepanelledSurfacesMeetAtTheLeadingEdge) {
  struct Case {
    int section, nodes;
  } cases[] = {{0, 60}, {0, 61}, {0, 140}, {2, 60}, {2, 140}, {3, 141}, {6, 140}};
  for (const Case& c : cases) {
    const FourDigitSection& s = kSections[c.section];
    CAirfoil a = SectionAirfoil(s);
    ASSERT_TRUE(a.Repanel(c.nodes, 1.0f, 0.15f, 0.2f, 1.0f, 1.0f, 1.0f, 1.0f)) << Label(s) << " " << c.nodes;
    const std::string what = Label(s) + " at " + std::to_string(c.nodes) + " nodes";
    // Every node but the shared leading edge lies on its own surface.
    const auto upper = NacaFourDigit(s.camber, s.camberPos, s.thickness, 4001, s.closedTrailingEdge);
    const std::vector<ContourPoint> upperLine(upper.begin(), upper.begin() + 4001);
    const std::vector<ContourPoint> lowerLine(upper.begin() + 4000, upper.end());
    for (int i = 1; i < a.XYSup.GetSize(); ++i) {
      const double px = a.XYSup[i].x / 100.0, py = a.XYSup[i].y / 100.0;
      EXPECT_LT(DistanceToPolyline(upperLine, px, py), DistanceToPolyline(lowerLine, px, py)) << what << " upper " << i;
    }
    for (int i = 1; i < a.XYInf.GetSize(); ++i) {
      const double px = a.XYInf[i].x / 100.0, py = a.XYInf[i].y / 100.0;
      EXPECT_LT(DistanceToPolyline(lowerLine, px, py), DistanceToPolyline(upperLine, px, py)) << what << " lower " << i;
    }
    EXPECT_EQ(a.XYSup[0].x, a.XYInf[0].x) << what;
    EXPECT_EQ(a.XYSup[0].y, a.XYInf[0].y) << what;
    EXPECT_EQ(a.XYSup.GetSize() + a.XYInf.GetSize() - 1, c.nodes) << what << ": the nose is one of the nodes";
    // As the dialogs take it: normalised, then measured.
    a.Normalise();
    a.ComputeMaxima();
    if (s.camber == 0.0) {
      EXPECT_NEAR(a.MaxCamber, 0.0, 1e-6) << what;
      EXPECT_NEAR(a.MaxSpessore, 100.0 * s.thickness, 0.02) << what;
    } else {
      EXPECT_NEAR(a.MaxCamber, 100.0 * s.camber, 0.02) << what;
    }
  }
}

// Every layout and trailing edge, as read and re-panelled: the figures the
// modification dialog shows are the closed form's.
TEST(FourDigitSectionTest, FiguresOfReadAndRepanelledSectionsAreTheClosedForms) {
  TempDir dir;
  RecordingUserInteraction ui;
  const int nodeCounts[] = {0, 60, 61, 100, 140, 141, 200, 260, 299, 300};  // 0: as read
  for (const FourDigitSection& s : kSections) {
    double tTrue, txTrue, cTrue, cxTrue;
    s.VerticalMaxima(tTrue, txTrue, cTrue, cxTrue);
    const double rTrue = s.NoseCurvatureRadius();
    const ContourPoint upperEnd = s.Upper().back(), lowerEnd = s.Lower().back();
    const double gapTrue = upperEnd.y - lowerEnd.y;
    const std::string selig = dir.Path() + "/selig.dat", lednicer = dir.Path() + "/lednicer.dat";
    ASSERT_TRUE(WriteSelig(selig, s) && WriteLednicer(lednicer, s)) << Label(s);
    for (const std::string& path : {selig, lednicer}) {
      CAirfoil read;
      ASSERT_EQ(read.ReadDat(path, false, true, false), 1) << Label(s) << " " << path;
      ASSERT_LT(LargestOffset(read.XYSup, s.Upper()), 1e-9) << Label(s) << " " << path;
      ASSERT_LT(LargestOffset(read.XYInf, s.Lower()), 1e-9) << Label(s) << " " << path;
      for (int nodes : nodeCounts) {
        CAirfoil a = read;
        const std::string what = Label(s) + (path == selig ? ", Selig" : ", Lednicer") +
                                 (nodes ? ", " + std::to_string(nodes) + " nodes" : ", as read");
        if (nodes) {
          ASSERT_TRUE(a.Repanel(nodes, 1.0f, 0.15f, 0.2f, 1.0f, 1.0f, 1.0f, 1.0f)) << what;
        }
        double t, tPos, c, cPos, r, gap;
        a.MeasureShape(t, tPos, c, cPos, r, gap);
        EXPECT_NEAR(t, tTrue, 1e-4) << what;
        EXPECT_NEAR(tPos, txTrue, 2e-3) << what;
        EXPECT_NEAR(c, cTrue, 1e-4) << what;
        // Below 200 nodes the spline through the nodes does not yet hold
        // the nose's curvature, nor the mean line's flat top, this closely.
        const bool coarse = nodes > 0 && nodes < 200;
        if (s.camber > 0.0) {
          EXPECT_NEAR(cPos, cxTrue, coarse ? 5e-3 : 2e-3) << what;
        }
        EXPECT_NEAR(r / rTrue, 1.0, coarse ? 0.08 : 0.01) << what << ": " << r << " against " << rTrue;
        EXPECT_NEAR(gap, gapTrue, 1e-5) << what;
      }
    }
  }
  EXPECT_TRUE(ui.messages.empty());
}

// The radius the preview shows is the section's own curvature radius at its
// leading edge, as the modification dialog measures it; on a thin cambered
// section that is not the radius of the thickness form.
TEST(FourDigitSectionTest, LeadingEdgeRadiusIsTheNoseCurvature) {
  for (const FourDigitSection& s : kSections) {
    const CAirfoil a = SectionAirfoil(s);
    const double r = a.LeadingEdgeRadius() / 100.0;
    const double rTrue = s.NoseCurvatureRadius();
    EXPECT_NEAR(r / rTrue, 1.0, 0.03) << Label(s) << ": " << r << " against " << rTrue;
    CAirfoil measured = a;
    double t, tPos, c, cPos, rShape, gap;
    measured.MeasureShape(t, tPos, c, cPos, rShape, gap);
    EXPECT_NEAR(r, rShape, 1e-12) << Label(s) << ": the preview and the modification dialog agree";
  }
}

// A camber or a position asked for is the figure measured afterwards, with
// the other figures, the nose and the trailing edge where they were.
TEST(FourDigitSectionTest, FiguresAskedForAreTheFiguresMeasured) {
  struct Request {
    double camberFactor;  // of the section's camber; 1: unchanged
    double camberPos, thicknessPos;  // 0: unchanged
  } requests[] = {{0.5, 0, 0}, {1.5, 0, 0}, {0.75, 0, 0}, {1, 0.3, 0}, {1, 0.5, 0.35}, {1, 0, 0.35}};
  for (const FourDigitSection& s : {kSections[1], kSections[2], kSections[3], kSections[6]}) {
    for (const Request& q : requests) {
      CAirfoil a = SectionAirfoil(s);
      double t, tp, c, cp, r, g;
      a.MeasureShape(t, tp, c, cp, r, g);
      const double wantC = q.camberFactor * c, wantCp = q.camberPos ? q.camberPos : cp,
                   wantTp = q.thicknessPos ? q.thicknessPos : tp;
      const std::string what = Label(s) + " asked for camber " + std::to_string(wantC) + " at " +
                               std::to_string(wantCp) + ", thickest at " + std::to_string(wantTp);
      a.ApplyShape(t, wantTp, wantC, wantCp, r, g);
      EXPECT_EQ(a.XYSup[0].x, 0.0) << what;
      EXPECT_EQ(a.XYSup[0].y, 0.0) << what;
      double t2, tp2, c2, cp2, r2, g2;
      a.MeasureShape(t2, tp2, c2, cp2, r2, g2);
      EXPECT_NEAR(c2, wantC, 1e-4) << what;
      EXPECT_NEAR(cp2, wantCp, 2e-3) << what;
      EXPECT_NEAR(t2, t, 1e-4) << what;
      EXPECT_NEAR(tp2, wantTp, 2e-3) << what;
      EXPECT_NEAR(g2, g, 1e-4) << what;  // vertical: it follows the new slope at the end
      a.ComputeMaxima();
      EXPECT_NEAR(a.MaxCamber / 100.0, wantC, 1e-4) << what;
    }
  }
}

}  // namespace
