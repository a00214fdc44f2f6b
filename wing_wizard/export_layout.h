#pragma once
// The engine of the draw-export wizard: what the wizard's pages chose, and
// the new CAD drawings built from it. The wing's parts (rib faces, sheeting
// parts, nose templates, shaped spars, the wing tip) are copied side by side
// with spaces and labels, in one drawing of free size or on sheets of a
// paper size; then the two plan drawings are added.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "geometry/point2d.h"
#include "geometry/rect_d.h"
#include "styles/text_style.h"

class CBlocco;
class CCadDrawing;
class CPanelSection;
class CProgetto;
class CQvxCurve;
class CQvxCurves;
class CSettingsFile;

namespace wing_wizard {

// Section "Export" of the program INI file.
inline constexpr const char* kExportSection = "Export";
// The spacing is never less than this (a zero spacing would glue the parts).
inline constexpr double kLeastSpacingMM = 1.0;
// Of the paper only this much is used: the printer keeps a margin.
inline constexpr double kUsablePaperFraction = 0.97;

struct ExportChoices {
  int DrawPureRibs = 0;
  int DrawSheetings = 0;
  int DrawNoseTemplates = 0;
  int DrawSpacedNoseTemplates = 0;
  int DrawShapedSpars = 0;
  int DrawWingTip = 1;
  int DrawWingPlanProjected = 1;
  int DrawWingPlanReal = 0;
  int UseSheets = 0;  // 0 one drawing of free size, 1 drawings of a paper size
  std::string paperName;
  double SheetWidthMM = 0.0, SheetHeightMM = 0.0;  // already swapped for landscape
  uint8_t landscape = 0;
  double SpazioMM = 10.0;
  int DisegnaLabels = 0;
  TextStyle StileTesto;
  int DisegnaLineeRef = 0;
  int DisegnaFullWingPlan = 0;
  int ApplicaColoreFloodfill = 0;
  int NewDrawingForEveryItemType = 0;

  bool AnyItem() const {
    return DrawPureRibs || DrawSheetings || DrawNoseTemplates || DrawSpacedNoseTemplates || DrawShapedSpars ||
           DrawWingTip;
  }
};

// The rib face of a block side (0 root, 1 tip) and its section; null when
// the block has no station there or the face is empty.
const CQvxCurves* BlockRibFace(const CBlocco& block, int side, const CPanelSection** section);
// The nose template of a block side; null when it has no geometry.
const CQvxCurve* BlockNoseTemplate(const CBlocco& block, int side);
// The wing tip cut from sheet, when the last panel is one; false for none.
bool WingTipOutline(CProgetto& project, CQvxCurves& out);

// The stored options (the item flags, size mode and paper are not stored).
// Without full project data the ribs' reference lines are off.
void ReadExportSettings(CSettingsFile& file, ExportChoices& choices, bool fullProject);
void WriteExportSettings(CSettingsFile& file, const ExportChoices& choices);
// The typed spacing in millimetres as used: at least kLeastSpacingMM.
double SpacingFromTyped(double mm);

// The section's reference drawing: its chord line and a vertical mark at the
// leading edge 1.2 times the section's height, appended to the list.
void AddSectionReferenceLines(const CPanelSection& section, CQvxCurves& list);

// The drawings of one wizard run. It owns them until they are handed on.
class CExportDrawings {
 public:
  explicit CExportDrawings(CProgetto* project = nullptr);
  ~CExportDrawings();
  CExportDrawings(const CExportDrawings&) = delete;
  CExportDrawings& operator=(const CExportDrawings&) = delete;

  // Empties the list and builds it again from the choices.
  void BuildDrawings();
  // The widest and the tallest single element of the chosen items (the
  // wing plans are not measured); -1 when there is none.
  void ComputeLargestElement(double& width, double& height) const;
  // The project's name for a single drawing, else "%s_%i" from 1.
  std::string DrawingTitle(int index) const;

  int GetCount() const { return static_cast<int>(drawings.size()); }
  CCadDrawing* GetAt(int index) const;

  CProgetto* project;  // not owned
  ExportChoices choices;
  std::vector<std::unique_ptr<CCadDrawing>> drawings;

  // Steps of the layout (public for the tests).
  CCadDrawing& NewDrawing();
  void RemoveEmptyDrawings();
  int GetOrCreateLayer(CCadDrawing& drawing, int stringId);
  void LayoutFreeSize();
  void LayoutOnSheets();
  void PlaceEntity(CCadDrawing& drawing, const CQvxCurve& entity, double dx, double dy, int layer,
                   const std::string& label);
  void PlacePieces(CCadDrawing& drawing, const CQvxCurves& list, double dx, double dy, int layer,
                   const std::string& label, int last);
  // The label of the placed entity at index, on its layer.
  void AddLabel(CCadDrawing& drawing, int index, int layer, const std::string& label);
  // Where a label first put at its piece's seed goes: there when its box
  // lies inside the piece and clear of the other labels, else at the first
  // such spot inside the piece, else below the piece clear of every part
  // and label of the drawing.
  CPoint2D LabelSpot(const CQvxCurves& collection, int index, const CRectD& textBox, const CPoint2D& seed) const;
  void PlaceEntityOnSheet(const CQvxCurve& entity, double referenceTop, int layerId, const std::string& label);
  void PlacePiecesOnSheet(const CQvxCurves& list, double referenceTop, int layerId, const std::string& label,
                          int last);
  // Current drawing (the last one) and the cursor.
  CCadDrawing& Current();
  double x = 0.0, y = 0.0;

 private:
  void NewRow();
  // Room on the current sheet for a part of these extents placed by its
  // reference top: a new row when it does not fit beside what is there, a
  // new sheet when the paper's height would not hold it.
  void MakeRoomOnSheet(const CRectD& part, double referenceTop);
  std::string PieceLabel(const CQvxCurves& list, int i, const std::string& label, int last) const;
  void AddWingPlan(int which);
};

}  // namespace wing_wizard
