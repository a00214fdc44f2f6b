#include "app/velkor_app.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSessionManager>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <QPointer>
#include <cmath>
#include <filesystem>
#include <sstream>

#include "airfoils/airfoil_library_setup.h"
#include "app/app_commands.h"
#include "app/context_dialog.h"
#include "controls/help_files.h"
#include "controls/help_viewer.h"
#include "app/crash_handler.h"
#include "app/crash_report.h"
#include "app/file_handover.h"
#include "app/html_dialog.h"
#include "app/language_dialog.h"
#include "app/main_frame.h"
#include "app/progress_dialogs.h"
#include "platform/qt/qt_user_interaction.h"
#include "app/printing.h"
#include "app/program_globals.h"
#include "app/splash_window.h"
#include "app/units_table.h"
#include "cam/toolpath.h"
#include "controls/text_fitting.h"
#include "controls/qt_own_texts.h"
#include "dimensions/dimension_kinds.h"
#include "display/display_services.h"
#include "display/drawing_context.h"
#include "display/grip_dragging.h"
#include "display/qt/qt_painter.h"
#include "display/qt/qt_text.h"
#include "display/text_entity.h"
#include "display/text_explode.h"
#include "drawing/block_reference.h"
#include "drawing/cad_drawing.h"
#include "drawing/dimension_style.h"
#include "drawing/hatch_style.h"
#include "drawing/linetype.h"
#include "drawing/shape_symbol.h"
#include "dxf/dxf_options.h"
#include "foam_cutting/foam_project_file.h"
#include "foam_cutting/gcode_file.h"
#include "geometry/kernel/geo_tolerance.h"
#include "platform/byte_stream.h"
#include "platform/command_ids.h"
#include "platform/html_template.h"
#include "platform/paths.h"
#include "platform/profile_store.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/settings_file.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/trace_log.h"
#include "platform/units_of_measure.h"
#include "platform/user_interaction.h"
#include "preview3d/ui/preview_dialog.h"
#include "styles/text_style.h"
#include "styles/ui/managers/rich_text_rendering.h"
#include "styles/ui/qt_fonts.h"
#include "project/progetto.h"
#include "project/project_folder.h"
#include "wing/wing_settings.h"
#include "project/exchange_pieces.h"

namespace cid = platform::command_id;

using platform::qt::FromQ;
using platform::qt::ToQ;

namespace {

// The companion G-code cutting simulator, in the program folder.
constexpr const char* kCuttingSimulatorFile = "Quenvar.exe";

CVelkorFoamApp* g_app = nullptr;

// The program's fonts, registered for the run; the registrar outlives them.
struct ProgramFontState {
  styles::ui::QtFontRegistrar registrar;
  ProgramFonts fonts;
};
ProgramFontState& TheProgramFonts() {
  static ProgramFontState state;
  return state;
}

// Callers name programs with ".exe" ("Pralto.exe"); the file here has no extension.
std::string ExistingProgram(const std::string& path) {
  if (platform::paths::FileExists(path)) return path;
  if (platform::paths::HasExtension(path, ".exe")) {
    const std::string bare = path.substr(0, path.size() - 4);
    if (platform::paths::FileExists(bare)) return bare;
  }
  return {};
}

// "Backup of Cad file (*.bck1)|*.bck1|..." as file filters.
std::vector<platform::FileFilter> ParseFilters(const std::string& text) {
  std::vector<platform::FileFilter> filters;
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, '|')) parts.push_back(part);
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].empty()) break;
    filters.push_back({parts[i], {parts[i + 1]}});
  }
  return filters;
}

bool SendReportByMail(const std::string& logPath) {
  const QString subject = ToQ(platform::LoadText(platform::text_id::kReportSubject));
  const QString body = ToQ(platform::LoadText(platform::text_id::kReportNote));
  // The address setting may name several recipients separated by ";".
  QStringList recipients;
  for (const std::string& r : platform::text::Split(kErrorReportAddress, ';'))
    if (const auto t = platform::text::Trim(r); !t.empty()) recipients << ToQ(t);
  QStringList arguments = {QStringLiteral("--utf8"), QStringLiteral("--subject"), subject,
                           QStringLiteral("--body"),  body,                       QStringLiteral("--attach"),
                           ToQ(logPath)};
  arguments += recipients;
  if (QProcess::startDetached(QStringLiteral("xdg-email"), arguments)) return true;
  // Without xdg-email a mail link cannot attach the file: the user is told
  // where it is (false) and finds a prepared mail.
  QUrl mail(QStringLiteral("mailto:") + recipients.join(QLatin1Char(',')));
  QUrlQuery query;
  query.addQueryItem(QStringLiteral("subject"), subject);
  query.addQueryItem(QStringLiteral("body"), body + QStringLiteral("\n") + ToQ(logPath));
  mail.setQuery(query);
  QDesktopServices::openUrl(mail);
  return false;
}

