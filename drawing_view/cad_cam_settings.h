#pragma once
// The options of the CAD and CAM windows (section "Options" of the program
// INI file): one program-wide record loaded at start-up and saved at exit,
// and the drafting-mode flags every drawing view reads when it is built.

#include <cstdint>
#include <string>

#include "geometry/point_array.h"
#include "styles/color_palette.h"

class CSettingsFile;

inline constexpr const char* kOptionsSection = "Options";

class CadCamSettings {
 public:
  CadCamSettings() = default;
  virtual ~CadCamSettings() = default;
  CadCamSettings(const CadCamSettings&) = default;
  CadCamSettings& operator=(const CadCamSettings&) = default;

  // Every key read with the field's current value as its default; the old
  // count key of the extra polar angles is read once and then retired.
  void Load(CSettingsFile& settings);
  void Load();
  // Into the file given (the program INI file by default); false when it
  // could not be written.
  bool Save(const std::string& path) const;
  bool Save() const;

  // Call f(key, field) for the stored fields in file order; the extra
  // polar angles stand between the two lists (a count and one key per angle).
  template <class Record, class F>
  static void VisitFieldsBeforeAngles(Record& r, F&& f);
  template <class Record, class F>
  static void VisitFieldsAfterAngles(Record& r, F&& f);

  // "TollUnits" is the program's current linear tolerance: setting it here
  // sets it for the drawing model and the display too.
  void SetTollUnits(double tolerance);

  double gridSizeX = 10.0, gridSizeY = 10.0, gridOffsetX = 0.0, gridOffsetY = 0.0, gridAngle = 0.0;
  double polarSnapOffset = 0.0;
  double polarSnapStep = 0.78539816339744830962;  // 45 degrees
  double polarSnapMagnet = 0.20943951;            // 12 degrees
  int32_t polarSnapRelative = 0;
  CPointArray extraPolarAngles;  // angle in x, 0 in y
  int32_t polarSnapUseExtraAngles = 0;
  double radialSnapSpace = 10.0;
  int32_t pickBoxSizePixel = 4, gripSizePixel = 4, gripSizePixelT4 = 4, aperturSizePixel = 10;
  int32_t autosnapmarkerSizePixel = 10, magnifyFactor = 1, lenLineeCursor = 2000;
  int32_t snapmarkerSizePixel = 6, smartSnapmarkerSizePixel = 6;
  double cosCursor = 1.0, sinCursor = 0.0;
  int32_t osnapLifeSeconds = 2, osnapLifeSecondsFar = 4, multiOSnap = 1, blinkUnderSelection = 1;
  int32_t pointHalfSize = 3, extendedIntersectionPercent = 100, midpointGripLimit = 100;
  int32_t showReferenceLines = 1, showCursorTooltip = 1;
  double tollUnits = 0.02;
  int32_t minAreaRegionHatchPixels = 4;
  double defaultTextHeight = 10.0;
  int32_t mirrorText = 0, maxNumUndo = 50;
  double printAllMargin = 0.002;
  int32_t cadBackup = 0, secondsBetweenBackupsCad = 120, popupMenuDelayMs = 200, rightClickEnter = 0;
  int32_t zipCadFile = 0;
  ColorRef cadBackgroundColour = 0xFFFFFF, constructionLineColour = 0xFF0000;
  ColorRef cadCommandTextColour = 0xFFFF00, cadCommandBackgroundColour = 0x000000;
  std::string commandFontName = "Courier";
  int32_t commandFontStyle = 0, commandFontHeight = 16;
  ColorRef gripColourT1 = 0xFF0000, gripColourT2 = 0x00FF00, gripColourT3 = 0xFF0000, gripColourT4 = 0x0000FF;
  ColorRef gripHoverColour = 0x00FFFF, gripSnappedColour = 0x0000FF;
  int32_t showVertexIndices = 0;
  ColorRef osnapColour = 0x7FBFFF, orthoMarkerColour = 0xFF0000, smartMarkerColour = 0xFFFF00;
  int32_t cadArcRegions = 1, bandingDisabled = 0;
  int32_t zipCamFile = 0, camBackup = 1, secondsBetweenBackupsCam = 120;
  ColorRef camBackgroundColour = 0xFFFFFF;
  int32_t camMaterialBlockColour = 2, camMaterialBlockTransparency = 90;
  ColorRef camCommandTextColour = 0xFFFF00, camCommandBackgroundColour = 0x000000;
  int32_t camAddCentreOnImport = 0, camClosedPolylinesToRegions = 0, camArcRegions = 1, camArcPolylines = 1;
  int32_t camGripSizePixel = 3;
  ColorRef camVertexColour = 0xFF0000, camStartPointColour = 0x00FF00, camDirectionColour = 0x00FF00;
  ColorRef camBridgeColour = 0x00FFFF, camSelectedBridgeColour = 0x0000FF;
  int32_t camShowWorkingToolpath = 2, camShowRapidMoves = 1, camShowPlunge = 1, camShowPoints = 1;
  int32_t camApplyThickness = 1, camDottedRapidMoves = 1, camShowElementsNumber = 0;
  ColorRef camWorkingToolpathColour = 0x008000, camWorkingToolpathSelColour = 0x0000FF;
  ColorRef camRapidMovesColour = 0xFFFF00, camRapidMovesSelColour = 0xFF0000;
  ColorRef camPlungesColour = 0xA4FFA4, camPlungesSelColour = 0x0080FF;
  double tollCamMM = 0.05, tollCamInches = 0.002;

