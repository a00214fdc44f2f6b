#pragma once
// The drawing context: one painter together with the view's mapping, the
// tables of the drawing being painted, the attributes inherited from the
// block reference being drawn, the overrides of previews and printing, and
// one-entry caches of the pen and brushes. It owns none of the tables.

#include <cstdint>
#include <string>
#include <string_view>

#include "display/painter.h"
#include "geometry/rect_d.h"
#include "styles/color_palette.h"

class CQvxCurve;
class CQvxCurves;
class Layer;
class LayerTable;
class LineweightTable;
class TextStyle;

namespace drawing {
class ShapeLibrary;
class ShapeSymbol;
class Linetype;
class LinetypeTable;
class HatchStyle;
class HatchStyleTable;
}  // namespace drawing

namespace display {

// CAD settings the display reads; the CAD window copies its settings here.
struct DisplaySettings {
  int pointHalfSize = 3;             // "DimPunto": half length of a point cross, pixels
  double toleranceUnits = 0.02;      // "TollUnits"
  ColorRef constructionColour = MakeRgb(128, 128, 128);  // "ColoreRGBLineaCostruzione"
};
DisplaySettings& GetDisplaySettings();

// The program-wide default palette that contexts without one use; the
// program installs its own at start-up, tests and tools get a default one.
CDialColor& GetProgramPalette();
void SetProgramPalette(CDialColor* palette);
// The program-wide symbol library that contexts search after the drawing's;
// the program installs it when it has loaded its symbols folder.
const drawing::ShapeLibrary* GetProgramSymbols();
void SetProgramSymbols(const drawing::ShapeLibrary* library);

// The colour value the palette entries 0 and 7 follow.
struct BackgroundColours {
  ColorRef backgroundOrInverse = 0xFFFFFF;
  ColorRef contrast = 0;
  bool dark = false;
};
BackgroundColours ComputeBackgroundColours(ColorRef background);

// Screen pens are never wider than this; printed pens are not clamped.
inline constexpr int kMostScreenPenWidth = 20;

class CDrawingContext {
 public:
  CDrawingContext();
  CDrawingContext(const CDrawingContext&) = delete;
  CDrawingContext& operator=(const CDrawingContext&) = delete;

  // 0 when already begun; 1 otherwise.
  int Begin();
  void End();
  bool IsBegun() const { return begun_; }

  // Attribute resolution (see the members below for what each reads).
  ColorRef ResolveColor(const CQvxCurve& entity);
  int ResolveColorIndex(const CQvxCurve& entity) const;
  int ResolvePenWidth(const CQvxCurve& entity) const;
  int LineWeightToPixels(int hundredths) const;
  double MillimetresToUnits(double x) const { return x / unitFactor * drawingScale; }
  double ToMillimetres(double units) const { return units * unitFactor / drawingScale; }
  int16_t ResolveLinetypeIndex(const CQvxCurve& entity) const;
  const drawing::Linetype* GetLinetypeRecord(int index);
  const drawing::Linetype* GetEntityLinetype(const CQvxCurve& entity);
  const drawing::HatchStyle* GetHatchRecord(int index);
  // The drawing's symbol of that name, else the program's; null when neither has it.
  const drawing::ShapeSymbol* FindShape(std::string_view name) const;
  // The colour of a palette index with the override applied.
  ColorRef PaletteColor(int index) const;

  void SelectPen(PenStyle style, int width, ColorRef colour);
  void SelectEntityPen(const CQvxCurve& entity);
  void SelectBrush(ColorRef colour);
  void SelectSecondBrush(ColorRef colour);
  // Forget the cached pen (the painter was changed under it).
  void ResetPenCache();

  PenStyle GetPenStyle() const { return penStyle_; }
  int GetPenWidth() const { return penWidth_; }
  ColorRef GetPenColour() const { return penColour_; }
  bool IsPrinting() const { return printModeA != 0 || printModeB != 0; }
  // Whether the entity is drawn as selected: printouts never show a selection.
  bool ShowsSelection(const CQvxCurve& entity) const;

  // World to device through the mapping.
  DevicePoint ToDevice(double x, double y) const { return {mapping->ToDeviceX(x), mapping->ToDeviceY(y)}; }
  Painter& GetPainter() { return *painter; }

