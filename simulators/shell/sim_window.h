#pragma once
// A simulator's main window: the frame with its menus and toolbar around the
// playback view. What differs between the two programs comes in SimProgram.

#include <QSize>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/command_ids.h"
#include "simulators/shell/sim_language.h"
#include "simulators/shell/sim_main_frame.h"
#include "simulators/shell/sim_view.h"

class QAction;
class QPainter;
class QPrinter;

namespace sim {

struct SimProgram {
  QString title;            // the application title, and the window's
  QString fileDescription;  // "VelkorSim4 file"
  std::string extension;    // ".vrs4"
  QString aboutCaption;
  QString aboutText;
  std::string helpFile;  // "brundelfoam_help.chm": the file name, beside the program
  std::vector<ViewSwitch> switches;
  int pathsSwitch = platform::command_id::kSimCuttingPaths;
  // The document: a new one takes the handed-over block; open answers false
  // only when the file could not be read at all.
  std::function<void()> newDocument;
  std::function<bool(const std::string&)> openDocument;
  std::function<bool(const std::string&)> saveDocument;
  std::function<std::string()> documentPath;
  // The cutting simulator's block dialog (kBlockInfo): its lines, and
  // whether there is data to show.
  std::function<QStringList()> blockInfo;
  std::function<bool()> blockInfoEnabled;
  // The language in force, and the program a language change starts again
  // (empty: the running executable) with its arguments (none in the program).
  SimLanguage language = SimLanguage::English;
  std::string programFile;
  std::vector<std::string> restartArguments;
};

// The simulator's settings file: "<program>.INI" in its own data folder,
// which is made when missing.
std::string SimulatorSettingsPath(const std::string& program);

class CSimWindow : public CMainFrame {
  Q_OBJECT
 public:
  static constexpr int kOpen = platform::command_id::kFileOpen;
  static constexpr int kSave = platform::command_id::kSave;
  static constexpr int kSaveAs = platform::command_id::kSaveAs;
  static constexpr int kNew = platform::command_id::kFileNew;
  static constexpr int kExit = platform::command_id::kExit;
  static constexpr int kAbout = platform::command_id::kAbout;
  static constexpr int kHelpContents = platform::command_id::kSimHelpContents;
  static constexpr int kBlockColour = platform::command_id::kSimBlockColour;
  static constexpr int kBackgroundColour = platform::command_id::kSimBackgroundColour;
  static constexpr int kBlockInfo = platform::command_id::kSimBlockInfo;
  static constexpr int kPrint = platform::command_id::kPrint;
  static constexpr int kPrintPreview = platform::command_id::kPrintPreview;
  static constexpr int kPrintSetup = platform::command_id::kPrintSetup;
  static constexpr int kLanguageEnglish = platform::command_id::kSimLanguageEnglish;
  static constexpr int kLanguageItalian = platform::command_id::kSimLanguageItalian;
  // The window's placement in the simulator's profile.
  static constexpr const char* kPlacementSection = "MainWindow";
  static constexpr QSize kWindowMinimum{800, 600};
  static constexpr QSize kViewMinimum{320, 240};

  CSimWindow(SimProgram program, SimScene& scene, std::string iniPath, QWidget* parent = nullptr);
  ~CSimWindow() override;

  CSimView& View() { return *view_; }
  QAction* Action(int id) const;
  // The commands of the File menu; the choosers go through the user interaction.
  bool OpenDocument(const std::string& path);
  // A file named on the command line opens; otherwise a new document takes
  // the handed-over block.
  void Start(const std::vector<std::string>& arguments);
  void ChooseAndOpen();
  // The help file's start page (command kHelpContents, F1).
  void OpenHelpContents();
  bool Save();
  bool SaveAs();
  // Stores the language in the profile, starts the program again and closes
  // this window; a program that does not start is reported and nothing closes.
  void SwitchLanguage(SimLanguage language);
  // The language the program started in (its texts are loaded before the window is made).
  void SetLanguageInForce(SimLanguage language);
  void SetRestartProgram(std::string programFile, std::vector<std::string> arguments);
  // Lines the block dialog shows (empty when the command is disabled).
  QStringList BlockInfo() const;

  // The scene as it stands, drawn on white, scaled to fit the page and
  // centred on it; the user's background comes back afterwards.
  void PaintPrintPage(QPainter& painter, const QRect& page);
  // Prints one page; with no printer on the machine the page goes to a PDF
  // file the user names.
  bool Print();
  bool PrintTo(QPrinter& printer);

 private:
  QAction* AddAction(QMenu* menu, int id, const QString& text, std::function<void()> run);
  void UpdateStates();
  void ChooseColour(bool block);

  QPrinter& Printer();

  SimProgram program_;
  CSimView* view_;
  std::unique_ptr<QPrinter> printer_;
  std::map<int, QAction*> actions_;
};

}  // namespace sim
