/*
 * Builds and runs the main window: menus, toolbars, document area, status bar and title. Menu
 * entries and toolbar buttons lead to OnCommand, and RunCommand offers a command to the document
 * in front before the frame or the application object handles it. Toolbars come from the table
 * kToolbars, and ShowFrameToolBar keeps the user's stored choice apart from what is visible at the
 * moment. The constructor's order matters, since the bars must exist before their saved state is
 * restored. A timer polls the documents for unsaved changes, and closing the window asks the
 * documents first.
 */
#include "app/main_frame.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <filesystem>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QSizeGrip>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>
#include <QWhatsThis>
#include <algorithm>
#include <memory>

#include "airfoils/ui/airfoil_selection_dialog.h"
#include "app/app_startup.h"
#include "app/crash_report.h"
#include "app/program_globals.h"
#include "app/units_dialog.h"
#include "app/velkor_app.h"
#include "controls/toolbar.h"
#include "platform/command_ids.h"
#include "platform/file_utilities.h"
#include "platform/paths.h"
#include "platform/profile_store.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/settings_file.h"
#include "platform/string_table.h"
#include "platform/units_of_measure.h"

namespace cid = platform::command_id;

using platform::qt::FromQ;
using platform::qt::ToQ;

namespace {

// Profile section of the saved bar state: "Bars" is nonzero once a state was saved, "State" holds
// the bytes of saveState().
constexpr const char* kBarSection = "VelkorToolBarV1";

struct ToolbarInfo {
  int id;
  int nameString;
  int family;  // 0 main, 1 CAD, 2 CAM
};
// The row order fixes the order in which the bars are created, and with it the number of each
// bar's profile record, so a row put in the middle would shift the records of the bars after it. A
// new id also needs its buttons in ButtonsOf and, for families 1 and 2, an entry in the lists of
// FamilyNames.
constexpr ToolbarInfo kToolbars[] = {
    {128, platform::text_id::kToolbarMain, 0},      {278, platform::text_id::kToolbarCad, 1},
    {294, platform::text_id::kToolbarModify, 1},    {295, platform::text_id::kToolbarSnap, 1},
    {325, platform::text_id::kToolbarFormat, 1},    {469, platform::text_id::kToolbarCam, 2},
    {131, platform::text_id::kToolbarModifyCam, 2}, {130, platform::text_id::kToolbarSnapCam, 2},
    {134, platform::text_id::kToolbarFormatCam, 2}, {135, platform::text_id::kToolbarMovingStart, 2},
};

// Gives -1 for an id that is not in the table; FamilyNames then returns no names.
int FamilyOf(int id) {
  for (const auto& t : kToolbars)
    if (t.id == id) return t.family;
  return -1;
}

// The commands of the menu that the application object handles.
constexpr int kAppCommands[] = {
    cid::kNewCadDocument, cid::kNewCamProject,  cid::kFileNew,         cid::kFileOpen,          cid::kCrashRecovery,
    cid::kPrintSetup,     cid::kHelpManual,     cid::kAbout,           cid::kLanguageItalian,   cid::kLanguageEnglish,
    cid::kLanguageGerman, cid::kLanguageFrench, cid::kLanguageSpanish, cid::kLanguagePortuguese};

// The recent files take this many consecutive command ids; CreateMenus makes the entries and
// IsAppCommand recognises them by the same count.
constexpr int kRecentFileCommands = 8;

// Commands accepted here skip the document in front and go to the application object. The
// recent-file range is half open: it holds the first id up to the first id plus 7.
bool IsAppCommand(int id) {
  for (int c : kAppCommands)
    if (c == id) return true;
  return id >= CVelkorFoamApp::kFirstRecentFileCommand &&
         id < CVelkorFoamApp::kFirstRecentFileCommand + kRecentFileCommands;
}

// Text that names no side, an empty one included, means the top.
Qt::ToolBarArea AreaFromText(const std::string& text) {
  if (platform::text::EqualsNoCase(text, "bottom")) return Qt::BottomToolBarArea;
  if (platform::text::EqualsNoCase(text, "left")) return Qt::LeftToolBarArea;
  if (platform::text::EqualsNoCase(text, "right")) return Qt::RightToolBarArea;
  return Qt::TopToolBarArea;
}

// Without a screen the width falls back to 1024, as the height below falls back to 768, so callers
// always get a usable size.
int PrimaryScreenWidth() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry().width() : 1024;
}

int PrimaryScreenHeight() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry().height() : 768;
}

constexpr int kModifiedMarkTimerMs = 250;  // a change shows its mark within a quarter second
// A dynamic property on each document's sub-window: UpdateModifiedMarks writes it and
// ShowsModifiedMark reads it, so the mark can be drawn without asking the document again.
constexpr const char* kModifiedProperty = "velkorModified";

QString ToolbarLetter(const std::string& text) {
  // The first character, not the first byte of its UTF-8; a mnemonic mark is no letter.
  QString t = ToQ(text);
  // "&Open" gives "O"; a text made only of marks ends up empty and gives no letter.
  t.remove(QLatin1Char('&'));
  if (t.isEmpty()) return t;
  // A character outside the basic plane takes two UTF-16 units, and cutting after the first would
  // leave half a character.
  return t.left(t.at(0).isHighSurrogate() ? 2 : 1);
}

// A button's picture: the desktop theme's icon of that name, else ours
// shipped in "Icons", else the first letter of its text.
QIcon ToolbarIcon(const std::string& name, const std::string& text) {
  QIcon icon = QIcon::fromTheme(ToQ(name));
  if (!icon.isNull()) return icon;
  const QString file = ToQ(ProgramFolder + "Icons/" + name + ".svg");
  if (QFileInfo::exists(file)) {
    icon = QIcon(file);
    if (!icon.isNull()) return icon;
  }
  QPixmap letter(16, 16);
  letter.fill(Qt::transparent);
  QPainter painter(&letter);
  painter.setPen(QColor(0x2e, 0x34, 0x36));
  // The one-pixel outline reaches from 0 to 15 in both directions, which is the whole 16 by 16
  // picture.
  painter.drawRect(0, 0, 15, 15);
  painter.drawText(letter.rect(), Qt::AlignCenter, ToolbarLetter(text));
  // The painter must release the pixmap before the icon takes its copy of it.
  painter.end();
  return QIcon(letter);
}

// Command 0 marks a slot without a command; WithIcons gives it no picture.
struct ButtonEntry {
  int command;
  std::string text;
  const char* icon;  // a name of the desktop's icon theme, or one of ours
};

// A button whose text is a text of the string table, by its number.
struct NamedButtonEntry {
  int command;
  int text;
  const char* icon;
};

