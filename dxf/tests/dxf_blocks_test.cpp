// Block references read from files of another project's DXF library land
// where that library itself explodes them (tests/blocks_truth.py): lines,
// circles, ellipses and spline ends, through nested, scaled, turned and
// mirrored references.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "drawing/entity_payloads.h"
#include "drawing/qvx_curves.h"
#include "dxf/dxf_drawing.h"
#include "dxf/tests/outside_python.h"
#include "geometry/kernel/geo_curve_query.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"

namespace {

using namespace drawing;

const std::string kData = VELKOR_TEST_DATA_DIR;

// A line (four numbers) or a circle (three).
struct Primitive {
  char kind;
  std::vector<double> v;
};

std::vector<Primitive> ReadTruth(const std::string& path) {
  std::vector<Primitive> out;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    Primitive p{};
    if (!(words >> p.kind)) continue;
    for (double x; words >> x;) p.v.push_back(x);
    out.push_back(p);
  }
  return out;
}

void Collect(const CQvxCurve& e, std::vector<Primitive>& out) {
  if (e.IsErased()) return;
  if (const CBlockRefData* b = e.GetBlockRefData()) {
    // Nested references are expanded into the same list.
    for (int i = 0; i < b->expansion->GetCount(); ++i) Collect(*b->expansion->GetAt(i), out);
    return;
  }
  if (e.GetKind() == kKindLine) {
    CPoint2D s, t;
    if (e.GetEndPoint(0, s) && e.GetEndPoint(1, t)) out.push_back({'L', {s.x, s.y, t.x, t.y}});
  } else if (e.GetKind() == kKindCircle) {
    CPoint2D c;
    if (e.GetCentre(0, c)) out.push_back({'C', {c.x, c.y, e.GetLength() / (2 * std::numbers::pi)}});
  } else if (e.GetKind() == kKindEllipse) {
    // A turned circle is kept as an ellipse of equal axes.
    GeoPoint c{};
    double a = 0, b = 0, rotation = 0;
    if (!QuerySplineCurve(e.GetCurve(), &c, &a, &b, &rotation)) return;
    if (std::fabs(a - b) <= 1e-9 * a) {
      out.push_back({'C', {c.x, c.y, a}});
    } else {
      out.push_back({'E', {c.x, c.y, std::max(a, b), std::min(a, b)}});
    }
  } else if (e.GetKind() == kKindSpline || e.GetKind() == kKindPolyline) {
    // A spline of control points comes in as the polyline of its flattened
    // pieces; the blocks hold no other polyline.
    CPoint2D s, t;
    if (e.GetEndPoint(0, s) && e.GetEndPoint(1, t)) out.push_back({'S', {s.x, s.y, t.x, t.y}});
  }
}

bool Same(const Primitive& a, const Primitive& b, double tolerance) {
  if (a.kind != b.kind || a.v.size() != b.v.size()) return false;
  auto near = [&](size_t i, size_t j) { return std::fabs(a.v[i] - b.v[j]) <= tolerance; };
  bool forward = true;
  for (size_t i = 0; i < a.v.size(); ++i) forward = forward && near(i, i);
  if (forward || (a.kind != 'L' && a.kind != 'S')) return forward;
  return near(0, 2) && near(1, 3) && near(2, 0) && near(3, 1);  // a mirrored piece may run backwards
}

std::string Describe(const Primitive& p) {
  std::ostringstream s;
  s.precision(12);
  s << p.kind;
  for (double x : p.v) s << ' ' << x;
  return s.str();
}

TEST(DxfBlocksTest, InsertsLandWhereTheOutsideLibraryExplodesThem) {
  platform::testing::TempDir dir;
  // The files are made by the outside library in the test, the fixture being its script.
  if (!dxf::testing::HaveEzdxf(dir.File("probe.log"))) GTEST_SKIP() << "python3-ezdxf is not installed";
  const std::string script = kData + "/../blocks_truth.py";
  ASSERT_TRUE(std::filesystem::exists(script)) << "missing " << script;
  ASSERT_EQ(dxf::testing::RunPython({script, dir.Path()}, dir.File("truth.log")), 0) << dir.Read("truth.log");
  platform::testing::RecordingUserInteraction ui;
  for (const char* name : {"blocks_r12", "blocks_r2018"}) {
    SCOPED_TRACE(name);
    const std::vector<Primitive> truth = ReadTruth(dir.File(std::string(name) + ".truth"));
    ASSERT_FALSE(truth.empty());
    CQvxCurves drawing;
    ASSERT_TRUE(dxf::ImportDxfFile(dir.File(std::string(name) + ".dxf"), drawing, nullptr));
    std::vector<Primitive> ours;
    int dimensions = 0;
    for (int i = 0; i < drawing.GetCount(); ++i) {
      const CQvxCurve& e = *drawing.GetAt(i);
      // The dimension beside the references is rebuilt from its points.
      if (e.IsDimension()) {
        ++dimensions;
        continue;
      }
      Collect(e, ours);
    }
    EXPECT_EQ(dimensions, 1);
    EXPECT_EQ(ours.size(), truth.size());
    std::vector<bool> used(ours.size());
    for (const Primitive& t : truth) {
      bool found = false;
      for (size_t i = 0; i < ours.size() && !found; ++i) {
        if (used[i] || !Same(t, ours[i], 1e-9)) continue;
        used[i] = found = true;
      }
      EXPECT_TRUE(found) << "nothing of ours at " << Describe(t);
    }
  }
}

}  // namespace
