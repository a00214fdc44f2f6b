/*
 * Keeps the 3D preview model in order: it measures the parts, drops empty items, builds the three
 * grids and feeds the tree in which items are shown or hidden. UpdateExtents collects the bounds
 * of the geometry and passes them to UpdateViewExtents, which derives the mirrored view box, the
 * view centre and, in some cases, the z offset of the grids. UpdateExtentsAndGrids works from that
 * view box, so the extents have to be brought up to date first. FillPartsTree and ApplyPartsTree
 * form a round trip through part indices, item names and a packed number. Grid and view options
 * are loaded when the view is created and stored when it is destroyed.
 */
#include "preview3d/preview_model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/settings_file.h"

namespace {

// The first box replaces whatever the target held, so callers need not initialise it. They must
// keep boxes of empty items out, because those would be merged like real ones.
void Grow(CBox3D& box, bool& seen, const CBox3D& other) {
  if (!seen) {
    box = other;
    seen = true;
    return;
  }
  box.xmin = std::min(box.xmin, other.xmin);
  box.xmax = std::max(box.xmax, other.xmax);
  box.ymin = std::min(box.ymin, other.ymin);
  box.ymax = std::max(box.ymax, other.ymax);
  box.zmin = std::min(box.zmin, other.zmin);
  box.zmax = std::max(box.zmax, other.zmax);
}

// The array runs xmin, xmax, ymin, ymax, zmin, zmax. Points (1, 2, 3) and (0, 5, 3) give {1, 1, 2,
// 2, 3, 3} and then {0, 1, 2, 5, 3, 3}. Values are narrowed to float before they are compared.
void Grow(std::array<float, 6>& e, bool& seen, double x, double y, double z) {
  const float fx = static_cast<float>(x), fy = static_cast<float>(y), fz = static_cast<float>(z);
  if (!seen) {
    e = {fx, fx, fy, fy, fz, fz};
    seen = true;
    return;
  }
  e[0] = std::min(e[0], fx);
  e[1] = std::max(e[1], fx);
  e[2] = std::min(e[2], fy);
  e[3] = std::max(e[3], fy);
  e[4] = std::min(e[4], fz);
  e[5] = std::max(e[5], fz);
}

// Pairs a settings key with a member of the view. Constructor and destructor walk the same table,
// so one new row is enough to have an option both loaded and stored.
struct IntKey {
  const char* key;
  int CDati3DView::*field;
};
struct DoubleKey {
  const char* key;
  int axis;
};
constexpr IntKey kIntKeys[] = {
    {"DRAW_ALSO_X_MIRROR", &CDati3DView::mirror},
    {"SHOW_XY_GRID", &CDati3DView::showXY},
    {"SHOW_XZ_GRID", &CDati3DView::showXZ},
    {"SHOW_YZ_GRID", &CDati3DView::showYZ},
    {"LINK_WINGPLAN_TO_XY_GRID", &CDati3DView::linkWingPlanToXYGrid},
    {"SET_Z_GRID_OFFSET_UNDER_PARTS", &CDati3DView::zOffsetUnderParts},
};
// Steps and offsets are indexed by axis (x, y, z), but the colours below are indexed by grid (XY,
// XZ, YZ), in the order of the grids array.
constexpr const char* kStepKeys[] = {"xGridStep", "yGridStep", "zGridStep"};
constexpr const char* kOffsetKeys[] = {"xGridOffset", "yGridOffset", "zGridOffset"};
constexpr const char* kColourKeys[] = {"xyRGBGrid", "xzRGBGrid", "yzRGBGrid"};

}  // namespace

CBox3D Mesh3D::GetExtents() const { return triangles.GetExtents(); }

// Has to agree with GetTriangles. Seven vertices make 2 triangles as a list, with the odd vertex
// ignored, and 5 as a strip or fan.
int Object3D::TriangleCount() const {
  const int n = vertices.GetSize();
  if (GetPrimitive() == Primitive3D::TriangleList) return n / 3;
  return n >= 3 ? n - 2 : 0;
}

