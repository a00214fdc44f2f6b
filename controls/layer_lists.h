#pragma once
// The two layer lists: the filter definition list of the layer category
// dialog (one row per filter, cells changed by clicks or edited in place)
// and the layer list of the layers manager, which changes the shown table
// and the drawing's own table together. Both change the records they were
// given in place.

#include <optional>
#include <string>
#include <vector>

#include "controls/image_list.h"
#include "controls/layer_lists_rules.h"
#include "controls/report_list.h"

class ComboPopupDialog;
class LayerFilterRowList;
class LayerTable;

class LayerFilterList : public ReportList {
  Q_OBJECT
 public:
  explicit LayerFilterList(QWidget* parent = nullptr, int id = 0);
  ~LayerFilterList() override;

  // None owned; set before the first fill.
  void SetStyleContext(const controls::LayerStyleContext* context) { context_ = context; }
  void SetFilters(LayerFilterRowList* filters) { filters_ = filters; }
  void SetFileChoices(const std::vector<std::string>* choices) { fileChoices_ = choices; }
  void SetLinetypeChoices(const std::vector<std::string>* choices) { linetypeChoices_ = choices; }

  void SetColumnHeader();
  void Fill();
  bool StartEdit(int row, int column) override;
  // A cancelled edit leaves the filter as it was.
  bool EndEdit(bool commit) override;

  const controls::ImageList& Images() const { return images_; }

 protected:
  // Runs the text popup modally; true on OK.
  virtual bool RunPopup(ComboPopupDialog& popup);

 private:
  void ShowCell(int row, int column);
  void ReselectRow(int row);
  void RunPatternPopup(int row, int column, std::string& pattern, const std::vector<std::string>* choices);

  const controls::LayerStyleContext* context_ = nullptr;
  LayerFilterRowList* filters_ = nullptr;
  const std::vector<std::string>* fileChoices_ = nullptr;
  const std::vector<std::string>* linetypeChoices_ = nullptr;
  int clickedRow_ = -1;
  int clickedColumn_ = -1;
  controls::ImageList images_{QSize(48, 16)};
};

class CategoryLayerList : public ReportList {
  Q_OBJECT
 public:
  explicit CategoryLayerList(QWidget* parent = nullptr, int id = 0);
  ~CategoryLayerList() override;

  // None owned; set before the first fill. drawingLayers may be the shown table.
  void SetLayers(LayerTable* shown, LayerTable* drawingLayers) {
    shown_ = shown;
    drawing_ = drawingLayers;
  }
  void SetStyleContext(const controls::LayerStyleContext* context) { context_ = context; }
  void SetKeyMaps(controls::LayerKeyMap* first, controls::LayerKeyMap* second) {
    firstKeyMap_ = first;
    secondKeyMap_ = second;
  }
  void SetLinetypeChangesAllowed(bool on) { linetypeAllowed_ = on; }
  void SetLineweightChangesAllowed(bool on) { lineweightAllowed_ = on; }

  void SetColumnHeader();
  void Fill(bool keepSelection);
  int FindRowByName(const std::string& name) const;
  bool StartEdit(int row, int column) override;
  bool EndEdit(bool commit) override;

  const controls::ImageList& Images() const { return images_; }
  int FirstLineweightImage() const { return firstLineweightImage_; }

 signals:
  // An external layer refused a change.
  void beeped();

 private:
  void Beep();
  void ShowSwitches(int row, const Layer& layer);
  void RefillAndShow(const std::string& name);
  void BuildImages();

  LayerTable* shown_ = nullptr;
  const controls::LayerStyleContext* context_ = nullptr;
  LayerTable* drawing_ = nullptr;
  controls::LayerKeyMap* firstKeyMap_ = nullptr;
  controls::LayerKeyMap* secondKeyMap_ = nullptr;
  int nameEditRow_ = -1;
  bool linetypeAllowed_ = true;
  bool lineweightAllowed_ = true;
  int firstLineweightImage_ = -1;
  controls::ImageList images_{QSize(48, 16)};
};
