#include "cam_window/cam_frame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>
#include <vector>

#include "app/document_templates.h"
#include "app/pane_splitter.h"
#include "drawing_window/format_combos.h"
#include "drawing_window/properties_dialog.h"
#include "drawing_window/child_frame.h"
#include "drawing_window/region_command.h"
#include "controls/toolbar.h"
#include "platform/command_ids.h"
#include "platform/string_ids.h"
#include "app/program_globals.h"
#include "cam/tool_database.h"
#include "cam/ui/tool_database_dialogs.h"
#include "app/main_frame.h"
#include "app/status_bar_ex.h"
#include "app/program_globals.h"
#include "app/velkor_app.h"
#include "cam/ui/output_dialogs.h"
#include "cam_window/cam_dialogs.h"
#include "drawing_window/selection_dialogs.h"
#include "drawing_window/cad_print.h"
#include "drawing_window/view_command_state.h"
#include "app/units_table.h"
#include "cam/ui/new_cam_project_dialog.h"
#include "cam/ui/toolpath_dialogs.h"
#include "cam_window/cam_commands.h"
#include "cam_window/cam_dialogs.h"
#include "cam_window/cam_menu_commands.h"
#include "cam_window/cam_toolpath_ops.h"
#include "drawing_view/ui/view_menu.h"
#include "drawing_view/view_commands.h"
#include "app/print_preview.h"
#include <QMenu>
#include <QMenuBar>
#include "cam_window/cam_document.h"
#include "cam_window/cam_options_sheet.h"
#include "drawing/cam_drawing.h"
#include "drawing/linear_tolerance.h"
#include "drawing_view/cad_cam_settings.h"
#include "drawing_view/command_text.h"
#include "drawing_view/keyboard_shortcuts.h"
#include "drawing_view/view_command_host.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/settings_file.h"
#include "platform/trace_log.h"

using platform::qt::ToQ;

namespace cam_window {

// The commands of a CAM window run on the drawing of its view.
class FrameCommandHost : public drawing_view::ViewCommandHost {
 public:
  explicit FrameCommandHost(CViewCamWidget& view) : ViewCommandHost(view.View()), view_(view) {}
  void ZoomByFactor(double factor) override { view_.View().ZoomBy(factor, false); }
  void ZoomExtents() override { view_.View().ZoomExtentsOfDrawing(); }
  void ZoomPrevious() override { view_.View().ZoomPrevious(); }
  CRectD VisibleRect() override { return view_.View().GetCurrentViewRect(); }
  void ZoomToRect(const CRectD& rect) override { view_.View().ZoomToRect(rect, true); }
  std::function<void()> paneChanged;
  void PaneChanged() override {
    if (paneChanged) paneChanged();
  }
  void OpenOptions() override { cam_window::RunCamOptions(&view_.View().GetViewDrawing(), &view_); }
  // The dialogs of COLOR, PROPERTY, LAYOUT and LAYER, as the CAD window's.
  std::function<void()> refreshFormatCombos, chooseCurrentColor, showProperties, openPrintLayout, openLayersManager;
  void RefreshFormatCombos() override { Call(refreshFormatCombos); }
  void ChooseCurrentColor() override { Call(chooseCurrentColor); }
  void ShowProperties() override { Call(showProperties); }
  void OpenPrintLayout() override { Call(openPrintLayout); }
  void OpenLayersManager() override { Call(openLayersManager); }
  // A paste may have brought layers the layer combo must list.
  void LayersChanged() override { RefreshFormatCombos(); }
  // HELP: the program's help, as in the CAD window.
  void OpenHelp() override {
    if (auto* app = CVelkorFoamApp::Instance()) app->WinHelp(0, false);
  }