  // --- what the owner sets before each paint ---
  Painter* painter = nullptr;
  CViewMapping* mapping = nullptr;
  const CRectD* visibleRect = nullptr;
  bool drawInfiniteLines = true;
  ColorRef backgroundColour = 0xFFFFFF;
  ColorRef backgroundOrInverse = 0xFFFFFF;
  ColorRef contrastColour = 0;
  bool darkBackground = false;
  bool dottedMode = false;
  int64_t overrideColour = -1;  // a COLORREF when not -1
  int overridePenWidth = -1;
  int16_t overrideLinetype = -1;
  double linetypeScale = 1.0;
  double unitFactor = 1.0;    // millimetres per drawing unit
  double firstUnitValue = 1.0;  // of the drawing's collection; hatch lengths scale by it
  double drawingScale = 1.0;  // applied to sizes in millimetres
  int printModeA = 0, printModeB = 0;
  ColorRef constructionColour = 0;

  // Current properties given to new entities.
  int16_t currentLinetype = -1, currentLineweight = -1;
  float currentLinetypeScale = 1.0f;
  int16_t currentColour = -1;
  int16_t currentFillColour = -1;
  uint8_t currentFillTransparency = 25;
  int16_t currentHatchStyle = -1;
  int32_t selectableKinds = -1;
  std::string currentTextStyleName = "Standard";
  std::string currentDimensionStyleName = "Standard";
  int gripDragFlag1 = 1, gripDragFlag2 = 1;
  bool fillEnabled = true;
  bool textsEnabled = true;

  // Tables of the drawing being painted (never owned).
  const drawing::ShapeLibrary* symbolLibrary = nullptr;  // the drawing's; the program's is searched after it
  const drawing::LinetypeTable* linetypes = nullptr;
  const drawing::HatchStyleTable* hatchStyles = nullptr;
  CDialColor* palette = nullptr;  // Begin puts the program palette here when null
  const LineweightTable* lineweights = nullptr;
  LayerTable* layers = nullptr;

  // Results of the last lookups.
  const drawing::Linetype* resolvedLinetype = nullptr;
  int resolvedColourIndex = 0;
  const drawing::HatchStyle* resolvedHatchStyle = nullptr;

  CQvxCurves* visibleCollector = nullptr;
  int collectorFlag = 0;
  bool forcedLayerColour = false;
  ColorRef displayListColour = 0;
  const TextStyle* textStyle = nullptr;

  // The block reference being drawn.
  int16_t blockColour = 7, blockLinetype = -3;
  int16_t blockLineweight = 0;
  bool insideBlock = false;
  Layer* blockLayer = nullptr;
  bool drawAllLayers = false;
  int nestedReferenceDepth = 0;

  // Print areas: drawPrintAreas draws the active one on top, with its sheet
  // grid when drawPrintAreaContents is set; documentExtents is the union of
  // the document's drawings that full-drawing areas take when printed.
  int drawPrintAreas = 0, printAreaSelectMode = 1, drawPrintAreaContents = 0;
  const CQvxCurve* activePrintArea = nullptr;
  const CRectD* documentExtents = nullptr;

  bool viewRotationOn = false;
  double viewRotationAngle = 0.0;
  double viewRotationX = 0.0, viewRotationY = 0.0;
  const geometry::DeviceRect* clipRect = nullptr;
  int minimumTextHeight = 3;
  bool exportFlag = true;
  bool showStartPoints = false, showVertices = false, showBridges = false;
  int camToolpathFields[3] = {-1, -1, -1};
  bool roundPoints = false;
  int camDisplayFlags[2] = {1, 1};
  bool pointsEnabled = true;
  bool selectWhileDrawing = false;
  bool gripFlag = false;
  ColorRef textGripColour = 0x00FF00;
  bool hatchSelectedTexts = true;

 private:
  bool begun_ = false;
  bool penSelected_ = false;
  PenStyle penStyle_ = PenStyle::Solid;
  int penWidth_ = -1;
  ColorRef penColour_ = 0;
  bool brushASet_ = false, brushBSet_ = false;
  ColorRef brushA_ = 0, brushB_ = 0;
  bool savedState_ = false;
};

}  // namespace display
