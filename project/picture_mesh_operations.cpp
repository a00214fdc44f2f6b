/*
 * Ties the plan picture's pixels to the wing's millimetres and joins the wing's surface meshes
 * into one. UpdateImageScale derives the millimetre calibration points from the pixel ones;
 * ImageMillimetresPerPixel reads the scale back from both, and the background, the picture
 * rectangle and the picture tile depend on it. So UpdateImageScale has to run after a change of
 * the pixel points or of LunghezzaMM, before the others are used.
 */
#include "project/picture_mesh_operations.h"

#include "drawing/cad_drawing.h"
#include "platform/paths.h"
#include "platform/string_table.h"
#include "project/progetto.h"

namespace {

// The half wings meet when they stand no further apart than this.
constexpr double kHalfWingsTouchMM = 1e-7;

// The picture tile's name in its part.
constexpr const char* kPlanPictureName = "Plan Picture";

bool HasSingleMesh(const Mesh3DList& list) { return list.GetSize() == 1; }

}  // namespace

bool AttachBackgroundImage(CProgetto& p) {
  CCadDrawing* drawing = p.GetMainDrawing();
  if (!drawing) return !p.ESISTE_IMMAGINE;
  // Cleared before the checks, so a project without a picture, or with its file missing, does not
  // keep the old background.
  drawing->ClearBackground();
  if (!p.ESISTE_IMMAGINE) return true;
  const std::string path = p.ViewGifPath(1);
  if (!platform::paths::FileExists(path)) return false;
  drawing->background.path = path;
  return drawing->LoadBackgroundImage(ImageMillimetresPerPixel(p)) != 0;
}

bool UpdateImageScale(CProgetto& p, std::string* error) {
  if (!p.ESISTE_IMMAGINE) {
    p.Punto1ImmagineMM = {0.0, 0.0};
    p.Punto2ImmagineMM = {p.LunghezzaMM, 0.0};
    p.SizeImmaginePixelCx = p.SizeImmaginePixelCy = 0;
    p.Punto1ImmaginePixelX = p.Punto1ImmaginePixelY = 0;
    p.Punto2ImmaginePixelX = p.Punto2ImmaginePixelY = 0;
    return true;
  }
  const int dx = p.Punto2ImmaginePixelX - p.Punto1ImmaginePixelX;
  if (dx == 0) {
    if (error)
      *error = platform::FormatText(platform::text_id::kPictureCalibrationNoScale,
                                    std::to_string(p.Punto1ImmaginePixelX));
    return false;
  }
  // With LunghezzaMM 1000 and points at pixel x 100 and 600, s is 1000 / 500 = 2 and the points
  // land at x 200 and 1200.
  const double s = p.LunghezzaMM / dx;
  p.Punto1ImmagineMM.x = s * p.Punto1ImmaginePixelX;
  p.Punto2ImmagineMM.x = s * p.Punto2ImmaginePixelX;
  // Pixel rows count downwards and millimetres upwards: at 2 mm per pixel, row 300 of a picture
  // 400 pixels high gives y = 2 * (400 - 300) = 200.
  p.Punto1ImmagineMM.y = s * (p.SizeImmaginePixelCy - p.Punto1ImmaginePixelY);
  p.Punto2ImmagineMM.y = s * (p.SizeImmaginePixelCy - p.Punto2ImmaginePixelY);
  return true;
}

double ImageMillimetresPerPixel(const CProgetto& p) {
  const int dx = p.Punto2ImmaginePixelX - p.Punto1ImmaginePixelX;
  if (!p.ESISTE_IMMAGINE || dx == 0) return 1.0;
  return (p.Punto2ImmagineMM.x - p.Punto1ImmagineMM.x) / dx;
}

CRectD PlanPictureRectangle(const CProgetto& p) {
  CRectD r;
  if (!p.ESISTE_IMMAGINE) return r;
  const double s = ImageMillimetresPerPixel(p);
  r.right = s * p.SizeImmaginePixelCx;
  r.top = s * p.SizeImmaginePixelCy;
  return r;
}

Picture3D* PlacePlanPicture(const CProgetto& p, Part3D& part, double z) {
  if (!p.ESISTE_IMMAGINE) return nullptr;
  Picture3D* tile = nullptr;
  for (auto& item : part.pictures.items)
    if (item->name == kPlanPictureName) tile = item.get();
  if (!tile) {
    tile = part.pictures.AddPicture();
    tile->name = kPlanPictureName;
  }
  const CRectD r = PlanPictureRectangle(p);
  // A tile found by name is refilled, so repeated calls do not stack rectangles.
  tile->tiles.clear();
  // Counter-clockwise from the bottom-left corner, as the picture is seen from above.
  tile->AddTile()->SetCorners(CPoint3D(r.left, r.bottom, z), CPoint3D(r.right, r.bottom, z),
                              CPoint3D(r.right, r.top, z), CPoint3D(r.left, r.top, z));
  return tile;
}

void MirrorAcrossRoot(TriangleList& triangles) {
  for (int i = 0; i < triangles.GetSize(); ++i) {
    Triangle3D& t = triangles[i];
    CPoint3D v[3] = {t.Vertex(0), t.Vertex(1), t.Vertex(2)};
    for (auto& p : v) p.x = -p.x;
    t.SetVertices(v[0], v[1], v[2]);
    // Negating x alone reverses the winding; the flip restores it.
    t.Flip();
  }
  triangles.InvalidateCaches();
}

bool AppendWingMeshes(const CProgetto& p, const WingMeshLists& lists, Mesh3D& target, int mode) {
  // The checks come before the first append, so a refusal leaves target unchanged.
  if (mode == static_cast<int>(WingMeshMode::BothHalves) && p.DistanzaFraSemialiMM > kHalfWingsTouchMM) return false;
  for (int i : {0, 1, 3, 4})
    if (!HasSingleMesh(lists[i])) return false;
  if (mode < 0) return true;
  if (mode == static_cast<int>(WingMeshMode::HalfWing) || mode == static_cast<int>(WingMeshMode::MirroredHalfWing)) {
    for (int i : {0, 1, 3, 4}) target.triangles.Append(lists[i][0].triangles);
    if (mode == static_cast<int>(WingMeshMode::MirroredHalfWing)) MirrorAcrossRoot(target.triangles);
    return true;
  }
  if (mode == static_cast<int>(WingMeshMode::BothHalves)) {
    TriangleList half;
    // Joining both halves leaves out list 3, though the check above still requires it.
    for (int i : {0, 1, 4}) half.Append(lists[i][0].triangles);
    target.triangles.Append(half);
    // This mirrors half in place, so the unmirrored half has to be appended first.
    MirrorAcrossRoot(half);
    target.triangles.Append(half);
  }
  return true;
}
