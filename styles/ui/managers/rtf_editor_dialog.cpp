/*
 * Edits a block of RTF in a window with menus and a toolbar around a CTer. SetText stores the
 * block, the next showEvent loads it into the control, and TakeText gives either the text taken on
 * closing or the block as handed in. One table drives the menus: BuildMenus turns it into actions,
 * UpdateMenu refreshes their state when a menu opens, and RunMenuItem carries out a choice by its
 * id. Toolbar buttons and lists go straight to the control, whose caret notices come back through
 * OnNotify to keep the lists in step.
 */
#include "styles/ui/managers/rtf_editor_dialog.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QStandardItemModel>
#include <QStringList>
#include <QToolButton>
#include <QVBoxLayout>
#include <map>

#include "platform/command_ids.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/string_table.h"
#include "platform/user_interaction.h"

namespace cid = platform::command_id;
namespace tid = platform::text_id;

namespace styles::ui {

namespace {

constexpr int kItemHeight = 15;
constexpr int kFontListPoints = 9;
// Dialog's own items.
constexpr int kNewItem = cid::kFileNew, kOpenItem = cid::kFileOpen, kSaveAsItem = cid::kSaveAs,
              kPrinterSettingsItem = cid::kPrintSetup;
constexpr int kOkItem = cid::kRtfOk, kCancelItem = cid::kRtfCancel, kEndOfFileItem = cid::kRtfEndOfFile,
              kPageModeItem = cid::kRtfPageMode;
constexpr int kStyleItem = cid::kRtfStyle;

// Menu, submenu (0: directly in the menu) and item texts are text ids.
struct MenuEntry {
  int menu;
  int submenu;
  // Key of the item: UpdateMenu and RunMenuItem look it up and the action's object name is built
  // from it, so it must be unique in the table.
  int id;
  // The loaded text may carry a shortcut after a tab, which BuildMenus cuts off: "Copy", tab,
  // "Ctrl+C" shows as "Copy".
  int text;
  // Number passed to CTer. One that IsCommandEnabled does not list, such as 643, stays in the menu
  // but is greyed when the menu opens.
  int command;
};

// The items, in menu order; command 0 items are the dialog's own.
constexpr MenuEntry kEntries[] = {
    {tid::kRtfMenuFile, 0, kNewItem, tid::kRtfItemNew, 626},
    {tid::kRtfMenuFile, 0, kOpenItem, tid::kRtfItemOpen, 627},
    {tid::kRtfMenuFile, 0, kSaveAsItem, tid::kRtfItemSaveAs, 641},
    {tid::kRtfMenuFile, 0, cid::kRtfPageSetup, tid::kRtfItemPageSetup, 644},
    {tid::kRtfMenuFile, 0, cid::kRtfPrint, tid::kRtfItemPrint, 643},
    {tid::kRtfMenuFile, 0, cid::kRtfPrintPreview, tid::kRtfItemPrintPreview, 717},
    {tid::kRtfMenuFile, 0, kPrinterSettingsItem, tid::kRtfItemPrinterSettings, 0},
    {tid::kRtfMenuFile, 0, kOkItem, tid::kRtfItemOK, 0},
    {tid::kRtfMenuFile, 0, kCancelItem, tid::kRtfItemCancel, 0},
    {tid::kRtfMenuEdit, 0, cid::kRtfUndo, tid::kRtfItemUndo, 638},
    {tid::kRtfMenuEdit, 0, cid::kRtfRedo, tid::kRtfItemRedo, 747},
    {tid::kRtfMenuEdit, 0, cid::kRtfCut, tid::kRtfItemCut, 628},
    {tid::kRtfMenuEdit, 0, cid::kRtfCopy, tid::kRtfItemCopia, 629},
    {tid::kRtfMenuEdit, 0, cid::kRtfPaste, tid::kRtfItemPaste, 630},
    {tid::kRtfMenuEdit, 0, cid::kRtfPasteSpecial, tid::kRtfItemPasteSpecial, 631},
    {tid::kRtfMenuEdit, 0, cid::kRtfImageSize, tid::kRtfItemImageSize, 685},
    {tid::kRtfMenuEdit, 0, cid::kRtfSelectAll, tid::kRtfItemSelectAll, 625},
    {tid::kRtfMenuEdit, 0, cid::kRtfRepaginate, tid::kRtfItemRepaginate, 671},
    {tid::kRtfMenuEdit, 0, cid::kRtfEditSection, tid::kRtfItemEditSection, 673},
    {tid::kRtfMenuEdit, tid::kRtfSubmenuTable, cid::kRtfInsertNewTable, tid::kRtfItemInsertNewTable, 694},
    {tid::kRtfMenuEdit, tid::kRtfSubmenuTable, cid::kRtfInsertTableRow, tid::kRtfItemInsertTableRow, 695},
    {tid::kRtfMenuEdit, tid::kRtfSubmenuTable, cid::kRtfSplitCell, tid::kRtfItemSplitCell, 696},
    {tid::kRtfMenuEdit, tid::kRtfSubmenuTable, cid::kRtfMergeCells, tid::kRtfItemMergeCells, 697},
    {tid::kRtfMenuEdit, tid::kRtfSubmenuTable, cid::kRtfDeleteCells, tid::kRtfItemDeleteCells, 698},
    {tid::kRtfMenuEdit, tid::kRtfSubmenuTable, cid::kRtfTableRowPositioning, tid::kRtfItemTableRowPositioning, 700},
    {tid::kRtfMenuEdit, tid::kRtfSubmenuTable, cid::kRtfCellBorder, tid::kRtfItemCellBorder, 701},
    {tid::kRtfMenuEdit, tid::kRtfSubmenuTable, cid::kRtfCellShading, tid::kRtfItemCellShading, 702},
    {tid::kRtfMenuEdit, tid::kRtfSubmenuTable, cid::kRtfShowGridLines, tid::kRtfItemShowGridLines, 699},
    {tid::kRtfMenuEdit, 0, cid::kRtfCopyLineBlock, tid::kRtfItemCopyLineBlock, 623},
    {tid::kRtfMenuEdit, 0, cid::kRtfMoveLineBlock, tid::kRtfItemMoveLineBlock, 624},
    {tid::kRtfMenuEdit, tid::kRtfSubmenuLineEdit, cid::kRtfInsertLineAfter, tid::kRtfItemInsertLineAfter, 615},
    {tid::kRtfMenuEdit, tid::kRtfSubmenuLineEdit, cid::kRtfInsertLineBefore, tid::kRtfItemInsertLineBefore, 616},
    {tid::kRtfMenuEdit, tid::kRtfSubmenuLineEdit, cid::kRtfDeleteLine, tid::kRtfItemDeleteLine, 617},
    {tid::kRtfMenuEdit, tid::kRtfSubmenuLineEdit, cid::kRtfJoinLine, tid::kRtfItemJoinLine, 619},
    {tid::kRtfMenuEdit, tid::kRtfSubmenuLineEdit, cid::kRtfSplitLine, tid::kRtfItemSplitLine, 618},
    {tid::kRtfMenuEdit, 0, cid::kRtfEditHeaderFooter, tid::kRtfItemEditHeaderFooter, 677},
    {tid::kRtfMenuEdit, 0, kStyleItem, tid::kRtfItemStyle, 730},
    {tid::kRtfMenuView, 0, kPageModeItem, tid::kRtfItemPageMode, 674},
    {tid::kRtfMenuView, 0, cid::kRtfRuler, tid::kRtfItemRuler, 680},
    {tid::kRtfMenuView, 0, cid::kRtfToolbar, tid::kRtfItemToolbar, 681},
    {tid::kRtfMenuView, 0, cid::kRtfStatusBar, tid::kRtfItemStatusBar, 682},
    {tid::kRtfMenuView, 0, cid::kRtfParagraphMarker, tid::kRtfItemParagraphMarker, 692},
    {tid::kRtfMenuView, 0, cid::kRtfHyperlinkCursor, tid::kRtfItemHyperlinkCursor, 710},
    {tid::kRtfMenuView, 0, cid::kRtfShowHiddenText, tid::kRtfItemHiddentText, 686},
    {tid::kRtfMenuView, 0, cid::kRtfPageBorder, tid::kRtfItemPageBorder, 744},
    {tid::kRtfMenuView, 0, cid::kRtfViewHeaderFooter, tid::kRtfItemViewHeaderFooter, 676},
    {tid::kRtfMenuInsert, tid::kRtfSubmenuInsertBreaks, cid::kRtfPageBreak, tid::kRtfItemPageBreak, 670},
    {tid::kRtfMenuInsert, tid::kRtfSubmenuInsertBreaks, cid::kRtfSectionBreak, tid::kRtfItemSectionBreak, 672},
    {tid::kRtfMenuInsert, tid::kRtfSubmenuInsertBreaks, cid::kRtfColumnBreak, tid::kRtfItemColumnBreak, 675},
    {tid::kRtfMenuInsert, 0, cid::kRtfPicture, tid::kRtfItemPicture, 632},
    {tid::kRtfMenuInsert, 0, cid::kRtfOleObject, tid::kRtfItemOleObject, 693},
    {tid::kRtfMenuInsert, 0, cid::kRtfFrame, tid::kRtfItemFrame, 718},
    {tid::kRtfMenuInsert, 0, cid::kRtfDrawingObject, tid::kRtfItemDrawingObject, 726},
    {tid::kRtfMenuFont, 0, cid::kRtfFontNormal, tid::kRtfItemFontNormal, 647},
    {tid::kRtfMenuFont, 0, cid::kRtfBold, tid::kRtfItemBold, 648},
    {tid::kRtfMenuFont, 0, cid::kRtfUnderline, tid::kRtfItemUnderline, 649},
    {tid::kRtfMenuFont, 0, cid::kRtfDoubleUnderline, tid::kRtfItemDoubleUnderline, 688},
    {tid::kRtfMenuFont, 0, cid::kRtfItalic, tid::kRtfItemItalic, 650},
    {tid::kRtfMenuFont, 0, cid::kRtfSuperscript, tid::kRtfItemSuperscript, 652},
    {tid::kRtfMenuFont, 0, cid::kRtfSubscript, tid::kRtfItemSubscript, 653},
    {tid::kRtfMenuFont, 0, cid::kRtfStrikethrough, tid::kRtfItemStrikethrough, 651},
    {tid::kRtfMenuFont, 0, cid::kRtfHidden, tid::kRtfItemHidden, 687},
    {tid::kRtfMenuFont, 0, cid::kRtfProtect, tid::kRtfItemProtect, 689},
    {tid::kRtfMenuFont, 0, cid::kRtfFonts, tid::kRtfItemFonts, 655},
    {tid::kRtfMenuFont, 0, cid::kRtfColor, tid::kRtfItemColor, 654},
    {tid::kRtfMenuFont, 0, cid::kRtfBackgroundColor, tid::kRtfItemBackgroundColor, 711},
    {tid::kRtfMenuParagraph, 0, cid::kRtfParagraphNormal, tid::kRtfItemParagraphNormal, 656},
    {tid::kRtfMenuParagraph, 0, cid::kRtfCenter, tid::kRtfItemCenter, 657},
    {tid::kRtfMenuParagraph, 0, cid::kRtfRightJustify, tid::kRtfItemRightJustify, 658},
    {tid::kRtfMenuParagraph, 0, cid::kRtfJustifyBoth, tid::kRtfItemJustifyBoth, 663},
    {tid::kRtfMenuParagraph, 0, cid::kRtfDoubleSpace, tid::kRtfItemDoubleSpace, 661},
    {tid::kRtfMenuParagraph, 0, cid::kRtfIndentLeft, tid::kRtfItemIndentLeft, 659},
    {tid::kRtfMenuParagraph, 0, cid::kRtfIndentRight, tid::kRtfItemIndentRight, 660},
    {tid::kRtfMenuParagraph, 0, cid::kRtfHangingIndent, tid::kRtfItemHangingIndent, 662},
    {tid::kRtfMenuParagraph, 0, cid::kRtfClearTab, tid::kRtfItemClearTab, 666},
    {tid::kRtfMenuParagraph, 0, cid::kRtfClearAllTabs, tid::kRtfItemClearAllTabs, 667},
    {tid::kRtfMenuParagraph, 0, cid::kRtfBorder, tid::kRtfItemBorder, 691},
    {tid::kRtfMenuOther, 0, cid::kRtfSearch, tid::kRtfItemSearch, 633},
    {tid::kRtfMenuOther, 0, cid::kRtfSearchForward, tid::kRtfItemSearchForward, 634},
    {tid::kRtfMenuOther, 0, cid::kRtfSearchBackward, tid::kRtfItemSearchBackward, 635},
    {tid::kRtfMenuOther, 0, cid::kRtfReplace, tid::kRtfItemReplace, 636},
    {tid::kRtfMenuOther, 0, cid::kRtfBeginningOfLine, tid::kRtfItemBeginningOfLine, 610},
    {tid::kRtfMenuOther, 0, cid::kRtfEndOfLine, tid::kRtfItemEndOfLine, 611},
    {tid::kRtfMenuOther, 0, cid::kRtfBeginningOfFile, tid::kRtfItemBeginningOfFile, 612},
    {tid::kRtfMenuOther, 0, kEndOfFileItem, tid::kRtfItemEndOfFile, 613},
    {tid::kRtfMenuOther, 0, cid::kRtfNextWord, tid::kRtfItemNextWord, 620},
    {tid::kRtfMenuOther, 0, cid::kRtfPreviousWord, tid::kRtfItemPreviousWord, 621},
    {tid::kRtfMenuOther, 0, cid::kRtfJump, tid::kRtfItemJump, 646},
    {tid::kRtfMenuOther, 0, cid::kRtfProtectionLock, tid::kRtfItemProtectionLock, 690},
};

}  // namespace

// ------------------------------------------------------------ font combo

CFontNameCombo::CFontNameCombo(QWidget* parent, int id) : QComboBox(parent) {
  if (id) setObjectName(QString("id%1").arg(id));
  setMinimumWidth(150);
  Fill();
}

void CFontNameCombo::Fill() {
  clear();
  QStringList faces;
  for (const QString& family : QFontDatabase::families())
    if (QFontDatabase::isSmoothlyScalable(family)) faces << family;
  // Sorting ignores case, so a family written in lower case is not put behind those in capitals.
  faces.sort(Qt::CaseInsensitive);
  for (const QString& face : faces) {
    addItem(face);
    QFont f(face);
    f.setPointSize(kFontListPoints);
    // The row just added is count() - 1; it is drawn in its own face at 9 points.
    setItemData(count() - 1, f, Qt::FontRole);
    setItemData(count() - 1, QSize(0, kItemHeight), Qt::SizeHintRole);
  }
  filled = true;
}

// Returns the row, or -1 without a selection; in that case face keeps its old content, so test the
// result before using it.
int CFontNameCombo::GetSelectedFont(std::string& face) const {
  if (currentIndex() < 0) return -1;
  face = platform::qt::FromQ(currentText());
  return currentIndex();
}

// ------------------------------------------------------------ dialog

CRtfEditorDialog::CRtfEditorDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(platform::qt::ToQ(platform::LoadText(tid::kRtfEditorTitle)));
  setObjectName("id488");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  menus_ = new QMenuBar(this);
  layout->setMenuBar(menus_);
  auto* band = new QWidget(this);
  band->setObjectName("id1002");
  layout->addWidget(band);
  // The control must exist before BuildToolbar runs, because FillStyles asks it for the style
  // names.
  control_ = new CTer(this, 1004);
  layout->addWidget(control_, 1);
  BuildMenus();
  BuildToolbar(band);
  // Connected after the toolbar is built, so notices find the lists in place.
  control_->SetNotify([this](int code, int type, long) { return OnNotify(code, type); });
  // Ruler and status bar on, as the View menu shows them.
  control_->ExecuteCommand(ter::kRuler);
  // Both commands toggle, so they switch on just because the flags start as false in CTer; running
  // one a second time would switch it off.
  control_->ExecuteCommand(ter::kStatusBar);
  resize(900, 520);
}

