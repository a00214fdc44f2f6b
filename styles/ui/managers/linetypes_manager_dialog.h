#pragma once
// The "Linetypes manager": the program's linetype library beside the
// linetypes of one drawing. Library changes go back to the library folder
// on OK; Cancel restores both tables and the folder as they were.

#include <QDialog>
#include <cstdint>
#include <functional>
#include <string>

#include "drawing/linetype.h"

class CQvxCurves;
class QLineEdit;
class QPushButton;
class QTreeWidget;
namespace drawing {
class ShapeLibrary;
}

namespace styles::ui {

// Entities drawn in the linetype plus the entities of every layer drawn in it.
int CountLinetypeUsers(CQvxCurves& drawing, int index);
// Those entities go ByLayer, those layers to the solid line, and the entry
// is erased (its slot stays so that other indices hold).
void RemoveDrawingLinetype(CQvxCurves& drawing, int index);
// The name of a drawing-side clone: the numbering of file names, repeated
// until no linetype of the table has it (any letter case).
std::string CloneLinetypeName(const drawing::LinetypeTable& table, const std::string& name);

class LinetypesManagerDialog : public QDialog {
 public:
  // Edits a linetype (isNew, nameEditable, previewScale); true on OK. The
  // default runs the "Linetype setting" dialog.
  using Editor = std::function<bool(drawing::Linetype&, bool isNew, bool nameEditable, double previewScale)>;

  // folder: the library folder ("LinePatterns/" of the program's documents).
  LinetypesManagerDialog(CQvxCurves& drawing, drawing::LinetypeTable& library, std::string folder,
                         const drawing::ShapeLibrary* symbols, bool addSolidItem, QWidget* parent = nullptr);

  void SetEditor(Editor editor) { editor_ = std::move(editor); }
  void SetGlobalScale(double scale);
  void accept() override;
  void reject() override;

  double globalScale = 1.0;
  double objectScale = 1.0;
  int16_t picked = -1;

  // Selects the row of a linetype by name in the library (0) or drawing (1) list.
  bool SelectByName(int list, const std::string& name);

 private:
  void FillLibraryList(bool keepSelection);
  void FillDrawingList(bool keepSelection);
  void UpdateButtons();
  int LibraryIndex() const;
  int DrawingRowData(bool* valid = nullptr) const;
  double PreviewScale();
  std::string LibraryFile(const std::string& name) const;

  void NewLinetype();
  void ModifyLibrary();
  void RemoveLibrary();
  void CloneLibrary();
  void AddToDrawing();
  void ModifyDrawing();
  void RemoveFromDrawing();
  void CloneDrawing();
  void AddToLibrary();

  CQvxCurves& drawing_;
  drawing::LinetypeTable& library_;
  std::string folder_;
  const drawing::ShapeLibrary* symbols_;
  bool addSolidItem_;
  drawing::LinetypeTable drawingSnapshot_;
  drawing::LinetypeTable librarySnapshot_;
  Editor editor_;
  QTreeWidget* libraryList_ = nullptr;
  QTreeWidget* drawingList_ = nullptr;
  QLineEdit* globalScale_ = nullptr;
  QLineEdit* objectScale_ = nullptr;
  QPushButton* modifyLibrary_ = nullptr;
  QPushButton* removeLibrary_ = nullptr;
  QPushButton* cloneLibrary_ = nullptr;
  QPushButton* addToDrawing_ = nullptr;
  QPushButton* modifyDrawing_ = nullptr;
  QPushButton* removeFromDrawing_ = nullptr;
  QPushButton* cloneDrawing_ = nullptr;
  QPushButton* addToLibrary_ = nullptr;
};

}  // namespace styles::ui
