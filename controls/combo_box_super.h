#pragma once
// The owner-drawn combo box: items with a picture from the combo's image
// list, a text colour, a bold face and text columns split by grey lines,
// each carrying a 32-bit value; and the layer pickers built on it, whose
// closed field toggles the selected layer's switches by a click on their
// small cells.

#include <QComboBox>
#include <memory>
#include <vector>

#include "controls/combo_item_rules.h"
#include "controls/image_list.h"
#include "controls/layer_lists_rules.h"

class CDialColor;
class LayerTable;

class CComboBoxSuper : public QComboBox {
  Q_OBJECT
 public:
  explicit CComboBoxSuper(QWidget* parent = nullptr, int id = 0);
  ~CComboBoxSuper() override;

  // Null for an invalid index; otherwise the item's record, made on first use.
  controls::ComboItemRecord* GetItemRecord(int index);
  // Reads without creating a record.
  const controls::ComboItemRecord* PeekItemRecord(int index) const;
  void SetItemImage(int index, int image);
  void SetItemColor(int index, uint32_t color);
  void SetItemValue(int index, int value);
  int GetItemValue(int index);

  void SetColumnCount(int n);
  void SetColumnWidth(int column, int width);
  int GetColumnCount() const { return static_cast<int>(columnWidths_.size()); }
  const std::vector<int>& ColumnWidths() const { return columnWidths_; }
  void SetShowImages(bool on);
  bool GetShowImages() const { return showImages_; }
  void SetItemHeight(int height);
  int GetItemHeight() const { return itemHeight_; }

  // The pictures of the items; the code that fills the combo fills it.
  controls::ImageList imageList{QSize(16, 16)};

  // Paints one item as the list and the closed field show it.
  void DrawItem(QPainter& painter, const QRect& itemRect, int index, bool selected) const;

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  void OnRowsInserted(const QModelIndex& parent, int first, int last);
  void OnRowsRemoved(const QModelIndex& parent, int first, int last);

  std::vector<int> columnWidths_;
  bool showImages_ = true;
  int itemHeight_ = 20;
  std::vector<std::unique_ptr<controls::ComboItemRecord>> records_;
};

// The layer picker of the CAD format toolbar.
class CComboBoxLayer : public CComboBoxSuper {
  Q_OBJECT
 public:
  explicit CComboBoxLayer(QWidget* parent = nullptr, int id = 0);

  // Not owned; null until the view first refills the picker.
  void SetView(controls::LayerPickerView* view) { view_ = view; }
  controls::LayerPickerView* GetView() const { return view_; }
  // Selects the item of the view drawing's current layer, when there is one.
  void SelectCurrentLayer();

 protected:
  void mousePressEvent(QMouseEvent* e) override;

 private:
  controls::LayerPickerView* view_ = nullptr;
};

// The CAM twin: the same behaviour over a CAM view.
class CComboBoxLayerCam : public CComboBoxLayer {
  Q_OBJECT
 public:
  using CComboBoxLayer::CComboBoxLayer;
};

namespace controls {
// Refills a picker: one 160 x 20 row picture per layer, items "  <name>"
// with the layer index as value, the manager entry (value -1) last, and the
// current layer selected.
void FillLayerPicker(const LayerTable& layers, CComboBoxLayer& picker, const CDialColor& palette);
}  // namespace controls