 private:
  static void Call(const std::function<void()>& hook) {
    if (hook) hook();
  }
  CViewCamWidget& view_;
};

// The combos of toolbar 134 serve the view of the active CAM window.
class FrameFormatTarget : public cad_window::FormatComboTarget {
 public:
  FrameFormatTarget(CViewCamWidget& view, CViewCamCommands& commands, CViewCam_EditPanel& commandLine,
                    std::function<void()> openLayers)
      : view_(view), commands_(commands), commandLine_(commandLine), openLayers_(std::move(openLayers)) {}
  CCadDrawing& Drawing() override { return view_.View().GetViewDrawing(); }
  display::CDrawingContext& Context() override { return view_.View().DrawingContext(); }
  drawing_view::CDrawingCommands* Commands() override { return &commands_; }
  bool ChooseColour(bool fill, int& colour) override {
    return cad_window::ChooseDrawingColour(Drawing(), fill, colour, &view_);
  }
  void OpenLayersDialog() override {
    if (openLayers_) openLayers_();
  }
  void Redraw() override { view_.View().RedrawDrawing(false); }
  void FocusCommandLine() override { commandLine_.setFocus(); }

 private:
  CViewCamWidget& view_;
  CViewCamCommands& commands_;
  CViewCam_EditPanel& commandLine_;
  std::function<void()> openLayers_;
};

namespace {
std::vector<CChildFrameCam*>& OpenFrames() {
  static std::vector<CChildFrameCam*> frames;
  return frames;
}

// The offered units of the program's units table.
std::vector<cam::CamUnit> OfferedCamUnits() {
  const UnitsTable table;
  std::vector<cam::CamUnit> units;
  for (size_t i : table.OfferedIndices()) units.push_back({table.Name(i), table.Abbreviation(i), table.Numbers(i).x});
  return units;
}

// The new-project dialog on the program INI file; locked values (the
// material setup's) replace what the file holds. False when cancelled.
bool RunNewCamProjectDialog(NewCamProjectValues& values) {
  CSettingsFile file;
  CVelkorFoamApp* app = CVelkorFoamApp::Instance();
  CDialNewCamProject dialog(file, OfferedCamUnits(), app ? app->MainFrame() : nullptr);
  if (values.locked) dialog.values = values;
  if (dialog.exec() != QDialog::Accepted) return false;
  values = dialog.values;
  return true;
}

std::optional<NewCamProjectValues> AskNewCamProject() {
  NewCamProjectValues values;
  if (!RunNewCamProjectDialog(values)) return std::nullopt;
  return values;
}

NewCamProjectAsk& Ask() {
  static NewCamProjectAsk ask = AskNewCamProject;
  return ask;
}
}  // namespace

}  // namespace cam_window

CViewCamWidget::CViewCamWidget(CDocCam& document, QWidget* parent)
    : CDrawingViewWidget([&document](drawing_view::DrawingViewHost& host) { return std::make_unique<CViewCam>(document, host); },
                         parent) {
}

