/*
 * Gives storage to the program-wide values and hands out the shared tables. The folder paths,
 * names and help files begin empty, and the separators and switches begin with the defaults
 * written here, until other code assigns them. The tables and the window placement are
 * function-local statics, built at the first call and then returned by reference, so a change made
 * through one caller is seen by the others.
 */
#include "app/program_globals.h"

#include <cmath>

#include "drawing/hatch_style.h"
#include "drawing/linetype.h"
#include "drawing/shape_symbol.h"
#include "geometry/kernel/geo_tolerance.h"
#include "styles/color_palette.h"
#include "styles/text_style.h"

std::string ProgramFolder;
std::string DocumentsFolder;
std::string AppDataFolder;
std::string SharedFolder;
std::string TempFolder;
std::string TempProjectFolder;
std::string ProjectsFolder;
std::string OutlineTemplatesFolder;
std::string PicsFolder;
std::string ImagesFolder;
std::string AirfoilLibraryFolder;
std::string UserCommandsFolder;
std::string HtmlHelpFolder;
std::string LinePatternsFolder;
std::string HatchStylesFolder;
std::string TextStylesFolder;
std::string DimensionStylesFolder;
std::string SymbolsFolder;
std::string RasterFolder;
std::string PostProcessorFolder;
std::string ToolsDBFolder;

std::string ContextHelpFile;
std::string ContextHelpTopicsFile;
std::string MainHelpFile;
std::string DateFormat;
std::string ProgramTitle;
char DecimalSeparator = '.';
char ListSeparator = ',';

std::string NameByLayer, NameByBlock, NameByBoundary, NameNoStyle, NameNone, NameBackgroundColor;

int Is3DDisabled = 0;
int IsDialogSizeLimited = 0;
int Preview3DResolution = 2;

MainWindowPlacement& TheMainWindowPlacement() {
  static MainWindowPlacement placement;
  return placement;
}

// The two bounds are joined by "or", so the larger one decides, and a magnitude of exactly 1e-11
// still counts as zero. NaN fails both tests and gives false.
bool IsNearZero(double value) {
  const double magnitude = std::fabs(value);
  return magnitude < GeoAbsTol || magnitude <= 1e-11;
}

TextStyleTable& ProgramTextStyles() {
  static TextStyleTable styles;
  return styles;
}

CDialColor& ProgramPalette() {
  static CDialColor palette;
  return palette;
}

drawing::LinetypeTable& ProgramLinetypes() {
  static drawing::LinetypeTable linetypes;
  return linetypes;
}

drawing::HatchStyleTable& ProgramHatchStyles() {
  static drawing::HatchStyleTable styles;
  return styles;
}

drawing::ShapeLibrary& ProgramSymbols() {
  static drawing::ShapeLibrary symbols;
  return symbols;
}