void OpenWithDesktop(const std::string& address) {
  // Help addresses open in the help window over the shipped pages.
  if (controls::help::IsHelpAddress(address)) {
    controls::help::OpenHelpAddress(address);
    return;
  }
  const QUrl url = address.find("://") != std::string::npos ? QUrl(ToQ(address)) : QUrl::fromLocalFile(ToQ(address));
  QDesktopServices::openUrl(url);
}

}  // namespace

startup::LibraryLoaders ProgramLibraryLoaders() {
  startup::LibraryLoaders loaders;
  loaders.airfoilLibrary = [](const std::string& folder) {
    const std::string seed = ProgramFolder + "InstAirfoilLibrary/";
    EnsureDefaultLibrary(folder, platform::paths::FolderExists(seed) ? seed : std::string());
  };
  loaders.linetypes = [](const std::string& folder) { ProgramLinetypes().LoadFolder(folder); };
  loaders.hatchStyles = [](const std::string& folder) { ProgramHatchStyles().LoadFolder(folder); };
  loaders.textStyles = [](const std::string& folder) { ProgramTextStyles().LoadFolder(folder); };
  loaders.dimensionStyles = [](const std::string& folder) { ProgramDimensionStyles().LoadFolder(folder); };
  loaders.symbols = [](const std::string& folder) { ProgramSymbols().LoadFolder(folder); };
  loaders.sampleProjectFolder = [](const std::string& name) { return ProjectFolderPath(name, ProjectsFolder); };
  return loaders;
}

CVelkorFoamApp::CVelkorFoamApp(AppEnvironment environment, QObject* parent)
    : QObject(parent), env_(std::move(environment)), instanceLock_(env_.instanceFolder) {
  if (!g_app) g_app = this;
  releaseTimer_.setInterval(kReleaseTimerMs);
  releaseTimer_.setObjectName(QStringLiteral("timer%1").arg(kReleaseTimerId));
  connect(&releaseTimer_, &QTimer::timeout, this, [this] { ReleaseSimulatorMappings(); });
  handOverTimer_.setInterval(kReleaseTimerMs);
  connect(&handOverTimer_, &QTimer::timeout, this, [this] { ReleaseHandOverMappings(); });
  openAddress = OpenWithDesktop;
  context_help::InstallDialogHelpHooks();
  if (g_app == this) InstallShellProgress();
}

CVelkorFoamApp::~CVelkorFoamApp() {
  if (frame_) frame_->runProjects = nullptr;
  if (initialised_) ExitInstance();
  delete frame_.data();
  if (g_app == this) {
    // Print areas made after this reach no printer.
    drawing::SetPrinterServices({});
    CPrinterList::SetEnumerator(nullptr);
    platform::qt::SetProgressMaker({});
    g_app = nullptr;
  }
}

CVelkorFoamApp* CVelkorFoamApp::Instance() { return g_app; }

std::string CVelkorFoamApp::ProgramFile() const {
  return env_.programFile.empty() ? platform::paths::ExecutablePath() : env_.programFile;
}

bool CVelkorFoamApp::AcquireSingleInstance(const std::vector<std::string>& files) {
  if (instanceLock_.Acquire()) return true;
  // Hand the files to the running copy, then tell the user.
  QLocalSocket socket;
  socket.connectToServer(ToQ(instanceLock_.SocketPath()));
  if (socket.waitForConnected(2000)) {
    QByteArray message;
    for (const auto& f : files) {
      const QString absolute = QFileInfo(ToQ(f)).absoluteFilePath();
      message += absolute.toUtf8();
      message += '\0';
    }
    socket.write(message);
    socket.waitForBytesWritten(2000);
    socket.disconnectFromServer();
  }
  platform::ShowInfo(platform::LoadText(platform::text_id::kAlreadyRunning));
  return false;
}

void CVelkorFoamApp::StartInstanceServer() {
  // The lock is ours, so a socket left by a crashed copy is stale.
  QLocalServer::removeServer(ToQ(instanceLock_.SocketPath()));
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(ToQ(instanceLock_.SocketPath()))) return;
  connect(server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
      // What a connection sent so far, and whether it was a window message
      // (a second start sends its files instead and hangs up).
      struct Connection {
        QByteArray buffer;
        bool message = false;
      };
      auto* connection = new Connection;
      connect(socket, &QLocalSocket::readyRead, socket, [this, socket, connection] {
        connection->buffer += socket->readAll();
        // A window message is handled at once and answered, while its
        // sender still holds what it refers to.
        const QByteArray& b = connection->buffer;
        if (const auto message = ParseWindowMessage(std::string_view(b.constData(), static_cast<size_t>(b.size())))) {
          connection->buffer.clear();
          connection->message = true;
          if (*message == kHandOverMessage) OnHandOverMessage();
          socket->write(kWindowMessageAnswer.data(), static_cast<qint64>(kWindowMessageAnswer.size()));
          socket->flush();
        }
      });
      connect(socket, &QLocalSocket::disconnected, this, [this, socket, connection] {
        connection->buffer += socket->readAll();
        const bool message = connection->message || connection->buffer.startsWith('@');
        std::vector<std::string> files;
        for (const QByteArray& part : connection->buffer.split('\0'))
          if (!part.isEmpty()) files.push_back(part.toStdString());
        delete connection;
        socket->deleteLater();
        if (!message) OnFilesHandedOver(files);
      });
    }
  });
}