void CRtfEditorDialog::BuildMenus() {
  std::map<int, QMenu*> menus;
  std::map<std::pair<int, int>, QMenu*> submenus;
  for (const MenuEntry& e : kEntries) {
    // A new menu id gets a null pointer from the map, and the reference stores the created menu
    // there. Menus therefore appear in the order in which the table first names them.
    QMenu*& menu = menus[e.menu];
    if (!menu) {
      menu = menus_->addMenu(platform::qt::ToQ(platform::LoadText(e.menu)));
      connect(menu, &QMenu::aboutToShow, this, [this, title = e.menu] { UpdateMenu(title); });
    }
    QMenu* target = menu;
    if (e.submenu) {
      QMenu*& sub = submenus[{e.menu, e.submenu}];
      if (!sub) {
        sub = menu->addMenu(platform::qt::ToQ(platform::LoadText(e.submenu)));
        // Passes the parent menu's id, since UpdateMenu compares against the menu column; opening
        // a submenu thus refreshes the items of the whole parent menu.
        connect(sub, &QMenu::aboutToShow, this, [this, title = e.menu] { UpdateMenu(title); });
      }
      target = sub;
    }
    QAction* a = target->addAction(platform::qt::ToQ(platform::LoadText(e.text)).split('\t').front());
    a->setObjectName(QString("id%1").arg(e.id));
    // A checkable action flips its own tick when clicked; UpdateMenu sets the real state again the
    // next time the menu opens.
    a->setCheckable(e.command != 0);
    items_.push_back({e.id, e.command, a});
    // The id is captured by value, because e ends with this pass of the loop while the action
    // lives on.
    connect(a, &QAction::triggered, this, [this, id = e.id] { RunMenuItem(id); });
  }
}