std::vector<ToolBarButton> WithTextIds(std::initializer_list<NamedButtonEntry> entries) {
  std::vector<ToolBarButton> buttons;
  for (const NamedButtonEntry& e : entries) {
    ToolBarButton b;
    b.command = e.command;
    // The slots with command 0 carry text number 0, which must not be looked up in the string
    // table.
    if (e.command != 0) {
      b.commandText = platform::LoadText(e.text);
      b.icon = ToolbarIcon(e.icon, b.commandText);
    }
    buttons.push_back(std::move(b));
  }
  return buttons;
}

std::vector<ToolBarButton> WithIcons(std::initializer_list<ButtonEntry> entries) {
  std::vector<ToolBarButton> buttons;
  for (const ButtonEntry& e : entries) {
    ToolBarButton b;
    b.command = e.command;
    b.commandText = e.text;
    if (e.command != 0) b.icon = ToolbarIcon(e.icon, e.text);
    buttons.push_back(std::move(b));
  }
  return buttons;
}

// The buttons of a frame toolbar. The format bars hold their combo boxes in
// button slots. The drawing windows' bars hold commands of the drawing in
// front, which the frame hands to it.
std::vector<ToolBarButton> ButtonsOf(int id) {
  // The list is built anew on each call, with texts and icons looked up at that time.
  // CreateFrameToolBar calls this twice for the format bars, the second time for the tooltips.
  switch (id) {
    case 128:
      return WithIcons({{cid::kNewCadDocument, platform::LoadText(platform::text_id::kFrameNewCadDocument), "document-new"},
                        {cid::kNewCamProject, platform::LoadText(platform::text_id::kFrameNewCamProject), "velkor-cam-project"},
                        {cid::kFileOpen, platform::LoadText(platform::text_id::kFrameOpen), "document-open"},
                        {cid::kProjects, platform::LoadText(platform::text_id::kFrameProjects), "velkor-projects"}});
    case 278:
      return WithIcons({{cid::kSave, platform::LoadText(platform::text_id::kFrameSave), "document-save"},
                        {cid::kSaveAs, platform::LoadText(platform::text_id::kFrameSaveAs), "document-save-as"},
                        {0, "", ""},
                        {cid::kPrint, platform::LoadText(platform::text_id::kFramePrint), "document-print"},
                        {cid::kPrintPreview, platform::LoadText(platform::text_id::kFramePrintPreview), "document-print-preview"},
                        {0, "", ""},
                        {cid::kUndo, platform::LoadText(platform::text_id::kFrameUndo), "edit-undo"},
                        {cid::kRedo, platform::LoadText(platform::text_id::kFrameRedo), "edit-redo"},
                        {cid::kCutClip, platform::LoadText(platform::text_id::kFrameCut), "edit-cut"},
                        {cid::kCopyClip, platform::LoadText(platform::text_id::kFrameCopy), "edit-copy"},
                        {cid::kPasteClip, platform::LoadText(platform::text_id::kFramePaste), "edit-paste"},
                        {0, "", ""},
                        {cid::kZoomIn, platform::LoadText(platform::text_id::kFrameZoomIn), "zoom-in"},
                        {cid::kZoomOut, platform::LoadText(platform::text_id::kFrameZoomOut), "zoom-out"},
                        {cid::kZoomWindow, platform::LoadText(platform::text_id::kFrameZoomWindow), "velkor-zoom-window"},
                        {cid::kZoomExtents, platform::LoadText(platform::text_id::kFrameExtents), "zoom-fit-best"},
                        {cid::kZoomPrevious, platform::LoadText(platform::text_id::kFramePrevious), "go-previous"},
                        {cid::kRedraw, platform::LoadText(platform::text_id::kFrameRedraw), "view-refresh"},
                        {0, "", ""},
                        {cid::kLayersManager, platform::LoadText(platform::text_id::kFrameLayers), "velkor-layers"},
                        {cid::kProperties, platform::LoadText(platform::text_id::kFrameProperties), "document-properties"}});
    case 294:
      return WithIcons({{cid::kMove, platform::LoadText(platform::text_id::kFrameMove), "velkor-move"},
                        {cid::kCopy, platform::LoadText(platform::text_id::kFrameCopy), "velkor-copy-objects"},
                        {cid::kRotate, platform::LoadText(platform::text_id::kFrameRotate), "object-rotate-left"},
                        {cid::kScale, platform::LoadText(platform::text_id::kFrameScale), "velkor-scale"},
                        {cid::kMirror, platform::LoadText(platform::text_id::kFrameMirror), "object-flip-horizontal"},
                        {cid::kCreateRegion, platform::LoadText(platform::text_id::kViewMenuCreateRegion), "velkor-create-region"},
                        {cid::kErase, platform::LoadText(platform::text_id::kFrameErase), "edit-delete"}});
    case 295:
      return WithIcons({{cid::kGridSnap, platform::LoadText(platform::text_id::kFrameGridSnap), "velkor-grid-snap"},
                        {cid::kPolarSnap, platform::LoadText(platform::text_id::kFramePolarSnap), "velkor-polar-snap"},
                        {cid::kSmartPolarSnap, platform::LoadText(platform::text_id::kFrameSmartPolarSnap), "velkor-smart-polar"},
                        {cid::kOrthoSnap, platform::LoadText(platform::text_id::kFrameOrthoSnap), "velkor-ortho"},
                        {0, "", ""},
                        {cid::kObjectSnap, platform::LoadText(platform::text_id::kFrameEnableObjectSnap), "velkor-object-snap"},
                        {cid::kSnapEndPoint, platform::LoadText(platform::text_id::kFrameEndPoint), "velkor-snap-end"},
                        {cid::kSnapMidPoint, platform::LoadText(platform::text_id::kFrameMidPoint), "velkor-snap-mid"},
                        {cid::kSnapVertex, platform::LoadText(platform::text_id::kFrameVertex), "velkor-snap-vertex"},
                        {cid::kSnapNode, platform::LoadText(platform::text_id::kFrameNode), "velkor-snap-node"},
                        {cid::kSnapNearest, platform::LoadText(platform::text_id::kFrameNearest), "velkor-snap-nearest"},
                        {cid::kSnapNone, platform::LoadText(platform::text_id::kFrameNone), "velkor-snap-none"}});
    case 325:
      // These entries have no icon because the slots are filled by controls. The slot numbers are
      // the keys by which SlotControl later finds the combo boxes, both for the tooltips and in
      // FormatCombo.
      return {{controls::kLayerPickerSlot, platform::LoadText(platform::text_id::kFrameLayers), {}},
              {controls::kLineColorSlot, platform::LoadText(platform::text_id::kFrameLinesColor), {}},
              {controls::kHatchColorSlot, platform::LoadText(platform::text_id::kFrameHatchFloodFillColor), {}},
              {controls::kHatchTransparencySlot, platform::LoadText(platform::text_id::kFrameHatchFloodFillTransparency), {}}};
    case 134:
      return {{controls::kLayerPickerSlot, platform::LoadText(platform::text_id::kFrameLayers), {}}, {controls::kLineColorSlot, platform::LoadText(platform::text_id::kFrameLinesColor), {}}};
    // The CAM window's bars: main, modify, snap (its five snap kinds) and the CAM features.
    case 469:
      return WithIcons({{57603, platform::LoadText(platform::text_id::kFrameSave), "document-save"},
                        {57604, platform::LoadText(platform::text_id::kFrameSaveAs), "document-save-as"},
                        {0, "", ""},
                        {57607, platform::LoadText(platform::text_id::kFramePrint), "document-print"},
                        {57609, platform::LoadText(platform::text_id::kFramePrintPreview), "document-print-preview"},
                        {0, "", ""},
                        {33152, platform::LoadText(platform::text_id::kFrameUndo), "edit-undo"},
                        {33227, platform::LoadText(platform::text_id::kFrameRedo), "edit-redo"},
                        {33235, platform::LoadText(platform::text_id::kFrameCut), "edit-cut"},
                        {33233, platform::LoadText(platform::text_id::kFrameCopy), "edit-copy"},
                        {33234, platform::LoadText(platform::text_id::kFramePaste), "edit-paste"},
                        {0, "", ""},
                        {32807, platform::LoadText(platform::text_id::kFrameZoomIn), "zoom-in"},
                        {32808, platform::LoadText(platform::text_id::kFrameZoomOut), "zoom-out"},
                        {33142, platform::LoadText(platform::text_id::kFrameZoomWindow), "velkor-zoom-window"},
                        {32817, platform::LoadText(platform::text_id::kFrameExtents), "zoom-fit-best"},
                        {33682, platform::LoadText(platform::text_id::kFramePrevious), "go-previous"},
                        {32810, platform::LoadText(platform::text_id::kFrameRedraw), "view-refresh"},
                        {0, "", ""},
                        {33749, platform::LoadText(platform::text_id::kFrameLayers), "velkor-layers"},
                        {34071, platform::LoadText(platform::text_id::kFrameProperties), "document-properties"},
                        {33828, platform::LoadText(platform::text_id::kFrameSelectableObjectsManager), "velkor-selection-filter"}});
    case 131:
      return WithIcons({{33848, platform::LoadText(platform::text_id::kFrameMove), "velkor-move"},
                        {33238, platform::LoadText(platform::text_id::kFrameCopy), "velkor-copy-objects"},
                        {33857, platform::LoadText(platform::text_id::kFrameRotate), "object-rotate-left"},
                        {33862, platform::LoadText(platform::text_id::kFrameScale), "velkor-scale"},
                        {33239, platform::LoadText(platform::text_id::kFrameMirror), "object-flip-horizontal"},
                        {cid::kCreateRegion, platform::LoadText(platform::text_id::kViewMenuCreateRegion), "velkor-create-region"},
                        {33150, platform::LoadText(platform::text_id::kFrameErase), "edit-delete"}});
    case 130:
      return WithIcons({{33210, platform::LoadText(platform::text_id::kFrameGridSnap), "velkor-grid-snap"},
                        {33211, platform::LoadText(platform::text_id::kFramePolarSnap), "velkor-polar-snap"},
                        {33882, platform::LoadText(platform::text_id::kFrameSmartPolarSnap), "velkor-smart-polar"},
                        {33756, platform::LoadText(platform::text_id::kFrameOrthoSnap), "velkor-ortho"},
                        {0, "", ""},
                        {33757, platform::LoadText(platform::text_id::kFrameEnableObjectSnap), "velkor-object-snap"},
                        {33788, platform::LoadText(platform::text_id::kFrameEndPoint), "velkor-snap-end"},
                        {33159, platform::LoadText(platform::text_id::kFrameMidPoint), "velkor-snap-mid"},
                        {33158, platform::LoadText(platform::text_id::kFrameVertex), "velkor-snap-vertex"},
                        {33758, platform::LoadText(platform::text_id::kFrameNode), "velkor-snap-node"},
                        {33165, platform::LoadText(platform::text_id::kFrameNearest), "velkor-snap-nearest"},
                        {33166, platform::LoadText(platform::text_id::kFrameNone), "velkor-snap-none"}});
    case 135:
      return WithTextIds({{34113, platform::text_id::kCamMaterialSetupMenu, "velkor-cam-material"},
                          {34114, platform::text_id::kCamToolDatabaseMenu, "velkor-cam-tools"},
                          {0, 0, ""},
                          {34091, platform::text_id::kCamShowStartPointsMenu, "velkor-cam-start-points"},
                          {34094, platform::text_id::kCamShowVerticesMenu, "velkor-cam-vertices"},
                          {34095, platform::text_id::kCamShowBridgesMenu, "velkor-cam-bridges"},
                          {34092, platform::text_id::kCamMoveStartPointMenu, "velkor-cam-move-start"},
                          {34093, platform::text_id::kCamInvertRotationMenu, "velkor-cam-invert"},
                          {0, 0, ""},
                          {34097, platform::text_id::kCamAddBridgesMenu, "velkor-cam-add-bridges"},
                          {34098, platform::text_id::kCamAddBridgeMenu, "velkor-cam-add-bridge"},
                          {34099, platform::text_id::kCamMoveBridgeMenu, "velkor-cam-move-bridge"},
                          {34100, platform::text_id::kCamDeleteBridgeMenu, "velkor-cam-delete-bridge"},
                          {0, 0, ""},
                          {34115, platform::text_id::kCamNewContourToolpathMenu, "velkor-cam-contour"},
                          {34139, platform::text_id::kCamNewAlongVectorToolpathMenu, "velkor-cam-along-vector"},
                          {34122, platform::text_id::kCamModifyToolpathMenu, "velkor-cam-modify-toolpath"},
                          {0, 0, ""},
                          {34149, platform::text_id::kCamSaveMachiningCodeMenu, "velkor-cam-gcode"},
                          {34143, platform::text_id::kCamExport3dDxfMenu, "velkor-cam-3d-dxf"},
                          {34151, platform::text_id::kCamSimulateToolpathsMenu, "velkor-cam-simulate"}});
    default:
      // An id without a case gets no buttons.
      return {};
  }
}

