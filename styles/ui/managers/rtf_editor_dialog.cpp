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
#include "platform/user_interaction.h"

namespace cid = platform::command_id;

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

struct MenuEntry {
  const char* menu;
  const char* submenu;  // nullptr: directly in the menu
  int id;
  const char* text;
  int command;
};

// The items, in menu order; command 0 items are the dialog's own.
constexpr MenuEntry kEntries[] = {
    {"&File", nullptr, kNewItem, "&New\tCtrl+N", 626},
    {"&File", nullptr, kOpenItem, "&Open...\tCtrl+A", 627},
    {"&File", nullptr, kSaveAsItem, "&Save as...\tCtrl+C", 641},
    {"&File", nullptr, cid::kRtfPageSetup, "Page setup", 644},
    {"&File", nullptr, cid::kRtfPrint, "&Print...\tCtrl+T", 643},
    {"&File", nullptr, cid::kRtfPrintPreview, "Print Previe&w", 717},
    {"&File", nullptr, kPrinterSettingsItem, "P&rinter settings", 0},
    {"&File", nullptr, kOkItem, "&OK", 0},
    {"&File", nullptr, kCancelItem, "&Cancel", 0},
    {"&Edit", nullptr, cid::kRtfUndo, "&Undo\tCtrl+Z", 638},
    {"&Edit", nullptr, cid::kRtfRedo, "&Redo", 747},
    {"&Edit", nullptr, cid::kRtfCut, "&Cut\tCtrl+X", 628},
    {"&Edit", nullptr, cid::kRtfCopy, "&Copia\tCtrl+C", 629},
    {"&Edit", nullptr, cid::kRtfPaste, "&Paste\tCtrl+V", 630},
    {"&Edit", nullptr, cid::kRtfPasteSpecial, "Paste &Special", 631},
    {"&Edit", nullptr, cid::kRtfImageSize, "&Image size", 685},
    {"&Edit", nullptr, cid::kRtfSelectAll, "Select &All", 625},
    {"&Edit", nullptr, cid::kRtfRepaginate, "&Repaginate", 671},
    {"&Edit", nullptr, cid::kRtfEditSection, "Edit Section", 673},
    {"&Edit", "Table", cid::kRtfInsertNewTable, "Insert New Table", 694},
    {"&Edit", "Table", cid::kRtfInsertTableRow, "Insert Table Row", 695},
    {"&Edit", "Table", cid::kRtfSplitCell, "Split Cell", 696},
    {"&Edit", "Table", cid::kRtfMergeCells, "Merge Cells", 697},
    {"&Edit", "Table", cid::kRtfDeleteCells, "Delete Cells", 698},
    {"&Edit", "Table", cid::kRtfTableRowPositioning, "Table Row Positioning", 700},
    {"&Edit", "Table", cid::kRtfCellBorder, "Cell Border", 701},
    {"&Edit", "Table", cid::kRtfCellShading, "Cell Shading", 702},
    {"&Edit", "Table", cid::kRtfShowGridLines, "Show Grid Lines", 699},
    {"&Edit", nullptr, cid::kRtfCopyLineBlock, "Copy Line Block", 623},
    {"&Edit", nullptr, cid::kRtfMoveLineBlock, "Move Line Block", 624},
    {"&Edit", "Line Edit", cid::kRtfInsertLineAfter, "Insert Line after", 615},
    {"&Edit", "Line Edit", cid::kRtfInsertLineBefore, "Insert Line Before", 616},
    {"&Edit", "Line Edit", cid::kRtfDeleteLine, "Delete Line", 617},
    {"&Edit", "Line Edit", cid::kRtfJoinLine, "Join Line", 619},
    {"&Edit", "Line Edit", cid::kRtfSplitLine, "Split Line", 618},
    {"&Edit", nullptr, cid::kRtfEditHeaderFooter, "Header/Footer", 677},
    {"&Edit", nullptr, kStyleItem, "Style...", 730},
    {"&View", nullptr, kPageModeItem, "Page &Mode", 674},
    {"&View", nullptr, cid::kRtfRuler, "&Ruler", 680},
    {"&View", nullptr, cid::kRtfToolbar, "&Toolbar", 681},
    {"&View", nullptr, cid::kRtfStatusBar, "&Status Bar", 682},
    {"&View", nullptr, cid::kRtfParagraphMarker, "&Paragraph Marker", 692},
    {"&View", nullptr, cid::kRtfHyperlinkCursor, "Hyperlink Cursor", 710},
    {"&View", nullptr, cid::kRtfShowHiddenText, "&Hiddent Text", 686},
    {"&View", nullptr, cid::kRtfPageBorder, "Page Border", 744},
    {"&View", nullptr, cid::kRtfViewHeaderFooter, "Header/Footer", 676},
    {"&Insert", "Insert Breaks", cid::kRtfPageBreak, "&Page Break", 670},
    {"&Insert", "Insert Breaks", cid::kRtfSectionBreak, "Section Break", 672},
    {"&Insert", "Insert Breaks", cid::kRtfColumnBreak, "Column Break", 675},
    {"&Insert", nullptr, cid::kRtfPicture, "&Picture...", 632},
    {"&Insert", nullptr, cid::kRtfOleObject, "Ole Object...", 693},
    {"&Insert", nullptr, cid::kRtfFrame, "Frame", 718},
    {"&Insert", nullptr, cid::kRtfDrawingObject, "Drawing Object...", 726},
    {"F&ont", nullptr, cid::kRtfFontNormal, "&Normal", 647},
    {"F&ont", nullptr, cid::kRtfBold, "&Bold", 648},
    {"F&ont", nullptr, cid::kRtfUnderline, "&Underline", 649},
    {"F&ont", nullptr, cid::kRtfDoubleUnderline, "&Double Underline", 688},
    {"F&ont", nullptr, cid::kRtfItalic, "&Italic", 650},
    {"F&ont", nullptr, cid::kRtfSuperscript, "&Superscript", 652},
    {"F&ont", nullptr, cid::kRtfSubscript, "Subscrip&t", 653},
    {"F&ont", nullptr, cid::kRtfStrikethrough, "Strikethrough", 651},
    {"F&ont", nullptr, cid::kRtfHidden, "&Hidden", 687},
    {"F&ont", nullptr, cid::kRtfProtect, "&Protect", 689},
    {"F&ont", nullptr, cid::kRtfFonts, "&Fonts...", 655},
    {"F&ont", nullptr, cid::kRtfColor, "&Color...", 654},
    {"F&ont", nullptr, cid::kRtfBackgroundColor, "Background Color...", 711},
    {"&Paragraph", nullptr, cid::kRtfParagraphNormal, "Normal", 656},
    {"&Paragraph", nullptr, cid::kRtfCenter, "Center", 657},
    {"&Paragraph", nullptr, cid::kRtfRightJustify, "Right Justify", 658},
    {"&Paragraph", nullptr, cid::kRtfJustifyBoth, "Justify Both", 663},
    {"&Paragraph", nullptr, cid::kRtfDoubleSpace, "Double Space", 661},
    {"&Paragraph", nullptr, cid::kRtfIndentLeft, "Indent Left", 659},
    {"&Paragraph", nullptr, cid::kRtfIndentRight, "Indent Right", 660},
    {"&Paragraph", nullptr, cid::kRtfHangingIndent, "Hanging Indent", 662},
    {"&Paragraph", nullptr, cid::kRtfClearTab, "Clear Tab", 666},
    {"&Paragraph", nullptr, cid::kRtfClearAllTabs, "Clear All Tabs", 667},
    {"&Paragraph", nullptr, cid::kRtfBorder, "Border...", 691},
    {"O&ther", nullptr, cid::kRtfSearch, "&Search...", 633},
    {"O&ther", nullptr, cid::kRtfSearchForward, "Search &Forward", 634},
    {"O&ther", nullptr, cid::kRtfSearchBackward, "Search &Backward", 635},
    {"O&ther", nullptr, cid::kRtfReplace, "&Replace", 636},
    {"O&ther", nullptr, cid::kRtfBeginningOfLine, "&Beginning of Line", 610},
    {"O&ther", nullptr, cid::kRtfEndOfLine, "&End of Line", 611},
    {"O&ther", nullptr, cid::kRtfBeginningOfFile, "B&eginning of File", 612},
    {"O&ther", nullptr, kEndOfFileItem, "E&nd of File", 613},
    {"O&ther", nullptr, cid::kRtfNextWord, "&Next Word", 620},
    {"O&ther", nullptr, cid::kRtfPreviousWord, "&Previous Word", 621},
    {"O&ther", nullptr, cid::kRtfJump, "&Jump", 646},
    {"O&ther", nullptr, cid::kRtfProtectionLock, "Protection Lock", 690},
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
  faces.sort(Qt::CaseInsensitive);
  for (const QString& face : faces) {
    addItem(face);
    QFont f(face);
    f.setPointSize(kFontListPoints);
    setItemData(count() - 1, f, Qt::FontRole);
    setItemData(count() - 1, QSize(0, kItemHeight), Qt::SizeHintRole);
  }
  filled = true;
}

