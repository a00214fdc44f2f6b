#pragma once
// The square fixture job (a 100 x 100 square profiled with a 6 mm tool, 3
// deep, in a 140 x 140 x 20 stock whose Z origin is its top) and LinuxCNC's
// rs274 run on the G-code written for it.

#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cam/paths.h"
#include "cam/tests/cam_test_support.h"
#include "cam/toolpath_moves.h"
#include "platform/testing/outside_program.h"


namespace cam::testing {

inline CToolpath SquareJob(CQvxCurves& c) {
  CQvxCurve& square = MakeRegion(c, Box(0, 0, 100, 100));
  CToolpath t = MakeToolpath(CToolpath::kProfile, 6, {square.GetId()});
  t.name = "Square";
  t.safeZ = 5, t.homeX = -10, t.homeY = -10, t.homeZ = 20;
  t.tool.feedRate = 20, t.tool.plungeRate = 5, t.tool.spindleSpeed = 18000, t.tool.toolNumber = 3;
  EXPECT_EQ(UpdateToolpathGeometry(t, c, true), "");
  return t;
}

inline StockBlock SquareJobStock() {
  StockBlock stock;
  stock.rect = CRectD(-20, 120, 120, -20);
  stock.thickness = 20;
  stock.originOnTop = true;
  return stock;
}

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline bool HaveRs274() {
  for (const char* dir : {"/usr/bin/", "/usr/local/bin/", "/bin/"})
    if (::access((std::string(dir) + "rs274").c_str(), X_OK) == 0) return true;
  return false;
}

// rs274 -g program canon, its output into log; the exit status.
using platform::testing::RunRs274;

struct Point3 {
  double x, y, z;
};

// The end points the interpreter moved through.
inline std::vector<Point3> Rs274Points(const std::string& canon) {
  std::vector<Point3> points;
  const std::regex motion(R"((STRAIGHT_TRAVERSE|STRAIGHT_FEED|ARC_FEED)\(([^)]*)\))");
  for (std::sregex_iterator m(canon.begin(), canon.end(), motion), e; m != e; ++m) {
    std::vector<double> v;
    std::stringstream values((*m)[2].str());
    for (std::string field; std::getline(values, field, ',');) v.push_back(std::stod(field));
    if ((*m)[1] == "ARC_FEED" && v.size() >= 6)
      points.push_back({v[0], v[1], v[5]});
    else if (v.size() >= 3)
      points.push_back({v[0], v[1], v[2]});
  }
  return points;
}

}  // namespace cam::testing
