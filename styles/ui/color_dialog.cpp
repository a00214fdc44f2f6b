/*
 * Lets the user pick a colour index and edit the palette and background colour behind it.
 * PaletteView paints the palette and passes mouse positions to ColorDialog, which turns them into
 * indexes through the shared kGeometry. Edits go to working_ and background_, copies made in the
 * constructor, and accept() writes them to the caller's model and background setting; a cancel
 * leaves both alone. The chosen index is kept only as the text of indexEdit_, and TypedIndex()
 * parses it whenever it is needed.
 */
#include "styles/ui/color_dialog.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/qt/button_texts.h"
#include "platform/paths.h"
#include "platform/qt/qt_user_interaction.h"
#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/user_interaction.h"
#include "styles/style_file.h"
#include "styles/ui/style_pictures.h"

namespace styles::ui {

namespace {

constexpr int kCell = 20;
// Placeholders of the palette area, in the view's coordinates.
ColorGridGeometry MakeGeometry() {
  // The literal 145 below is the height of the grid, 10 * 14 + 5, and must change with it. The
  // fields add up to 9 + 24 * 10 + 6 = 255, matching indexes 1 to 255 that paintEvent draws. The
  // background field ends flush with the grid's right edge at 4 + 384 = 388.
  ColorGridGeometry g;
  g.basicRow = {4, 4, 9 * kCell, kCell};
  g.grid = {4, 32, 24 * 16, 10 * 14 + 5};
  g.greyRow = {4, 32 + 145 + 8, 6 * kCell, kCell};
  g.background = {4 + 24 * 16 - 60, 32 + 145 + 8, 60, kCell};
  return g;
}
const ColorGridGeometry kGeometry = MakeGeometry();
const QRect kShownSwatch(4 + 9 * kCell + 40, 4, 50, kCell);
const QRect kTypedSwatch(4 + 9 * kCell + 96, 4, 50, kCell);

QRect ToQ(const PixelRect& r) { return QRect(r.left, r.top, r.width, r.height); }

QString Filled(int id, std::initializer_list<long long> values) {
  std::string text = platform::LoadText(id);
  // Each pass fills in one number, so the values must come in the order the text expects them.
  for (const long long v : values) text = FillNumber(text, v);
  return platform::qt::ToQ(text);
}
}  // namespace

// Draws straight from the dialog's members and keeps no state of its own, so a change there shows
// only after a repaint, which ColorDialog::Refresh() asks for.
class PaletteView : public QWidget {
 public:
  explicit PaletteView(ColorDialog& owner) : QWidget(&owner), owner_(owner) {
    setObjectName("id1824");
    // Without tracking, Qt sends move events only while a button is held, and hovering would do
    // nothing.
    setMouseTracking(true);
    setFixedSize(kGeometry.grid.left + kGeometry.grid.width + 4, kGeometry.greyRow.top + kCell + 4);
  }

 protected:
  void mouseMoveEvent(QMouseEvent* e) override { owner_.HoverAt(e->position().toPoint().x(), e->position().toPoint().y()); }
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton) owner_.ClickAt(e->position().toPoint().x(), e->position().toPoint().y());
  }
  // Qt delivers a press before the double click, so ClickAt has already put the index into the
  // field when this runs.
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton) owner_.DoubleClickAt(e->position().toPoint().x(), e->position().toPoint().y());
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const auto& pal = owner_.working_;
    for (int i = 1; i < 256; ++i) {
      const QRect cell = ToQ(kGeometry.CellRect(i));
      if (i == 7) DrawWhiteBlackCell(p, cell.adjusted(0, 0, -1, -1), false);
      else p.fillRect(cell, ToQColor(pal.GetPaletteColor(i)));
    }
    const bool fill = owner_.model_.fillMode;
    p.save();
    // XOR with white inverts what lies below, so the dots show on dark and light cells: on black
    // they turn white, on red cyan. save() and restore() keep the mode away from the drawing that
    // follows.
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    for (int i = 1; i < 256; ++i) {
      if (!owner_.model_.IsUsed(i, fill)) continue;
      const QRect cell = ToQ(kGeometry.CellRect(i));
      p.drawEllipse(cell.center(), 3, 3);
    }
    p.restore();
    // Drawn after the cells, because the frame reaches beyond its own cell and would be painted
    // over.
    if (owner_.hovered_ > 0) {
      p.setPen(QPen(Qt::white, 2));
      p.setBrush(Qt::NoBrush);
      p.drawRect(ToQ(kGeometry.CellRect(owner_.hovered_)).adjusted(-2, -2, 2, 2));
    }
    auto swatch = [&](const QRect& r, int index) {
      // A negative index has no palette entry of its own and is painted with entry 0.
      if (index == 7) DrawWhiteBlackCell(p, r, true);
      else p.fillRect(r, ToQColor(pal.GetPaletteColor(index < 0 ? 0 : index)));
    };
    swatch(kShownSwatch, owner_.model_.shownIndex);
    swatch(kTypedSwatch, owner_.TypedIndex());
    p.fillRect(ToQ(kGeometry.background).adjusted(1, 1, -1, -1), ToQColor(owner_.background_));
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    p.drawRect(ToQ(kGeometry.background).adjusted(0, 0, -1, -1));
  }

 private:
  ColorDialog& owner_;
};