int CFontNameCombo::GetSelectedFont(std::string& face) const {
  if (currentIndex() < 0) return -1;
  face = platform::qt::FromQ(currentText());
  return currentIndex();
}

// ------------------------------------------------------------ dialog

CRtfEditorDialog::CRtfEditorDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle("RTF Editor");
  setObjectName("id488");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  menus_ = new QMenuBar(this);
  layout->setMenuBar(menus_);
  auto* band = new QWidget(this);
  band->setObjectName("id1002");
  layout->addWidget(band);
  control_ = new CTer(this, 1004);
  layout->addWidget(control_, 1);
  BuildMenus();
  BuildToolbar(band);
  control_->SetNotify([this](int code, int type, long) { return OnNotify(code, type); });
  // Ruler and status bar on, as the View menu shows them.
  control_->ExecuteCommand(ter::kRuler);
  control_->ExecuteCommand(ter::kStatusBar);
  resize(900, 520);
}

void CRtfEditorDialog::BuildMenus() {
  std::map<std::string, QMenu*> menus;
  std::map<std::string, QMenu*> submenus;
  for (const MenuEntry& e : kEntries) {
    QMenu*& menu = menus[e.menu];
    if (!menu) {
      menu = menus_->addMenu(e.menu);
      const std::string title = e.menu;
      connect(menu, &QMenu::aboutToShow, this, [this, title] { UpdateMenu(title); });
    }
    QMenu* target = menu;
    if (e.submenu) {
      QMenu*& sub = submenus[std::string(e.menu) + "/" + e.submenu];
      if (!sub) {
        sub = menu->addMenu(e.submenu);
        connect(sub, &QMenu::aboutToShow, this, [this, title = std::string(e.menu)] { UpdateMenu(title); });
      }
      target = sub;
    }
    QAction* a = target->addAction(QString(e.text).split('\t').front());
    a->setObjectName(QString("id%1").arg(e.id));
    a->setCheckable(e.command != 0);
    items_.push_back({e.id, e.command, a});
    connect(a, &QAction::triggered, this, [this, id = e.id] { RunMenuItem(id); });
  }
}