void CVelkorFoamApp::OnFilesHandedOver(const std::vector<std::string>& files) {
  for (const auto& f : files)
    if (platform::paths::FileExists(f)) OpenDocumentFile(f);
  if (frame_) frame_->BringToFrontAfterHandOver();
}

void CVelkorFoamApp::OnHandOverMessage() {
  std::string reason;
  if (const auto path = ReadHandOverPath(&reason)) {
    if (platform::paths::FileExists(*path)) OpenDocumentFile(*path);
  } else {
    LogTrace("file hand-over: " + reason);
  }
  if (frame_) frame_->BringToFrontAfterHandOver();
}

void CVelkorFoamApp::InstallCrashHandler() {
  crash::CrashHandlerConfig config;
  // Not the Temp folder: that one is emptied by the restarted program.
  config.reportFolder = AppDataFolder + "CrashReports";
  config.recoveryFolder = DocumentsFolder + "Recovered";
  config.restartProgram = ProgramFile();
  config.releaseInstance = [this] { instanceLock_.Release(); };
  crash::Install(config);
}

namespace {
// The rescued copy, now open, saved under a name the user picks (Cancel keeps the copy).
void SaveRescuedCopyAs(const std::string& copy) {
  std::error_code ec;
  for (OpenDrawing* d : OpenDrawingRegistry::All())
    if (d->DrawingKind() == OpenDrawing::Kind::Cad && std::filesystem::equivalent(d->PathName(), copy, ec)) {
      d->SaveAsChosenName();
      return;
    }
}
}  // namespace

void CVelkorFoamApp::ReportAfterCrash(const std::string& logPath) {
  if (AskToSendErrorReport()) HandOverErrorReport(logPath);
}

