#pragma once
// What the lightening-hole dialogs decide: the hole list of one flat part
// (or of the two faces of a foam block, kept in step), the rows of the list,
// the canvas content, adding, applying, removing, taking back a grip edit,
// and Cancel's backup. A change a hole cannot be built with is refused and
// reported; the hole keeps its last valid shape. Plain C++: the widgets in
// ui/holes_dialogs show it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "drawing/cad_drawing.h"
#include "geometry/point2d.h"
#include "geometry/rect_d.h"
#include "platform/value_range.h"
#include "wing/shapes.h"

class CProgetto;
class CQvxCurve;
class CQvxCurves;

namespace wing_editors {

// What a hole's fields may be typed as: its position and sizes (mm) within
// the largest chord, a web thickness (mm) and an angle (degrees).
struct HoleFieldRanges {
  platform::ValueRange position, size, thickness, angle;
};
const HoleFieldRanges& HoleRanges();

enum class HoleButton { Hole, ShapedHole, Rectangle, Ellipse };

// One face of the part: its hole list and its outline (a list, or a single
// entity when there is no list). Not owned.
struct HoleFace {
  CShapes* holes = nullptr;
  const CQvxCurves* outlineList = nullptr;
  const CQvxCurve* outlineEntity = nullptr;
};

// The settings fields of a face, lengths in millimetres.
struct HoleFields {
  double x = 0.0, y = 0.0;
  double size1 = 10.0, size2 = 10.0;
  double angleDeg = 0.0;
  double thickness = 5.0;
};

struct HoleRow {
  int holeIndex = -1;
  int image = 0;
  std::string number, secondSize, area;
  // The hole cannot be built inside the current outline.
  bool invalid = false;
};

// Which fields the selected hole's kind shows.
enum class HoleFieldSet { None, Corners, Rectangle, Ellipse };

// The list icon of a hole: its web type for the corner kinds, 9 for a
// rectangle, 10 for an ellipse, 0 for an unknown kind.
int HoleImage(const CShape& hole);

// The pairs of a block whose root and tip holes are both valid, in order:
// what the block's hole cuts are built from.
void ValidHolePairs(const CShapes& root, const CShapes& tip, CShapes& validRoot, CShapes& validTip);

class HolesEditor {
 public:
  // One face: the part of a wing tip or a rib; two faces: a block's root and
  // tip, whose holes are added, removed, changed and refused together.
  HolesEditor(CProgetto* project, std::vector<HoleFace> faces, int ribModeDefault, double referenceArea = -1.0);
  ~HolesEditor();
  HolesEditor(const HolesEditor&) = delete;
  HolesEditor& operator=(const HolesEditor&) = delete;

  // False, nothing filled, when the project, a hole list or an outline is
  // missing.
  bool Open();
  bool IsOpen() const { return open_; }
  int FaceCount() const { return static_cast<int>(faces_.size()); }
  bool IsBlock() const { return faces_.size() == 2; }
  CCadDrawing& CanvasDrawing(int face) { return *drawings_[static_cast<size_t>(face)]; }
  int32_t ShapeId(int face) const { return shapeIds_[static_cast<size_t>(face)]; }
  CShapes& Holes(int face) { return *faces_[static_cast<size_t>(face)].holes; }
  CShape* SelectedHole(int face);

  // Dialog data shared by the faces.
  int webType = 1;
  int symmetry = 0;
  int ribMode = 0;
  bool showIndex = false;
  std::vector<HoleFields> fields;

  double ReferenceArea() const { return referenceArea_; }
  const std::vector<HoleRow>& Rows() const { return rows_; }
  const std::string& TotalText() const { return total_; }
  int SelectedRow() const { return selectedRow_; }
  int SelectedIndex() const { return selected_; }
  bool Modified() const { return modified_; }
  // The status line the last operation asks for (empty: leave it).
  const std::string& Status() const { return status_; }
  HoleFieldSet FieldSet(int face) const;
  // Row selection (-1 none): the canvas is rebuilt and the fields show the
  // hole.
  void Select(int row);
  // The rows again from the hole list, keeping the row or taking the last.
  void FillList(bool selectLast);
  void RebuildCanvas();

  bool Add(HoleButton button);
  bool ApplyToSelected();
  void RemoveSelected();
  void RemoveAll();
  // A double click: the next web type.
  bool CycleWebType();
  // The grips of the canvas copies were moved and dropped.
  bool TakeBackCanvasEdit();
  // OK: the canvas drawings tidied; the lists stay as edited.
  void Finish();
  // Cancel: the lists as they were when the dialog opened.
  void RestoreBackup();

 private:
  struct Bounds {
    CRectD box;
    double W = 0, H = 0, cx = 0, cy = 0, top = 0;
  };
  Bounds FaceBounds(int face) const;
  void SetContext(CShape& hole, int face) const;
  // Runs change on the selected hole of every face; when a face's hole
  // cannot be built every face gets its hole back and the user is told.
  bool ChangeSelected(const std::function<bool(CShape&, int face)>& change);
  void AddHoleToCanvas(int face, int index, bool selectedHole, double labelHeight);
  void LoadFields();

  CProgetto* project_;
  std::vector<HoleFace> faces_;
  std::vector<CShapes> backups_;
  std::vector<std::unique_ptr<CCadDrawing>> drawings_;
  std::vector<int32_t> shapeIds_;
  int ribModeDefault_;
  double referenceArea_;
  std::vector<HoleRow> rows_;
  std::string total_, status_;
  int selectedRow_ = -1, selected_ = -1;
  bool modified_ = false, open_ = false;
};

}  // namespace wing_editors