// A frame toolbar whose menu of related bars goes through the frame, so that
// the user's choice is stored like any other show or hide.
class CFrameToolBar : public CToolBarEx {
 public:
  // The frame is the Qt parent, which deletes the bar, and also the target of the show and hide
  // calls, so the plain pointer stays valid while the frame runs.
  explicit CFrameToolBar(CMainFrame* frame) : CToolBarEx(frame), frame_(frame) {}

 protected:
  void contextMenuEvent(QContextMenuEvent* e) override {
    const auto& layout = ButtonLayout();
    // Without records, or when every slot in the layout is 0, there is nothing to customize, and
    // the plain QToolBar handling is used instead.
    if (Records().empty() || std::none_of(layout.begin(), layout.end(), [](int c) { return c != 0; })) {
      QToolBar::contextMenuEvent(e);
      return;
    }
    // The menu has the bar as its parent, so without this owner each right click would leave one
    // more menu alive until the bar goes. It must also outlive the chosen action, which is read
    // after exec returns.
    const std::unique_ptr<QMenu> menu(CreateBarsMenu(this));
    const QAction* chosen = menu->exec(e->globalPos());
    e->accept();
    // Dismissing the menu gives a null action, and then nothing happens. The entry's data is the
    // toolbar id, and mode -1 flips that bar and stores the result.
    if (IsCustomizeEntry(chosen))
      Customize();
    else if (chosen && chosen->data().isValid())
      frame_->ShowFrameToolBar(chosen->data().toInt(), -1, true);
  }

