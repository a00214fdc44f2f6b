/*
 * Paints combo items itself, in the popup through a delegate and in the closed field through
 * paintEvent, both ending in DrawItem. What an item shows beyond its text lives in records_, which
 * runs parallel to the model's rows and is kept in step by the model's signals. The layer picker
 * stores layer indices as item values and turns clicks on its closed field into switch changes on
 * the view's layers. FillLayerPicker rebuilds pictures, items and selection together.
 */
#include "controls/combo_box_super.h"

#include <QAbstractItemView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QStylePainter>

#include "controls/color_ctrl.h"
#include "platform/qt/qt_user_interaction.h"
#include "styles/color_palette.h"
#include "styles/layer_table.h"
#include "styles/ui/style_pictures.h"

namespace {

// Draws the popup's rows with the combo's own item painting.
class SuperItemDelegate final : public QStyledItemDelegate {
 public:
  explicit SuperItemDelegate(CComboBoxSuper* combo) : QStyledItemDelegate(combo), combo_(combo) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    combo_->DrawItem(*painter, option.rect, index.row(), (option.state & QStyle::State_Selected) != 0);
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // The width comes from the standard delegate, the height from the combo, so SetItemHeight
    // decides the height of the popup's rows.
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), combo_->GetItemHeight());
  }

 private:
  // Also the delegate's QObject parent, so the delegate is deleted with the combo.
  CComboBoxSuper* combo_;
};

QColor FromRef(uint32_t c) { return styles::ui::ToQColor(c); }

}  // namespace

CComboBoxSuper::CComboBoxSuper(QWidget* parent, int id) : QComboBox(parent), columnWidths_(100, 50) {
  controls::SetControlId(this, id);
  setItemDelegate(new SuperItemDelegate(this));
  // These connections keep one slot in records_ per row; without them a record would end up at a
  // neighbouring item after an insertion or removal.
  connect(model(), &QAbstractItemModel::rowsInserted, this, &CComboBoxSuper::OnRowsInserted);
  connect(model(), &QAbstractItemModel::rowsRemoved, this, &CComboBoxSuper::OnRowsRemoved);
  connect(model(), &QAbstractItemModel::modelReset, this, [this] {
    // After a reset the old rows mean nothing, so each new row starts with an empty slot.
    records_.clear();
    records_.resize(static_cast<size_t>(count()));
  });
}

CComboBoxSuper::~CComboBoxSuper() = default;

// Opens empty slots for new top-level rows: inserting rows 1 to 2 into records A, B, C gives A,
// null, null, B, C. The position is clamped to the end of the list.
void CComboBoxSuper::OnRowsInserted(const QModelIndex& parent, int first, int last) {
  if (parent.isValid()) return;
  const size_t at = std::min<size_t>(static_cast<size_t>(first), records_.size());
  for (int i = first; i <= last; ++i) records_.insert(records_.begin() + static_cast<std::ptrdiff_t>(at), nullptr);
}

void CComboBoxSuper::OnRowsRemoved(const QModelIndex& parent, int first, int last) {
  if (parent.isValid()) return;
  const size_t from = std::min<size_t>(static_cast<size_t>(first), records_.size());
  // last is inclusive while erase wants an exclusive end, hence the + 1: removing rows 1 to 2 from
  // A, B, C, D erases slots 1 and 2 and leaves A, D.
  const size_t to = std::min<size_t>(static_cast<size_t>(last) + 1, records_.size());
  records_.erase(records_.begin() + from, records_.begin() + to);
}

// The record sits behind a unique_ptr, so the returned pointer survives insertions and removals of
// other rows, but not the removal of its own row or a model reset.
controls::ComboItemRecord* CComboBoxSuper::GetItemRecord(int index) {
  if (index < 0 || index >= count() || index >= static_cast<int>(records_.size())) return nullptr;
  auto& r = records_[static_cast<size_t>(index)];
  if (!r) r = std::make_unique<controls::ComboItemRecord>();
  return r.get();
}

// Null means either an invalid index or an item without a record yet. Painting uses this one so
// that drawing changes nothing.
const controls::ComboItemRecord* CComboBoxSuper::PeekItemRecord(int index) const {
  if (index < 0 || index >= count() || index >= static_cast<int>(records_.size())) return nullptr;
  return records_[static_cast<size_t>(index)].get();
}