  // The command-line font: bold for styles 1 and 3, italic for 2 and 3.
  bool CommandFontBold() const { return commandFontStyle == 1 || commandFontStyle == 3; }
  bool CommandFontItalic() const { return commandFontStyle == 2 || commandFontStyle == 3; }
};

// The program-wide record.
CadCamSettings& TheCadCamSettings();
// Copies what the display layer reads (point size, tolerance, grip sizes
// and colours) into its settings.
void ApplyCadCamSettingsToDisplay(const CadCamSettings& settings);

// Old count key of the extra polar angles: once read, it holds this marker.
inline constexpr int32_t kRetiredCountMarker = 2147483647;

class ViewSnapSettings {
 public:
  ViewSnapSettings() = default;
  virtual ~ViewSnapSettings() = default;
  ViewSnapSettings(const ViewSnapSettings&) = default;
  ViewSnapSettings& operator=(const ViewSnapSettings&) = default;

  void Load(CSettingsFile& settings);
  void Load();

  int32_t objectSnapOn = 1;
  int32_t objectSnapModes = 0;
  int32_t gridSnapOn = 0;
  int32_t polarOn = 0;
  int32_t smartPolarOn = 1;
  int32_t smartPolar45 = 0;
  int32_t distanceSnapOn = 0;
  int32_t orthoOn = 0;
  // Grid display and lineweights: view flags, kept here so the view and its command side
  // share one record of the drafting switches.
  int32_t gridShown = 0;
  int32_t applyLineweights = 1;
};

// The drafting-mode toggles; each keeps the modes consistent: grid snap on
// switches polar, smart polar, ortho and distance snap off; polar or smart
// polar on switch grid snap and ortho off; ortho on switches polar, smart
// polar and grid snap off.
namespace drawing_view {
enum class DraftingMode { GridSnap, GridDisplay, SmartPolar, Ortho, Polar, ObjectSnap };
void ToggleDraftingMode(ViewSnapSettings& snap, DraftingMode mode);
bool IsDraftingModeOn(const ViewSnapSettings& snap, DraftingMode mode);
}  // namespace drawing_view

template <class Record, class F>
void CadCamSettings::VisitFieldsBeforeAngles(Record& r, F&& f) {
  f("GridSizeX", r.gridSizeX);
  f("GridSizeY", r.gridSizeY);
  f("GridOffsetX", r.gridOffsetX);
  f("GridOffsetY", r.gridOffsetY);
  f("GridAngle", r.gridAngle);
  f("PolarSnapOffset", r.polarSnapOffset);
  f("PolarSnapStep", r.polarSnapStep);
  f("PolarSnapMagnet", r.polarSnapMagnet);
  f("PolarSnapRelative", r.polarSnapRelative);
  f("PolarSnapUsaAltriAngoli", r.polarSnapUseExtraAngles);
}