bool CVelkorFoamApp::InitInstance(const std::vector<std::string>& arguments) {
  // Translated texts longer than the English ones widen their controls.
  if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance()))
    controls::InstallTextFitting(*application);
  const crash::AfterCrashStart start = crash::ParseAfterCrashArguments(arguments);
  std::vector<std::string> commandLineFiles;
  for (const auto& f : start.otherArguments) commandLineFiles.push_back(FromQ(QFileInfo(ToQ(f)).absoluteFilePath()));
  std::vector<std::string> files = commandLineFiles;
  files.insert(files.end(), start.recovered.begin(), start.recovered.end());

  {
    display::Services services;
    // Pictures drawn off screen (symbol thumbnails, style previews), texts'
    // sizes and rich-text boxes come from Qt; background pictures take their
    // calibrated pixel sizes.
    services.bitmaps = display::qt::QtBitmaps();
    services.textMeasurer = display::qt::QtTextMeasuring();
    services.richText = styles::ui::QtRichText();
    services.drawing.pixelCalibration = CRasterCalibration::GetPixelDimension;
    static display::qt::QtGlyphOutlineSource glyphOutlines;
    services.drawing.textExploder = display::TextExploderOver(glyphOutlines);
    // Dimensions are read, written, transformed and drawn by their kinds;
    // the undo history replays grip drags and vertex stretches.
    dimensions::AddDimensionKinds(services);
    display::AddGripEditing(services.drawing);
    display::InstallServices(std::move(services));
  }
  // Drawings without a palette of their own use the program's.
  display::SetProgramPalette(&ProgramPalette());
  display::SetProgramSymbols(&ProgramSymbols());
  printing::InstallPrinterServices([this]() -> QPrinter& { return Printer(); });
  // The foam cutting jobs hand their files to the program's simulator.
  SetCuttingSimulatorStarter([this](const std::string& gcodePath) { return StartGCodeSimulator(gcodePath); });
  // Reports open in the desktop's browser, else in the program's own page dialog.
  platform::SetHtmlPageViewer([this](const std::string& path) {
    CDialHtml dialog(frame_ ? static_cast<QWidget*>(frame_.data()) : QApplication::activeWindow());
    dialog.address = path;
    dialog.OnInitDialog();
    dialog.exec();
  });

  // 1. One copy per user.
  if (!AcquireSingleInstance(files)) return false;
  StartInstanceServer();

  // 3. Profile and title.
  if (env_.profilePath.empty())
    platform::SetProfile(std::make_unique<platform::ProfileStore>(startup::kProfileRoot, startup::kProfileName));
  else
    platform::SetProfile(std::make_unique<platform::ProfileStore>(env_.profilePath));
  platform::ProfileStore& profile = *platform::Profile();
  ProgramTitle = std::string("VelkorFoam ") + kProgramVersion;

  // 9 (needed by the language files). The installation is the program's folder.
  std::string programFolder = env_.programFolder.empty() ? platform::paths::ExecutableFolder() : env_.programFolder;
  // Never the root folder: the Temp folder below it is emptied at every start.
  if (programFolder.empty()) programFolder = QDir::currentPath().toStdString();
  ProgramFolder = platform::paths::WithTrailingSlash(programFolder);
  SetPlacementReportFolder(ProgramFolder);
  DocumentsFolder = AppDataFolder = ProgramFolder;

  // 4. Language, asked once.
  languageCode_ = startup::ReadLanguageCode(profile);
  if (languageCode_ < 0) {
    languageCode_ = env_.chooseLanguage ? env_.chooseLanguage() : AskLanguage();
    startup::WriteLanguageCode(profile, languageCode_);
  }
  // 5. The splash, until the main window is up.
  CSplashWindow::SetStartupCompleteQuery([this] { return startupComplete_ != 0; });
  CSplashWindow::EnableSplash(env_.showSplash);
  CSplashWindow::ShowSplash(nullptr);
  // 6. Help names, date format and the language's texts.
  bool catalogueInForce = false;
  languageSuffix_ = startup::ApplyLanguage(languageCode_, ProgramFolder, &catalogueInForce);
  // Qt's own buttons and dialogs follow only a language whose texts are in force.
  controls::InstallQtOwnTexts(catalogueInForce ? languageSuffix_.substr(1) : std::string());
  drawing::SetAttributeDateFormat(DateFormat);
  // 7. Recent files.
  recentFiles_.Load(profile);
  // 8. The two document kinds, CAD first.
  templates_.clear();
  templates_.emplace_back(kCadTemplateResource, platform::LoadText(platform::text_id::kCadDocumentStrings),
                          DocumentFactory(1));
  templates_.emplace_back(kCamTemplateResource, platform::LoadText(platform::text_id::kCamDocumentStrings),
                          DocumentFactory(2));

  // 11. The user's folders come before the frame here, so that the frame
  // reads its toolbar switches from the program INI file of the user.
  startup::SetUpUserFolders(
      env_.documentsBase.empty() ? platform::paths::DocumentsFolder() : env_.documentsBase,
      env_.dataBase.empty() ? platform::paths::DataFolder() : env_.dataBase);
  CSettingsFile::SetDefaultFileName(AppDataFolder + startup::kProgramIniName);
  UnitsTable::SetDefaultFileName(AppDataFolder + "VelkorFoam.uni");

  // 10. Main frame.
  frame_ = new CMainFrame;
  frame_->runProjects = [this] {
    if (env_.runStartScreen) env_.runStartScreen();
  };
  CSplashWindow::BringSplashToTop();
#ifndef QT_NO_SESSIONMANAGER
  // The desktop ending the session closes no window: the documents ask here.
  connect(qApp, &QGuiApplication::commitDataRequest, frame_, [this](QSessionManager& manager) {
    const bool mayAsk = manager.allowsInteraction();
    if (!OnSessionEnd(mayAsk)) manager.cancel();
    if (mayAsk) manager.release();
  });