void CComboBoxSuper::SetItemImage(int index, int image) {
  if (auto* r = GetItemRecord(index)) {
    r->image = image;
    update();
  }
}

void CComboBoxSuper::SetItemColor(int index, uint32_t color) {
  if (auto* r = GetItemRecord(index)) {
    r->color = color;
    update();
  }
}

void CComboBoxSuper::SetItemValue(int index, int value) {
  if (auto* r = GetItemRecord(index)) {
    r->value = value;
    // Mirrored as item data so that findData and currentData see it.
    setItemData(index, value, Qt::UserRole);
  }
}

// Reads the record, not the item data, so a value set through setItemData alone is not seen here.
// An invalid index gives 0, the same as an item whose value was never set.
int CComboBoxSuper::GetItemValue(int index) {
  const auto* r = GetItemRecord(index);
  return r ? r->value : 0;
}

void CComboBoxSuper::SetColumnCount(int n) {
  // Columns that remain keep their widths and new ones get 50. A negative count acts as 0; below
  // two columns DrawItem draws the item text alone.
  columnWidths_.resize(static_cast<size_t>(std::max(n, 0)), 50);
  update();
}

void CComboBoxSuper::SetColumnWidth(int column, int width) {
  if (column < 0 || column >= GetColumnCount()) return;
  columnWidths_[static_cast<size_t>(column)] = width;
  update();
}

void CComboBoxSuper::SetShowImages(bool on) {
  showImages_ = on;
  update();
}

void CComboBoxSuper::SetItemHeight(int height) {
  itemHeight_ = height;
  updateGeometry();
  update();
}

void CComboBoxSuper::DrawItem(QPainter& p, const QRect& itemRect, int index, bool selected) const {
  if (count() == 0 || index < 0 || index >= count()) return;
  const QString text = itemText(index);
  const controls::ComboItemRecord* record = PeekItemRecord(index);
  // The painter is shared with the caller and the next rows, so the bold font and the pens set
  // below must not outlive this item.
  p.save();
  const QPalette& pal = palette();
  p.fillRect(itemRect, selected ? pal.color(QPalette::Highlight) : pal.color(QPalette::Base));
  QRect r = itemRect.adjusted(1, 0, -1, 0);

  if (imageList.Count() > 0 && showImages_ && record && record->image != -1) {
    const QPixmap pm = imageList.Get(record->image);
    if (!pm.isNull()) {
      // Centres a picture lower than the row: top 40, height 20 and a 16 pixel picture give (40 +
      // 59 + 1 - 16) / 2 = 42. A taller one starts at the row's top.
      const int top = pm.height() < r.height() ? (r.top() + r.bottom() + 1 - pm.height()) / 2 : r.top();
      p.drawPixmap(r.left(), top, pm);
    }
    // Shifts by the first picture's width even when this item's picture is null, so texts line up.
    // Items with image -1 are not shifted.
    r.setLeft(r.left() + imageList.Get(0).width());
  }

  QColor textColor = selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text);
  if (record) {
    if (record->bold) {
      QFont f = p.font();
      f.setWeight(QFont::Bold);
      p.setFont(f);
    }
    // A selected item keeps a record colour other than 0; with colour 0 it takes the palette's
    // highlighted text. An unselected item with a record uses the record's colour even when that
    // is 0.
    if (controls::ChooseComboTextColor(selected, true, record->color) == controls::ComboTextColor::Record)
      textColor = FromRef(record->color);
  }
  p.setPen(textColor);
  constexpr int kFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
  if (columnWidths_.size() >= 2) {
    // QRect::right() is the last pixel inside, while the layout takes an exclusive right edge,
    // hence the + 1.
    const controls::ComboItemLayout layout = controls::LayOutComboColumns(r.left(), r.right() + 1, columnWidths_);
    p.setPen(QPen(QColor(192, 192, 192), 0));
    for (int x : layout.separators) p.drawLine(x, r.top(), x, r.bottom());
    p.setPen(textColor);
    for (size_t c = 0; c < layout.columns.size(); ++c) {
      const controls::ComboColumn& col = layout.columns[c];
      QString t;
      if (c == 0) {
        t = text;
      } else if (record) {
        // Column 0 shows the item text; the others look up their own number in the record and stay
        // empty when it is absent.
        auto it = record->columnTexts.find(static_cast<int>(c));
        if (it != record->columnTexts.end()) t = platform::qt::ToQ(it->second);
      }
      if (!t.isEmpty()) p.drawText(QRect(col.textLeft, r.top(), col.right - col.textLeft, r.height()), kFlags, t);
    }
  } else {
    p.drawText(r, kFlags, text);
  }
  p.restore();
}

