#pragma once
// What the export-to-CAM wizard decides, without widgets: the parts of a
// wing project as a tree of kinds, the checks of its pages, the settings of
// the "ExportCam" section, the nesting job fed from the checked parts, and
// the hand-over of each cutting sheet to a new CAM document.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cam/cam_tool.h"
#include "cam_window/cam_document.h"
#include "drawing/qvx_curves.h"
#include "styles/text_style.h"
#include "wing/vertices.h"

class CCadDrawing;
class CDrawingList;
class CNestingJob;
class CProgetto;
class CSettingsFile;

namespace cam_export {

inline constexpr const char* kSection = "ExportCam";

enum class CamPartKind : int {
  None = -1,
  Rib = 0,
  NoseTemplate = 1,
  SpacedNoseTemplate = 2,
  ShapedSpar = 3,
  WingTip = 4,
  Sheeting = 5
};
inline constexpr int kPartKindCount = 6;

// The space between parts is never below this: the tool needs room.
inline constexpr double kLeastSpaceMM = 5.0;

}  // namespace cam_export

// The record of one leaf of the parts tree.
class CCamPartItem {
 public:
  cam_export::CamPartKind kind = cam_export::CamPartKind::None;
  std::string label;
  double thickness = -1.0;  // mm
  CVertices splits;
  CQvxCurves source;
  CQvxCurves split;

  // The split entities when there are any, else the source entities.
  const CQvxCurves& Outlines() const { return split.GetCount() > 0 ? split : source; }
  // After the split dialog's OK: the source cut by every split line, each
  // piece with the first source entity's fill colour and transparency.
  void RebuildSplit();
  void Unsplit();
};

namespace cam_export {

// One node of the parts tree in tree order; groups carry no item.
struct CamPartNode {
  int depth = 0;
  std::string text;
  std::unique_ptr<CCamPartItem> item;
};

// The roots ribs, sheetings, nose templates, spaced nose templates, shaped
// spars and the wing tip leaf, with their leaves.
std::vector<CamPartNode> CollectCamParts(CProgetto& project);

// Every value the wizard's pages edit; lengths in millimetres.
struct ExportCamSettings {
  int copies[kPartKindCount] = {2, 1, 1, 2, 2, 1};
  double width = 300, height = 200, thickness = 5;
  int originIndex = 0;
  int rotationIndex = 0;
  double space = 10;
  int keepRibsTogether = 1;
  int labels = 0;
  TextStyle labelStyle;
  CCamTool cuttingTool, engravingTool;
  int engraveLabels = 0;
  double engravingDepth = 1.0;
  double safeZ = 15;
  double clearance = 10;
  double homeX = 0, homeY = 0, homeZ = 15;  // home at the clearance height
  int applyBridges = 0;
  CamBridgeValues bridges = WizardBridgeDefaults();
  int cornerOvercut = 0;
  int nestingPrecision = 1, nestingSide = 0, allowTurn = 0, partsInsideHoles = 0;

  int OriginColumn() const { return originIndex % 3; }
  int OriginRow() const { return (originIndex % 9) / 3; }
  int OriginLevel() const { return originIndex / 9; }
  int CopiesOf(CamPartKind kind) const;
};

ExportCamSettings DefaultExportCamSettings();
// The material page's keys, the cutting page's keys, the nesting keys.
void ReadMaterialSettings(CSettingsFile& file, ExportCamSettings& s);
void WriteMaterialSettings(CSettingsFile& file, const ExportCamSettings& s);
void ReadCuttingSettings(CSettingsFile& file, ExportCamSettings& s);
void WriteCuttingSettings(CSettingsFile& file, const ExportCamSettings& s);
void ReadNestingSettings(CSettingsFile& file, ExportCamSettings& s);
void WriteNestingSettings(CSettingsFile& file, const ExportCamSettings& s);

// The checked leaves' items in tree order.
using CheckedParts = std::vector<const CCamPartItem*>;

// 0 when page 1 may go on, else the text to show.
int PartsPageRefusal(const CheckedParts& checked, const ExportCamSettings& s);
// The pieces one leaf gives the nesting: one group of all its outlines
// (a whole rib kept together) or each outline alone.
bool KeptTogether(const CCamPartItem& item, const ExportCamSettings& s);
// Over the checked leaves whose kind has copies, the widest and tallest
// piece; false (both -1) when there is none.
bool LargestPartSize(const CheckedParts& checked, const ExportCamSettings& s, double& width, double& height);
double UsedSpace(double space);
void MinimalMaterialSize(const ExportCamSettings& s, double partWidth, double partHeight, double& minWidth,
                         double& minHeight);
// The thickness of the first checked leaf with copies; mixed when another
// one differs from it by more than the tolerance. False when there is none.
bool ReferenceThickness(const CheckedParts& checked, const ExportCamSettings& s, double tolerance,
                        double& reference, bool& mixed);
double SafeZFromClearance(const ExportCamSettings& s, double clearance);
// The machine Z of the stock's top face.
double StockTopZ(const ExportCamSettings& s);
double ClearanceFromSafeZ(const ExportCamSettings& s);
// 0 when page 3 may go on, else the text (tools, then the safe height,
// then a home at or below the stock's top).
int CuttingPageRefusal(const ExportCamSettings& s);
// The refusal's text with the values it names.
std::string CuttingPageRefusalText(const ExportCamSettings& s, int refusal);
std::string BridgeSummary(const ExportCamSettings& s);

// Fills a job created with the settings' space and sheet size.
std::unique_ptr<CNestingJob> MakeNestingJob(const CheckedParts& checked, const ExportCamSettings& s);

// The project's name for one sheet, else "%s_%i" from 1.
std::string CamDocumentName(const std::string& projectName, int sheetCount, int index);
CamWizardValues WizardValuesOf(const ExportCamSettings& s);
// The sheet's entities copied for a new CAM document; the labels' part
// links become the hand-over's label marks.
std::unique_ptr<CamHandOver> MakeHandOver(const CCadDrawing& sheet, const std::string& name,
                                          const ExportCamSettings& s);
// Each sheet handed over in order through open (which creates the document
// from the pending slot); a sheet that fails is reported with its name and
// never left pending. The number opened.
int OpenCamDocuments(const CDrawingList& sheets, const std::string& projectName, const ExportCamSettings& s,
                     const std::function<bool()>& open);

}  // namespace cam_export
