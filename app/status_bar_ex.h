#pragma once
// The main frame's status bar: the message pane first, then panes that the
// drawing windows add and remove, each of which may hold a child window (a
// row of drafting-aid buttons, say) kept sized to its pane.

#include <QPointer>
#include <QStatusBar>
#include <cstdint>
#include <string>
#include <vector>

class QLabel;

// Pane styles, as the framework numbers them.
inline constexpr uint32_t SBPS_NORMAL = 0x0000;
inline constexpr uint32_t SBPS_NOBORDERS = 0x0100;
inline constexpr uint32_t SBPS_POPOUT = 0x0200;
inline constexpr uint32_t SBPS_DISABLED = 0x04000000;
inline constexpr uint32_t SBPS_STRETCH = 0x08000000;

struct PaneDescription {
  uint32_t id = 0;
  uint32_t width = 0;
  uint32_t style = SBPS_NORMAL;
  std::string text;
};

struct PaneBox {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const PaneBox&) const = default;
};

// Where a pane's embedded window goes: the last pane reaches the bar's
// client width (less the size grip) when it stretches, else its own width
// and three edges; then the box loses an edge on each side (a pixel at top
// and bottom for a pane without borders).
PaneBox EmbeddedControlBox(PaneBox pane, const PaneDescription& description, bool lastPane, int clientWidth,
                           bool sizeGrip, int edge, int smallIconWidth);

class CStatusBarEx : public QStatusBar {
 public:
  static constexpr int kMinimumHeight = 28;
  // The system's edge width, in pixels.
  static constexpr int kEdge = 2;

  explicit CStatusBarEx(QWidget* parent = nullptr);
  ~CStatusBarEx() override;

  int PaneCount() const { return static_cast<int>(panes_.size()); }
  int CommandToIndex(uint32_t id) const;
  // Before position index (0..count); false for an index out of range or an
  // identifier in use.
  bool AddPane(uint32_t id, int index);
  // False for an unknown identifier or the only pane.
  bool RemovePane(uint32_t id);
  // False, and the window left where it is, for an unknown pane.
  bool AddPaneControl(QWidget* window, uint32_t id, bool autoDestroy);
  bool GetPaneDescription(int index, PaneDescription& out) const;
  bool SetPaneDescription(int index, const PaneDescription& description);
  // Every pane but the message pane, with their windows.
  void RemoveExtraPanes();
  // A window's bar in a borderless pane of its own at the end (the drafting
  // bar of a drawing window): the message pane keeps the bar's width less
  // messageMargin. False when the pane could not be added.
  bool AddControlPane(QWidget* window, uint32_t id, int paneWidth, int messageMargin);
  // The pane's rectangle in the bar.
  PaneBox PaneRect(int index) const;
  void RepositionControls();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct Pane {
    PaneDescription description;
    QLabel* label = nullptr;  // none for the message pane
  };
  struct Control {
    QPointer<QWidget> window;
    uint32_t paneId = 0;
    bool autoDestroy = false;
  };
  void RebuildIndicators();
  void DropControl(size_t at);

  std::vector<Pane> panes_;
  std::vector<Control> controls_;
};
