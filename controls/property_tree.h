#pragma once
// The property grid: a tree of named properties in two columns, names left
// and values right of a splitter the user can drag. Top-level entries are
// coloured category bands; the rows below show their values through the
// property items, which edit them in place with a child control. What
// happens is reported to a listener, which may veto some of it.

#include <QAbstractScrollArea>
#include <QColor>
#include <QFont>
#include <QRect>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/property_tree_rules.h"

class PropertyTreeCtrl;
class PropertyListWnd;
class QPainter;

class PropertyItem {
 public:
  PropertyItem();
  virtual ~PropertyItem();
  PropertyItem(const PropertyItem&) = delete;
  PropertyItem& operator=(const PropertyItem&) = delete;

  void SetLabel(const std::string& label) { label_ = label; }
  void SetLabelId(int stringId);
  const std::string& GetLabel() const { return label_; }
  int GetId() const { return id_; }
  void SetHeight(int h) { height_ = h; }
  int GetHeight() const { return height_; }
  void SetReadOnly(bool on) { readOnly_ = on; }
  bool IsReadOnly() const { return readOnly_; }
  void SetKind(int kind) { kind_ = kind; }
  int GetKind() const { return kind_; }
  void SetFill(bool on) { fill_ = on; }
  bool IsFill() const { return fill_; }
  void SetCategoryColors(QColor background, QColor text);
  QColor CategoryBackground() const { return categoryBack_; }
  QColor CategoryText() const { return categoryText_; }

  PropertyItem* GetParent() const { return parent_; }
  PropertyItem* GetNextSibling() const { return next_; }
  PropertyItem* GetFirstChild() const { return firstChild_; }
  PropertyTreeCtrl* GetControl() const { return control_; }
  bool HasChildren() const { return firstChild_ != nullptr; }
  bool IsCategory() const;
  bool IsSelected() const { return selected_; }
  bool IsExpanded() const { return expanded_; }
  bool IsActive() const { return active_; }
  bool IsCommitted() const { return committed_; }
  // Content coordinates of the row's top-left corner and of the expand box.
  QPoint Location() const { return location_; }
  QRect ExpandBox() const { return expandBox_; }
  // Pane coordinates, as last drawn.
  QRect ValueRect() const { return valueRect_; }
  QRect LabelRect() const { return labelRect_; }
  // Right edge the whole name would reach, shortened or not (0 without a name).
  int FullLabelRight() const { return fullLabelRight_; }

  void Activate();
  void Commit();
  void SetSelected(bool on);
  void SetExpanded(bool on);
  int GetTotalHeight() const;
  // Draws the row (and its expanded children); returns the height drawn.
  int DrawItem(QPainter& p, int clientRight, int x, int y);

  // The child control of the kinds (null for plain items).
  virtual QWidget* Window() const { return nullptr; }

 protected:
  virtual void DrawAttribute(QPainter& p, const QRect& valueRect);
  virtual void OnActivate() {}
  virtual void OnRefresh() {}
  virtual void OnMove() {}
  virtual void OnCommit() {}
  virtual void OnDestroyWindow() {}
  virtual void OnDeselect() {}
  virtual void OnSelect() {}
  virtual void OnShow(bool visible) { (void)visible; }

  // Value colours and state shared with the kinds.
  QColor valueBack_, valueText_, categoryBack_, categoryText_, labelText_, labelBack_;

 private:
  friend class PropertyTreeCtrl;
  void ShowSubtree(bool visible);
  void MoveSubtree();

  std::string label_;
  int id_ = 0;
  PropertyItem* parent_ = nullptr;
  PropertyItem* next_ = nullptr;
  PropertyItem* firstChild_ = nullptr;
  QRect expandBox_;
  PropertyTreeCtrl* control_ = nullptr;
  QPoint location_;
  QRect valueRect_;
  bool committed_ = false;
  int height_ = 21;
  QRect labelRect_;
  int fullLabelRight_ = 0;
  bool selected_ = false;
  bool expanded_ = false;
  bool active_ = false;
  bool readOnly_ = false;
  int kind_ = 1;
  bool fill_ = false;
  bool detached_ = false;  // taken out of its tree, waiting to be freed
};

// The pane that paints the rows and takes the input.
class PropertyListWnd : public QAbstractScrollArea {
  Q_OBJECT
 public:
  explicit PropertyListWnd(PropertyTreeCtrl* owner);
  bool IsDragging() const { return dragging_; }
  int DragPosition() const { return dragX_; }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void scrollContentsBy(int dx, int dy) override;
  bool focusNextPrevChild(bool next) override;