// Appends to out without emptying it, so the triangles of several objects can be collected in one
// list.
void Object3D::GetTriangles(TriangleList& out) const {
  const CPoint3DArray& v = vertices;
  const int n = v.GetSize();
  switch (GetPrimitive()) {
    case Primitive3D::TriangleList:
      for (int k = 0; k + 2 < n; k += 3) out.Add(v[k], v[k + 1], v[k + 2]);
      break;
    case Primitive3D::PlanarStrip:
    case Primitive3D::StripWithNormals:
      for (int i = 2; i < n; ++i) {
        // Each second triangle of a strip runs the other way round, so its first two corners are
        // swapped to keep one winding. Vertices 0 to 3 give (0, 1, 2) and (2, 1, 3).
        if (i % 2)
          out.Add(v[i - 1], v[i - 2], v[i]);
        else
          out.Add(v[i - 2], v[i - 1], v[i]);
      }
      break;
    case Primitive3D::PlanarFan:
      for (int i = 2; i < n; ++i) out.Add(v[0], v[i - 1], v[i]);
      break;
  }
}

// An owned bitmap file lives only as long as its tile. Saving reads the file through bitmapPath,
// so the tile must still exist by then.
PictureTile3D::~PictureTile3D() {
  if (ownsFile && !bitmapPath.empty()) std::remove(bitmapPath.c_str());
}

// The corners must go round the quad in order, as it is cut along the diagonal from p0 to p2. The
// vertex count also marks the tile as filled; with 0 it would be purged.
void PictureTile3D::SetCorners(const CPoint3D& p0, const CPoint3D& p1, const CPoint3D& p2, const CPoint3D& p3) {
  triangles[0].SetVertices(p0, p1, p2);
  triangles[1].SetVertices(p0, p2, p3);
  vertexCount = 6;
}

// Reverses SetCorners: the first triangle holds corners 0 to 2 and the last vertex of the second
// one is corner 3.
CPoint3D PictureTile3D::Corner(int i) const {
  return i < 3 ? triangles[0].Vertex(i) : triangles[1].Vertex(2);
}

void PictureTile3D::SetZ(double z) {
  for (auto& t : triangles) {
    CPoint3D v[3] = {t.Vertex(0), t.Vertex(1), t.Vertex(2)};
    for (auto& p : v) p.z = z;
    t.SetVertices(v[0], v[1], v[2]);
  }
}

void Picture3D::SetZ(double z) {
  for (auto& t : tiles) t->SetZ(z);
}

// Erasing a tile destroys it, which also deletes a bitmap file it owns.
void Picture3D::PurgeEmptyTiles() {
  tiles.erase(std::remove_if(tiles.begin(), tiles.end(), [](const auto& t) { return t->vertexCount == 0; }),
              tiles.end());
}

// The returned pointer stays valid while more tiles are added, since the vector moves only the
// owning pointers. It ends with the removal of the tile.
PictureTile3D* Picture3D::AddTile() {
  tiles.push_back(std::make_unique<PictureTile3D>());
  return tiles.back().get();
}

// Items behind a removed one move up, so picture indices held in a parts tree are out of date
// after this. An object counts as empty without vertices, even if it has segments.
void Part3D::Purge() {
  auto& m = meshes.items;
  m.erase(std::remove_if(m.begin(), m.end(), [](const auto& x) { return x->triangles.IsEmpty(); }), m.end());
  auto& o = objects.items;
  o.erase(std::remove_if(o.begin(), o.end(), [](const auto& x) { return x->vertices.IsEmpty(); }), o.end());
  auto& p = pictures.items;
  // Tiles go first, so that a picture left without any is caught by the next line.
  for (auto& x : p) x->PurgeEmptyTiles();
  p.erase(std::remove_if(p.begin(), p.end(), [](const auto& x) { return x->tiles.empty(); }), p.end());
  auto& s = smoothMeshes.items;
  s.erase(std::remove_if(s.begin(), s.end(), [](const auto& x) { return x->triangles.IsEmpty(); }), s.end());
}

// Looks only at the lists: a mesh without triangles still makes the part non-empty until Purge has
// removed it.
bool Part3D::IsEmpty() const {
  return meshes.IsEmpty() && objects.IsEmpty() && pictures.IsEmpty() && smoothMeshes.IsEmpty();
}