 private:
  CMainFrame* frame_;
};

}  // namespace

// Defined here so that the interface's type information is made once, in
// the frame that asks for it.
CSaveModifiedTarget::~CSaveModifiedTarget() = default;

// Several steps depend on the ones before them. The default layout is chosen before
// CreateFrameToolBars, which applies it; ids_ and names_ are filled before the bars are made from
// them; and the saved state is restored only when the bars exist. Restoring can also make bars
// visible, so all are hidden afterwards and just the main bar is brought back.
CMainFrame::CMainFrame(QWidget* parent)
    : QMainWindow(parent), mdiArea_(new QMdiArea(this)), statusBar_(new CStatusBarEx(this)) {
  setObjectName(QStringLiteral("id%1").arg(kResourceId));
  setWindowTitle(ToQ(ProgramTitle.empty() ? std::string("VelkorFoam") : ProgramTitle));
  mdiArea_->setObjectName(QStringLiteral("mdiClient"));
  setCentralWidget(mdiArea_);
  background_ = new CMdiBackground(mdiArea_);
  tabBar_ = new CMDITabBar;
  tabBar_->Create(this, CMDITabBar::kTabsOnTop | CMDITabBar::kFromTwoWindows);
  markTimer_ = startTimer(kModifiedMarkTimerMs);
  // Stored as shown on every start, so that the later call with mode -2, which follows the stored
  // choice, does show the main bar even if the user had closed it.
  SetToolbarVisible(128, true);
  setStatusBar(statusBar_);
  ImportDefaultBarLayout();
  for (const auto& t : kToolbars) {
    ids_.push_back(t.id);
    names_.push_back(platform::LoadText(t.nameString));
  }
  CreateMenus();
  CreateFrameToolBars();
  RestoreBarState();
  HideAllFrameToolBars();
  ShowFrameToolBar(128, -2, true);
  setAcceptDrops(true);
  // The check is put off to the next turn of the event loop, because the area may report no window
  // for a moment while it switches from one to another. Having the frame as the timer's context
  // cancels the call if the frame is destroyed first.
  connect(mdiArea_, &QMdiArea::subWindowActivated, this,
          [this](QMdiSubWindow*) { QTimer::singleShot(0, this, [this] { OnIdleUpdateCmdUI(); }); });
  RecordPlacement();
}

CMainFrame::~CMainFrame() {
  // The children close after this frame's members are gone; their closing
  // activates other windows, which must no longer reach this frame.
  if (mdiArea_) mdiArea_->disconnect(this);
  // After a normal close this does nothing, since closeEvent has already saved the state; it
  // matters when the frame is destroyed without having been closed.
  SaveBarState();
  // The placement record lives outside the frame, so it is reset here rather than left describing
  // a window that is gone.
  TheMainWindowPlacement() = MainWindowPlacement{};
}

// Built from the table on the first call, so it also works before a frame exists; the instance's
// ids_ holds the same ids in the same order.
const std::vector<int>& CMainFrame::ToolbarIds() {
  static const std::vector<int> ids = [] {
    std::vector<int> v;
    for (const auto& t : kToolbars) v.push_back(t.id);
    return v;
  }();
  return ids;
}

// Null for an unknown id and also for a bar whose resource did not load, so callers have to check
// the result.
CToolBarEx* CMainFrame::ToolBar(int id) const {
  auto it = toolbars_.find(id);
  return it == toolbars_.end() ? nullptr : it->second;
}

// Relies on ids_ and names_ being parallel: the name at an index belongs to the id at the same
// index.
std::string CMainFrame::ToolbarName(int id) const {
  for (size_t i = 0; i < ids_.size(); ++i)
    if (ids_[i] == id) return names_[i];
  return {};
}

// Returns the titles of all bars in the same family, the given one included: 278 gives four names
// and 134 gives five. The main bar, family 0, gives none. The names come from ToolbarName, so
// names_ must be filled before this is called, and the order is that of the lists here, not that
// of the table.
std::vector<std::string> CMainFrame::FamilyNames(int id) const {
  static const std::vector<int> cad = {278, 294, 295, 325};
  static const std::vector<int> cam = {469, 131, 130, 134, 135};
  std::vector<std::string> names;
  const int family = FamilyOf(id);
  if (family == 1)
    for (int m : cad) names.push_back(ToolbarName(m));
  if (family == 2)
    for (int m : cam) names.push_back(ToolbarName(m));
  return names;
}

// Only the two format bars hold combo boxes. The result is null for any other bar, for a bar that
// was not made and for a slot whose control is not a combo box.
QComboBox* CMainFrame::FormatCombo(int toolbar, int command) const {
  if (toolbar != 325 && toolbar != 134) return nullptr;
  const CToolBarEx* bar = ToolBar(toolbar);
  return bar ? qobject_cast<QComboBox*>(bar->SlotControl(command)) : nullptr;
}

QAction* CMainFrame::Command(int id) const {
  auto it = commands_.find(id);
  return it == commands_.end() ? nullptr : it->second;
}

// Registers the action under its id so that Command can find it; adding the same id twice would
// leave only the later action reachable. The connection uses triggered, which setChecked does not
// send, so UpdateCheckMarks can set marks without running commands.
QAction* CMainFrame::AddCommand(QMenu* menu, int id, const QString& text, bool checkable) {
  auto* action = menu->addAction(text);
  action->setObjectName(QStringLiteral("id%1").arg(id));
  action->setCheckable(checkable);
  commands_[id] = action;
  connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
  return action;
}