 private:
  PropertyTreeCtrl* owner_;
  bool dragging_ = false;
  int dragX_ = -1;
};

class PropertyTreeCtrl : public QWidget {
  Q_OBJECT
 public:
  // Flag bits.
  static constexpr int kNotifyFlag = 0x02;
  static constexpr int kGutterFaceFlag = 0x08;
  static constexpr int kCategoryColorFlag = 0x10;
  // The listener's answer; non-zero vetoes where the code allows it.
  using Listener = std::function<int(int code, PropertyItem* item)>;

  explicit PropertyTreeCtrl(QWidget* parent = nullptr, int id = 0, int flags = 0);
  ~PropertyTreeCtrl() override;

  int GetFlags() const { return flags_; }
  void SetFlags(int flags) { flags_ = flags; }
  void SetNotifyWindow(bool on, Listener listener);
  int SendNotify(int code, PropertyItem* item);

  // Takes the item; appends it as the last child of parent (the root when null).
  PropertyItem* InsertItem(PropertyItem* item, PropertyItem* parent = nullptr);
  void DeleteItem(PropertyItem* item);
  virtual void DeleteAllItems();
  PropertyItem* GetRootItem() { return &root_; }
  PropertyItem* GetFocusedItem() const { return focused_; }
  void SetFocusedItem(PropertyItem* item);
  int GetColumn() const { return column_; }
  void SetColumn(int x);
  int HitTest(QPoint panePoint) const;
  PropertyItem* FindItemAt(QPoint panePoint) const;
  void ExpandAll();
  // The right edge of the widest whole name among the rows shown under open
  // parents (categories aside), laid out afresh; 0 without names.
  int WidestLabelRight();
  // The column that shows those names whole, a little clear of the splitter.
  int LabelsColumn() { return WidestLabelRight() + 5; }
  // Moves the splitter there, leaving the values some room (the splitter's double click).
  void FitColumnToLabels();
  // Calls f for start (unless it is the root) and its descendants, parents
  // first; f returning false skips that item's descendants.
  void ForEachItem(PropertyItem* start, const std::function<bool(PropertyItem*)>& f);
  void RepositionControls();
  void EnsureVisible(PropertyItem* item);
  void SetLocked(bool on) { locked_ = on; }
  bool IsLocked() const { return locked_; }

  PropertyListWnd* ListPane() const { return pane_; }
  // The area the rows are drawn in (the pane's viewport).
  QWidget* Canvas() const;
  int ClientWidth() const;
  int ClientHeight() const;
  int ScrollOrigin() const { return origin_; }
  // The rows of the last paint, top to bottom.
  const std::vector<PropertyItem*>& VisibleItems() const { return visible_; }
  const QFont& NormalFont() const { return normalFont_; }
  const QFont& BoldFont() const { return boldFont_; }
  // True while a listener is being told something; rows deleted meanwhile
  // are freed once the call chain that reported has returned.
  bool IsNotifying() const { return notifying_ > 0; }
  // Scroll range after a change of the content.
  void UpdateScrollRange();
  void Repaint();

 protected:
  // Called for every item just before it is freed.
  virtual void OnItemDeleted(PropertyItem* item) { (void)item; }
  void resizeEvent(QResizeEvent* e) override;

 private:
  friend class PropertyItem;
  friend class PropertyListWnd;
  void Paint(QPainter& p);
  void DeleteItemTree(PropertyItem* item);
  void FreeGraveyard();
  void FocusDrawn(PropertyItem* item);
  void MoveFocusBy(int delta);
  void ToggleExpanded(PropertyItem* item);
  void DropHiddenFocus();
  void SetOrigin(int y);
  bool IsDrawn(const PropertyItem* item) const;
  void MakeFonts();

  int flags_;
  PropertyItem root_;
  std::vector<PropertyItem*> visible_;
  PropertyItem* focused_ = nullptr;
  int column_ = 150;
  int origin_ = 0;
  PropertyListWnd* pane_;
  bool locked_ = false;
  int nextId_ = 0;
  Listener listener_;
  QFont normalFont_, boldFont_;
  int contentHeight_ = 0;
  int notifying_ = 0;
  std::vector<std::unique_ptr<PropertyItem>> graveyard_;
};
