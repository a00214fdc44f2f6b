// The exact results of the booleans and offsets on the benchmarks' own input,
// compared with digests checked in under tests/data: a faster algorithm must
// give the same geometry to the last bit. Each digest covers every edge's
// kind, sense, ends and midpoint written in hexadecimal floating point. Only
// when a result is meant to change are they written anew: run the tests once
// with VELKOR_WRITE_GOLDEN=1 and check the file in with the change.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/kernel/geo_contour_query.h"
#include "geometry/kernel/geo_curve_eval.h"
#include "geometry/kernel/geo_offset_contour.h"
#include "geometry/kernel/geo_region_boolean.h"
#include "geometry/kernel/testing/geo_tolerance_fixture.h"
#include "geometry/kernel/tests/four_digit_section.h"
#include "geometry/kernel/tests/kernel_test_support.h"
#include "geometry/kernel/tests/region_shapes.h"
#include "geometry/kernel/tests/region_test_support.h"

namespace {

// Appended, not concatenated: GCC 12 warns falsely on `string(...) + "/" + name`.
std::string DigestFile(const char* name) {
  std::string path(VELKOR_KERNEL_TEST_DATA_DIR);
  path += '/';
  path += name;
  return path;
}

bool WritingGolden() {
  const char* flag = std::getenv("VELKOR_WRITE_GOLDEN");
  return flag && std::string_view(flag) == "1";
}

// FNV-1a over the text of every region of the list.
class ResultDigest {
 public:
  void Add(const GeoList* regions) {
    for (void* r : GeoListRange(regions)) {
      const auto* region = static_cast<const GeoRegion*>(r);
      Text("R " + std::to_string(region->contours->count) + "\n");
      for (void* c : GeoListRange(region->contours)) {
        const auto* contour = static_cast<const GeoContour*>(c);
        Text("C " + std::to_string(contour->closed) + " " + std::to_string(EdgeCount(contour)) + "\n");
        for (void* e : GeoListRange(contour->edges)) {
          const auto* edge = static_cast<const GeoEdge*>(e);
          GeoPoint a{}, b{}, m{};
          const bool ends = EdgeStartPoint(edge, &a) && EdgeEndPoint(edge, &b);
          const bool mid = edge->curve && GetCurveMidPoint(edge->curve, &m);
          char line[256];
          std::snprintf(line, sizeof line, "%d %d %d %a %a %a %a %d %a %a\n", edge->curve ? edge->curve->kind : -1,
                        edge->sense, ends ? 1 : 0, a.x, a.y, b.x, b.y, mid ? 1 : 0, m.x, m.y);
          Text(line);
        }
      }
    }
  }
  std::string Hex() const {
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(hash_));
    return out;
  }

 private:
  void Text(std::string_view s) {
    for (unsigned char ch : s) hash_ = (hash_ ^ ch) * 1099511628211ull;
  }
  std::uint64_t hash_ = 14695981039346656037ull;
};

std::map<std::string, std::string> ReadDigests(const std::string& file, std::string* error) {
  std::map<std::string, std::string> digests;
  std::ifstream in(file);
  if (!in) {
    *error = "cannot read " + file;
    return digests;
  }
  std::string line;
  while (std::getline(in, line)) {
    const size_t tab = line.rfind('\t');
    if (line.empty() || line[0] == '#' || tab == std::string::npos) continue;
    digests[line.substr(0, tab)] = line.substr(tab + 1);
  }
  return digests;
}

// A case's name and the regions it returned.
using Results = std::vector<std::pair<std::string, std::string>>;