CChildFrameCam::CChildFrameCam(std::unique_ptr<CDocCam> document, QWidget* parent)
    : QWidget(parent), document_(std::move(document)) {
  setObjectName(QStringLiteral("id%1").arg(kResourceId));
  // The tree beside the view over the command line; the profile keeps the
  // pane sizes of both splitters (0 and 1) between runs.
  outer_ = new CPaneSplitter(0, this);
  tree_ = new CViewCam_Tree;
  outer_->Create(tree_, nullptr, true);
  view_ = new CViewCamWidget(*document_);
  commandPanel_ = new CViewCam_EditPanel;
  nested_ = outer_->AddNestedSplitter(1, view_, commandPanel_, false);
  outer_->setStretchFactor(1, 1);
  nested_->setStretchFactor(0, 1);
  if (outer_->HasSavedState()) {
    outer_->LoadState();
  } else {
    outer_->setSizes({200, 800});
    nested_->setSizes({1000, 60});
  }
  // The panes fill the window as it is resized.
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(outer_);

  commandHost_ = std::make_unique<cam_window::FrameCommandHost>(*view_);
  commands_ = std::make_unique<CViewCamCommands>(*commandHost_, TheCadCamSettings());
  commands_->Register(cad_window::MakeCreateRegionCommand());
  commandHost_->paneChanged = [this] { commandPanel_->ShowCommandText(commands_->Pane()); };
  view_->View().AttachCommands(commands_.get());
  view_->View().focusDrawing = [this] { view_->setFocus(); };
  commandPanel_->ShowCommandText(commands_->Pane());
  commandPanel_->onEnter = [this] { ExecuteCommandLine(); };
  commandPanel_->onEscape = [this] { CancelCommand(); };
  view_->onCharacter = [this](char typed) {
    if (typed == '\r') {
      ExecuteCommandLine();
      return;
    }
    commandPanel_->SetInputText(CDrawingView::TypeIntoCommandLine(commandPanel_->GetCurrentText(), typed, true));
    commandPanel_->setFocus();
  };
  document_->redrawViews = [this] { view_->View().RedrawDrawing(true); };

  // The toolpath tree: its selection is what the toolpath commands act on.
  commands_->selectedToolpath = [this](bool allowChild) { return tree_ ? tree_->GetSelectedToolpath(allowChild) : -1; };
  commands_->selectedItem = [this] { return tree_ ? tree_->GetSelectedItemId() : -1; };
  commands_->fillTree = [this](int select) {
    if (!tree_) return;
    tree_->FillTree(select);
    treeSignature_.clear();
    RefreshTreeIfChanged();
  };
  tree_->selectionChanged = [this] {
    if (view_) view_->View().RedrawDrawing(true);
  };
  tree_->runCommand = [this](int id) { RunCommand(id); };
  tree_->commandState = [this](int id, int& enabled, int& checked) { CommandState(id, enabled, checked); };
  tree_->onCharacter = view_->onCharacter;
  tree_->Attach(&document_->Drawing(), commands_.get());
  RefreshTreeIfChanged();

  formatTarget_ = std::make_unique<cam_window::FrameFormatTarget>(*view_, *commands_, *commandPanel_,
                                                                 [this] { OpenLayersManager(); });
  commandHost_->refreshFormatCombos = [this] {
    if (formatCombos_) formatCombos_->RefreshAll();
  };
  // The colour chooser of COLOR is the one of the colour combo's last item.
  commandHost_->chooseCurrentColor = [this] {
    cad_window::ChooseViewCurrentColour(view_->View(), *formatTarget_, formatCombos_);
  };
  commandHost_->showProperties = [this] {
    cad_window::ShowSelectionProperties(view_->View(), *commands_, formatCombos_, this);
  };
  commandHost_->openPrintLayout = [this] {
    CVelkorFoamApp* app = CVelkorFoamApp::Instance();
    if (!app) return;
    cad_window::RunPrintLayout(view_->View(), *commands_, this, app->Printer(),
                               [app](QPrinter&) { return app->ShowPrintSetup(); });
  };
  commandHost_->openLayersManager = [this] { OpenLayersManager(); };

  viewCommands_ = std::make_unique<drawing_view::ViewCommandRunner>(view_->View(), *commands_);
  drawing_view::ViewCommandHooks& hooks = viewCommands_->hooks;
  hooks.layersManager = [this] { OpenLayersManager(); };
  hooks.colorsManager = [this] { commandHost_->ChooseCurrentColor(); };
  hooks.enlargeWorkingArea = [this](double percent) { view_->View().ZoomOutPercent(static_cast<int>(percent)); };
  hooks.closeWindow = [this] {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
      sub->close();
    else
      close();
  };
  hooks.executeCommandLine = [this] { ExecuteCommandLine(); };
  hooks.cancelCommand = [this] { CancelCommand(); };
  // Empty: the contents; else the running command's page.
  hooks.help = [](const std::string& topic) {
    auto* app = CVelkorFoamApp::Instance();
    if (!app) return;
    if (topic.empty())
      app->WinHelp(0, false);
    else
      app->OpenHelpPage(topic);
  };
  hooks.save = [this] { SaveDocument(false); };
  hooks.saveAs = [this] { SaveDocument(true); };
  hooks.print = [this] { OnFilePrint(); };
  hooks.printPreview = [this] { OnFilePrintPreview(); };
  hooks.printSetup = [] {
    if (auto* app = CVelkorFoamApp::Instance()) app->ShowPrintSetup();
  };
  viewCommands_->commandState = [this](int id, int& enabled, int& checked) {
    cad_window::SharedCommandState(view_->View(), *commands_, id, enabled, checked);
  };
  view_->View().onMenuCommand = [this](int id) { return RunCommand(id); };
  menus_ = drawing_view::CreateCadViewMenus(this, [this](int id) { RunCommand(id); }, drawing_view::ViewMenuOwner::Cam);
  auto* toolpaths = new QMenu(ToQ(platform::LoadText(platform::text_id::kCamToolpathsMenu)), this);
  toolpaths->setObjectName(QStringLiteral("CamToolpathsMenu"));
  for (const cam_window::CamMenuCommand& c : cam_window::CamMenuCommands()) {
    QAction* action = toolpaths->addAction(ToQ(platform::LoadText(c.caption)));
    action->setObjectName(QStringLiteral("id%1").arg(c.id));
    action->setCheckable(c.checkable);
    const int id = c.id;
    connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
  }
  connect(toolpaths, &QMenu::aboutToShow, this, [this, toolpaths] {
    for (QAction* action : toolpaths->actions()) {
      int enabled = -1, checked = -1;
      CommandState(action->objectName().mid(2).toInt(), enabled, checked);
      action->setEnabled(enabled != 0);
      const int prompt = cam_window::CamCommandPrompt(action->objectName().mid(2).toInt(), enabled);
      action->setStatusTip(prompt ? ToQ(platform::LoadText(prompt)) : QString());
      if (action->isCheckable()) action->setChecked(checked == 1);
    }
  });
  for (QMenu* menu : menus_)
    connect(menu, &QMenu::aboutToShow, this, [this] { drawing_view::UpdateCadViewMenus(menus_, *viewCommands_); });
  menus_.push_back(toolpaths);
  if (!menus_.empty()) {
    QMenu* edit = menus_.front();
    QAction* filter = new QAction(ToQ(platform::LoadText(platform::text_id::kCamFilterSelectableMenu)), edit);
    filter->setObjectName(QStringLiteral("id%1").arg(kFilterSelectable));
    filter->setToolTip(ToQ(platform::LoadText(platform::text_id::kCamFilterSelectableTip)));
    edit->addAction(filter);
    connect(filter, &QAction::triggered, this, [this] { RunCommand(kFilterSelectable); });
  }
  // The CAM window's "Colors...." opens the colour dialog.
  for (QMenu* menu : menus_)
    if (QAction* colours = menu->findChild<QAction*>(QStringLiteral("id33742"))) colours->setEnabled(true);
  for (QWidget* w : {static_cast<QWidget*>(view_), static_cast<QWidget*>(commandPanel_), static_cast<QWidget*>(tree_)})
    w->installEventFilter(this);
  view_->View().OnInitialUpdate();
  cam_window::OpenFrames().push_back(this);
}