// Pictures do not count. When nothing has geometry the result is false and box is left as it was.
bool Part3D::GetExtents(CBox3D& box) const {
  bool seen = false;
  for (const auto& m : meshes.items)
    if (!m->triangles.IsEmpty()) Grow(box, seen, m->GetExtents());
  for (const auto& o : objects.items)
    if (!o->vertices.IsEmpty()) Grow(box, seen, o->GetExtents());
  for (const auto& m : smoothMeshes.items)
    if (!m->triangles.IsEmpty()) Grow(box, seen, m->GetExtents());
  return seen;
}

// The first part of that name wins. Null comes back only when there is no match and create is
// false.
Part3D* Part3DList::FindOrAdd(const std::string& name, bool create) {
  for (auto& p : items)
    if (p->name == name) return p.get();
  if (!create) return nullptr;
  Part3D* part = Add();
  part->name = name;
  return part;
}

void Part3DList::Purge() {
  for (auto& p : items) p->Purge();
}

// Each read offers the member's present value as the default, so the initial values stand for keys
// that are not stored. The settings object may be null; otherwise it has to outlive the view,
// whose destructor writes to it.
CDati3DView::CDati3DView(CSettingsFile* settings) : settings_(settings) {
  if (settings_) {
    for (const auto& k : kIntKeys) this->*k.field = settings_->GetInt(kSection, k.key, this->*k.field);
    for (int a = 0; a < 3; ++a) {
      gridStep[a] = settings_->GetDouble(kSection, kStepKeys[a], gridStep[a]);
      gridOffset[a] = settings_->GetDouble(kSection, kOffsetKeys[a], gridOffset[a]);
      gridColour[a] = static_cast<Colorref>(
          settings_->GetInt(kSection, kColourKeys[a], static_cast<int>(gridColour[a])));
    }
  }
  // The grids are made with or without settings, because BuildGrids, SetMirror and Write use them
  // without a null check.
  for (auto& g : grids) {
    g = std::make_unique<Object3D>(this);
    g->selfLit = 1;
  }
}

// Stores the current values, so a z offset that was derived from the extents is what the next
// session starts with.
CDati3DView::~CDati3DView() {
  if (settings_) {
    for (const auto& k : kIntKeys) settings_->WriteInt(kSection, k.key, this->*k.field);
    for (int a = 0; a < 3; ++a) {
      settings_->WriteDouble(kSection, kStepKeys[a], gridStep[a]);
      settings_->WriteDouble(kSection, kOffsetKeys[a], gridOffset[a]);
      settings_->WriteInt(kSection, kColourKeys[a], static_cast<int>(gridColour[a]));
    }
  }
}

// Starting with seen false lets the first vertex overwrite the old bounds, so they can shrink as
// well as grow. A model without vertices keeps its previous extents. Pictures affect neither the
// bounds nor maxDrawOrder, which never falls below 0.
void CDati3DView::UpdateExtents() {
  maxDrawOrder = 0;
  bool seen = false;
  for (const auto& part : parts.items) {
    for (const auto& m : part->meshes.items) {
      maxDrawOrder = std::max(maxDrawOrder, m->drawOrder);
      for (int i = 0; i < m->triangles.GetSize(); ++i)
        for (int v = 0; v < 3; ++v) {
          const CPoint3D& p = m->triangles[i].Vertex(v);
          Grow(extents, seen, p.x, p.y, p.z);
        }
    }
    for (const auto& o : part->objects.items) {
      maxDrawOrder = std::max(maxDrawOrder, o->drawOrder);
      for (int i = 0; i < o->vertices.GetSize(); ++i) Grow(extents, seen, o->vertices[i].x, o->vertices[i].y, o->vertices[i].z);
    }
    for (const auto& m : part->smoothMeshes.items) {
      maxDrawOrder = std::max(maxDrawOrder, m->drawOrder);
      for (int i = 0; i < m->triangles.GetSize(); ++i) {
        // Two opposite corners of the triangle's box are enough to cover its three vertices.
        const CBox3D& b = m->triangles[i].GetBox();
        Grow(extents, seen, b.xmin, b.ymin, b.zmin);
        Grow(extents, seen, b.xmax, b.ymax, b.zmax);
      }
    }
  }
  UpdateViewExtents(1);
  // Has to follow UpdateViewExtents, which may have set the offset for the pictures. With a lowest
  // z of -3 and pictures in the first part the offset becomes -5 there, and -3 here if the option
  // is on.
  if (zOffsetUnderParts) gridOffset[2] = viewExtents[4];
  if (linkWingPlanToXYGrid) MovePicturesOfFirstPart(gridOffset[2] - 1);
}