template <class Record, class F>
void CadCamSettings::VisitFieldsAfterAngles(Record& r, F&& f) {
  f("RadialSnapSpace", r.radialSnapSpace);
  f("PickBoxSizePixel", r.pickBoxSizePixel);
  f("GripSizePixel", r.gripSizePixel);
  f("GripSizePixelT4", r.gripSizePixelT4);
  f("AperturSizePixel", r.aperturSizePixel);
  f("AutosnapmarkerSizePixel", r.autosnapmarkerSizePixel);
  f("MagnifyFactor", r.magnifyFactor);
  f("LenLineeCursor", r.lenLineeCursor);
  f("SnapmarkerSizePixel", r.snapmarkerSizePixel);
  f("SmartSnapmarkerSizePixel", r.smartSnapmarkerSizePixel);
  f("CosCursor", r.cosCursor);
  f("SinCursor", r.sinCursor);
  f("SecondiDiVitaOSnapElements", r.osnapLifeSeconds);
  f("SecondiDiVitaOSnapElementsFar", r.osnapLifeSecondsFar);
  f("AbilitaMultiOSnap", r.multiOSnap);
  f("AbilitaCurvaLampeggianteSottoSelezione", r.blinkUnderSelection);
  f("DimPunto", r.pointHalfSize);
  f("PercAumentoIngombroPerIntersezioniEstese", r.extendedIntersectionPercent);
  f("MaxNumLineePolilineaPerVT2PuntiMezzo", r.midpointGripLimit);
  f("VisualizzaLineediRiferimento", r.showReferenceLines);
  f("VisualizzaTooltipSuCursore", r.showCursorTooltip);
  f("TollUnits", r.tollUnits);
  f("MinAreaRegioneHatchPixels", r.minAreaRegionHatchPixels);
  f("AltezzaTestoDefault", r.defaultTextHeight);
  f("MIRRTEXT", r.mirrorText);
  f("MaxNumUndo", r.maxNumUndo);
  f("IncrementoPercZonaStampaTutto", r.printAllMargin);
  f("CAD_BACKUP", r.cadBackup);
  f("SecondsBetweenBackupsCad", r.secondsBetweenBackupsCad);
  f("RitardoPopUpMenuMillisec", r.popupMenuDelayMs);
  f("APPLICA_RIGHTCLICK_ENTER", r.rightClickEnter);
  f("ZIPPA_CAD_FILE", r.zipCadFile);
  f("CadBGColor", r.cadBackgroundColour);
  f("ColoreRGBLineaCostruzione", r.constructionLineColour);
  f("ColoreTestoEditViewCad", r.cadCommandTextColour);
  f("ColoreSfondoTestoEditViewCad", r.cadCommandBackgroundColour);
  f("NomeFontEditView", r.commandFontName);
  f("StileTestoEditView", r.commandFontStyle);
  f("AltezzaTestoEditView", r.commandFontHeight);
  f("CadRGBVertT1", r.gripColourT1);
  f("CadRGBVertT2", r.gripColourT2);
  f("CadRGBVertT3", r.gripColourT3);
  f("CadRGBVertT4", r.gripColourT4);
  f("CadRGBVertHover", r.gripHoverColour);
  f("CadRGBVertSnapped", r.gripSnappedColour);
  f("MOSTRA_INDICE_VERTICI", r.showVertexIndices);
  f("CadRGBOSnaps", r.osnapColour);
  f("CadRGBOrthoMarker", r.orthoMarkerColour);
  f("CadRGBSmartMarker", r.smartMarkerColour);
  f("CAD_APPROSSIMA_IN_ARCHI_REGIONI", r.cadArcRegions);
  f("BANDING_DISABLED", r.bandingDisabled);
  f("ZIPPA_CAM_FILE", r.zipCamFile);
  f("CAM_BACKUP", r.camBackup);
  f("SecondsBetweenBackupsCam", r.secondsBetweenBackupsCam);
  f("CamBGColor", r.camBackgroundColour);
  f("iCamMaterialBlockColor", r.camMaterialBlockColour);
  f("CamMaterialBlockTransparency", r.camMaterialBlockTransparency);
  f("ColoreTestoEditViewCam", r.camCommandTextColour);
  f("ColoreSfondoTestoEditViewCam", r.camCommandBackgroundColour);
  f("Cam_AggiungiCentroACerchiInImportazione", r.camAddCentreOnImport);
  f("Cam_ConvertiPolilineeChiuseInRegioniInImportazione", r.camClosedPolylinesToRegions);
  f("CAM_APPROSSIMA_IN_ARCHI_REGIONI", r.camArcRegions);
  f("CAM_APPROSSIMA_IN_ARCHI_POLILINEE", r.camArcPolylines);
  f("Cam_GripSizePixel", r.camGripSizePixel);
  f("Cam_RGBVertex", r.camVertexColour);
  f("Cam_RGBStartPoint", r.camStartPointColour);
  f("Cam_RGBDirTriangle", r.camDirectionColour);
  f("Cam_RGBBridge", r.camBridgeColour);
  f("Cam_RGBSelBridge", r.camSelectedBridgeColour);
  f("Cam_ShowWorkingToolpath_Type", r.camShowWorkingToolpath);
  f("Cam_ShowRapidMoves_Type", r.camShowRapidMoves);
  f("Cam_ShowPlunge_Type", r.camShowPlunge);
  f("Cam_ShowPoints_Type", r.camShowPoints);
  f("Cam_ApplyThickness_Type", r.camApplyThickness);
  f("CAM_DOTTED_RAPID_MOVES", r.camDottedRapidMoves);
  f("CAM_SHOW_ELEMENTS_NUMBER", r.camShowElementsNumber);
  f("Cam_RGBWorkingToolpath", r.camWorkingToolpathColour);
  f("Cam_RGBWorkingToolpathSel", r.camWorkingToolpathSelColour);
  f("Cam_RGBRapidMoves", r.camRapidMovesColour);
  f("Cam_RGBRapidMovesSel", r.camRapidMovesSelColour);
  f("Cam_RGBPlunges", r.camPlungesColour);
  f("Cam_RGBPlungesSel", r.camPlungesSelColour);
  f("TollCamMM", r.tollCamMM);
  f("TollCamInches", r.tollCamInches);
}