CChildFrameCam::~CChildFrameCam() {
  delete formatCombos_;
  formatCombos_ = nullptr;
  if (draftingBar_) {
    draftingBar_->SetTarget(nullptr);
    draftingBar_->deleteLater();
  }
  std::erase(cam_window::OpenFrames(), this);
  view_->JoinWorkers();
  view_->View().AttachCommands(nullptr);
  document_->redrawViews = nullptr;
  // The view goes before the document it counts itself in.
  delete outer_;
  outer_ = nullptr;
  nested_ = nullptr;
  tree_ = nullptr;
  view_ = nullptr;
  commandPanel_ = nullptr;
}

bool CChildFrameCam::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && (watched == view_ || watched == commandPanel_ || watched == tree_)) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (const std::string* text = drawing_view::ShortcutCommandFor(*key, TheKeyShortcutTable(), watched != view_)) {
      SyncCommandText();
      commands_->RunCommandText(*text);
      commandPanel_->ShowCommandText(commands_->Pane());
      RefreshTreeIfChanged();
      if (draftingBar_) draftingBar_->UpdateButtons();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void CChildFrameCam::SyncCommandText() {
  // What the user typed is in the widget; the commands read it from their text.
  commands_->Pane().SetText(commandPanel_->CommandText());
}

void CChildFrameCam::ExecuteCommandLine() {
  SyncCommandText();
  commands_->ExecuteCommandLine();
  commandPanel_->ShowCommandText(commands_->Pane());
  RefreshTreeIfChanged();
}

void CChildFrameCam::CancelCommand() {
  commands_->CancelCommand(true);
  commandPanel_->ShowCommandText(commands_->Pane());
  RefreshTreeIfChanged();
}

void CChildFrameCam::RefreshTreeIfChanged() {
  if (!tree_) return;
  // What the tree shows, so that it is rebuilt only when that changed.
  std::string signature;
  for (const cam_window::TreeToolpathRow& row : cam_window::BuildTreeRows(document_->Drawing())) {
    signature += row.name + '\x01' + std::to_string(row.image) + '\x01';
    for (const cam_window::TreeChildRow& child : row.children) signature += child.text + '\x02';
    signature += '\x03';
  }
  if (signature == treeSignature_) return;
  const bool first = treeSignature_.empty() && signature.empty();
  treeSignature_ = signature;
  if (!first) tree_->FillTree(-1);
}

void CChildFrameCam::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The command line keeps its rows; the view takes the rest.
  const int border = style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
  const FrameRows rows = ComputeFrameRows(height(), border);
  view_->setMinimumHeight(rows.drawingMinimum);
  commandPanel_->setMinimumHeight(rows.commandMinimum);
  nested_->setSizes({rows.drawingIdeal, rows.commandIdeal});
}