void CComboBoxSuper::paintEvent(QPaintEvent*) {
  QStylePainter p(this);
  QStyleOptionComboBox opt;
  initStyleOption(&opt);
  // Text and icon are taken out so that the style draws only the frame and arrow; DrawItem then
  // fills the field, highlighted while the combo has focus. With no current item it draws nothing.
  opt.currentText.clear();
  opt.currentIcon = QIcon();
  p.drawComplexControl(QStyle::CC_ComboBox, opt);
  const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
  DrawItem(p, field, currentIndex(), hasFocus());
}

// ---- layer pickers ------------------------------------------------------------

CComboBoxLayer::CComboBoxLayer(QWidget* parent, int id) : CComboBoxSuper(parent, id) {}

// Without a view or a matching item the selection stays as it is.
void CComboBoxLayer::SelectCurrentLayer() {
  if (!view_) return;
  const int current = view_->Layers().GetCurrentIndex();
  for (int i = 0; i < count(); ++i)
    if (GetItemValue(i) == current) {
      setCurrentIndex(i);
      return;
    }
}

void CComboBoxLayer::mousePressEvent(QMouseEvent* e) {
  const int selected = currentIndex();
  // The manager entry (and any stale item) names no layer: the list opens as usual.
  const bool onLayer = selected >= 0 && view_ && view_->Layers().IsValid(GetItemValue(selected));
  // Only a left click can hit a cell; -1 sends the press to the base class, which opens the list.
  const int cell = e->button() == Qt::LeftButton
                       ? controls::LayerPickerCell(e->position().toPoint().x(), view_ != nullptr, onLayer)
                       : -1;
  if (cell < 0) {
    CComboBoxSuper::mousePressEvent(e);
    return;
  }
  e->accept();
  controls::LayerPickerView* view = view_;
  const int layerIndex = GetItemValue(selected);
  // The callback captures locals by reference, so it may run only during this call. It redraws the
  // selected row's picture alone, from the layer's new state.
  controls::ApplyLayerPickerCell(*view, layerIndex, cell, [&] {
    LayerTable& layers = view->Layers();
    const Layer* layer = layers.GetAt(layerIndex);
    const QImage row = styles::ui::DrawLayerComboImage(*layer, view->Palette(), 160, 20,
                                                       layerIndex == layers.GetCurrentIndex());
    imageList.Replace(selected, QPixmap::fromImage(row));
    update();
  });
}

namespace controls {

void FillLayerPicker(const LayerTable& layers, CComboBoxLayer& picker, const CDialColor& palette) {
  // Listeners of the picker hear nothing of the refill. The model's own signals are not blocked,
  // so records_ still follows the rows cleared and added below.
  const QSignalBlocker block(&picker);
  picker.imageList = ImageList(QSize(160, 20));
  for (int i = 0; i < layers.GetSize(); ++i)
    if (layers.IsValid(i))
      picker.imageList.Add(QPixmap::fromImage(
          styles::ui::DrawLayerComboImage(*layers.Peek(i), palette, 160, 20, i == layers.GetCurrentIndex())));
  picker.clear();
  picker.setIconSize(QSize(160, 20));
  for (const LayerTable::ComboItem& item : layers.LayerComboItems()) {
    picker.addItem(platform::qt::ToQ(item.text));
    const int index = picker.count() - 1;
    picker.SetItemValue(index, item.value);
    if (item.image >= 0) picker.SetItemImage(index, item.image);
  }
  // Searches by value because rows and layer indices need not agree.
  for (int i = 0; i < picker.count(); ++i)
    if (picker.GetItemValue(i) == layers.GetCurrentIndex()) {
      picker.setCurrentIndex(i);
      break;
    }
}

}  // namespace controls