void CRtfEditorDialog::BuildToolbar(QWidget* band) {
  auto* bar = new QHBoxLayout(band);
  bar->setContentsMargins(2, 2, 2, 2);
  const auto button = [&](const QString& text, int command) {
    auto* b = new QToolButton(band);
    b->setText(text);
    // Buttons are not greyed by state: a click on a command that is not enabled, such as undo with
    // an empty history, gets 0 from ExecuteCommand and changes nothing.
    connect(b, &QToolButton::clicked, this, [this, command] { control_->ExecuteCommand(command); });
    bar->addWidget(b);
  };
  button(platform::qt::ToQ(platform::LoadText(tid::kRtfButtonNew)), ter::kNew);
  button(platform::qt::ToQ(platform::LoadText(tid::kRtfButtonUndo)), ter::kUndo);
  button(platform::qt::ToQ(platform::LoadText(tid::kRtfButtonRedo)), ter::kRedo);
  zoom_ = new QComboBox(band);
  zoom_->setObjectName("id32777");
  for (int z : {200, 150, 100, 75, 50, 25, 10}) zoom_->addItem(QString("%1%").arg(z), z);
  // Row 2 is 100, the zoom a new CTer starts with; a change to the list above must keep the two in
  // agreement.
  zoom_->setCurrentIndex(2);
  style_ = new QComboBox(band);
  style_->setObjectName("id32785");
  style_->setMinimumWidth(120);
  font_ = new CFontNameCombo(band, 32787);
  size_ = new QComboBox(band);
  size_->setObjectName("id32788");
  for (int s : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72}) size_->addItem(QString::number(s), s);
  for (QWidget* w : std::initializer_list<QWidget*>{zoom_, style_, font_, size_}) bar->addWidget(w);
  button(platform::qt::ToQ(platform::LoadText(tid::kRtfButtonBold)), ter::kBold);
  button(platform::qt::ToQ(platform::LoadText(tid::kRtfButtonItalic)), ter::kItalic);
  button(platform::qt::ToQ(platform::LoadText(tid::kRtfButtonUnderline)), ter::kUnderline);
  button(platform::qt::ToQ(platform::LoadText(tid::kRtfButtonLeft)), ter::kParagraphNormal);
  button(platform::qt::ToQ(platform::LoadText(tid::kRtfButtonCenter)), ter::kCentre);
  button(platform::qt::ToQ(platform::LoadText(tid::kRtfButtonRight)), ter::kRightJustify);
  bar->addStretch(1);
  FillStyles();
  // The activated signal fires for a choice by the user and not for setCurrentIndex. OnNotify
  // depends on this: with currentIndexChanged, moving the caret would write the shown font and
  // size back into the text.
  connect(zoom_, &QComboBox::activated, this, [this](int i) { control_->SetZoom(zoom_->itemData(i).toInt()); });
  connect(style_, &QComboBox::activated, this, [this](int i) { control_->ApplyStyle(style_->itemData(i).toInt()); });
  connect(font_, &QComboBox::activated, this,
          [this](int i) { control_->SetFontName(platform::qt::FromQ(font_->itemText(i))); });
  connect(size_, &QComboBox::activated, this, [this](int i) { control_->SetPointSize(size_->itemData(i).toInt()); });
}

