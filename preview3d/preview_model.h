#pragma once
// The 3D model of a wing project as the preview shows it: named parts, each
// with triangle meshes, primitive vertex objects and plan pictures, plus the
// preview's display settings.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "geometry/box3d.h"
#include "geometry/matrix3d.h"
#include "geometry/point2d.h"
#include "geometry/point3d.h"
#include "preview3d/triangle3d.h"

class CDati3DView;
class CSettingsFile;
namespace platform {
class ByteWriter;
}

// COLORREF: 0x00BBGGRR.
using Colorref = uint32_t;

// Deletes every owned item of a pointer list and empties it.
template <typename T>
void ClearOwnedObjects(std::vector<std::unique_ptr<T>>& list) {
  list.clear();
}

enum class Primitive3D { TriangleList = 0, PlanarStrip = 1, PlanarFan = 2, StripWithNormals = 3 };

// The default object name (string 64169).
inline constexpr const char* kUnnamed3D = "Unnamed";

class Mesh3D {
 public:
  explicit Mesh3D(CDati3DView* owner = nullptr) : owner(owner) {}
  virtual ~Mesh3D() = default;

  CBox3D GetExtents() const;
  bool HasGeometry() const { return !triangles.IsEmpty() || !segmentStarts.IsEmpty(); }

  CDati3DView* owner;
  std::string name = kUnnamed3D;
  int visible = 1;
  Colorref colour = 0;
  TriangleList triangles;
  int twoSided = 1;
  int mirror = 0;
  int drawOrder = 0;
  int reserved = -1;
  CMatrix3D transform;
  CPoint3DArray segmentStarts, segmentEnds;
  int highlighted = 0;
  float lineDepthBias = 1.0f;
  double colourFactor = 0.7;
  double emissiveFactor = 0.5 / 255;
};

class Object3D {
 public:
  explicit Object3D(CDati3DView* owner = nullptr) : owner(owner) {}
  virtual ~Object3D() = default;

  CBox3D GetExtents() const { return vertices.GetBounds(); }
  Primitive3D GetPrimitive() const { return static_cast<Primitive3D>(primitive); }
  // The triangles the vertex list stands for under its primitive.
  int TriangleCount() const;
  // Appends those triangles in their drawn winding.
  void GetTriangles(TriangleList& out) const;

  CDati3DView* owner;
  std::string name = kUnnamed3D;
  int visible = 1;
  Colorref colour = 0;
  CPoint3DArray vertices;
  int primitive = 0;  // a Primitive3D, stored as its number
  int flip = 0;
  int twoSided = 1;
  int cullCounterClockwise = 1;
  int mirror = 0;
  int drawOrder = 0;
  int reserved = -1;
  CMatrix3D transform;
  int fixedNormal = 0;
  CPoint3D normal;
  CPoint3DArray segmentStarts, segmentEnds;
  int selfLit = 0;
  int highlighted = 0;
  double emissiveFactor = 0.7 / 255;
  double colourFactor = 0.7;
};

// One textured quad of the plan picture: triangles (P0, P1, P2) and (P0, P2, P3).
class PictureTile3D {
 public:
  static constexpr const char* kTextureName = "Piano.bmp";
  PictureTile3D() = default;
  PictureTile3D(const PictureTile3D&) = delete;
  PictureTile3D& operator=(const PictureTile3D&) = delete;
  // Deletes the bitmap file when the tile made it.
  ~PictureTile3D();

  void SetCorners(const CPoint3D& p0, const CPoint3D& p1, const CPoint3D& p2, const CPoint3D& p3);
  // P0 .. P3 of the quad.
  CPoint3D Corner(int i) const;
  void SetZ(double z);

  Triangle3D triangles[2];
  int visible = 1;
  std::string textureName = kTextureName;
  std::string bitmapPath;
  int ownsFile = 0;
  int vertexCount = 0;  // 6 once placed
  double brightness = 0.8;
};

// The plan picture as tiles of at most 1024 x 1024 pixels.
class Picture3D {
 public:
  explicit Picture3D(CDati3DView* owner = nullptr) : owner(owner) {}
  virtual ~Picture3D() = default;
  void SetZ(double z);
  void PurgeEmptyTiles();
  PictureTile3D* AddTile();
  // Tiles of the picture file between the calibration corners a and b (y turned
  // to point up) at height z; their bitmaps go to tileFolder. 0, with the
  // reason shown and no tiles, when the picture cannot be read.
  int LoadImage(const std::string& path, const CPoint2D& a, const CPoint2D& b, double z,
                const std::string& tileFolder);
  // Corners p and q of the picture in the plane z = p.z.
  int BuildTiles(const std::string& path, const CPoint3D& p, const CPoint3D& q, const std::string& tileFolder);

  CDati3DView* owner;
  std::string name = kUnnamed3D;
  int visible = 1;
  int drawOrder = 0;
  int reserved = -1;
  std::vector<std::unique_ptr<PictureTile3D>> tiles;
};

// One owning list type for each kind of item; every item knows the model.
template <typename T>
class OwnedList3D {
 public:
  explicit OwnedList3D(CDati3DView* owner = nullptr) : owner_(owner) {}
  int GetSize() const { return static_cast<int>(items.size()); }
  bool IsEmpty() const { return items.empty(); }
  T& operator[](int i) { return *items[static_cast<size_t>(i)]; }
  const T& operator[](int i) const { return *items[static_cast<size_t>(i)]; }
  T* Add() {
    items.push_back(std::make_unique<T>(owner_));
    return items.back().get();
  }
  void RemoveAll() { ClearOwnedObjects(items); }
  CDati3DView* GetOwner() const { return owner_; }