// Works from the stored extents alone, so it can be repeated after a change of mirror without
// visiting the geometry.
void CDati3DView::UpdateViewExtents(int shiftCentre) {
  viewExtents = extents;
  // The mirrored copy lies across x = 0, so its far edge is the negated xmax: a half from 1 to 10
  // is viewed as -10 to 10.
  if (mirror) viewExtents[0] = -extents[1];
  // The view centre moves a fifth of the width towards the mirror side.
  constexpr float kCentreShift = 0.2f;
  centre[0] = (viewExtents[0] + viewExtents[1]) / 2;
  // For a view from -10 to 10 the middle is 0 and the shift 0.2 x 20 = 4, which puts the centre at
  // -4.
  if (shiftCentre) centre[0] -= kCentreShift * (viewExtents[1] - viewExtents[0]);
  centre[1] = (viewExtents[2] + viewExtents[3]) / 2;
  centre[2] = (viewExtents[4] + viewExtents[5]) / 2;
  if (!parts.IsEmpty() && !parts[0].pictures.IsEmpty()) gridOffset[2] = viewExtents[4] - 2;
}

// Returns the bounds of the geometry itself, without the mirrored half that viewExtents includes.
CBox3D CDati3DView::GetExtents() const {
  CBox3D b;
  b.xmin = extents[0], b.xmax = extents[1];
  b.ymin = extents[2], b.ymax = extents[3];
  b.zmin = extents[4], b.zmax = extents[5];
  return b;
}

// Sets flags only. The view box and centre take account of the mirror at the next
// UpdateViewExtents, and the grid lines at the next BuildGrids.
void CDati3DView::SetMirror(int flag) {
  mirror = flag;
  for (auto& g : grids) g->mirror = flag;
  for (auto& part : parts.items) {
    for (auto& m : part->meshes.items) m->mirror = flag;
    for (auto& o : part->objects.items) o->mirror = flag;
  }
}

// All meshes and objects of that name in the part are set, since names may repeat. Other
// highlights stay on, so an old one has to be cleared with its own call and flag 0.
void CDati3DView::HighlightObjects(int partIndex, const std::string& name, int flag) {
  if (partIndex < 0 || partIndex >= parts.GetSize()) return;
  Part3D& part = parts[partIndex];
  for (auto& m : part.meshes.items)
    if (m->name == name) m->highlighted = flag;
  for (auto& o : part.objects.items)
    if (o->name == name) o->highlighted = flag;
}

// Takes effect until the scale counts as initialised, which needs a view box of some size and at
// least one part. After that the user's scale survives further updates.
void CDati3DView::ResetViewScale() {
  if (viewScale.initialised) return;
  const double size = std::max({viewExtents[1] - viewExtents[0], viewExtents[3] - viewExtents[2],
                                viewExtents[5] - viewExtents[4]});
  if (size < 1e-7) return;
  viewScale = ViewScale3D{};
  viewScale.initialised = !parts.IsEmpty();
}

