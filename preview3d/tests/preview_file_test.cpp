/*
 * Compares saved preview files byte for byte with strings put together by hand, and checks the
 * vertex data written into them. I32, F32, F64 and Text encode single fields, and the tests join
 * these in file order: header, part count, parts with their lists, and the closing grid. A change
 * to a field's width, order or version text therefore breaks these comparisons. The later tests
 * call the vertex functions directly and read normals out of the raw bytes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"
#include "platform/user_interaction.h"
#include "preview3d/preview_model.h"
#include "preview3d/vertex_data.h"

namespace {

// Copies the value's bytes as they lie in memory, so the expected strings follow the byte order of
// the machine running the tests.
std::string I32(int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
std::string F32(float v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
std::string F64(double v) { return std::string(reinterpret_cast<const char*>(&v), 8); }
// A four-byte length and then the characters with no terminator: \"Wing\" takes 8 bytes and an
// empty text takes 4.
std::string Text(const std::string& s) { return I32(static_cast<int32_t>(s.size())) + s; }

// The empty grid object that ends every file.
const std::string kEmptyGrid = Text("v2.00") + Text("Unnamed") + I32(1) + I32(0) + I32(0) + I32(0) + I32(1) +
                               I32(1) + I32(0) + I32(0) + F64(0) + F64(0) + F64(0) + I32(1) + I32(0) + I32(0) +
                               I32(0) + I32(0) + I32(0);

std::string Saved(CDati3DView& model, const platform::testing::TempDir& dir) {
  const std::string path = dir.File("3Dv3.d3v");
  EXPECT_TRUE(model.Save(path, 1));
  return dir.Read("3Dv3.d3v");
}

// Three ranges of 0 to 1000 with 500 as their middles. The tests using this header never call
// UpdateExtents, so the same header is expected even when the model holds geometry.
const std::string kHeader = Text("v3.00") + F32(0) + F32(1000) + F32(0) + F32(1000) + F32(0) + F32(1000) + F32(500) +
                            F32(500) + F32(500) + I32(255) + I32(0) + Text("v1.00");

TEST(PreviewFile, EmptyModelIsTheHeaderAndTheEmptyGrid) {
  platform::testing::TempDir dir;
  CDati3DView model(nullptr);
  EXPECT_EQ(Saved(model, dir), kHeader + I32(0) + kEmptyGrid);
}

TEST(PreviewFile, MeshAndStripCarryTheirVertexDataAndTransform) {
  platform::testing::TempDir dir;
  CDati3DView model(nullptr);
  Part3D* part = model.parts.FindOrAdd("Wing", true);
  Mesh3D* mesh = part->meshes.AddMesh();
  mesh->colour = 0x0000FF;  // red
  mesh->triangles.Add({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  Object3D* strip = part->objects.AddObject();
  strip->primitive = static_cast<int>(Primitive3D::StripWithNormals);
  for (const CPoint3D& p : {CPoint3D(0, 0, 0), CPoint3D(1, 0, 0), CPoint3D(0, 1, 0), CPoint3D(1, 1, 0)})
    strip->vertices.Add(p);
  part->objects.AddObject();  // empty: purged, never written
  const std::string bytes = Saved(model, dir);

  std::string identity;
  // Three rows of four doubles, 96 bytes, with ones on the diagonal.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) identity += F64(r == c ? 1 : 0);
  const std::string transform = Text("v1.00") + identity;
  // Seven four-byte fields, 28 bytes: position, normal, colour. Three vertices make the 84 and
  // four the 112 that stand before the vertex data. z and the first two normal components are
  // fixed at 0 because the shapes lie in the xy plane.
  auto vertex = [](float x, float y, float nz, uint32_t colour) {
    return F32(x) + F32(y) + F32(0) + F32(0) + F32(0) + F32(nz) + I32(static_cast<int32_t>(colour));
  };
  // Full red is scaled by 0.7, 178.5 cut to 178, and moves from the low byte to bits 16 to 23
  // under a full alpha.
  const uint32_t red = 0xFF000000u | (178u << 16);
  const std::string meshRecord = Text("v3.00") + Text("Unnamed") + I32(1) + I32(0x0000FF) + I32(1) + I32(0) + I32(1) +
                                 I32(1) + I32(84) + vertex(0, 0, 1, red) + vertex(1, 0, 1, red) +
                                 vertex(0, 1, 1, red) + I32(0) + transform + I32(0) + I32(0);
  // Odd strip vertices are wound the other way: their normal is turned back.
  const uint32_t black = 0xFF000000u;
  const std::string stripRecord = Text("v2.00") + Text("Unnamed") + I32(1) + I32(0) + I32(3) + I32(0) + I32(1) +
                                  I32(1) + I32(0) + I32(0) + F64(0) + F64(0) + F64(0) + I32(1) + I32(4) + I32(112) +
                                  vertex(0, 0, 1, black) + vertex(1, 0, 1, black) + vertex(0, 1, 1, black) +
                                  vertex(1, 1, 1, black) + I32(0) + transform + I32(0) + I32(0);
  // Inside the part the meshes come first, then the objects, then the pictures and one more list.
  // The object count is 1, not 2, because the empty object is dropped while saving.
  const std::string expected = kHeader + I32(1) + Text("v2.00") + Text("Wing") + I32(1) + Text("v2.00") + I32(1) +
                               meshRecord + Text("v2.00") + I32(1) + stripRecord + Text("v2.00") + I32(0) +
                               Text("v2.00") + I32(0) + kEmptyGrid;
  EXPECT_EQ(bytes, expected);
}

TEST(PreviewFile, ATileWhoseBitmapWasDeletedStoresNoImage) {
  platform::testing::TempDir dir;
  CDati3DView model(nullptr);
  Picture3D* picture = model.parts.FindOrAdd("Plan", true)->pictures.AddPicture();
  // The contents go into the file as they are, without being decoded, so short texts can stand in
  // for bitmaps.
  const std::string bitmaps[2] = {dir.Write("Piano.bmp", "BMtile0"), dir.Write("Piano1.bmp", "BMtile1")};
  for (int i = 0; i < 2; ++i) {
    PictureTile3D* tile = picture->AddTile();
    tile->bitmapPath = bitmaps[i];
    tile->SetCorners({i * 10.0, 0, 0}, {i * 10.0 + 10, 0, 0}, {i * 10.0 + 10, 5, 0}, {i * 10.0, 5, 0});
  }
  picture->AddTile();  // never placed: purged
  // Removed after the tile was set up, so the path is still recorded when saving finds no file
  // behind it.
  std::filesystem::remove(bitmaps[1]);
  const std::string bytes = Saved(model, dir);

  auto tile = [](double x0, const std::string& image) {
    const double c[4][2] = {{x0, 0}, {x0 + 10, 0}, {x0 + 10, 5}, {x0, 5}};
    std::string corners;
    // Two triangles that share the diagonal between corners 0 and 2, written as six points of
    // three doubles.
    for (int k : {0, 1, 2, 0, 2, 3}) corners += F64(c[k][0]) + F64(c[k][1]) + F64(0);
    return Text("v1.00") + I32(1) + I32(6) + corners + Text("Piano.bmp") + Text(image);
  };
  // Both placed tiles are counted, including the one without its file: it keeps its corners and
  // texture name, and its image is a text of length 0.
  const std::string expected = kHeader + I32(1) + Text("v2.00") + Text("Plan") + I32(1) + Text("v2.00") + I32(0) +
                               Text("v2.00") + I32(0) + Text("v2.00") + I32(1) + Text("v2.00") + Text("Unnamed") +
                               I32(1) + I32(0) + I32(2) + tile(0, "BMtile0") + tile(10, "") + Text("v2.00") + I32(0) +
                               kEmptyGrid;
  EXPECT_EQ(bytes, expected);
}

TEST(PreviewFile, AFailedWriteIsReportedWithTheFileName) {
  platform::testing::TempDir dir;
  platform::testing::RecordingUserInteraction ui;
  platform::ScopedUserInteraction scoped(ui);
  CDati3DView model(nullptr);
  // The folder \"gone\" is never created, so the file cannot be opened for writing.
  const std::string missing = dir.File("gone/3Dv3.d3v");
  EXPECT_FALSE(model.Save(missing, 1));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].text.find(missing), std::string::npos) << ui.messages[0].text;

}

TEST(VertexData, ColoursAndPrimitiveNormals) {
  // 255 x 0.7 cut to 178 is 0xB2. In the next line the blue 0xFF becomes 0xB2, the green 0x80
  // becomes 89 or 0x59, and the alpha of 128 goes into the top byte.
  EXPECT_EQ(preview3d::VertexColour(0x0000FF, 255), 0xFFB20000u) << "red at 0.7";
  EXPECT_EQ(preview3d::VertexColour(0xFF8000, 128), 0x800059B2u);
  // A planar fan takes its one normal from the first usable triple; flip turns it.
  Object3D fan;
  fan.primitive = static_cast<int>(Primitive3D::PlanarFan);
  // The first three points lie on one line and give no normal. The next triple, (0,0,0), (2,0,0),
  // (2,0,1), has the cross product (0, -2, 0), hence -1 along y without flip.
  for (const CPoint3D& p : {CPoint3D(0, 0, 0), CPoint3D(1, 0, 0), CPoint3D(2, 0, 0), CPoint3D(2, 0, 1)})
    fan.vertices.Add(p);
  for (const int flip : {0, 1}) {
    fan.flip = flip;
    const auto data = preview3d::ObjectVertexData(fan, 255);
    ASSERT_EQ(data.size(), 4u * preview3d::kFaceVertexBytes);
    for (int v = 0; v < 4; ++v) {
      float ny = 0;
      // 16 bytes in: three floats of position and the normal's x come first.
      std::memcpy(&ny, data.data() + v * preview3d::kFaceVertexBytes + 16, 4);
      EXPECT_FLOAT_EQ(ny, flip ? 1.0f : -1.0f) << "vertex " << v;
    }
  }
  // A ridge: its two faces share the edge from (0,0,0) to (1,0,0), whose
  // vertices take the mean of both normals; a vertex of one face keeps its own.
  Mesh3D roof;
  // The faces have normals along (0, -1, 1) and (0, 1, 1), whose mean points straight up. Vertex 0
  // and vertex 5, the second face's last corner, lie on the shared edge; vertex 2 is the first
  // face's own tip.
  roof.triangles.Add({0, 0, 0}, {1, 0, 0}, {0, 1, 1});
  roof.triangles.Add({0, 0, 0}, {0, -1, 1}, {1, 0, 0});
  const auto data = preview3d::MeshVertexData(roof, 255);
  ASSERT_EQ(data.size(), 2u * 84);
  auto normal = [&](int vertex) {
    float n[3];
    std::memcpy(n, data.data() + vertex * preview3d::kFaceVertexBytes + 12, 12);
    return CPoint3D(n[0], n[1], n[2]);
  };
  EXPECT_LT(normal(0).ManhattanDistance({0, 0, 1}), 1e-6);
  EXPECT_LT(normal(5).ManhattanDistance({0, 0, 1}), 1e-6);
  EXPECT_LT(normal(2).ManhattanDistance({0, -std::sqrt(0.5), std::sqrt(0.5)}), 1e-6);
}

// A ridge whose second face meets the first at corners moved by a little:
// within 1e-5 on every axis they are the same corners and share the mean
// normal, further off each face keeps its own; wherever the ridge lies,
// also across the boundaries the positions are filed by.
TEST(VertexData, CornersWithinTheToleranceShareTheirNormal) {
  // Some starts make the shift cross a round value: 0.01 - 2e-6 moved by 4e-6 ends above 0.01, and
  // 1e-6 moved by -6e-6 ends below 0. Corners on either side must still find each other.
  struct Case {
    double shift;  // of the second face's ridge corners, on every axis
    CPoint3D at;   // where the ridge starts
    bool shared;
  } cases[] = {
      {0.0, {0, 0, 0}, true},        {4e-6, {0, 0, 0}, true},         {-9e-6, {0, 0, 0}, true},
      {3e-5, {0, 0, 0}, false},      {-2e-5, {0, 0, 0}, false},       {4e-6, {0.01 - 2e-6, 0.02 - 1e-6, -1e-6}, true},
      {-6e-6, {1e-6, 1e-6, 1e-6}, true}, {3e-5, {0.01 - 1e-5, 0, 0}, false}, {8e-6, {-0.01 - 3e-6, 5.03, 7.0}, true},
  };
  for (const Case& c : cases) {
    const CPoint3D a = c.at, b = CPoint3D::Add(c.at, {1, 0, 0});
    const CPoint3D d{c.shift, c.shift, c.shift};
    Mesh3D roof;
    roof.triangles.Add(a, b, CPoint3D::Add(c.at, {0, 1, 1}));
    // Just the two ridge corners move; the tip stays, so the shift tilts this face slightly. At
    // -9e-6 the mean normal leans by about 4.5e-6, inside the 1e-5 allowed below.
    roof.triangles.Add(CPoint3D::Add(a, d), CPoint3D::Add(c.at, {0, -1, 1}), CPoint3D::Add(b, d));
    const auto data = preview3d::MeshVertexData(roof, 255);
    ASSERT_EQ(data.size(), 6u * preview3d::kFaceVertexBytes);
    float n[3];
    std::memcpy(n, data.data() + 12, 12);  // the first face's first corner
    const CPoint3D want = c.shared ? CPoint3D(0, 0, 1) : CPoint3D(0, -std::sqrt(0.5), std::sqrt(0.5));
    EXPECT_LT(CPoint3D(n[0], n[1], n[2]).ManhattanDistance(want), 1e-5)
        << "shift " << c.shift << " at " << c.at.x << ", " << c.at.y << ", " << c.at.z;
  }
}

}  // namespace
