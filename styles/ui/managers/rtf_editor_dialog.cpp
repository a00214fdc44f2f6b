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

#include "platform/qt/qt_user_interaction.h"
#include "platform/user_interaction.h"

namespace styles::ui {

namespace {

constexpr int kItemHeight = 15;
constexpr int kFontListPoints = 9;
// Dialog's own items.
constexpr int kNewItem = 57600, kOpenItem = 57601, kSaveAsItem = 57604, kPrinterSettingsItem = 57606;
constexpr int kOkItem = 34069, kCancelItem = 34070, kEndOfFileItem = 53613, kPageModeItem = 53674;
constexpr int kStyleItem = 32786;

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
    {"&File", nullptr, 32798, "Page setup", 644},
    {"&File", nullptr, 53643, "&Print...\tCtrl+T", 643},
    {"&File", nullptr, 53717, "Print Previe&w", 717},
    {"&File", nullptr, kPrinterSettingsItem, "P&rinter settings", 0},
    {"&File", nullptr, kOkItem, "&OK", 0},
    {"&File", nullptr, kCancelItem, "&Cancel", 0},
    {"&Edit", nullptr, 53638, "&Undo\tCtrl+Z", 638},
    {"&Edit", nullptr, 32781, "&Redo", 747},
    {"&Edit", nullptr, 53628, "&Cut\tCtrl+X", 628},
    {"&Edit", nullptr, 53629, "&Copia\tCtrl+C", 629},
    {"&Edit", nullptr, 53630, "&Paste\tCtrl+V", 630},
    {"&Edit", nullptr, 53631, "Paste &Special", 631},
    {"&Edit", nullptr, 53685, "&Image size", 685},
    {"&Edit", nullptr, 53625, "Select &All", 625},
    {"&Edit", nullptr, 53671, "&Repaginate", 671},
    {"&Edit", nullptr, 53673, "Edit Section", 673},
    {"&Edit", "Table", 53694, "Insert New Table", 694},
    {"&Edit", "Table", 53695, "Insert Table Row", 695},
    {"&Edit", "Table", 32797, "Split Cell", 696},
    {"&Edit", "Table", 53697, "Merge Cells", 697},
    {"&Edit", "Table", 53698, "Delete Cells", 698},
    {"&Edit", "Table", 53700, "Table Row Positioning", 700},
    {"&Edit", "Table", 53701, "Cell Border", 701},
    {"&Edit", "Table", 53702, "Cell Shading", 702},
    {"&Edit", "Table", 53699, "Show Grid Lines", 699},
    {"&Edit", nullptr, 53623, "Copy Line Block", 623},
    {"&Edit", nullptr, 53624, "Move Line Block", 624},
    {"&Edit", "Line Edit", 53615, "Insert Line after", 615},
    {"&Edit", "Line Edit", 53616, "Insert Line Before", 616},
    {"&Edit", "Line Edit", 53617, "Delete Line", 617},
    {"&Edit", "Line Edit", 53619, "Join Line", 619},
    {"&Edit", "Line Edit", 53618, "Split Line", 618},
    {"&Edit", nullptr, 32778, "Header/Footer", 677},
    {"&Edit", nullptr, kStyleItem, "Style...", 730},
    {"&View", nullptr, kPageModeItem, "Page &Mode", 674},
    {"&View", nullptr, 53680, "&Ruler", 680},
    {"&View", nullptr, 59392, "&Toolbar", 681},
    {"&View", nullptr, 59393, "&Status Bar", 682},
    {"&View", nullptr, 53692, "&Paragraph Marker", 692},
    {"&View", nullptr, 53710, "Hyperlink Cursor", 710},
    {"&View", nullptr, 53686, "&Hiddent Text", 686},
    {"&View", nullptr, 53744, "Page Border", 744},
    {"&View", nullptr, 32779, "Header/Footer", 676},
    {"&Insert", "Insert Breaks", 53670, "&Page Break", 670},
    {"&Insert", "Insert Breaks", 53672, "Section Break", 672},
    {"&Insert", "Insert Breaks", 53675, "Column Break", 675},
    {"&Insert", nullptr, 53632, "&Picture...", 632},
    {"&Insert", nullptr, 53693, "Ole Object...", 693},
    {"&Insert", nullptr, 53718, "Frame", 718},
    {"&Insert", nullptr, 53726, "Drawing Object...", 726},
    {"F&ont", nullptr, 53647, "&Normal", 647},
    {"F&ont", nullptr, 53648, "&Bold", 648},
    {"F&ont", nullptr, 53649, "&Underline", 649},
    {"F&ont", nullptr, 53688, "&Double Underline", 688},
    {"F&ont", nullptr, 53650, "&Italic", 650},
    {"F&ont", nullptr, 53652, "&Superscript", 652},
    {"F&ont", nullptr, 53653, "Subscrip&t", 653},
    {"F&ont", nullptr, 53651, "Strikethrough", 651},
    {"F&ont", nullptr, 53687, "&Hidden", 687},
    {"F&ont", nullptr, 53689, "&Protect", 689},
    {"F&ont", nullptr, 53655, "&Fonts...", 655},
    {"F&ont", nullptr, 53654, "&Color...", 654},
    {"F&ont", nullptr, 53711, "Background Color...", 711},
    {"&Paragraph", nullptr, 53656, "Normal", 656},
    {"&Paragraph", nullptr, 53657, "Center", 657},
    {"&Paragraph", nullptr, 53658, "Right Justify", 658},
    {"&Paragraph", nullptr, 53663, "Justify Both", 663},
    {"&Paragraph", nullptr, 53661, "Double Space", 661},
    {"&Paragraph", nullptr, 53659, "Indent Left", 659},
    {"&Paragraph", nullptr, 53660, "Indent Right", 660},
    {"&Paragraph", nullptr, 53662, "Hanging Indent", 662},
    {"&Paragraph", nullptr, 53666, "Clear Tab", 666},
    {"&Paragraph", nullptr, 53667, "Clear All Tabs", 667},
    {"&Paragraph", nullptr, 53691, "Border...", 691},
    {"O&ther", nullptr, 53633, "&Search...", 633},
    {"O&ther", nullptr, 53634, "Search &Forward", 634},
    {"O&ther", nullptr, 53635, "Search &Backward", 635},
    {"O&ther", nullptr, 53636, "&Replace", 636},
    {"O&ther", nullptr, 53610, "&Beginning of Line", 610},
    {"O&ther", nullptr, 53611, "&End of Line", 611},
    {"O&ther", nullptr, 53612, "B&eginning of File", 612},
    {"O&ther", nullptr, kEndOfFileItem, "E&nd of File", 613},
    {"O&ther", nullptr, 53620, "&Next Word", 620},
    {"O&ther", nullptr, 53621, "&Previous Word", 621},
    {"O&ther", nullptr, 53646, "&Jump", 646},
    {"O&ther", nullptr, 53690, "Protection Lock", 690},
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
