#pragma once
// Program-wide values that windows and dialogs share: the folders the program
// works in, the language-dependent names, the switches read from the program
// INI file at start-up and the main window's placement that self-sizing
// dialogs follow. Start-up sets them; folder paths end with "/".

#include <string>

class CDialColor;
class TextStyleTable;
namespace drawing {
class CDimensionStyleTable;
class LinetypeTable;
class HatchStyleTable;
class ShapeLibrary;
}  // namespace drawing

extern std::string ProgramFolder;      // where the program and its installation data live
extern std::string DocumentsFolder;    // <documents>/VelkorFoam/
extern std::string AppDataFolder;      // <data>/VelkorFoam/
extern std::string SharedFolder;       // <data>/OrmaltShared/
extern std::string TempFolder;         // DocumentsFolder + "Temp/", emptied at every start
extern std::string TempProjectFolder;
extern std::string ProjectsFolder;
extern std::string OutlineTemplatesFolder;
extern std::string PicsFolder;
extern std::string ImagesFolder;
extern std::string AirfoilLibraryFolder;
extern std::string UserCommandsFolder;
extern std::string HtmlHelpFolder;
extern std::string LinePatternsFolder;
extern std::string HatchStylesFolder;
extern std::string TextStylesFolder;
extern std::string DimensionStylesFolder;
extern std::string SymbolsFolder;
extern std::string RasterFolder;
extern std::string PostProcessorFolder;
extern std::string ToolsDBFolder;

extern std::string ContextHelpFile;        // full path; emptied when the file is missing
extern std::string ContextHelpTopicsFile;  // file name only ("cshelp.txt")
extern std::string MainHelpFile;           // full path of the English main help; empty otherwise
extern std::string DateFormat;
extern std::string ProgramTitle;
extern char DecimalSeparator;
extern char ListSeparator;

// The six display names that follow the language.
extern std::string NameByLayer, NameByBlock, NameByBoundary, NameNoStyle, NameNone, NameBackgroundColor;

// 1 when 3D views are switched off ("Settings"/"DISABILITA_3D").
extern int Is3DDisabled;
// 1 when dialogs are kept within the main window ("Settings"/"LIMIT_DIALOG_SIZE").
extern int IsDialogSizeLimited;
// 1 low, 2 normal, 3 high.
extern int Preview3DResolution;

// Zero for user-scale questions: below the kernel's model size times its
// relative tolerance, or not above 1e-11.
bool IsNearZero(double value);

inline constexpr const char* kProgramVersion = "2.07b";

// The main window's rectangle in screen coordinates, as the main frame last saw it.
struct MainWindowPlacement {
  bool known = false;        // false until a main frame exists
  bool notRestored = false;  // true while minimised or maximised
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};
MainWindowPlacement& TheMainWindowPlacement();

// The program-wide text style library (loaded from TextStylesFolder at
// start-up; new drawings copy from it) and the program's own palette, the
// one in force while no drawing window is active.
TextStyleTable& ProgramTextStyles();
CDialColor& ProgramPalette();
// The program-wide linetype, hatch style and symbol libraries, loaded from
// LinePatternsFolder, HatchStylesFolder and SymbolsFolder at start-up.
drawing::LinetypeTable& ProgramLinetypes();
drawing::HatchStyleTable& ProgramHatchStyles();
drawing::ShapeLibrary& ProgramSymbols();
// The program-wide dimension style library, loaded from DimensionStylesFolder
// at start-up.
drawing::CDimensionStyleTable& ProgramDimensionStyles();