namespace {

// One axis of the grid box: its bounds snapped to the axis grid and the grid
// values inside them, the offset first.
struct GridAxis {
  double lo = 0, hi = 0;
  std::vector<double> values;
};

// Needs lo <= offset <= hi, which BuildGrids ensures with min and max. The negated test below also
// catches a step that is not a number.
GridAxis MakeGridAxis(double lo, double hi, double offset, double step) {
  GridAxis a;
  if (!(step > 0)) {  // a stored step of 0 would never end: only the offset line
    a.lo = std::min(lo, offset);
    a.hi = std::max(hi, offset);
    a.values.push_back(offset);
    return a;
  }
  // Truncation pulls both bounds towards the offset. With lo -7, hi 23, offset 0 and step 5 the
  // bounds become -5 and 20, and the values are 0, 5, 10, 15, 20, -5.
  a.lo = offset + step * std::trunc((lo - offset) / step);
  a.hi = offset + step * std::trunc((hi - offset) / step);
  // Lines exactly on a snapped bound are drawn too.
  const double drawnLo = a.lo - 0.1 * step, drawnHi = a.hi + 0.1 * step;
  // Values are multiplied out from the offset instead of summed, so rounding errors do not build
  // up. The second loop starts at 1 to keep the offset from being added twice.
  for (int k = 0; offset + k * step < drawnHi; ++k) a.values.push_back(offset + k * step);
  for (int k = 1; offset - k * step > drawnLo; ++k) a.values.push_back(offset - k * step);
  return a;
}

// The three axis numbers must be 0, 1 and 2 in some order: point fills its coordinates through
// them, and a repeated number would leave one unset.
void AddGridLines(Object3D& grid, const GridAxis& along, const GridAxis& across, int alongAxis, int acrossAxis,
                  int fixedAxis, double fixed) {
  auto point = [&](double a, double b) {
    double c[3];
    c[alongAxis] = a;
    c[acrossAxis] = b;
    c[fixedAxis] = fixed;
    return CPoint3D(c[0], c[1], c[2]);
  };
  // Lines across at every grid value along, then lines along at every value across.
  for (double v : along.values) {
    grid.segmentStarts.Add(point(v, across.lo));
    grid.segmentEnds.Add(point(v, across.hi));
  }
  for (double v : across.values) {
    grid.segmentStarts.Add(point(along.lo, v));
    grid.segmentEnds.Add(point(along.hi, v));
  }
}

}  // namespace

void CDati3DView::BuildGrids() {
  const auto& v = viewExtents;
  // A tenth of width plus depth: a view 20 wide and 5 deep gets a margin of 2.5, which is used for
  // z as well.
  const double margin = 0.1 * ((v[1] - v[0]) + (v[3] - v[2]));
  // On the low side x reaches just one step below zero, not to the view box, so the mirrored half
  // gets no full grid. The offset is included in each range because MakeGridAxis relies on it.
  const GridAxis x = MakeGridAxis(std::min(-gridStep[0], gridOffset[0]), std::max(v[1] + margin, gridOffset[0]),
                                  gridOffset[0], gridStep[0]);
  const GridAxis y = MakeGridAxis(std::min(v[2] - margin, gridOffset[1]), std::max(v[3] + margin, gridOffset[1]),
                                  gridOffset[1], gridStep[1]);
  const GridAxis z = MakeGridAxis(std::min(v[4] - margin, gridOffset[2]), std::max(v[5] + margin, gridOffset[2]),
                                  gridOffset[2], gridStep[2]);
  for (int g = 0; g < 3; ++g) {
    Object3D& grid = *grids[static_cast<size_t>(g)];
    // Old lines are removed first; otherwise each rebuild would add a second set to them.
    grid.segmentStarts.RemoveAll();
    grid.segmentEnds.RemoveAll();
    grid.selfLit = 1;
    grid.colour = gridColour[static_cast<size_t>(g)];
  }
  // Each grid lies at the offset of the axis it does not span: XY at the z offset, XZ at the y
  // offset and YZ at the x offset.
  AddGridLines(*grids[0], x, y, 0, 1, 2, gridOffset[2]);
  AddGridLines(*grids[1], x, z, 0, 2, 1, gridOffset[1]);
  AddGridLines(*grids[2], y, z, 1, 2, 0, gridOffset[0]);
  MovePicturesOfFirstPart((linkWingPlanToXYGrid ? gridOffset[2] : v[4]) - 1);
}

// Does not measure the model again: both calls read viewExtents as UpdateExtents or
// UpdateViewExtents last left it.
void CDati3DView::UpdateExtentsAndGrids() {
  ResetViewScale();
  BuildGrids();
}