ColorDialog::ColorDialog(CDialColor& model, ColorRef* backgroundSetting, QWidget* parent)
    : QDialog(parent), model_(model), working_(model), backgroundSetting_(backgroundSetting) {
  setWindowTitle(platform::qt::ToQ(platform::LoadText(platform::text_id::kColorDialogTitle)));
  setObjectName("id326");
  // Without a background setting the dialog starts from black, and accept() has nowhere to write
  // the result.
  background_ = backgroundSetting ? *backgroundSetting : MakeRgb(0, 0, 0);
  chooser_ = [this](ColorRef initial) -> std::optional<ColorRef> {
    const QColor c = QColorDialog::getColor(ToQColor(initial), this);
    // getColor returns an invalid colour when the user cancels; the empty result tells
    // DoubleClickAt to keep the old one.
    if (!c.isValid()) return std::nullopt;
    return FromQColor(c);
  };

  auto* layout = new QVBoxLayout(this);
  view_ = new PaletteView(*this);
  layout->addWidget(view_);

  auto* info = new QHBoxLayout;
  indexLabel_ = new QLabel(this);
  rgbLabel_ = new QLabel(this);
  info->addWidget(indexLabel_);
  info->addWidget(rgbLabel_);
  layout->addLayout(info);

  auto* row = new QHBoxLayout;
  indexEdit_ = new QLineEdit(platform::qt::ToQ(CDialColor::IndexText(model.shownIndex)), this);
  indexEdit_->setObjectName("id1831");
  row->addWidget(indexEdit_);
  auto button = [&](int id, const QString& text) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString("id%1").arg(id));
    // Push buttons in a dialog are auto-default, so Enter in the index field could press one of
    // these instead of OK.
    b->setAutoDefault(false);
    row->addWidget(b);
    return b;
  };
  auto* byLayer = button(1827, platform::qt::ToQ(platform::LoadText(platform::text_id::kColorButtonByLayer)));
  auto* byBlock = button(1828, platform::qt::ToQ(platform::LoadText(platform::text_id::kColorButtonByBlock)));
  auto* daEdge = button(1830, platform::qt::ToQ(platform::LoadText(platform::text_id::kColorButtonByBoundary)));
  byLayer->setVisible(model.showByLayer);
  byBlock->setVisible(model.showByBlock);
  daEdge->setVisible(model.fillMode);
  // The buttons enter fixed words, not their translated captions, so TypedIndex() parses the same
  // text whatever the language.
  connect(byLayer, &QPushButton::clicked, this, [this] { indexEdit_->setText("ByLayer"); });
  connect(byBlock, &QPushButton::clicked, this, [this] { indexEdit_->setText("ByBlock"); });
  connect(daEdge, &QPushButton::clicked, this, [this] { indexEdit_->setText("ByBoundary"); });
  connect(indexEdit_, &QLineEdit::textChanged, this, [this] { Refresh(); });
  layout->addLayout(row);

  auto* files = new QHBoxLayout;
  auto* save = new QPushButton(platform::qt::ToQ(platform::LoadText(platform::text_id::kStylesButtonSave)), this);
  save->setObjectName("id1208");
  auto* load = new QPushButton(platform::qt::ToQ(platform::LoadText(platform::text_id::kStylesButtonLoad)), this);
  load->setObjectName("id1209");
  auto* reset = new QPushButton(platform::qt::ToQ(platform::LoadText(platform::text_id::kColorResetToDefault)), this);
  reset->setObjectName("id1336");
  for (auto* b : {save, load, reset}) {
    b->setAutoDefault(false);
    files->addWidget(b);
  }
  connect(save, &QPushButton::clicked, this, [this] { SaveFile(); });
  connect(load, &QPushButton::clicked, this, [this] { LoadFile(); });
  connect(reset, &QPushButton::clicked, this, [this] {
    // Resets the working copy only; the model keeps its palette until accept().
    working_.ResetPalette();
    Refresh();
  });
  layout->addLayout(files);

  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  platform::qt::UseProgramButtonTexts(*box);
  box->button(QDialogButtonBox::Ok)->setObjectName("id1");
  box->button(QDialogButtonBox::Cancel)->setObjectName("id2");
  connect(box, &QDialogButtonBox::accepted, this, &ColorDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &ColorDialog::reject);
  layout->addWidget(box);
}