// Fills commands_, on which the update methods depend. The state of the entries is refreshed when
// a menu is about to open, because documents, the recent list and the global settings can change
// without telling the menus.
void CMainFrame::CreateMenus() {
  QMenu* file = menuBar()->addMenu(QString::fromStdString(platform::LoadText(platform::text_id::kFrameFile)));
  AddCommand(file, cid::kNewCadDocument, ToQ(platform::LoadText(platform::text_id::kFileNewCadDocumentCommand)));
  AddCommand(file, cid::kNewCamProject, ToQ(platform::LoadText(platform::text_id::kFileNewCamProjectCommand)));
  AddCommand(file, cid::kFileOpen, QString::fromStdString(platform::LoadText(platform::text_id::kFrameOpen)));
  AddCommand(file, cid::kSave, QString::fromStdString(platform::LoadText(platform::text_id::kFrameSave)))->setShortcut(QKeySequence::Save);
  AddCommand(file, cid::kSaveAs, ToQ(platform::LoadText(platform::text_id::kFileSaveAsCommand)));
  // The drawing or CAM project in front prints; Print Setup is the program's.
  AddCommand(file, cid::kPrint, ToQ(platform::LoadText(platform::text_id::kFilePrintCommand)))
      ->setShortcut(QKeySequence::Print);
  AddCommand(file, cid::kPrintPreview, ToQ(platform::LoadText(platform::text_id::kFilePrintPreviewCommand)));
  AddCommand(file, cid::kProjects, QString::fromStdString(platform::LoadText(platform::text_id::kFrameProjects)));
  AddCommand(file, kAirfoilLibraryCommand, ToQ(platform::LoadText(platform::text_id::kAirfoilLibraryCommand)));
  AddCommand(file, cid::kCrashRecovery, ToQ(platform::LoadText(platform::text_id::kFileCrashRecoveryCommand)));
  AddCommand(file, cid::kPrintSetup, ToQ(platform::LoadText(platform::text_id::kFilePrintSetupCommand)));
  file->addSeparator();
  // The entries are made once, without text, and UpdateRecentFileMenu later fills or hides them,
  // so the menu is never rebuilt.
  for (int i = 0; i < kRecentFileCommands; ++i)
    recentFileActions_.push_back(AddCommand(file, CVelkorFoamApp::kFirstRecentFileCommand + i, {}));
  recentFilesEnd_ = file->addSeparator();
  AddCommand(file, cid::kExit, QString::fromStdString(platform::LoadText(platform::text_id::kFrameExit)));
  connect(file, &QMenu::aboutToShow, this, [this] {
    UpdateRecentFileMenu();
    UpdateDocumentCommands();
  });
  // Opening the menu is not enough as a trigger: a disabled action ignores its shortcut too, so
  // Save and Print must follow the active window even while the File menu stays closed.
  connect(mdiArea_, &QMdiArea::subWindowActivated, this, [this] { UpdateDocumentCommands(); });
  UpdateDocumentCommands();
  // Has to come after recentFilesEnd_ is set, since the update uses that separator without a
  // check.
  UpdateRecentFileMenu();

  QMenu* settings = menuBar()->addMenu(QString::fromStdString(platform::LoadText(platform::text_id::kFrameSettings)));
  AddCommand(settings, cid::kUnitOfMeasurement,
             ToQ(platform::LoadText(platform::text_id::kSettingsUnitOfMeasurementCommand)));
  QMenu* resolution = settings->addMenu(QString::fromStdString(platform::LoadText(platform::text_id::kFrame3DResolution)));
  AddCommand(resolution, cid::kResolution3dLow, QString::fromStdString(platform::LoadText(platform::text_id::kFrameLow)), true);
  AddCommand(resolution, cid::kResolution3dNormal, QString::fromStdString(platform::LoadText(platform::text_id::kFrameNormal)), true);
  AddCommand(resolution, cid::kResolution3dHigh, QString::fromStdString(platform::LoadText(platform::text_id::kFrameHigh)), true);
  AddCommand(settings, cid::kDisable3d, QString::fromStdString(platform::LoadText(platform::text_id::kFrameDisable3DDirectX9NotAvailable)), true);
  AddCommand(settings, cid::kLimitDialogSize, QString::fromStdString(platform::LoadText(platform::text_id::kFrameLimitDialogSizeToMainWindow)), true);
  QMenu* languages = settings->addMenu(QString::fromStdString(platform::LoadText(platform::text_id::kFrameLanguage)));
  for (const auto& l : startup::Languages()) AddCommand(languages, l.menuCommand, ToQ(l.name), true);

  QMenu* help = menuBar()->addMenu(QString::fromStdString(platform::LoadText(platform::text_id::kFrameHelp)));
  AddCommand(help, cid::kHelpManual, QString::fromStdString(platform::LoadText(platform::text_id::kFrameManual)));
  AddCommand(help, cid::kHelpTopics, QString::fromStdString(platform::LoadText(platform::text_id::kFrameHelpTopics)));
  AddCommand(help, cid::kHelp, QString::fromStdString(platform::LoadText(platform::text_id::kFrameHelpCommand)))->setShortcut(QKeySequence::HelpContents);
  AddCommand(help, cid::kWhatsThis, QString::fromStdString(platform::LoadText(platform::text_id::kFrameWhatsThis)))->setShortcut(QKeySequence::WhatsThis);
  AddCommand(help, cid::kDefaultHelp, QString::fromStdString(platform::LoadText(platform::text_id::kFrameDefaultHelp)));
  AddCommand(help, cid::kAbout, QString::fromStdString(platform::LoadText(platform::text_id::kFrameAboutVelkorFoam)));

  for (QMenu* menu : {settings, resolution, languages})
    connect(menu, &QMenu::aboutToShow, this, [this] { UpdateCheckMarks(); });
  UpdateCheckMarks();
}

// Entry i shows file i with its number as the mnemonic, so the first one reads "&1 " and the path.
// Entries beyond the list are hidden, as is the closing separator when the list is empty. Without
// an application object the list counts as empty.
void CMainFrame::UpdateRecentFileMenu() {
  const auto* app = CVelkorFoamApp::Instance();
  const std::vector<std::string> none;
  const auto& files = app ? app->RecentFiles().Files() : none;
  for (size_t i = 0; i < recentFileActions_.size(); ++i) {
    QAction* action = recentFileActions_[i];
    action->setVisible(i < files.size());
    if (i < files.size()) action->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(ToQ(files[i])));
  }
  recentFilesEnd_->setVisible(!files.empty());
}

// Derives every mark from the global settings and the application's language, never from the
// previous state of the action, so it can be called at any time.
void CMainFrame::UpdateCheckMarks() {
  auto set = [this](int id, bool checked, bool enabled = true) {
    if (QAction* a = Command(id)) {
      a->setChecked(checked);
      a->setEnabled(enabled);
    }
  };
  set(cid::kResolution3dLow, Preview3DResolution == 1);
  set(cid::kResolution3dNormal, Preview3DResolution == 2);
  set(cid::kResolution3dHigh, Preview3DResolution == 3);
  set(cid::kDisable3d, Is3DDisabled == 1);
  set(cid::kLimitDialogSize, IsDialogSizeLimited == 1);
  // Without an application object -1 is meant to match no language, so none is checked and all
  // stay enabled. Otherwise the current language is checked and disabled, so that it cannot be
  // chosen again.
  const int language = CVelkorFoamApp::Instance() ? CVelkorFoamApp::Instance()->LanguageCode() : -1;
  for (const auto& l : startup::Languages()) set(l.menuCommand, l.code == language, l.code != language);
}

