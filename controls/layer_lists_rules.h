#pragma once
// Rules of the layer lists and the layer pickers apart from any widget: what
// each cell shows, how a click on a cell changes a filter or a layer, and how
// a typed layer name is checked.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CDialColor;
class Layer;
class LayerFilterRow;
class LayerTable;
class LineweightTable;

namespace controls {

// The drawing's linetypes as the lists show them.
class LinetypeList {
 public:
  virtual ~LinetypeList() = default;
  virtual int Count() const = 0;
  virtual std::string Name(int index) const = 0;
  virtual std::string Description(int index) const = 0;
};

// What the lists need of the view's drawing context. Any piece may be
// missing; the lists then skip the pictures and choices that need it.
struct LayerStyleContext {
  const CDialColor* colors = nullptr;          // the colour chooser's palette
  const LineweightTable* lineweights = nullptr;  // the lineweight chooser's list
  const LinetypeList* linetypes = nullptr;
  double linetypeScale = 1.0;
  // Modal choices; nullopt when the user cancels.
  std::function<std::optional<int>(int initialColor)> chooseColor;
  std::function<std::optional<int>()> chooseLineweight;
  // The linetype manager in choosing mode (given the linetype source and scale).
  std::function<std::optional<int>(double linetypeScale)> chooseLinetype;
};

// The layer key maps that hold the switches of layers from external files.
class LayerKeyMap {
 public:
  virtual ~LayerKeyMap() = default;
  // Nothing happens when (file, layer) is not stored. Snap on also switches on.
  virtual void SetOn(std::string_view fileName, std::string_view layerName, int value) = 0;
  virtual void SetSnap(std::string_view fileName, std::string_view layerName, int value) = 0;
  virtual void SetPrint(std::string_view fileName, std::string_view layerName, int value) = 0;
};

struct CellContent {
  std::string text;
  int image = -1;
  friend bool operator==(const CellContent&, const CellContent&) = default;
};

// ---- layer filter list --------------------------------------------------------

inline constexpr int kFilterColumnCount = 15;
// Images: 0 row mark, 1..12 the switch pictures, 13.. swatches of colours 1..255.
inline constexpr int kFilterFirstSwatch = 13;

std::string FilterIdText(int id);
// -1 empty, 0 "Off", 1 "On".
std::string WantedStateText(int state);
std::string FilterFileTypeText(int type);
std::string FilterLineweightText(int hundredths);
// The cells of one filter row; index is the filter's position.
std::vector<CellContent> FilterRowCells(const LayerFilterRow& filter, int index);
// -1, 0, 1, -1 ...
int NextWantedState(int state);
// -1, 0, 1, 2, -1 ...
int NextFileType(int type);
// Leading integer of the trimmed text; the text becomes "%i" of it when it
// is above 0, else empty.
int NormaliseIdText(std::string_view typed, std::string& shown);

// ---- layer list ---------------------------------------------------------------

inline constexpr int kLayerColumnCount = 13;
inline constexpr int kLayerFirstSwatch = 16;
inline constexpr int kLayerSolidLineImage = 271;
inline constexpr int kLayerFirstLinetypeImage = 272;

bool IsExternalLayer(const Layer& layer);
// firstLineweightImage: index of the first lineweight sample, -1 when none.
std::vector<CellContent> LayerRowCells(const Layer& layer, bool current, const LayerStyleContext& context,
                                       int firstLineweightImage);

// What a click on a switch column (0, 2..7) did.
enum class LayerClick { Nothing, Changed, Beep };
// The shown layer and its twin in the drawing (null for external layers);
// the key maps may be null.
LayerClick ApplyLayerSwitchClick(int column, Layer& shown, Layer* twin, LayerKeyMap* first, LayerKeyMap* second);

// Replaces the characters a layer name may not hold: "*" and "|" become
// "-", blanks, "<", ">", "/" and "\" become "_".
std::string SanitiseLayerName(std::string_view name);

// ---- layer pickers -----------------------------------------------------------

// The view a layer picker belongs to, as the picker uses it.
class LayerPickerView {
 public:
  virtual ~LayerPickerView() = default;
  virtual LayerTable& Layers() = 0;
  virtual const CDialColor& Palette() const = 0;
  virtual void DeselectHidden() = 0;
  virtual void ChooseLayerColor(int layerIndex) = 0;
  virtual void RefreshColorCombo() = 0;
  virtual void UpdateFormatToolbar() = 0;
  virtual void RefreshLayerCombo() = 0;
  virtual void MarkModified() = 0;
  virtual void RedrawDrawing() = 0;
};

// Cell of a press in the closed picker (x from its left edge): -1 when the
// press is not handled there (the list opens).
int LayerPickerCell(int x, bool hasView, bool itemSelected);
// Carries out a handled press on a cell. redrawRowImage is called where the
// row picture of the layer must be rendered again.
void ApplyLayerPickerCell(LayerPickerView& view, int layerIndex, int cell,
                          const std::function<void()>& redrawRowImage);

}  // namespace controls