ColorDialog::~ColorDialog() = default;

const ColorGridGeometry& ColorDialog::Geometry() const { return kGeometry; }

QWidget* ColorDialog::View() const { return view_; }

int ColorDialog::TypedIndex() const { return CDialColor::ParseIndexText(platform::qt::FromQ(indexEdit_->text())); }

void ColorDialog::Refresh() { view_->update(); }

void ColorDialog::HoverAt(int x, int y) {
  const int index = kGeometry.HitTest(x, y);
  const int shown = kGeometry.background.Contains(x, y) ? -1 : index;
  // Mouse moves come in great number, so labels and view are left alone while the pointer stays on
  // the same cell.
  if (shown == hovered_) return;
  hovered_ = shown;
  if (hovered_ > 0) {
    const ColorRef c = working_.GetPaletteColor(hovered_);
    indexLabel_->setText(Filled(platform::text_id::kColorIndex, {hovered_}));
    rgbLabel_->setText(Filled(platform::text_id::kRedGreenBlue, {RedOf(c), GreenOf(c), BlueOf(c)}));
  } else {
    indexLabel_->clear();
    rgbLabel_->clear();
  }
  Refresh();
}

void ColorDialog::ClickAt(int x, int y) {
  const int index = kGeometry.HitTest(x, y);
  // A click that hits no cell leaves the typed index as it is.
  if (index > 0) indexEdit_->setText(QString::number(index));
  Refresh();
}

void ColorDialog::DoubleClickAt(int x, int y) {
  if (kGeometry.background.Contains(x, y)) {
    if (auto c = chooser_(background_)) background_ = *c;
  } else {
    const int index = kGeometry.HitTest(x, y);
    // The basic colours 1 to 9 are fixed.
    if (index >= 10 && index <= 255)
      if (auto c = chooser_(working_.GetPaletteColor(index))) working_.SetPaletteColor(index, *c);
  }
  Refresh();
}

void ColorDialog::SaveFile() {
  platform::FileRequest request;
  request.folder = platform::paths::ProgramDataFolder("VelkorFoam");
  request.filters = ParseFileFilterText(platform::LoadText(platform::text_id::kColorsFilter));
  request.defaultExtension = ".cco";
  const auto path = platform::UI().ChooseFileToSave(request);
  // Writes the working palette, including edits not yet accepted; a later cancel does not undo the
  // file.
  if (path) working_.SavePaletteFile(*path);
}

void ColorDialog::LoadFile() {
  platform::FileRequest request;
  request.folder = platform::paths::ProgramDataFolder("VelkorFoam");
  request.filters = ParseFileFilterText(platform::LoadText(platform::text_id::kColorsFilter));
  const auto paths = platform::UI().ChooseFilesToOpen(request);
  // An empty list means that nothing was chosen; of several files the first is loaded. The palette
  // goes into the working copy, so a cancel still discards it.
  if (!paths.empty()) working_.LoadPaletteFile(paths.front());
  Refresh();
}

void ColorDialog::accept() {
  model_.resultIndex = TypedIndex();
  model_.SetPalette(working_.Palette());
  // Results outside 0 to 255 name no palette entry and are not marked as used.
  if (model_.resultIndex >= 0 && model_.resultIndex <= 255) model_.MarkUsed(model_.resultIndex, model_.fillMode);
  if (backgroundSetting_) *backgroundSetting_ = background_;
  // Comes last: it closes the dialog and emits accepted(), and by then the model and the
  // background setting must hold the new values.
  QDialog::accept();
}

}  // namespace styles::ui
