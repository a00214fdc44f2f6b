/*
 * Ties the list widget and buttons to a LayersManagerModel held by value, so the dialog's undo
 * data lives exactly as long as the dialog.
 */
#pragma once
// The "Layers manager" dialog over its model: the layer list, the switch
// buttons, new, remove, save, load and current-layer commands.

#include <QDialog>
#include <QTimer>
#include <memory>
#include <vector>

#include "styles/ui/managers/layers_manager.h"

class CategoryLayerList;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace styles::ui {

class LayersManagerDialog : public QDialog {
 public:
  LayersManagerDialog(CQvxCurves& drawing, std::vector<LayersManagerModel::OtherDrawing> others,
                      const controls::LayerStyleContext* context, QWidget* parent = nullptr);
  ~LayersManagerDialog() override;

  LayersManagerModel& Model() { return model_; }
  CategoryLayerList& List() { return *list_; }
  std::vector<LayerRow> SelectedRows() const;
  void accept() override;
  void reject() override;

 private:
  void Refresh(bool keepSelection);
  void UpdateCount();
  void NewLayer();
  void RemoveSelected();
  void SaveLayers();
  void LoadLayers();
  void MakeCurrent();
  void ShowCurrent();

  // Built before the constructor body creates the list, which receives pointers into this member.
  LayersManagerModel model_;
  CategoryLayerList* list_ = nullptr;
  QRadioButton* byName_ = nullptr;
  QRadioButton* byId_ = nullptr;
  QPushButton* makeCurrent_ = nullptr;
  QLineEdit* currentName_ = nullptr;
  QLabel* count_ = nullptr;
  QTimer timer_;
  // Index shown last in currentName_. It starts at -2, which is no layer's index, so the first
  // ShowCurrent passes its equality test and fills the name.
  int lastCurrent_ = -2;
};

}  // namespace styles::ui