void CRtfEditorDialog::BuildToolbar(QWidget* band) {
  auto* bar = new QHBoxLayout(band);
  bar->setContentsMargins(2, 2, 2, 2);
  const auto button = [&](const char* text, int command) {
    auto* b = new QToolButton(band);
    b->setText(text);
    connect(b, &QToolButton::clicked, this, [this, command] { control_->ExecuteCommand(command); });
    bar->addWidget(b);
  };
  button("New", ter::kNew);
  button("Undo", ter::kUndo);
  button("Redo", ter::kRedo);
  zoom_ = new QComboBox(band);
  zoom_->setObjectName("id32777");
  for (int z : {200, 150, 100, 75, 50, 25, 10}) zoom_->addItem(QString("%1%").arg(z), z);
  zoom_->setCurrentIndex(2);
  style_ = new QComboBox(band);
  style_->setObjectName("id32785");
  style_->setMinimumWidth(120);
  font_ = new CFontNameCombo(band, 32787);
  size_ = new QComboBox(band);
  size_->setObjectName("id32788");
  for (int s : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72}) size_->addItem(QString::number(s), s);
  for (QWidget* w : std::initializer_list<QWidget*>{zoom_, style_, font_, size_}) bar->addWidget(w);
  button("B", ter::kBold);
  button("I", ter::kItalic);
  button("U", ter::kUnderline);
  button("Left", ter::kParagraphNormal);
  button("Center", ter::kCentre);
  button("Right", ter::kRightJustify);
  bar->addStretch(1);
  FillStyles();
  connect(zoom_, &QComboBox::activated, this, [this](int i) { control_->SetZoom(zoom_->itemData(i).toInt()); });
  connect(style_, &QComboBox::activated, this, [this](int i) { control_->ApplyStyle(style_->itemData(i).toInt()); });
  connect(font_, &QComboBox::activated, this,
          [this](int i) { control_->SetFontName(platform::qt::FromQ(font_->itemText(i))); });
  connect(size_, &QComboBox::activated, this, [this](int i) { control_->SetPointSize(size_->itemData(i).toInt()); });
}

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