void CChildFrameCam::OpenLayersManager() {
  cad_window::RunLayersManager(view_->View(), {}, formatCombos_, this);
}

bool CChildFrameCam::HasFrameCommand(int id) const {
  return id == kFileSave || id == kFileSaveAs || id == kFilterSelectable || cam_window::FindCamMenuCommand(id) ||
         id == platform::command_id::kPrint || id == platform::command_id::kPrintPreview ||
         cam_window::CamToolbarOfCommand(id, nullptr) ||
         drawing_view::FindViewCommand(id);
}

bool CChildFrameCam::RunCommand(int id) {
  SyncCommandText();
  if (id == kFilterSelectable) {
    if (CQvxCurves* c = view_->View().GetViewDrawing().GetCollection()) cad_window::RunSelectableFilter(*c, this);
    return true;
  }
  cam_window::CamCommandHooks hooks;
  hooks.visibleRect = [this] { return view_->View().GetCurrentViewRect(); };
  hooks.print = [this] { OnFilePrint(); };
  hooks.printPreview = [this] { OnFilePrintPreview(); };
  hooks.redraw = [this] { view_->View().RedrawDrawing(true); };
  hooks.toolbar = [this](int toolbar, bool customise) { cad_window::RunToolbarCommand(*this, toolbar, customise); };
  hooks.openHelpPage = [](const std::string& page) {
    if (CVelkorFoamApp* app = CVelkorFoamApp::Instance()) app->OpenHelpPage(page);
  };
  hooks.runSimulator = [](platform::ByteWriter& memory, const std::string& mapping, const std::string& program) {
    CVelkorFoamApp* app = CVelkorFoamApp::Instance();
    return app ? app->Run3DViewer(memory, mapping, program) : 0;
  };
  const bool ran = cam_window::RunCamCommand(*commands_, id, hooks) || viewCommands_->Run(id);
  commandPanel_->ShowCommandText(commands_->Pane());
  RefreshTreeIfChanged();
  if (draftingBar_) draftingBar_->UpdateButtons();
  return ran;
}

