#pragma once
// The application object of VelkorFoam: start-up (single instance, profile,
// language, folders, settings, libraries, main frame, start screen) and
// shutdown, the program-wide commands, and the hand-over of data to the
// simulators. One exists while the program runs (Instance()).

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_startup.h"
#include "app/document_templates.h"
#include "app/main_frame.h"
#include "app/simulator_handover.h"
#include "app/single_instance.h"
#include "drawing/entity_payloads.h"
#include "geometry/rect_d.h"
#include "platform/command_ids.h"
#include "styles/font_metrics.h"

class CMainFrame;
class QLocalServer;
class QMdiSubWindow;
class QPrinter;
class CQvxCurves;

namespace platform {
class ByteWriter;
}

// The program's own library loaders: the airfoil library (made when
// missing, seeded from the installation's "InstAirfoilLibrary"), the text
// styles of the program-wide library, and sample projects named as the
// projects archive names its folders.
startup::LibraryLoaders ProgramLibraryLoaders();

// Where start-up finds and puts things; empty fields take the defaults of
// the running program (tests point them into a temporary folder).
struct AppEnvironment {
  std::string programFolder;   // default: the folder of the executable
  std::string documentsBase;   // default: the user's documents folder
  std::string dataBase;        // default: the user's data folder
  std::string instanceFolder;  // default: the per-user runtime folder
  std::string profilePath;     // default: the profile store of the program
  std::string programFile;     // default: the running executable
  // What the program restarted by a language switch is given (default: nothing).
  std::vector<std::string> restartArguments;
  // Asks the language once (default: the language dialog); returns the code.
  std::function<int()> chooseLanguage;
  // The projects archive shown as start screen and by the Projects command.
  std::function<void()> runStartScreen;
  startup::LibraryLoaders libraries = ProgramLibraryLoaders();
  // The program's fonts are registered through it (null: the desktop's font
  // database); the measurer gives the factor of a face missing from
  // "FontsSizeK.txt" (empty: drawn with the desktop's font engine).
  FontRegistrar* fontRegistrar = nullptr;
  FontMetrics::Measurer measureFont;
  // What later parts of the program load and save (each may stay empty):
  // the CAD/CAM settings record (loaded and saved just before the
  // wing-project options), the snap-marker shapes (ProgramFolder +
  // "OSMarkers.dxf"), and the user commands, shortcuts, command table and
  // aliases.
  std::function<void()> loadCadCamSettings;
  std::function<void()> saveCadCamSettings;
  std::function<void(const std::string&)> loadSnapMarkers = startup::LoadSnapMarkers;
  std::function<void()> loadCommands;
  // Starts a simulator on the packet just left under the mapping name
  // (default: the program started on its own); false when it did not start.
  std::function<bool(const std::string& program, const std::string& mapping, const std::vector<uint8_t>& packet)>
      startSimulator;
  bool installCrashHandler = true;
  bool showMaximized = true;
  bool showSplash = true;
};

class CVelkorFoamApp : public QObject {
  Q_OBJECT
 public:
  static constexpr int kReleaseTimerId = 999;
  static constexpr int kReleaseTimerMs = 5000;

  explicit CVelkorFoamApp(AppEnvironment environment = {}, QObject* parent = nullptr);
  ~CVelkorFoamApp() override;
  static CVelkorFoamApp* Instance();

  // True when the program runs; false when it must end at once. arguments:
  // the command line without the program name.
  bool InitInstance(const std::vector<std::string>& arguments = {});
  int ExitInstance();

  CMainFrame* MainFrame() const { return frame_.data(); }
  int LanguageCode() const { return languageCode_; }
  const std::string& LanguageSuffix() const { return languageSuffix_; }
  bool StartupComplete() const { return startupComplete_ != 0; }
  SingleInstanceLock& InstanceLock() { return instanceLock_; }
  const startup::RecentFileList& RecentFiles() const { return recentFiles_; }
  void AddRecentFile(const std::string& path) { recentFiles_.Add(path); }
  const std::vector<std::string>& CommandLineFiles() const { return commandLineFiles_; }
  // The font factors of "FontsSizeK.txt" (null before start-up).
  FontMetrics* FontMetricsTable() const { return fontMetrics_.get(); }

  // The end of the desktop session: every document with changes asks
  // (mayAsk: the session lets the program ask); false when the user
  // cancelled, which asks the session not to end.
  bool OnSessionEnd(bool mayAsk);

  // After the documents asked about their changes (Cancel keeps this copy
  // as it is): stores the code, lets a new copy start with it and ends this one.
  void SwitchLanguage(int code);

  // Pending data of the next new document.
  CQvxCurves* pendingSource = nullptr;
  double pendingWidth = 0.0, pendingHeight = 0.0;
  std::string pendingTitle;
  std::string pendingBackgroundPath;
  CRectD pendingBackgroundPlacement;
  int pendingCamValue = 0;