// Asks for name 0 first just to learn the count, then stores the index as item data, which the
// style list's handler passes to ApplyStyle.
void CRtfEditorDialog::FillStyles() {
  style_->clear();
  std::string name;
  const int count = control_->GetStyleName(0, name);
  for (int i = 0; i < count; ++i) {
    control_->GetStyleName(i, name);
    style_->addItem(platform::qt::ToQ(name), i);
  }
  if (style_->count() > 0) style_->setCurrentIndex(0);
}

// Takes the block over and leaves the caller's string empty; the explicit clear is needed because
// the content of a moved-from string is unspecified. Resetting loaded_ makes the next show load
// the new block.
void CRtfEditorDialog::SetText(std::string& block) {
  handedIn_ = std::move(block);
  block.clear();
  loaded_ = false;
}

void CRtfEditorDialog::showEvent(QShowEvent* e) {
  // Loads once per SetText, so that hiding the dialog and showing it again does not overwrite
  // edits.
  if (!loaded_) {
    loaded_ = true;
    if (!handedIn_.empty() && !control_->SetRtf(handedIn_))
      platform::ShowWarning(control_->LastError(), platform::LoadText(tid::kRtfEditorTitle));
    // Set after the load, so that reject asks about changes made since then and not about the
    // loading itself.
    control_->SetModified(false);
    control_->setFocus();
  }
  QDialog::showEvent(e);
}