void CChildFrameCam::CommandState(int id, int& enabled, int& checked) {
  bool customise = false;
  if (const int toolbar = cam_window::CamToolbarOfCommand(id, &customise); toolbar && !customise) {
    checked = cad_window::ToolbarShown(*this, toolbar) ? 1 : 0;
    return;
  }
  cam_window::CamCommandState(*commands_, id, enabled, checked);
  if (enabled < 0 && checked < 0) viewCommands_->State(id, enabled, checked);
}

int CChildFrameCam::OnFilePrint() {
  CVelkorFoamApp* app = CVelkorFoamApp::Instance();
  if (!app) return 0;
  cad_window::CadPrintCommands print(view_->View(), app->Printer());
  print.runCommandText = [this](const std::string& text) { commands_->RunCommandText(text); };
  const int pages = print.OnFilePrint();
  commandPanel_->ShowCommandText(commands_->Pane());
  return pages;
}

void CChildFrameCam::OnFilePrintPreview() {
  CVelkorFoamApp* app = CVelkorFoamApp::Instance();
  if (!app) return;
  cad_window::CadPrintCommands print(view_->View(), app->Printer());
  print.runCommandText = [this](const std::string& text) { commands_->RunCommandText(text); };
  // Its own window, gone with this project's window.
  CMultiPagePreviewView* preview = print.OnFilePrintPreview(this);
  commandPanel_->ShowCommandText(commands_->Pane());
  if (!preview) return;
  preview->setAttribute(Qt::WA_DeleteOnClose);
  connect(preview, &CMultiPagePreviewView::closed, preview, &QWidget::close);
  preview->show();
}

bool CChildFrameCam::SaveDocument(bool saveAs) {
  SyncCommandText();
  const bool saved = saveAs ? document_->SaveAs() : document_->Save();
  if (!saved) return false;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->setWindowTitle(ToQ(document_->title));
  if (CVelkorFoamApp* app = CVelkorFoamApp::Instance()) app->AddRecentFile(document_->pathName);
  return true;
}

bool CChildFrameCam::OnFrameCommand(int id) {
  if (!HasFrameCommand(id)) return false;
  if (id == kFileSave || id == kFileSaveAs)
    SaveDocument(id == kFileSaveAs);
  else
    RunCommand(id);
  return true;
}

void CChildFrameCam::closeEvent(QCloseEvent* event) {
  // A running script keeps the window; only then is the user asked to save.
  if (document_->runningScripts > 0 || !document_->SaveModified()) {
    if (document_->runningScripts > 0) document_->OnCloseDocument();
    event->ignore();
    return;
  }
  view_->JoinWorkers();
  if (!document_->OnCloseDocument()) {
    event->ignore();
    return;
  }
  OnMdiActivate(false);
  event->accept();
}

bool CChildFrameCam::SaveModified() { return document_->SaveModified(); }
std::string CChildFrameCam::ShownFile() const { return document_->pathName; }
bool CChildFrameCam::HasUnsavedChanges() const { return document_->Drawing().GetModifiedCount() > 0; }