// The entry point for menus and toolbar buttons. Exceptions are caught here because Qt does not
// support letting them pass out of a slot into its event loop.
void CMainFrame::OnCommand(int id) {
  try {
    RunCommand(id);
  } catch (const std::exception& e) {
    ReportCaughtException("CMainFrame::OnCommand", e, nullptr);
  }
  // Qt flips a checkable action before the command runs: clicking "Normal" while it is already on
  // would clear its mark. Setting all marks again from the real values undoes that, also after a
  // command that failed.
  UpdateCheckMarks();
}

CFrameCommandTarget* CMainFrame::ActiveCommandTarget() const {
  const QMdiSubWindow* active = mdiArea_ ? mdiArea_->activeSubWindow() : nullptr;
  // The area can have no active window, for example while the program itself is in the background.
  // A single document is then unambiguous and is used; with two or more the result is null.
  if (!active && mdiArea_ && mdiArea_->subWindowList().size() == 1) active = mdiArea_->subWindowList().front();
  return active ? dynamic_cast<CFrameCommandTarget*>(active->widget()) : nullptr;
}

// The four commands are enabled only if the document in front says it has them. With no target
// they are all disabled.
void CMainFrame::UpdateDocumentCommands() {
  const CFrameCommandTarget* target = ActiveCommandTarget();
  for (int id : {cid::kSave, cid::kSaveAs, cid::kPrint, cid::kPrintPreview})
    if (QAction* action = Command(id)) action->setEnabled(target && target->HasFrameCommand(id));
}

void CMainFrame::RunCommand(int id) {
  // The document has the first say on everything except application commands. If it returns false,
  // or if there is no target, the command goes on to the switch below, so a document can also take
  // over a command that the frame would handle itself.
  if (!IsAppCommand(id))
    if (CFrameCommandTarget* target = ActiveCommandTarget(); target && target->OnFrameCommand(id)) return;
  switch (id) {
    case cid::kProjects:
      // An unset callback makes the command do nothing.
      if (runProjects) runProjects();
      break;
    case cid::kResolution3dLow:
      Preview3DResolution = 1;
      break;
    case cid::kResolution3dNormal:
      Preview3DResolution = 2;
      break;
    case cid::kResolution3dHigh:
      Preview3DResolution = 3;
      break;
    case cid::kDisable3d:
      // Any nonzero value becomes 0 and 0 becomes 1, which keeps the flag at the values
      // UpdateCheckMarks compares with.
      Is3DDisabled = Is3DDisabled ? 0 : 1;
      break;
    case cid::kLimitDialogSize:
      IsDialogSizeLimited = IsDialogSizeLimited ? 0 : 1;
      break;
    case kAirfoilLibraryCommand: {
      CDialSelectAirfoil dialog(0, this);
      dialog.exec();
      break;
    }
    case cid::kUnitOfMeasurement: {
      CUnitsOfMeasureDialog dialog(*g_pUnits(), this);
      dialog.exec();
      break;
    }
    case cid::kExit:
      // Goes through closeEvent, so a document that refuses to close also stops this command.
      close();
      break;
    // The framework's help commands: the main help at its default page.
    case cid::kHelpTopics:
    case cid::kHelp:
    case cid::kDefaultHelp:
      if (auto* app = CVelkorFoamApp::Instance()) app->WinHelp(0, false);
      break;
    case cid::kWhatsThis:
      QWhatsThis::enterWhatsThisMode();
      break;
    default:
      // Application commands arrive here because they skipped the document. Any other id that
      // nobody took is dropped without a message.
      if (IsAppCommand(id))
        if (auto* app = CVelkorFoamApp::Instance()) app->OnCommand(id);
      break;
  }
}

void CMainFrame::CreateFrameToolBars() {
  // The frame's bars are the first the program makes: their profile records
  // are numbered from 1 in table order.
  CToolBarEx::ResetNumbering();
  for (size_t i = 0; i < ids_.size(); ++i) CreateFrameToolBar(ids_[i], names_[i]);
  // The layout moves existing bars, so it can only be applied after the loop; an empty path leaves
  // them as they are.
  ApplyLayout(pendingLayout_);
}

// Makes one bar, fills it, docks it at the top and enters it in toolbars_. The final dock side may
// still change through ApplyLayout or RestoreBarState, which run after all the bars are made.
bool CMainFrame::CreateFrameToolBar(int id, const std::string& name) {
  auto* bar = new CFrameToolBar(this);
  if (!bar->LoadToolBarResource(id, ButtonsOf(id))) {
    // The bar was never entered in toolbars_, so ToolBar gives null for this id and the other
    // methods pass over it.
    delete bar;
    return false;
  }
  bar->SetRelatedTitles(FamilyNames(id));
  // The flag tells the two format bars apart: true for 325, which has the hatch slots as well, and
  // false for 134. The tooltips are set afterwards because the controls must exist first, and a
  // slot without a control is skipped.
  if (id == 325 || id == 134) {
    controls::CreateFormatToolbarControls(*bar, id == 325, PrimaryScreenWidth());
    for (const ToolBarButton& b : ButtonsOf(id))
      if (QWidget* control = bar->SlotControl(b.command)) control->setToolTip(ToQ(b.commandText));
  }
  bar->setWindowTitle(ToQ(name));
  bar->InitCustomization(true);
  bar->RestoreBarState();
  bar->setAllowedAreas(Qt::AllToolBarAreas);
  addToolBar(Qt::TopToolBarArea, bar);
  toolbars_[id] = bar;
  connect(bar, &CToolBarEx::commandTriggered, this, [this](int command) { OnCommand(command); });
  // The user closing a toolbar (its menu entry) stores "not shown".
  connect(bar->toggleViewAction(), &QAction::triggered, this, [this, id](bool checked) {
    if (!checked && !hidingByProgram_) ShowFrameToolBar(id, 2, false);
    if (checked) ShowFrameToolBar(id, 1, false);
  });
  return true;
}

// The mode decides both what is stored and what is done. 1 stores shown and shows; 0 stores hidden
// and hides; 2 only stores hidden and leaves the bar alone; -1 toggles; -2 follows the stored
// choice; -3 hides without storing. Any other mode shows without storing. For a missing bar the
// choice is still stored, but nothing else happens.
void CMainFrame::ShowFrameToolBar(int id, int mode, bool recalc) {
  CToolBarEx* bar = ToolBar(id);
  bool show = true;
  switch (mode) {
    case 1:
      SetToolbarVisible(id, true);
      break;
    case 2:
      SetToolbarVisible(id, false);
      return;
    case -2:
      show = GetToolbarVisible(id) == 1;
      break;
    case -1:
      // The toggle looks at the bar as well as the stored choice: a bar stored as shown but hidden
      // for now by HideAllFrameToolBars is shown, not switched off. isVisibleTo asks whether the
      // bar would be visible along with the frame, so the answer also holds while the frame itself
      // is hidden.
      if (GetToolbarVisible(id) == 0 || !bar || !bar->isVisibleTo(this)) {
        SetToolbarVisible(id, true);
      } else {
        SetToolbarVisible(id, false);
        show = false;
      }
      break;
    case 0:
      SetToolbarVisible(id, false);
      show = false;
      break;
    case -3:
      show = false;
      break;
    default:
      break;
  }
  if (!bar) return;
  if (show) {
    lastShown_ = id;
    bar->setVisible(true);
  } else {
    // A counter rather than a flag, so nested hides would still be marked until the outermost one
    // ends. It keeps the handler of the bar's menu entry from storing "not shown" for a hide made
    // by the program.
    ++hidingByProgram_;
    bar->setVisible(false);
    --hidingByProgram_;
  }
  // Callers that change several bars pass false and let a later call lay out the window once.
  if (recalc && layout()) layout()->activate();
}