  std::vector<std::unique_ptr<T>> items;

 private:
  CDati3DView* owner_;
};

class Mesh3DList : public OwnedList3D<Mesh3D> {
 public:
  using OwnedList3D::OwnedList3D;
  Mesh3D* AddMesh() { return Add(); }
};

class Object3DList : public OwnedList3D<Object3D> {
 public:
  using OwnedList3D::OwnedList3D;
  Object3D* AddObject() { return Add(); }
};

class Picture3DList : public OwnedList3D<Picture3D> {
 public:
  using OwnedList3D::OwnedList3D;
  Picture3D* AddPicture() { return Add(); }
};

class Part3D {
 public:
  explicit Part3D(CDati3DView* owner = nullptr)
      : owner(owner), meshes(owner), objects(owner), pictures(owner), smoothMeshes(owner) {}
  virtual ~Part3D() = default;

  // Drops items that hold nothing to draw.
  void Purge();
  bool IsEmpty() const;
  // Union of the boxes of its meshes, objects and smooth meshes; false when
  // none holds a point.
  bool GetExtents(CBox3D& box) const;

  CDati3DView* owner;
  std::string name;
  int shown = 1;
  Mesh3DList meshes;
  Object3DList objects;
  Picture3DList pictures;
  Mesh3DList smoothMeshes;  // nothing fills it
};

class Part3DList : public OwnedList3D<Part3D> {
 public:
  using OwnedList3D::OwnedList3D;
  // The first part of exactly that name (case counts); a new one at the end
  // when there is none and create is set.
  Part3D* FindOrAdd(const std::string& name, bool create);
  void Purge();
};

// The preview's parts tree as data: a root per shown part, a child per
// distinct mesh or object name, per picture and per smooth mesh.
struct PartsTreeItem {
  // Child data: kind x kItemKind + index in the kind's list.
  static constexpr int kItemKind = 0x1000000;
  enum Kind { kMesh = 1, kObject = 2, kPicture = 3, kSmoothMesh = 4 };
  enum Image { kPartImage = 0, kSolidImage = 1, kPictureImage = 2 };
  std::string text;
  int image = 0;
  int data = 0;
  bool checked = false;
  bool expanded = false;
  std::vector<PartsTreeItem> children;
};

struct ViewScale3D {
  double scale[3] = {1.0, 1.0, 1.0};
  double offset[3] = {0.0, 0.0, 0.0};
  bool initialised = false;
};

// Axis order of the extents arrays: x min, x max, y min, y max, z min, z max.
class CDati3DView {
 public:
  static constexpr const char* kSection = "CDati3DView";

  // Reads the display settings from the settings file (none: defaults) and
  // writes them back there when destroyed.
  explicit CDati3DView(CSettingsFile* settings);
  virtual ~CDati3DView();
  CDati3DView(const CDati3DView&) = delete;
  CDati3DView& operator=(const CDati3DView&) = delete;

  void UpdateExtents();
  void UpdateViewExtents(int shiftCentre);
  void ResetViewScale();
  // The three grids' lines over the view extents, from each axis offset by its step.
  void BuildGrids();
  void UpdateExtentsAndGrids();
  CBox3D GetExtents() const;
  void SetMirror(int flag);
  // Writes the model, every part purged first, to a temporary file renamed over
  // path; false, with the file error reported and the old file kept, on failure.
  bool Save(const std::string& path, int writeBuffers);
  void Write(platform::ByteWriter& file, int writeBuffers);
  void HighlightObjects(int partIndex, const std::string& name, int flag);
  // The opacity of the model; pictures and solids trade it when the pictures
  // are the transparent ones.
  void SetAlpha(int value) { alpha = value; }
  void SetPictureTransparency(int flag) { picturesTransparent = flag; }
  int SolidAlpha() const { return picturesTransparent ? 255 : alpha; }
  int PictureAlpha() const { return picturesTransparent ? alpha : 255; }
  std::vector<PartsTreeItem> FillPartsTree();
  // The children's check marks become the visibility of every item of that name.
  void ApplyPartsTree(const std::vector<PartsTreeItem>& tree);

  std::array<float, 6> extents = {0, 1000, 0, 1000, 0, 1000};
  std::array<float, 3> centre = {500, 500, 500};
  Part3DList parts{this};
  std::array<std::unique_ptr<Object3D>, 3> grids;
  int alpha = 255;
  int picturesTransparent = 0;
  int mirror = 0;
  int maxDrawOrder = 0;
  int showXY = 1, showXZ = 0, showYZ = 0;
  int linkWingPlanToXYGrid = 1;
  int zOffsetUnderParts = 1;
  std::array<double, 3> gridStep = {50.0, 50.0, 50.0};
  std::array<double, 3> gridOffset = {0.0, 0.0, -40.0};
  std::array<Colorref, 3> gridColour = {0xC0C0C0, 0xC0C0C0, 0xC0C0C0};
  int writeBuffers = 1;
  int showPictures = 1;
  std::array<float, 6> viewExtents = {0, 1000, 0, 1000, 0, 1000};
  ViewScale3D viewScale;
  std::string caption;
  float axisLength = 0.0f;

 private:
  void MovePicturesOfFirstPart(double z);
  CSettingsFile* settings_;
};