void CChildFrameCam::OnMdiActivate(bool activate) {
  if (activate == active_) return;
  active_ = activate;
  auto* mainFrame = qobject_cast<CMainFrame*>(window());
  CViewCam& view = view_->View();
  if (mainFrame) mainFrame->RemoveExtraStatusPanes();
  if (activate) {
    if (mainFrame) {
      CStatusBarEx* bar = mainFrame->StatusBar();
      draftingBar_ = new CDialDraftingBar(CDialDraftingBar::kCamResource, bar);
      draftingBar_->SetTarget(&view);
      draftingBar_->show();
      bar->AddControlPane(draftingBar_, CDialDraftingBar::kCamResource, kDraftingPaneWidth, kDraftingPaneMargin);
    }
    if (mainFrame) {
      delete formatCombos_;
      formatCombos_ = new cad_window::CFormatCombos(*formatTarget_, mainFrame->FormatCombo(134, controls::kLayerPickerSlot),
                                                    mainFrame->FormatCombo(134, controls::kLineColorSlot), nullptr,
                                                    nullptr, this);
      formatCombos_->RefreshAll();
    }
    commandPanel_->setFocus();
    view.active = true;
    view.RedrawDrawing(true);
    drawing::SetCurrentLinearTolerance(document_->Drawing().settings.tolerance);
    document_->Drawing().UpdateTolerance();
    LogTrace("Switch to " + document_->title);
    cad_window::TakeUnitsOfDrawing(document_->Drawing());
  } else {
    delete formatCombos_;
    formatCombos_ = nullptr;
    if (draftingBar_) draftingBar_->SetTarget(nullptr);
    drawing::SetCurrentLinearTolerance(drawing::kDefaultLinearTolerance);
    view.active = false;
    view.RedrawDrawing(true);
  }
  if (mainFrame) {
    for (QAction* entry : menuBarEntries_) mainFrame->menuBar()->removeAction(entry);
    menuBarEntries_.clear();
    if (activate)
      for (QMenu* menu : menus_) menuBarEntries_.push_back(mainFrame->menuBar()->addMenu(menu));
    mainFrame->HideAllFrameToolBars();
    const int toolbars[] = {469, 131, 130, 134, 135};
    for (int id : toolbars) mainFrame->ShowFrameToolBar(id, -2, id == 135);
  }
}

void SetNewCamProjectAsk(NewCamProjectAsk ask) { cam_window::Ask() = std::move(ask); }

QMdiSubWindow* OpenCamWindow(QMdiArea& area, const std::string& path) {
  auto document = std::make_unique<CDocCam>();
  const bool ok = path.empty() ? document->OnNewDocument(cam_window::Ask()) : document->OnOpenDocument(path);
  if (!ok) return nullptr;
  auto* frame = new CChildFrameCam(std::move(document));
  QMdiSubWindow* child = area.addSubWindow(frame);
  child->setAttribute(Qt::WA_DeleteOnClose);
  child->setWindowTitle(ToQ(frame->Document().title));
  ConnectMdiActivation(area);
  child->showMaximized();
  if (area.activeSubWindow() == child || area.subWindowList().size() == 1) frame->OnMdiActivate(true);
  return child;
}