// Docks a bar on the given side, or without one on the first side it allows, tried in the order
// top, bottom, left, right. The rectangle serves only to decide about a new row; its size is not
// applied.
void CMainFrame::DockControlBarAt(QToolBar* bar, std::optional<Qt::ToolBarArea> area, const QRect& rect) {
  if (!bar) return;
  if (!area) {
    for (Qt::ToolBarArea side : {Qt::TopToolBarArea, Qt::BottomToolBarArea, Qt::LeftToolBarArea, Qt::RightToolBarArea})
      if (bar->isAreaAllowed(side)) {
        area = side;
        break;
      }
    if (!area) return;  // allowed nowhere: it stays where it is
  }
  // A new row is wanted when the rectangle starts beyond the bar's present edge. For a top bar
  // whose bottom is at 30, a rectangle with top 40 asks for one and a rectangle with top 20 does
  // not; side bars compare left with right in the same way.
  const bool newRow = (*area == Qt::TopToolBarArea || *area == Qt::BottomToolBarArea)
                          ? rect.top() > bar->geometry().bottom()
                          : rect.left() > bar->geometry().right();
  // toolBarArea gives no area for a bar that was never added, so a break is inserted only on the
  // first docking. It must come before addToolBar, which places the bar after it.
  if (newRow && !toolBarArea(bar)) addToolBarBreak(*area);
  addToolBar(*area, bar);
}

// Acts only on a bar stored as hidden. One stored as shown is returned as it is, even if it is not
// visible at the moment, and the result is null if the bar was not made.
CToolBarEx* CMainFrame::EnsureFrameToolBar(int id) {
  if (GetToolbarVisible(id) == 0) ShowFrameToolBar(id, 1, true);
  return ToolBar(id);
}

// Mode -3 leaves the stored choices untouched, so a later call with mode -2 brings back just the
// bars the user wants.
void CMainFrame::HideAllFrameToolBars() {
  for (int id : ids_) ShowFrameToolBar(id, -3, false);
}

void CMainFrame::RemoveExtraStatusPanes() {
  statusBar_->RemoveExtraPanes();
  // removeWidget only hides a pane and leaves it as a child, so it has to be deleted as well.
  // deleteLater puts that off until control returns to the event loop, which keeps panes valid for
  // code still running. The size grip is also a direct child and must stay.
  for (QWidget* pane : statusBar_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (qobject_cast<QSizeGrip*>(pane)) continue;
    statusBar_->removeWidget(pane);
    pane->deleteLater();
  }
}

void CMainFrame::OnIdleUpdateCmdUI() {
  // currentSubWindow still names a window while the program is in the background, so switching to
  // another program does not count as having no document. If the main bar was the last one shown,
  // there is nothing to change back.
  if (mdiArea_->currentSubWindow() || lastShown_ == 128) return;
  HideAllFrameToolBars();
  ShowFrameToolBar(128, -2, true);
}

std::string CMainFrame::DefaultLayoutFile(int screenHeight) {
  // Height 1080 takes L1024, 1024 still does, 800 and 768 take L768, and 720 takes L600.
  const char* name = screenHeight >= 1024 ? "L1024.layout" : screenHeight < 768 ? "L600.layout" : "L768.layout";
  return ProgramFolder + "Reg/" + name;
}

// True until SaveBarState has written "Bars", and also when there is no profile at all.
bool CMainFrame::NeedsDefaultLayout() {
  platform::ProfileStore* profile = platform::Profile();
  return !profile || profile->GetInt(kBarSection, "Bars", 0) == 0;
}

void CMainFrame::ImportDefaultBarLayout() {
  if (!NeedsDefaultLayout()) return;
  const std::string file = DefaultLayoutFile(PrimaryScreenHeight());
  // Only remembers the file; the bars do not exist yet, and CreateFrameToolBars applies it once
  // they do. If the file is missing, the bars keep their places at the top.
  if (platform::paths::FileExists(file)) pendingLayout_ = file;
}

void CMainFrame::ApplyLayout(const std::string& layoutFile) {
  if (layoutFile.empty()) return;
  // Our own layout file: one section "Toolbar<id>" per toolbar with its
  // dock side ("Area") and whether it starts a new row ("Break").
  CSettingsFile layout(layoutFile, true);
  // A file that cannot be loaded leaves the bars where they were created. The same goes for a
  // single bar without a section.
  if (!layout.LoadCache()) return;
  for (int id : ids_) {
    CToolBarEx* bar = ToolBar(id);
    const std::string section = "Toolbar" + std::to_string(id);
    if (!bar || !layout.FindSection(section, false)) continue;
    const Qt::ToolBarArea area = AreaFromText(layout.GetString(section, "Area", "top"));
    // The break goes in before the bar, because both are appended to the end of the area: the bar
    // then starts the new row. Bars are placed in the order of ids_, which decides their order
    // within a row.
    if (layout.GetInt(section, "Break", 0)) addToolBarBreak(area);
    addToolBar(area, bar);
  }
}

void CMainFrame::RestoreBarState() {
  platform::ProfileStore* profile = platform::Profile();
  // The opposite of the test in NeedsDefaultLayout, so a start uses either the default layout or
  // the saved state, not both. restoreState finds bars by object name, so a bar must keep its name
  // between runs for its place to be found.
  if (!profile || profile->GetInt(kBarSection, "Bars", 0) == 0) return;
  std::vector<uint8_t> state;
  if (profile->GetBinary(kBarSection, "State", state))
    restoreState(QByteArray(reinterpret_cast<const char*>(state.data()), static_cast<int>(state.size())));
}

void CMainFrame::SaveBarState() {
  platform::ProfileStore* profile = platform::Profile();
  // Only the first call saves. closeEvent runs while the bars are still in place, and the
  // destructor's later call must not replace that state with one taken during teardown.
  if (!profile || barStateSaved_) return;
  barStateSaved_ = true;
  const QByteArray state = saveState();
  profile->WriteInt(kBarSection, "Bars", 1);
  profile->WriteBinary(kBarSection, "State", std::vector<uint8_t>(state.begin(), state.end()));
}