void CRtfEditorDialog::TakeFromControl() {
  result_ = control_->FetchRtf();
  taken_ = true;
}

// When nothing was taken, the handed-in bytes come back as they were, without a trip through the
// parser and writer that could reword the RTF.
void CRtfEditorDialog::TakeText(std::string& block) { block = taken_ ? result_ : handedIn_; }

// The title is the text id of the menu being opened. Items with command 0 have no state in the
// control and are left as they are.
void CRtfEditorDialog::UpdateMenu(int title) {
  for (const MenuEntry& e : kEntries) {
    if (title != e.menu || e.command == 0) continue;
    for (const Item& item : items_) {
      if (item.id != e.id) continue;
      const bool ownHandling = e.id == kNewItem || e.id == kOpenItem || e.id == kSaveAsItem;
      if (ownHandling) continue;  // no update of their own
      item.action->setEnabled(control_->IsCommandEnabled(item.command));
      item.action->setChecked(control_->IsCommandChecked(item.command));
    }
  }
}

// Returns whether the id belongs to a menu item, not whether the command had an effect.
bool CRtfEditorDialog::RunMenuItem(int id) {
  const auto it = std::find_if(items_.begin(), items_.end(), [id](const Item& i) { return i.id == id; });
  if (it == items_.end()) return false;
  switch (id) {
    case kNewItem:
      control_->ExecuteCommand(ter::kNew);
      control_->SetModified(true);
      return true;
    case kOpenItem:
      control_->ExecuteCommand(ter::kOpen);
      // SetRtf restores the flag it found, so the opened text has to be marked as changed here;
      // otherwise closing the window could drop it without a question.
      control_->SetModified(true);
      FillStyles();
      return true;
    case kSaveAsItem: {
      // Writing a copy to a file does not hand the edits to the dialog's caller, so the flag is
      // put back and reject still asks about them.
      const bool modified = control_->IsModified();
      control_->ExecuteCommand(ter::kSaveAs);
      control_->SetModified(modified);
      return true;
    }
    case kPrinterSettingsItem:
      return true;
    case kOkItem:
      accept();
      return true;
    case kCancelItem:
      // The base class is called directly: this class's own reject would ask whether to keep the
      // changes, while Cancel drops them without a question.
      resultFlag_ = 0;
      QDialog::reject();
      return true;
    case kPageModeItem:
      // Both flags flip together: from page mode off and ruler on, as the constructor leaves them,
      // this gives page mode on and ruler off.
      control_->ExecuteCommand(ter::kPageMode);
      control_->ExecuteCommand(ter::kRuler);
      return true;
    case kEndOfFileItem:
      // Only the caret moves: Cancel afterwards still gives back the text handed in.
      control_->ExecuteCommand(ter::kFileEnd);
      return true;
    default:
      // Command 0 does not get here, since the three items that have it are handled above.
      control_->ExecuteCommand(it->command);
      if (id == kStyleItem) FillStyles();
      return true;
  }
}