#endif

  // 12. Singletons.
  SetProgramUnits(std::make_unique<CUnitsOfMeasure>());
  startup::LoadDxfOutputSettings();
  InstallExchangePiecesBuilder();
  InstallToolpathSection();
  // 14. Installation.
  startup::WriteInstallation(profile, ProgramFile());
  // 15. The settings records; the wing-project tolerance replaces the CAD/CAM one.
  if (env_.loadCadCamSettings) env_.loadCadCamSettings();
  {
    CWingSettings wing;
    wing.LoadFromProgramSettings();
    InstallCurrentWingSettings(wing);
  }
  // 16. Data folders and the libraries in them; wing projects are worked on
  // in TempProject.
  startup::SetUpDataFolders(env_.libraries);
  SetWorkingFolder(TempProjectFolder);
  // The wing projects' 3D preview: the plan picture's tiles go to the raster
  // folder and the project's scene opens in the preview window.
  CProgetto::SetPictureTileFolder(RasterFolder);
  CProgetto::SetPreview3DOpener([](CDati3DView& scene) {
    CSettingsFile settings;
    CDialog3DPreview dialog(scene, &settings, Is3DDisabled == 1, QApplication::activeWindow());
    dialog.exec();
  });
  TheCrashReportHooks().sendReport = SendReportByMail;
  TheCrashReportHooks().screen = [](int& w, int& h, int& depth, int& refreshHz) {
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
      w = s->geometry().width();
      h = s->geometry().height();
      depth = s->depth();
      refreshHz = static_cast<int>(std::lround(s->refreshRate()));
    }
  };
  if (env_.installCrashHandler) InstallCrashHandler();
  // 17. Fonts and their metrics; the default text font is measured before
  // the first drawing opens.
  TheProgramFonts().fonts.Uninstall();
  TheProgramFonts().fonts.Install(env_.fontRegistrar ? *env_.fontRegistrar : TheProgramFonts().registrar,
                                  ProgramFolder);
  fontMetrics_ = std::make_unique<FontMetrics>(env_.measureFont ? env_.measureFont : styles::ui::MeasureFontFactor);
  fontMetrics_->Load(AppDataFolder + "FontsSizeK.txt");
  fontMetrics_->GetFactor("Arial");
  display::SetProgramFontMetrics(fontMetrics_.get());
  // 18. Numbers in "C".
  startup::SetNumericLocaleAndSeparators();
  // 19. Snap markers and the display names.
  if (env_.loadSnapMarkers) env_.loadSnapMarkers(ProgramFolder + "OSMarkers.dxf");
  startup::LoadDisplayNames();
  // 21. Kernel tolerances.
  SetToleranceScale(10000.0);
  SetLinearTolerance(1e-6);
  // 22. Commands of the drawing windows.
  if (env_.loadCommands) env_.loadCommands();
  // 23. The two switches.
  startup::ReadSettingsSwitches();
  // 24. The command line's files, named from the folder the program started in.
  commandLineFiles_ = commandLineFiles;
  // 25. Main window.
  if (env_.showMaximized)
    frame_->showMaximized();
  else
    frame_->show();
  startupComplete_ = 1;
  CSplashWindow::HideSplash();
  initialised_ = true;
  LogTrace("CVelkorFoamApp::InitInstance()");

  // After a crash: the crashed copy saved the drawings as copies without
  // asking (a crashed process should not ask), so its questions come now, in
  // their order: the problem, saving under new names, the report, re-opening.
  if (start.afterCrash) {
    platform::ShowInfo(platform::LoadText(platform::text_id::kExecutionProblem));
    std::vector<QPointer<QMdiSubWindow>> savedAgain;
    if (!start.recovered.empty() &&
        platform::Ask(platform::LoadText(platform::text_id::kSaveModifiedQuestion), platform::Buttons::YesNo,
                      platform::Answer::Yes) == platform::Answer::Yes)
      for (const auto& f : start.recovered)
        if (QMdiSubWindow* w = OpenDocumentFile(f)) {
          savedAgain.emplace_back(w);
          SaveRescuedCopyAs(f);
        }
    ReportAfterCrash(start.logPath);
    if (!start.recovered.empty()) {
      if (platform::Ask(platform::LoadText(platform::text_id::kRestartQuestion)) == platform::Answer::Yes) {
        // Those opened to be saved stay open under their new names.
        if (savedAgain.empty())
          for (const auto& f : start.recovered) OpenDocumentFile(f);
      } else {
        for (const auto& w : savedAgain)
          if (w) w->close();
      }
    }
  }
  // The drawings named on the command line open as a second start's would;
  // the start screen is for a start without one.
  bool opened = false;
  for (const auto& f : commandLineFiles_) {
    if (!platform::paths::FileExists(f)) {
      platform::ShowWarning(FileExceptionText(f, FileErrorCause::FileNotFound));
      continue;
    }
    if (OpenDocumentFile(f)) opened = true;
  }
  // 26. Start screen.
  if (!opened && env_.runStartScreen) env_.runStartScreen();
  return true;
}

int CVelkorFoamApp::ExitInstance() {
  if (!initialised_) return 0;
  initialised_ = false;
  if (env_.saveCadCamSettings) env_.saveCadCamSettings();
  CurrentWingSettings().SaveToProgramSettings();
  startup::WriteSettingsSwitches();
  display::SetProgramFontMetrics(nullptr);
  fontMetrics_.reset();
  TheProgramFonts().fonts.Uninstall();
  if (platform::Profile()) recentFiles_.Save(*platform::Profile());
  platform::ClearCatalogue();
  SetProgramUnits(nullptr);
  dxf::SetProgramDxfOutputSettings(nullptr);
  ReleaseSimulatorMappings();
  ReleaseHandOverMappings();
  SetCuttingSimulatorStarter(nullptr);
  platform::SetHtmlPageViewer(nullptr);
  crash::Uninstall();
  if (server_) server_->close();
  instanceLock_.Release();
  return 0;
}