// Keeps the window above the others for one second; timerEvent then takes the flag off again.
void CMainFrame::BringToFrontAfterHandOver() {
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  // Changing a window flag hides the window in Qt, so it has to be shown again. A second hand-over
  // within the second restarts the timer instead of adding another one.
  show();
  if (topmostTimer_) killTimer(topmostTimer_);
  topmostTimer_ = startTimer(1000);
}

// "Wing" becomes "Wing*" while it has unsaved changes.
QString MarkedDocumentTitle(const QString& title, bool modified) {
  return modified ? title + QLatin1Char('*') : title;
}

// A window that was never marked has no such property; the invalid value reads as false.
bool ShowsModifiedMark(const QWidget* child) { return child && child->property(kModifiedProperty).toBool(); }

QMdiSubWindow* CMainFrame::WindowShowingFile(const std::string& path) const {
  if (!mdiArea_ || path.empty()) return nullptr;
  // equivalent compares the files themselves, so a relative path or a link to the same file also
  // matches. With the error code it does not throw: a file that does not exist simply does not
  // match.
  const auto same = [&path](const std::string& other) {
    std::error_code ec;
    return !other.empty() && std::filesystem::equivalent(path, other, ec);
  };
  for (QMdiSubWindow* sub : mdiArea_->subWindowList()) {
    const auto* target = dynamic_cast<const CSaveModifiedTarget*>(sub->widget());
    const std::string shown = target ? target->ShownFile() : std::string();
    // A window saved under another name no longer shows the file it came from.
    if (shown.empty() ? same(FromQ(sub->property(kOpenedFromProperty).toString())) : same(shown)) return sub;
  }
  return nullptr;
}

// Runs on every tick of the mark timer, so it repaints the tabs and sets the title only when
// something differs. Windows whose content is not a CSaveModifiedTarget count as unmodified.
void CMainFrame::UpdateModifiedMarks() {
  if (!mdiArea_) return;
  bool changed = false;
  for (QMdiSubWindow* sub : mdiArea_->subWindowList()) {
    const auto* target = dynamic_cast<const CSaveModifiedTarget*>(sub->widget());
    const bool modified = target && target->HasUnsavedChanges();
    if (ShowsModifiedMark(sub) == modified) continue;
    sub->setProperty(kModifiedProperty, modified);
    changed = true;
  }
  if (changed) tabBar_->Update();
  // The title names the active document with its mark.
  QMdiSubWindow* active = mdiArea_->activeSubWindow();
  const QString base = ToQ(ProgramTitle.empty() ? std::string("VelkorFoam") : ProgramTitle);
  const QString title =
      active ? QStringLiteral("%1 - [%2]").arg(base, MarkedDocumentTitle(active->windowTitle(), ShowsModifiedMark(active)))
             : base;
  // The title in use is compared too, because it can be changed from elsewhere without
  // markedTitle_ knowing. A changed document reads like "VelkorFoam - [Wing*]".
  if (title != markedTitle_ || windowTitle() != title) {
    markedTitle_ = title;
    setWindowTitle(title);
  }
}

void CMainFrame::timerEvent(QTimerEvent* event) {
  if (event->timerId() == markTimer_) {
    UpdateModifiedMarks();
    return;
  }
  if (event->timerId() == topmostTimer_) {
    killTimer(topmostTimer_);
    topmostTimer_ = 0;
    // Taking the flag off hides the window once more, so it is shown, raised and activated again.
    // The id was set to 0 before that, so that the next hand-over does not kill a timer that has
    // already ended.
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
    show();
    raise();
    activateWindow();
    return;
  }
  QMainWindow::timerEvent(event);
}

// Stops at the first document that refuses; those closed before it stay closed. subWindowList
// returns a list of its own, so closing windows does not disturb the loop.
bool CMainFrame::CloseAllDocuments() {
  if (!mdiArea_) return true;
  for (QMdiSubWindow* child : mdiArea_->subWindowList())
    if (!child->close()) return false;
  return true;
}

// Asks the documents to save without closing them, and false means that one of them stopped the
// process. Windows that cannot save are passed over.
bool CMainFrame::SaveAllModified() {
  if (!mdiArea_) return true;
  for (QMdiSubWindow* child : mdiArea_->subWindowList())
    if (auto* target = dynamic_cast<CSaveModifiedTarget*>(child->widget()); target && !target->SaveModified())
      return false;
  return true;
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  // Documents ask about their changes first; Cancel keeps the program.
  if (!CloseAllDocuments()) {
    event->ignore();
    return;
  }
  // Stored before the bar state is saved, so the main bar counts as shown for the next start.
  SetToolbarVisible(128, true);
  QMainWindow::closeEvent(event);
  if (!event->isAccepted()) return;
  // Saved only once the close is accepted, since the first save is the only one that counts.
  SaveBarState();
  // The program ends with its main window: no other window of it (the help
  // window, a preview) stays behind to keep the process alive.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != this && w->isVisible() && !w->parentWidget()) w->close();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
  // A drag without URLs is not accepted, so no drop follows for it.
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
  auto* app = CVelkorFoamApp::Instance();
  // Opens the local files one after another in the order given; URLs that are not local files are
  // skipped, and without an application object none is opened.
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile() && app) app->OpenDocumentFile(FromQ(url.toLocalFile()));
  event->acceptProposedAction();
}

// Copies the geometry into the shared record after each move, resize or change of state.
// notRestored tells readers that the rectangle is that of a minimized, maximized or full-screen
// window and not its normal size.
void CMainFrame::RecordPlacement() {
  MainWindowPlacement& p = TheMainWindowPlacement();
  const QRect r = geometry();
  p.known = true;
  p.notRestored = isMinimized() || isMaximized() || isFullScreen();
  p.left = r.left();
  p.top = r.top();
  p.width = r.width();
  p.height = r.height();
}

void CMainFrame::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  RecordPlacement();
}

void CMainFrame::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  RecordPlacement();
}

void CMainFrame::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // A change of state need not come with a move or resize, so notRestored would otherwise stay out
  // of date.
  if (event->type() == QEvent::WindowStateChange) RecordPlacement();
}

void ConnectMdiActivation(QMdiArea& area) {
  // The property makes a second call for the same area do nothing; two connections would notify
  // each document twice.
  if (area.property("childActivation").toBool()) return;
  area.setProperty("childActivation", true);
  QObject::connect(&area, &QMdiArea::subWindowActivated, &area, [&area](QMdiSubWindow* now) {
    // The new window is remembered and told last, after all the others have been told they are
    // inactive, so two documents are not active at once and whatever the old one resets comes
    // before the new one sets it. When now is null, every document is deactivated.
    CMdiActivationTarget* activated = nullptr;
    for (QMdiSubWindow* sub : area.subWindowList()) {
      auto* child = dynamic_cast<CMdiActivationTarget*>(sub->widget());
      if (!child) continue;
      if (sub == now)
        activated = child;
      else
        child->OnMdiActivate(false);
    }
    if (activated) activated->OnMdiActivate(true);
  });
}