bool CRtfEditorDialog::OnNotify(int code, int type) {
  if (code != ter::kCaretChange) return false;
  if (type == ter::kStyleChange) {
    if (style_ && style_->count() > 0) style_->setCurrentIndex(0);
    return true;
  }
  if (type == ter::kFontChange && font_ && size_) {
    const QTextCharFormat f = control_->currentCharFormat();
    // The list holds whole sizes, so 10.5 pt is rounded and shown as 11; a size without a row,
    // such as 13, leaves the previous one showing.
    const int points = static_cast<int>(std::lround(f.fontPointSize()));
    const int sizeItem = size_->findData(points);
    if (sizeItem >= 0) size_->setCurrentIndex(sizeItem);
    const QStringList families = f.fontFamilies().toStringList();
    if (!families.isEmpty()) {
      // MatchFixedString compares whole names without regard to case; a family missing from the
      // list leaves the selection alone.
      const int fontItem = font_->findText(families.front(), Qt::MatchFixedString);
      if (fontItem >= 0) font_->setCurrentIndex(fontItem);
    }
    return true;
  }
  return false;
}

void CRtfEditorDialog::accept() {
  // The text is taken before the base call ends the dialog, so TakeText has it ready when the
  // caller goes on.
  TakeFromControl();
  resultFlag_ = 1;
  QDialog::accept();
}

// Unmodified text closes without a question, because the flag is tested before Ask. A Yes keeps
// the edits although Qt still sees the dialog as rejected, so a caller must go by resultFlag_ and
// not by the dialog's result code. A No takes nothing from the control.
void CRtfEditorDialog::reject() {
  // Esc and the close box: edits are kept only when the user says so.
  if (control_->IsModified() &&
      platform::Ask(platform::LoadText(tid::kRtfConfirmModifications), platform::Buttons::YesNo, platform::Answer::Yes) ==
          platform::Answer::Yes) {
    resultFlag_ = 1;
    TakeFromControl();
  }
  QDialog::reject();
}

}  // namespace styles::ui