std::vector<PartsTreeItem> CDati3DView::FillPartsTree() {
  using Item = PartsTreeItem;
  auto make = [](const std::string& text, int image, int data, bool checked) {
    Item item;
    item.text = text;
    item.image = image;
    item.data = data;
    item.checked = checked;
    return item;
  };
  std::vector<Item> tree;
  for (int i = 0; i < parts.GetSize(); ++i) {
    Part3D& part = parts[i];
    // Skipped parts leave gaps, so a root stores the part's index in data; its row in the tree may
    // differ.
    if (!part.shown || part.IsEmpty()) continue;
    Item root = make(part.name, Item::kPartImage, i, false);
    std::vector<std::string> names;
    // Meshes and objects share one list of names. The first item of a name gets the row and
    // decides its check mark, and later ones are covered by it.
    auto addNamed = [&, make](const std::string& name, int kind, int j, int visible) {
      if (std::find(names.begin(), names.end(), name) != names.end()) return;
      names.push_back(name);
      // Kind and index are packed into one number and taken apart again in ApplyPartsTree by
      // division and remainder, so j must stay below kItemKind.
      root.children.push_back(make(name, Item::kSolidImage, kind * Item::kItemKind + j, visible != 0));
    };
    for (int j = 0; j < part.meshes.GetSize(); ++j) addNamed(part.meshes[j].name, Item::kMesh, j, part.meshes[j].visible);
    for (int j = 0; j < part.objects.GetSize(); ++j)
      addNamed(part.objects[j].name, Item::kObject, j, part.objects[j].visible);
    for (int j = 0; j < part.pictures.GetSize(); ++j) {
      Picture3D& picture = part.pictures[j];
      // Filling the tree also changes the model: each listed picture takes over the common
      // showPictures flag.
      picture.visible = showPictures;
      root.children.push_back(
          make(picture.name, Item::kPictureImage, Item::kPicture * Item::kItemKind + j, picture.visible != 0));
    }
    for (int j = 0; j < part.smoothMeshes.GetSize(); ++j)
      root.children.push_back(make(part.smoothMeshes[j].name, Item::kSolidImage,
                                   Item::kSmoothMesh * Item::kItemKind + j, part.smoothMeshes[j].visible != 0));
    root.expanded = true;
    root.checked = std::any_of(root.children.begin(), root.children.end(), [](const Item& c) { return c.checked; });
    tree.push_back(std::move(root));
  }
  return tree;
}

// Only the check marks of the children count; that of the root is not read. Roots whose index no
// longer fits the list are passed over.
void CDati3DView::ApplyPartsTree(const std::vector<PartsTreeItem>& tree) {
  for (const auto& root : tree) {
    if (root.data < 0 || root.data >= parts.GetSize()) continue;
    Part3D& part = parts[root.data];
    for (const auto& child : root.children) {
      const int visible = child.checked ? 1 : 0;
      // Matching by text reaches all items that share a name, which is needed because
      // FillPartsTree gives meshes and objects of one name a single row.
      for (auto& m : part.meshes.items)
        if (m->name == child.text) m->visible = visible;
      for (auto& o : part.objects.items)
        if (o->name == child.text) o->visible = visible;
      for (auto& m : part.smoothMeshes.items)
        if (m->name == child.text) m->visible = visible;
      // Pictures are found by their packed index instead of by name. Each one also sets
      // showPictures, so the last picture row decides what the next FillPartsTree applies to them
      // all.
      const int index = child.data % PartsTreeItem::kItemKind;
      if (child.data / PartsTreeItem::kItemKind == PartsTreeItem::kPicture && index < part.pictures.GetSize()) {
        part.pictures[index].visible = visible;
        showPictures = visible;
      }
    }
  }
}

// Only the pictures of the first part follow the grid; those of other parts keep their height.
void CDati3DView::MovePicturesOfFirstPart(double z) {
  if (parts.IsEmpty()) return;
  for (auto& pic : parts[0].pictures.items) pic->SetZ(z);
}
