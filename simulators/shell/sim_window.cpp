/*
 * Builds the main window of a simulator from a SimProgram, which supplies titles, switches and the
 * callbacks that read and write documents. Menus and toolbar share one set of actions, kept by id;
 * they act on the view, whose StateChanged signal brings the enabled and checked states up to
 * date. Opening or starting a document goes through the program's callback first and then has the
 * view rebuild its scene. Printing draws a picture captured from the view, and a change of
 * language starts the program anew and closes this window.
 */
#include "simulators/shell/sim_window.h"

#include <QAction>
#include <QColorDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QToolBar>

#include "controls/help_viewer.h"
#include "platform/paths.h"
#include "platform/profile_store.h"
#include "platform/qt/qt_printer.h"
#include "platform/qt/window_placement.h"
#include "platform/string_ids.h"
#include "platform/string_table.h"
#include "platform/user_interaction.h"

namespace sim {

namespace {

struct PlaybackItem {
  PlaybackCommand command;
  int text;
  bool separatorBefore;
};

namespace stid = platform::text_id;
// The menu in its order. UpdateStates walks the same table, so a command missing here would never
// have its enabled state set.
constexpr PlaybackItem kPlaybackMenu[] = {
    {PlaybackCommand::Start, stid::kSimStart, false},         {PlaybackCommand::Stop, stid::kSimStop, false},
    {PlaybackCommand::RunBack, stid::kSimRunBack, false},     {PlaybackCommand::Slow, stid::kSimSlow, true},
    {PlaybackCommand::Fast, stid::kSimFast, false},           {PlaybackCommand::ToBegin, stid::kSimToBegin, true},
    {PlaybackCommand::ToEnd, stid::kSimToEnd, false},         {PlaybackCommand::StepBack, stid::kSimStepBack, true},
    {PlaybackCommand::StepForward, stid::kSimStepForward, false},
};

QString SimText(int id) { return QString::fromStdString(platform::LoadText(id)); }

// The toolbar's playback buttons, in their order.
constexpr PlaybackCommand kPlaybackButtons[] = {
    PlaybackCommand::ToBegin, PlaybackCommand::StepBack,    PlaybackCommand::RunBack,
    PlaybackCommand::Stop,    PlaybackCommand::Start,       PlaybackCommand::StepForward,
    PlaybackCommand::ToEnd,   PlaybackCommand::Fast,        PlaybackCommand::Slow,
};

// The reverse of ToQColor, without the alpha: red 255, green 128, blue 0 give 0xFF8000.
int32_t FromQColor(const QColor& c) { return (c.red() << 16) | (c.green() << 8) | c.blue(); }

}  // namespace

void CSimWindow::OpenHelpContents() {
  const std::string file = platform::paths::Join(platform::paths::ExecutableFolder(), program_.helpFile);
  // What follows the "::/" is the page inside the help file.
  controls::help::OpenHelpAddress(file + "::/AUG.70.052.htm");
}

// The folder is created here, so the settings can be written on the very first run.
std::string SimulatorSettingsPath(const std::string& program) {
  const std::string folder = platform::paths::ProgramDataFolder(program);
  platform::paths::EnsureFolder(folder);
  return platform::paths::Join(folder, program + ".INI");
}

// The base class is initialised before the members, so the title is read while program is still
// whole. From the move on only program_ may be used.
CSimWindow::CSimWindow(SimProgram program, SimScene& scene, std::string iniPath, QWidget* parent)
    : CMainFrame(program.title, parent), program_(std::move(program)) {
  view_ = new CSimView(scene, program_.switches, program_.pathsSwitch, std::move(iniPath), this);
  // Takes the place of the empty widget that CMainFrame put there.
  setCentralWidget(view_);

  QMenu* file = menuBar()->addMenu(SimText(stid::kSimFileMenu));
  AddAction(file, kOpen, SimText(stid::kSimOpenCommand), [this] { ChooseAndOpen(); })->setShortcut(QKeySequence::Open);
  AddAction(file, kSave, SimText(stid::kSimSaveCommand), [this] { Save(); })->setShortcut(QKeySequence::Save);
  AddAction(file, kSaveAs, SimText(stid::kSimSaveAsCommand), [this] { SaveAs(); });
  file->addSeparator();
  AddAction(file, kPrint, SimText(stid::kSimPrintCommand), [this] { Print(); })->setShortcut(QKeySequence::Print);
  AddAction(file, kPrintPreview, SimText(stid::kSimPrintPreviewCommand), [this] {
    QPrintPreviewDialog preview(&Printer(), this);
    // The preview asks for its pages through this signal and may do so again, for example after a
    // change of the page layout, so the picture is captured afresh each time.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { PrintTo(*p); });
    preview.exec();
  });
  AddAction(file, kPrintSetup, SimText(stid::kSimPrintSetupCommand), [this] {
    QPageSetupDialog setup(&Printer(), this);
    setup.exec();
  });
  file->addSeparator();
  AddAction(file, kExit, SimText(stid::kSimExitCommand), [this] { close(); });
  // Ctrl+N has no menu item: it asks for a new document, which takes the block again.
  auto* fresh = new QAction(this);
  fresh->setObjectName(QStringLiteral("id%1").arg(kNew));
  fresh->setShortcut(QKeySequence::New);
  connect(fresh, &QAction::triggered, this, [this] { Start({}); });
  // A shortcut works only for an action that belongs to a widget; with no menu to hold it, the
  // window itself does.
  addAction(fresh);
  actions_[kNew] = fresh;

  QMenu* simulate = menuBar()->addMenu(SimText(stid::kSimSimulateMenu));
  for (const PlaybackItem& item : kPlaybackMenu) {
    if (item.separatorBefore) simulate->addSeparator();
    const PlaybackCommand command = item.command;
    // The command's own value serves as the action id. Commands, switches and the window's items
    // share one map, so their ids must all differ.
    AddAction(simulate, static_cast<int>(command), SimText(item.text), [this, command] { view_->Run(command); });
  }

  QMenu* options = menuBar()->addMenu(SimText(stid::kSimOptionsMenu));
  AddAction(options, kBlockColour, SimText(stid::kSimBlockColourCommand), [this] { ChooseColour(true); });
  AddAction(options, kBackgroundColour, SimText(stid::kSimBackgroundColourCommand), [this] { ChooseColour(false); });
  QMenu* language = options->addMenu(SimText(stid::kSimLanguageMenu));
  AddAction(language, kLanguageEnglish, SimText(stid::kSimEnglish), [this] { SwitchLanguage(SimLanguage::English); })
      ->setCheckable(true);
  AddAction(language, kLanguageItalian, SimText(stid::kSimItalian), [this] { SwitchLanguage(SimLanguage::Italian); })
      ->setCheckable(true);

  QMenu* viewMenu = menuBar()->addMenu(SimText(stid::kSimViewMenu));
  for (const ViewSwitch& s : program_.switches) {
    const int id = s.id;
    QAction* a = AddAction(viewMenu, id, s.text, [this, id] { view_->Toggle(id); });
    // Qt flips the check mark on a click by itself; UpdateStates then sets it from the view's
    // switch, which is what counts.
    a->setCheckable(true);
  }
  if (program_.blockInfo) {
    viewMenu->addSeparator();
    // The text is asked for at each click and so describes the block as it is then.
    AddAction(viewMenu, kBlockInfo, SimText(stid::kSimBlockInfoCommand), [this] {
      QMessageBox box(QMessageBox::NoIcon, SimText(stid::kSimBlockInfoCaption), BlockInfo().join('\n'),
                      QMessageBox::Close, this);
      box.exec();
    });
  }

  QMenu* help = menuBar()->addMenu(SimText(stid::kSimHelpMenu));
  AddAction(help, kHelpContents, QString::fromStdString(platform::LoadText(platform::text_id::kSimHelpContents)),
            [this] { OpenHelpContents(); })
      ->setShortcut(QKeySequence(Qt::Key_F1));
  AddAction(help, kAbout, program_.aboutCaption + QStringLiteral("..."), [this] {
    QMessageBox::about(this, program_.aboutCaption, program_.aboutText);
  });

  QToolBar* bar = addToolBar(SimText(stid::kSimToolbar));
  bar->setObjectName(QStringLiteral("id%1").arg(kResourceId));
  // The toolbar reuses the menu's actions, so it must be filled after the menus: looking up an id
  // not yet added would yield a null action.
  for (int id : {kExit, kOpen, kSave}) bar->addAction(actions_[id]);
  bar->addSeparator();
  for (int id : {kPrintPreview, kPrint}) bar->addAction(actions_[id]);
  bar->addSeparator();
  for (const ViewSwitch& s : program_.switches) bar->addAction(actions_[s.id]);
  if (program_.blockInfo) bar->addAction(actions_[kBlockInfo]);
  bar->addSeparator();
  for (PlaybackCommand c : kPlaybackButtons) bar->addAction(actions_[static_cast<int>(c)]);

  // Room for the scene whatever the desktop does with the window.
  view_->setMinimumSize(kViewMinimum);
  platform::qt::RememberWindowPlacement(*this, kPlacementSection, kWindowMinimum, true);

  // Connected once all the actions exist, because UpdateStates uses most of them without a null
  // test.
  connect(view_, &CSimView::StateChanged, this, &CSimWindow::UpdateStates);
  connect(view_, &CSimView::DeviceStatistics, this, &CSimWindow::SetDeviceStatistics);
  connect(view_, &CSimView::FrameStatistics, this, &CSimWindow::SetFrameStatistics);
  UpdateStates();
}

CSimWindow::~CSimWindow() = default;

// Adds a menu item, wires it to run and files it under its id. The action is returned so that the
// caller can add a shortcut or make it checkable.
QAction* CSimWindow::AddAction(QMenu* menu, int id, const QString& text, std::function<void()> run) {
  QAction* a = menu->addAction(text);
  a->setObjectName(QStringLiteral("id%1").arg(id));
  // The tooltip drops the mnemonic mark and the dots: "&Open..." becomes "Open".
  a->setToolTip(QString(text).remove('&').remove(QStringLiteral("...")));
  connect(a, &QAction::triggered, this, [run = std::move(run)] { run(); });
  actions_[id] = a;
  return a;
}

// Unlike the index operator, this does not add an empty entry for an unknown id.
QAction* CSimWindow::Action(int id) const {
  const auto it = actions_.find(id);
  return it == actions_.end() ? nullptr : it->second;
}

// Runs after each change in the view, timer ticks included. setChecked does not emit triggered, so
// setting a mark here does not run the command behind it.
void CSimWindow::UpdateStates() {
  for (const PlaybackItem& item : kPlaybackMenu) actions_[static_cast<int>(item.command)]->setEnabled(view_->IsEnabled(item.command));
  for (const ViewSwitch& s : program_.switches) actions_[s.id]->setChecked(view_->SwitchOn(s.id));
  // The item exists only for programs with block information. With no callback to ask, it stays
  // disabled.
  if (QAction* info = Action(kBlockInfo)) info->setEnabled(program_.blockInfoEnabled && program_.blockInfoEnabled());
  // The language in force is checked and cannot be chosen again.
  for (auto [id, language] : {std::pair{kLanguageEnglish, SimLanguage::English}, {kLanguageItalian, SimLanguage::Italian}}) {
    actions_[id]->setChecked(program_.language == language);
    actions_[id]->setEnabled(program_.language != language);
  }
}

// Only records which language is active and marks it in the menu; no texts are loaded here.
void CSimWindow::SetLanguageInForce(SimLanguage language) {
  program_.language = language;
  UpdateStates();
}

// Sets what SwitchLanguage starts. An empty program file stands for the running executable.
void CSimWindow::SetRestartProgram(std::string programFile, std::vector<std::string> arguments) {
  program_.programFile = std::move(programFile);
  program_.restartArguments = std::move(arguments);
}

// Texts are put into the menus when the window is built, so another language takes a new process.
void CSimWindow::SwitchLanguage(SimLanguage language) {
  if (language == program_.language) return;
  // Stored before the new process is started, since that process takes its language from the
  // profile.
  if (platform::Profile()) WriteSimLanguage(*platform::Profile(), language);
  const std::string program = program_.programFile.empty() ? platform::paths::ExecutablePath() : program_.programFile;
  QStringList arguments;
  for (const auto& a : program_.restartArguments) arguments << QString::fromStdString(a);
  // When the start fails the window stays open, so the user is not left without a program.
  if (!QProcess::startDetached(QString::fromStdString(program), arguments)) {
    platform::ShowError(platform::FormatText(stid::kRestartFailed, program));
    return;
  }
  close();
}

// The view is touched only after the document was read; a failed open leaves the scene and the
// position as they are.
bool CSimWindow::OpenDocument(const std::string& path) {
  if (!program_.openDocument || !program_.openDocument(path)) return false;
  view_->SceneChanged();
  return true;
}

// The first argument is taken as the document to open and the others are ignored. With none, as
// from Ctrl+N, a new document is begun.
void CSimWindow::Start(const std::vector<std::string>& arguments) {
  if (!arguments.empty()) {
    OpenDocument(arguments.front());
    return;
  }
  if (program_.newDocument) program_.newDocument();
  // The rebuild reads the document, so it has to follow newDocument.
  view_->SceneChanged();
}

void CSimWindow::ChooseAndOpen() {
  platform::FileRequest request;
  request.caption = platform::LoadText(stid::kSimOpenCaption);
  request.folder = platform::paths::DocumentsFolder();
  request.filters = {{program_.fileDescription.toStdString(), {"*" + program_.extension}}, {platform::LoadText(stid::kSimAllFiles), {"*"}}};
  request.defaultExtension = program_.extension;
  const auto chosen = platform::UI().ChooseFilesToOpen(request);
  // An empty list means the dialog was cancelled.
  if (!chosen.empty()) OpenDocument(chosen.front());
}

// A document without a path yet is passed on to SaveAs. The result is false when the user cancels
// or the program cannot save.
bool CSimWindow::Save() {
  const std::string path = program_.documentPath ? program_.documentPath() : std::string();
  if (path.empty()) return SaveAs();
  return program_.saveDocument && program_.saveDocument(path);
}

bool CSimWindow::SaveAs() {
  platform::FileRequest request;
  request.caption = platform::LoadText(stid::kSimSaveAsCaption);
  request.folder = platform::paths::DocumentsFolder();
  request.filters = {{program_.fileDescription.toStdString(), {"*" + program_.extension}}};
  request.defaultExtension = program_.extension;
  const auto chosen = platform::UI().ChooseFileToSave(request);
  if (!chosen) return false;
  std::string path = *chosen;
  // Only a name without any extension gets the program's own, so one typed with another extension
  // is kept. The text is appended as it stands and must bring its own dot.
  if (platform::paths::Extension(path).empty()) path += program_.extension;
  return program_.saveDocument && program_.saveDocument(path);
}

// Empty when the program offers no block information or has none at the moment; the callback is
// asked only after both tests.
QStringList CSimWindow::BlockInfo() const {
  return program_.blockInfo && program_.blockInfoEnabled && program_.blockInfoEnabled() ? program_.blockInfo()
                                                                                        : QStringList();
}

// Made on first use and then kept, so the choices from page setup hold for preview and printing
// too.
QPrinter& CSimWindow::Printer() {
  if (!printer_) {
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // Preview and page setup need a valid printer too.
    printing::UseSystemPrinterOrPdf(*printer_);
  }
  return *printer_;
}

// Draws the view's picture centred on the page and as large as fits. The background is switched to
// the print colour for the capture alone, through the view's own colours, which the frame reads.
void CSimWindow::PaintPrintPage(QPainter& painter, const QRect& page) {
  SimColours& colours = view_->Colours();
  const int32_t background = colours.background;
  colours.background = SimColours::kPrintBackground;
  // Captured in memory from the frame the view draws.
  const QImage shot = view_->Capture();
  // Put back before any return, because the view saves these colours when it is destroyed.
  colours.background = background;
  view_->Refresh();
  if (shot.isNull() || shot.width() < 1 || shot.height() < 1 || page.isEmpty()) return;
  // The smaller ratio keeps the proportions: 800 by 600 on a page of 4000 by 6000 gives min(5, 10)
  // = 5, so 4000 by 3000 with 1500 left free above and below. The test above has ruled out a
  // division by zero.
  const double r = std::min(static_cast<double>(page.width()) / shot.width(),
                            static_cast<double>(page.height()) / shot.height());
  const QSizeF size(shot.width() * r, shot.height() * r);
  const QRectF target(page.left() + (page.width() - size.width()) / 2, page.top() + (page.height() - size.height()) / 2,
                      size.width(), size.height());
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(target, shot);
}

// Prints one page; the preview and the print command both end here. The result is true only when
// the painter could begin and also finish.
bool CSimWindow::PrintTo(QPrinter& printer) {
  QPainter painter;
  if (!painter.begin(&printer)) {
    platform::ShowError(platform::FormatText(
        stid::kSimPrintFailed, printer.printerName().toStdString() + printer.outputFileName().toStdString()));
    return false;
  }
  // The viewport is the page in the printer's device pixels, the units PaintPrintPage reckons in.
  PaintPrintPage(painter, painter.viewport());
  return painter.end();
}

bool CSimWindow::Print() {
  QPrinter& printer = Printer();
  // With no printer installed the user picks a PDF file instead of seeing the print dialog.
  if (QPrinterInfo::availablePrinters().isEmpty()) {
    platform::FileRequest request;
    request.caption = platform::LoadText(stid::kSimPrintToPdfCaption);
    request.folder = platform::paths::DocumentsFolder();
    request.filters = {{platform::LoadText(stid::kSimPdfFiles), {"*.pdf"}}};
    request.defaultExtension = ".pdf";
    const auto chosen = platform::UI().ChooseFileToSave(request);
    if (!chosen) return false;
    // This acts on the shared printer, so the PDF output stays set on it after this call.
    printing::UsePdfOutput(printer);
    printer.setOutputFileName(QString::fromStdString(*chosen));
  } else {
    // The dialog writes its choices into the shared printer, which PrintTo then uses.
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return false;
  }
  return PrintTo(printer);
}

void CSimWindow::ChooseColour(bool block) {
  SimColours& colours = view_->Colours();
  const QColor chosen = QColorDialog::getColor(ToQColor(block ? colours.block : colours.background), this);
  // A cancelled dialog returns an invalid colour.
  if (!chosen.isValid()) return;
  (block ? colours.block : colours.background) = FromQColor(chosen);
  // The scene has to be told of a new block colour, while the background is read again with every
  // frame and needs only a repaint.
  if (block) {
    view_->BlockColourChanged();
  } else {
    view_->Refresh();
  }
}

}  // namespace sim