  // Commands of the application (menu 128); false for an unknown command.
  bool OnCommand(int id);
  const std::vector<CDocTemplate>& Templates() const { return templates_; }
  QMdiSubWindow* NewDocumentFromTemplate(int templateNumber);
  void OnNewCadDocument();
  void OnNewCamProject();
  QMdiSubWindow* NewCadDocumentWithData(const std::string& title, CQvxCurves* source,
                                        const std::string& backgroundPath,
                                        std::optional<CRectD> placement = std::nullopt);
  QMdiSubWindow* NewCamDocumentWithData(const std::string& title, CQvxCurves* source, int value);
  QMdiSubWindow* OpenWithTemplate(const std::string& path, int templateNumber);
  // Picks the template by extension; null for another extension.
  QMdiSubWindow* OpenDocumentFile(const std::string& path);
  // The File menu's recent files: commands kFirstRecentFileCommand + index.
  static constexpr int kFirstRecentFileCommand = platform::command_id::kFirstRecentFile;
  // A file that is gone is reported and leaves the list.
  QMdiSubWindow* OpenRecentFile(size_t index);
  void OnCrashRecovery();
  // A backup copied to a new drawing of its kind beside it, then opened.
  QMdiSubWindow* RestoreBackup(const std::string& backupPath);
  void WinHelp(unsigned data, bool contextTopic);
  void ShowHelpTopic(int dialogId);
  void OpenHelpPage(const std::string& page);
  void OnHelpManual();
  std::string HelpFile() const;
  void ShowAboutBox();
  // The application's printer (made on first use) and its set-up dialog:
  // printer and paper only, no page numbers, selection or printing to a file.
  QPrinter& Printer();
  bool ShowPrintSetup();
  // Makes a print area's stored printer the application's printer with the
  // stored settings; false (the printer unchanged, messages when report is
  // set) when that printer is not installed.
  bool SelectPrinter(const std::array<uint8_t, CPrintAreaData::kPrinterSettingsSize>& stored, bool report);
  // Opens addresses: help addresses in the help window, others through the
  // desktop's opener; tests record them.
  std::function<void(const std::string& address)> openAddress;

  // Hand-over to the 3-axis simulator: the memory file's bytes go into the
  // shared block "name", then ProgramFolder + programFile starts.
  int Run3DViewer(platform::ByteWriter& memoryFile, const std::string& name, const std::string& programFile);
  void KeepSimulatorMapping(SharedMemoryBlock block);
  void ReleaseSimulatorMappings();
  size_t KeptMappingCount() const { return keptMappings_.size(); }
  bool ReleaseTimerActive() const { return releaseTimer_.isActive(); }
  // The blocks of file hand-overs to the companion CAD program, kept and
  // released apart from the simulators' (each list has its own timer), so
  // that neither hand-over frees a block the other's receiver still reads.
  void KeepHandOverMapping(SharedMemoryBlock block);
  void ReleaseHandOverMappings();
  size_t HandOverMappingCount() const { return handOverMappings_.size(); }
  // Message 1025 from another program: opens the file of the hand-over
  // block when it exists and brings the main window to the front.
  void OnHandOverMessage();
  // Hands a G-code file to the cutting simulator as a scrambled copy.
  int StartCuttingSimulator(const std::string& gcodePath);
  // The same for the foam cutting wizard's buttons, which tell the user
  // (once) when the simulator is not installed. The program's starter.
  int StartGCodeSimulator(const std::string& gcodePath);

  // Receives the files a second start hands over.
  void OnFilesHandedOver(const std::vector<std::string>& files);

 private:
  bool AcquireSingleInstance(const std::vector<std::string>& files);
  void StartInstanceServer();
  void InstallCrashHandler();
  void ReportAfterCrash(const std::string& logPath);
  std::string ProgramFile() const;
  enum class SimulatorStart { Started, NotCopied, NotInstalled, NotStarted };
  SimulatorStart HandToCuttingSimulator(const std::string& gcodePath);

  AppEnvironment env_;
  int languageCode_ = -1;
  std::string languageSuffix_;
  int startupComplete_ = 0;
  SingleInstanceLock instanceLock_;
  QLocalServer* server_ = nullptr;
  std::vector<SharedMemoryBlock> keptMappings_;
  QTimer releaseTimer_;
  std::vector<SharedMemoryBlock> handOverMappings_;
  QTimer handOverTimer_;
  std::vector<CDocTemplate> templates_;
  QPointer<CMainFrame> frame_;
  startup::RecentFileList recentFiles_{8};
  std::vector<std::string> commandLineFiles_;
  std::unique_ptr<FontMetrics> fontMetrics_;
  std::unique_ptr<QPrinter> printer_;
  bool initialised_ = false;
};