void CRtfEditorDialog::SetText(std::string& block) {
  handedIn_ = std::move(block);
  block.clear();
  loaded_ = false;
}

void CRtfEditorDialog::showEvent(QShowEvent* e) {
  if (!loaded_) {
    loaded_ = true;
    if (!handedIn_.empty() && !control_->SetRtf(handedIn_))
      platform::ShowWarning(control_->LastError(), "RTF Editor");
    control_->SetModified(false);
    control_->setFocus();
  }
  QDialog::showEvent(e);
}

void CRtfEditorDialog::TakeFromControl() {
  result_ = control_->FetchRtf();
  taken_ = true;
}

void CRtfEditorDialog::TakeText(std::string& block) { block = taken_ ? result_ : handedIn_; }

void CRtfEditorDialog::UpdateMenu(const std::string& title) {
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
      control_->SetModified(true);
      FillStyles();
      return true;
    case kSaveAsItem: {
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
      resultFlag_ = 0;
      QDialog::reject();
      return true;
    case kPageModeItem:
      control_->ExecuteCommand(ter::kPageMode);
      control_->ExecuteCommand(ter::kRuler);
      return true;
    case kEndOfFileItem:
      // Only the caret moves: Cancel afterwards still gives back the text handed in.
      control_->ExecuteCommand(ter::kFileEnd);
      return true;
    default:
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
    const int points = static_cast<int>(std::lround(f.fontPointSize()));
    const int sizeItem = size_->findData(points);
    if (sizeItem >= 0) size_->setCurrentIndex(sizeItem);
    const QStringList families = f.fontFamilies().toStringList();
    if (!families.isEmpty()) {
      const int fontItem = font_->findText(families.front(), Qt::MatchFixedString);
      if (fontItem >= 0) font_->setCurrentIndex(fontItem);
    }
    return true;
  }
  return false;
}

void CRtfEditorDialog::accept() {
  TakeFromControl();
  resultFlag_ = 1;
  QDialog::accept();
}

void CRtfEditorDialog::reject() {
  // Esc and the close box: edits are kept only when the user says so.
  if (control_->IsModified() &&
      platform::Ask("Do you confirm the modifications?", platform::Buttons::YesNo, platform::Answer::Yes) ==
          platform::Answer::Yes) {
    resultFlag_ = 1;
    TakeFromControl();
  }
  QDialog::reject();
}

}  // namespace styles::ui