void CVelkorFoamApp::SwitchLanguage(int code) {
  // Without its catalogue a language would restart into English texts.
  const startup::Language* language = startup::FindLanguage(code);
  if (language && code != startup::kLanguageEnglish &&
      !platform::paths::FileExists(startup::CatalogueFile(ProgramFolder, code))) {
    platform::ShowWarning(platform::FormatText(platform::text_id::kLanguageTextsMissing, language->name));
    return;
  }
  // The documents ask about their changes before the new copy starts; Cancel
  // keeps this one, in its language.
  if (frame_ && !frame_->CloseAllDocuments()) return;
  languageCode_ = code;
  if (platform::Profile()) startup::WriteLanguageCode(*platform::Profile(), code);
  if (server_) server_->close();
  instanceLock_.Release();
  QStringList arguments;
  for (const auto& a : env_.restartArguments) arguments << ToQ(a);
  if (!QProcess::startDetached(ToQ(ProgramFile()), arguments)) {
    // Closing now would leave the user with no program at all.
    platform::ShowError(platform::FormatText(platform::text_id::kRestartFailed, ProgramFile()));
    // This copy goes on as the one instance.
    if (instanceLock_.Acquire() && server_) server_->listen(ToQ(instanceLock_.SocketPath()));
    return;
  }
  if (frame_) frame_->close();
}

bool CVelkorFoamApp::OnSessionEnd(bool mayAsk) {
  // Without leave to ask, the changes cannot be saved by the user's choice:
  // the session goes on ending and the backups are what remains.
  if (!mayAsk || !frame_) return true;
  return frame_->SaveAllModified();
}

bool CVelkorFoamApp::OnCommand(int id) {
  if (const auto* language = startup::FindLanguageByCommand(id)) {
    if (language->code != languageCode_) SwitchLanguage(language->code);
    return true;
  }
  if (id >= kFirstRecentFileCommand && id < kFirstRecentFileCommand + recentFiles_.Size()) {
    OpenRecentFile(static_cast<size_t>(id - kFirstRecentFileCommand));
    return true;
  }
  switch (id) {
    case cid::kNewCadDocument:
      OnNewCadDocument();
      return true;
    case cid::kNewCamProject:
      OnNewCamProject();
      return true;
    case cid::kFileNew:
      NewDocumentFromTemplate(1);
      return true;
    case cid::kFileOpen: {
      platform::FileRequest request;
      request.caption = platform::LoadText(platform::text_id::kAppOpen);
      request.filters = {{platform::LoadText(platform::text_id::kAppVelkorFoamFilesKv1Kv2Dxf), {"*.kv1", "*.kv2", "*.dxf", "*.bck1"}},
                         {templates_[0].FilterName(), {"*.kv1"}},
                         {templates_[1].FilterName(), {"*.kv2"}},
                         {platform::LoadText(platform::text_id::kAppDXFFileDxf), {"*.dxf"}},
                         {platform::LoadText(platform::text_id::kAppBackupFileBck1), {"*.bck1"}},
                         {platform::LoadText(platform::text_id::kAppAllFiles), {"*"}}};
      for (const auto& f : platform::UI().ChooseFilesToOpen(request)) OpenDocumentFile(f);
      return true;
    }
    case cid::kCrashRecovery:
      OnCrashRecovery();
      return true;
    case cid::kHelpManual:
      OnHelpManual();
      return true;
    case cid::kAbout:
      ShowAboutBox();
      return true;
    case cid::kPrintSetup:
      ShowPrintSetup();
      return true;
    default: return false;
  }
}

QMdiSubWindow* CVelkorFoamApp::NewDocumentFromTemplate(int templateNumber) {
  pendingSource = nullptr;
  return OpenWithTemplate({}, templateNumber);
}

void CVelkorFoamApp::OnNewCadDocument() { NewDocumentFromTemplate(1); }

void CVelkorFoamApp::OnNewCamProject() {
  pendingWidth = pendingHeight = -1.0;
  NewDocumentFromTemplate(2);
}

QMdiSubWindow* CVelkorFoamApp::NewCadDocumentWithData(const std::string& title, CQvxCurves* source,
                                                      const std::string& backgroundPath,
                                                      std::optional<CRectD> placement) {
  pendingTitle = title;
  pendingSource = source;
  pendingBackgroundPath = backgroundPath;
  if (placement) pendingBackgroundPlacement = *placement;
  return OpenWithTemplate({}, 1);
}

QMdiSubWindow* CVelkorFoamApp::NewCamDocumentWithData(const std::string& title, CQvxCurves* source, int value) {
  pendingSource = source;
  pendingCamValue = value;
  pendingTitle = title;
  return OpenWithTemplate({}, 2);
}