namespace {
// The bridges, export and simulation dialogs behind the CAM commands' hooks.
void InstallCamOutputDialogs() {
  using cam_window::DialogAnswer;
  cam_window::CamDialogs& dialogs = cam_window::TheCamDialogs();
  dialogs.bridges = [](cam_window::BridgeCommandValues& v) {
    if (!v.dialogInitialised) v.bridges = cam::InitialBridgeValues(v.inch);
    cam_ui::CDialAddBridges dialog(v.bridges, v.inch, v.unitAbbreviation, v.selectedRegions,
                                   QApplication::activeWindow());
    const int result = dialog.exec();
    if (result == QDialog::Rejected) return DialogAnswer::Cancel;
    v.bridges = dialog.Values();
    v.dialogInitialised = true;
    return result == cam_ui::kSelectRegionsResult ? DialogAnswer::Select : DialogAnswer::Ok;
  };
  dialogs.bridgeParameters = [](cam::BridgeParameterValues& v, bool inch, const std::string& unit) {
    cam_ui::CDialBridgesParameters dialog(v, inch, unit, QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted) return false;
    v = dialog.Values();
    return true;
  };
  const auto takeChoice = [](const cam::ExportDialogValues& from, cam_window::OutputChoice& to) {
    to.which = from.which;
    to.what = from.what;
    to.path = from.path;
    to.definition = from.definition;
  };
  dialogs.exportGCode = [takeChoice](cam_window::OutputChoice& choice) {
    CSettingsFile settings;
    cam_ui::CDialSaveToolpaths dialog(settings, PostProcessorFolder, QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted) return false;
    takeChoice(dialog.Values(), choice);
    return true;
  };
  dialogs.export3dDxf = [takeChoice](cam_window::OutputChoice& choice) {
    CSettingsFile settings;
    cam_ui::CDialExport3DDxf dialog(settings, QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted) return false;
    takeChoice(dialog.Values(), choice);
    return true;
  };
  dialogs.simulate = [](cam_window::SimulationDialogValues& v) {
    CSettingsFile settings;
    cam_ui::CDialSimulateToolpaths dialog(settings, v.stockArea, v.visibleArea, v.visibleOnlyAllowed, v.inch,
                                          QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted) return false;
    const cam::SimulationSettings& taken = dialog.Values();
    v.choice.which = taken.which;
    v.choice.what = taken.what;
    v.resolution = taken.resolution;
    v.onlyVisible = taken.onlyViewed != 0;
    return true;
  };
}

// The contour or along-vector dialog on a copy of the parameters; they
// change only when the user confirms or goes to select entities.
cam_window::DialogAnswer RunToolpathDialog(CCamDrawing& drawing, CToolpath& parameters, bool isNew) {
  QWidget* parent = QApplication::activeWindow();
  std::unique_ptr<CDialToolpath> dialog;
  if (parameters.kind == CToolpath::kAlongVector)
    dialog = std::make_unique<CDialToolpathAlongVector>(parent);
  else
    dialog = std::make_unique<CDialToolpathContour>(parent);
  dialog->drawing = &drawing;
  if (isNew)
    dialog->SetNewToolpathDefaults();
  else
    dialog->toolpath = parameters;
  const int result = dialog->exec();
  if (result != QDialog::Accepted && result != CDialToolpath::kResultSelect) return cam_window::DialogAnswer::Cancel;
  parameters = dialog->toolpath;
  return result == QDialog::Accepted ? cam_window::DialogAnswer::Ok : cam_window::DialogAnswer::Select;
}
}  // namespace

void InstallCamWindow() {
  SetDocumentFactory(2, OpenCamWindow);
  // The new-project dialog: for a new project, and locked on the stock for "Material setup".
  SetNewCamProjectAsk(cam_window::AskNewCamProject);
  cam_window::TheCamDialogs().material = [](cam_window::MaterialValues& values) {
    return cam_window::RunNewCamProjectDialog(values);
  };
  InstallCamOutputDialogs();
  // The tool database dialogs; the folder is read when used, as start-up makes it later.
  cam::SetToolDatabaseFolder([] { return ToolsDBFolder; });
  cam_window::TheCamDialogs().toolDatabase = [] { RunToolDatabase(QApplication::activeWindow()); };
  // Toolpath dialogs; they pick and edit tools through the tool database dialogs.
  cam_window::TheCamDialogs().toolpath = RunToolpathDialog;
  cam_ui::TheToolpathDialogHooks().selectTool = [](CCamTool& tool, QWidget* parent) {
    return PickToolFromDatabase(parent, tool);
  };
  cam_ui::TheToolpathDialogHooks().editTool = [](CCamTool& tool, QWidget* parent) { return EditTool(parent, tool); };
  cam_window::SetOpenCamProjectsSource([] {
    std::vector<cad_window::OpenOptionsDrawing> open;
    for (CChildFrameCam* frame : cam_window::OpenFrames()) {
      CViewCamWidget* view = frame->View();
      open.push_back({&frame->Document().Drawing(), [view](const CadCamSettings&) { view->View().RedrawDrawing(true); }});
    }
    return open;
  });
}