void CompareOrWrite(const std::string& file, const Results& results) {
  if (WritingGolden()) {
    std::ofstream out(file);
    out << "# Digests of exact kernel results (name, tab, digest); written by result_digest_test.cpp.\n";
    for (const auto& [name, digest] : results) out << name << '\t' << digest << '\n';
    ASSERT_TRUE(out.good()) << "cannot write " << file;
    return;
  }
  std::string error;
  const auto stored = ReadDigests(file, &error);
  ASSERT_TRUE(error.empty()) << error;
  for (const auto& [name, digest] : results) {
    auto it = stored.find(name);
    ASSERT_NE(it, stored.end()) << "no stored digest for " << name << " in " << file;
    EXPECT_EQ(digest, it->second) << name << ": the result's geometry changed";
  }
}

class ResultDigestTest : public GeoToleranceTest {};

// Union, intersection and difference of the generated operands at the
// benchmark's smaller sizes.
TEST_F(ResultDigestTest, RegionBooleansKeepTheirExactResults) {
  ApplyRegionShapeTolerances();
  Results results;
  for (RegionShapeKind kind : {RegionShapeKind::kStar, RegionShapeKind::kStarWithHoles, RegionShapeKind::kLobes}) {
    for (int edges : {100, 1000}) {
      GeoRegionPtr a(RegionFromRings(RegionShape(kind, edges, 0))), b(RegionFromRings(RegionShape(kind, edges, 1)));
      ASSERT_TRUE(a && b) << RegionShapeName(kind) << " " << edges;
      for (int op = 0; op < 3; ++op) {
        GeoRegionListPtr out(op == 0   ? UniteTwoRegions(a.get(), b.get(), nullptr)
                             : op == 1 ? IntersectTwoRegions(a.get(), b.get(), nullptr)
                                       : SubtractTwoRegions(a.get(), b.get(), nullptr));
        ASSERT_TRUE(out);
        ResultDigest digest;
        digest.Add(out.get());
        const char* names[] = {"union", "intersection", "difference"};
        results.emplace_back(std::string(RegionShapeName(kind)) + " " + std::to_string(edges) + " " + names[op],
                             digest.Hex());
      }
    }
  }
  CompareOrWrite(DigestFile("boolean_digests.txt"), results);
}

// Offsets of a section at 200, 1 000 and 5 000 vertices and of the whole sheet of
// ribs, each at the tolerances of its own extent.
TEST_F(ResultDigestTest, ContourOffsetsKeepTheirExactResults) {
  Results results;
  for (int n : {200, 1000, 5000}) {
    const std::vector<GeoPoint> ring = FourDigitOfVertices(n);
    ScopedGeoTolerance keep;
    ApplyExtentTolerance(LargestCoordinate(ring));
    GeoRegionPtr region(PolygonRegion(ring));
    ASSERT_TRUE(region) << n;
    for (double d : {-2.0, -0.5, 0.5, 2.0}) {
      GeoRegionListPtr out(OffsetRegion(region.get(), d, nullptr, nullptr));
      ResultDigest digest;
      digest.Add(out.get());
      results.emplace_back("section " + std::to_string(n) + " " + std::to_string(d), digest.Hex());
    }
  }
  std::vector<std::vector<GeoPoint>> ribs;
  double size = 0;
  for (int i = 0; i < kSheetRibs; ++i) {
    ribs.push_back(SheetRib(i));
    size = std::fmax(size, LargestCoordinate(ribs.back()));
  }
  ScopedGeoTolerance keep;
  ApplyExtentTolerance(size);
  std::vector<GeoRegionPtr> regions;
  for (const auto& r : ribs) {
    regions.emplace_back(PolygonRegion(r));
    ASSERT_TRUE(regions.back());
  }
  for (double d : {-0.5, 0.5}) {
    GeoRegionListPtr out(NewGeoList().release());
    for (const GeoRegionPtr& r : regions) OffsetRegion(r.get(), d, nullptr, out.get());
    EXPECT_EQ(out->count, kSheetRibs) << d;
    ResultDigest digest;
    digest.Add(out.get());
    results.emplace_back("ribs " + std::to_string(d), digest.Hex());
  }
  CompareOrWrite(DigestFile("offset_digests.txt"), results);
}

}  // namespace