QMdiSubWindow* CVelkorFoamApp::OpenWithTemplate(const std::string& path, int templateNumber) {
  if (!frame_ || templateNumber < 1 || templateNumber > static_cast<int>(templates_.size())) return nullptr;
  QMdiSubWindow* child = templates_[static_cast<size_t>(templateNumber - 1)].OpenDocumentFile(*frame_->MdiArea(), path);
  if (child && !path.empty()) {
    child->setProperty(kOpenedFromProperty, ToQ(path));
    recentFiles_.Add(path);
  }
  return child;
}

QMdiSubWindow* CVelkorFoamApp::OpenDocumentFile(const std::string& path) {
  if (PlanBackupRestore(path).templateNumber != 0) return RestoreBackup(path);
  // A file already open is not read again: its window comes to the front.
  if (QMdiSubWindow* open = frame_ ? frame_->WindowShowingFile(path) : nullptr) {
    frame_->MdiArea()->setActiveSubWindow(open);
    recentFiles_.Add(path);
    return open;
  }
  for (size_t i = 0; i < templates_.size(); ++i)
    if (platform::paths::HasExtension(path, templates_[i].Extension()))
      return OpenWithTemplate(path, static_cast<int>(i) + 1);
  // The drawing window opens by extension: it imports a DXF file and
  // refuses any other kind with a message.
  return OpenWithTemplate(path, 1);
}

QMdiSubWindow* CVelkorFoamApp::OpenRecentFile(size_t index) {
  if (index >= recentFiles_.Files().size()) return nullptr;
  const std::string path = recentFiles_.Files()[index];
  if (!platform::paths::FileExists(path)) {
    recentFiles_.Remove(path);
    platform::ShowWarning(FileExceptionText(path, FileErrorCause::FileNotFound));
    return nullptr;
  }
  return OpenDocumentFile(path);
}

void CVelkorFoamApp::OnCrashRecovery() {
  platform::FileRequest request;
  request.filters = ParseFilters(platform::LoadText(platform::text_id::kBackupFilter));
  request.defaultExtension = ".bck1";
  request.fileName = "*.bck1";
  const auto chosen = platform::UI().ChooseFilesToOpen(request);
  if (chosen.empty()) return;
  RestoreBackup(chosen.front());
}

QMdiSubWindow* CVelkorFoamApp::RestoreBackup(const std::string& backupPath) {
  const BackupRestore plan = PlanBackupRestore(backupPath);
  if (plan.templateNumber == 0) return nullptr;
  CopyBackup(backupPath, plan.target);
  if (!platform::paths::FileExists(plan.target)) {
    platform::ShowWarning(FileExceptionText(plan.target, FileErrorCause::FileNotFound));
    return nullptr;
  }
  return OpenWithTemplate(plan.target, plan.templateNumber);
}

void CVelkorFoamApp::WinHelp(unsigned data, bool contextTopic) {
  if (contextTopic && (data & kHelpResourceFlag)) {
    ShowHelpTopic(static_cast<int>(data - kHelpResourceFlag));
    return;
  }
  if (openAddress) openAddress(HelpFile());
}

// A dialog's page of the table, else of the help's own map; none opens the contents.
void CVelkorFoamApp::ShowHelpTopic(int dialogId) {
  std::string page = HelpPageForDialog(dialogId);
  if (page.empty()) {
    const std::string mapped = controls::help::MappedPage(HelpFile(), kHelpResourceFlag + dialogId);
    if (!mapped.empty()) page = "::/" + mapped;
  }
  OpenHelpPage(page);
}

void CVelkorFoamApp::OpenHelpPage(const std::string& page) {
  if (openAddress) openAddress(HelpFile() + page);
}

void CVelkorFoamApp::OnHelpManual() {
  if (openAddress) openAddress(HelpFile());
}

// The main help of the language; a language without pages of its own reads
// the English ones (the help folders fall back).
std::string CVelkorFoamApp::HelpFile() const {
  return MainHelpFile.empty() ? ProgramFolder + "velkorfoam_help" + languageSuffix_ + ".chm" : MainHelpFile;
}

void CVelkorFoamApp::ShowAboutBox() {
  QDialog about(frame_);
  about.setObjectName(QStringLiteral("id100"));
  about.setWindowTitle(QString::fromStdString(platform::LoadText(platform::text_id::kAppAboutVelkorFoam)));
  auto* text = new QLabel(ToQ(platform::LoadText(platform::text_id::kAbout) + kProgramVersion), &about);
  text->setObjectName(QStringLiteral("id1215"));
  auto* ok = new QPushButton(QString::fromStdString(platform::LoadText(platform::text_id::kAppOK)), &about);
  ok->setObjectName(QStringLiteral("id1"));
  connect(ok, &QPushButton::clicked, &about, &QDialog::accept);
  auto* layout = new QVBoxLayout(&about);
  layout->addWidget(text);
  layout->addWidget(ok, 0, Qt::AlignRight);
  about.exec();
}

QPrinter& CVelkorFoamApp::Printer() {
  if (!printer_) {
    // Pages are built at the printer's own resolution, not the screen's.
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printing::UseSystemPrinterOrPdf(*printer_);
  }
  return *printer_;
}

bool CVelkorFoamApp::SelectPrinter(const std::array<uint8_t, CPrintAreaData::kPrinterSettingsSize>& stored,
                                   bool report) {
  return printing::SelectPrinter(Printer(), stored, report);
}

bool CVelkorFoamApp::ShowPrintSetup() {
  QPrintDialog dialog(&Printer(), frame_);
  dialog.setObjectName(QStringLiteral("printSetup"));
  dialog.setWindowTitle(QString::fromStdString(platform::LoadText(platform::text_id::kAppPrintSetup)));
  // The PDF file is one of the printers offered (Qt lists it under "print to
  // file"): on a machine without printers it is the only choice.
  dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize | QAbstractPrintDialog::PrintToFile);
  return dialog.exec() == QDialog::Accepted;
}

int CVelkorFoamApp::Run3DViewer(platform::ByteWriter& memoryFile, const std::string& name,
                                const std::string& programFile) {
  platform::WaitCursor wait;
  try {
    ReleaseSimulatorMappings();
    const std::vector<uint8_t> buffer = memoryFile.TakeBuffer();
    memoryFile.Clear();
    // An empty packet is no simulation: the caller's serialisation failed.
    if (buffer.empty()) {
      platform::ShowError(platform::LoadText(platform::text_id::kViewerSystemProblem));
      return 0;
    }
    SharedMemoryBlock block;
    switch (block.Create(name, buffer)) {
      case SharedMemoryBlock::Result::AlreadyExists:
        platform::ShowError(platform::LoadText(platform::text_id::kViewerBusy));
        return 0;
      case SharedMemoryBlock::Result::Failed:
        platform::ShowError(platform::LoadText(platform::text_id::kViewerSystemProblem));
        return 0;
      case SharedMemoryBlock::Result::Ok:
        break;
    }
    const std::string requested = ProgramFolder + programFile;
    bool started = false;
    if (env_.startSimulator) {
      started = env_.startSimulator(requested, name, buffer);
    } else {
      const std::string program = ExistingProgram(requested);
      started = !program.empty() && QProcess::startDetached(ToQ(program), {});
    }
    if (!started) platform::ShowError(platform::FormatText(platform::text_id::kCannotRunFile, requested));
    KeepSimulatorMapping(std::move(block));
    return started ? 1 : 0;
  } catch (const std::exception& e) {
    ReportCaughtException("CVelkorFoamApp::Run3DViewer", e, nullptr);
    return 0;
  }
}

void CVelkorFoamApp::KeepSimulatorMapping(SharedMemoryBlock block) {
  keptMappings_.push_back(std::move(block));
  releaseTimer_.start();
}

void CVelkorFoamApp::KeepHandOverMapping(SharedMemoryBlock block) {
  handOverMappings_.push_back(std::move(block));
  handOverTimer_.start();
}

void CVelkorFoamApp::ReleaseHandOverMappings() {
  handOverMappings_.clear();
  handOverTimer_.stop();
}

void CVelkorFoamApp::ReleaseSimulatorMappings() {
  keptMappings_.clear();
  releaseTimer_.stop();
}

CVelkorFoamApp::SimulatorStart CVelkorFoamApp::HandToCuttingSimulator(const std::string& gcodePath) {
  const std::string target = ScrambledCopyPath(gcodePath);
  if (!ScrambleCopyFile(gcodePath, target, true, ScrambleKey(gcodePath))) {
    platform::ShowWarning(platform::FormatText(platform::text_id::kFailureOn, target));
    return SimulatorStart::NotCopied;
  }
  const std::string program = ExistingProgram(ProgramFolder + kCuttingSimulatorFile);
  if (program.empty()) return SimulatorStart::NotInstalled;
  if (QProcess::startDetached(ToQ(program), {ToQ(target)})) return SimulatorStart::Started;
  platform::ShowError(platform::FormatText(platform::text_id::kCannotRunApplication, program));
  return SimulatorStart::NotStarted;
}

int CVelkorFoamApp::StartCuttingSimulator(const std::string& gcodePath) {
  return HandToCuttingSimulator(gcodePath) == SimulatorStart::Started ? 1 : 0;
}

int CVelkorFoamApp::StartGCodeSimulator(const std::string& gcodePath) {
  const SimulatorStart start = HandToCuttingSimulator(gcodePath);
  if (start == SimulatorStart::NotInstalled) {
    const std::string text = platform::FormatText(platform::text_id::kCuttingSimulatorMissing, kCuttingSimulatorFile);
    platform::ShowWarning(platform::FormatText(text, ProgramFolder));
  }
  return start == SimulatorStart::Started ? 1 : 0;
}
