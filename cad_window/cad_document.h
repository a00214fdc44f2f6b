#pragma once
// The document of a CAD window: owns its drawing and the further drawings
// shown with it, and decides what creating, opening, saving, backing up and
// closing a drawing do. Its windows are the CAD frame and view.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/document_templates.h"
#include "drawing_view/view_document.h"
#include "geometry/rect_d.h"

class CCadDrawing;
class CDrawingList;
class CQvxCurves;
class CViewCad;

// A collection another part of the program left for the next new drawing.
struct PendingCadDrawing {
  std::string title;
  const CQvxCurves* collection = nullptr;  // copied, not taken
  // The background picture to load, kept at its placement.
  std::string backgroundPath;
  CRectD backgroundPlacement;
};

// The path of the document last opened or switched to (trace and reports).
std::string& CurrentDocumentPath();

class CDocCad : public CMyDocument, public drawing_view::ViewDocument {
 public:
  CDocCad();
  ~CDocCad() override;

  CCadDrawing& Drawing() const { return *drawing_; }
  CDrawingList& DrawingList() const { return *drawingList_; }

  virtual bool OnNewDocument(const PendingCadDrawing* pending = nullptr);
  // May rewrite path (a DXF import renames the document).
  virtual bool OnOpenDocument(std::string& path);
  // ".kv1" read, ".dxf" imported; anything else refused with a message.
  bool OpenByExtension(std::string& path, bool topLevel);
  // Writes drawing (this document's or one of its views') as a DXF file,
  // with the arrowhead blocks of the program folder's "DimArrows.dxf";
  // layers the file cannot name are renamed. False when nothing was written.
  bool ExportDxf(CCadDrawing& drawing, const std::string& path);
  // The modified state is cleared only when the drawing was written.
  virtual bool OnSaveDocument(const std::string& path);
  // The Save As dialog when the path is empty or asked for; false when
  // cancelled or the save failed (the file on disk is then as it was).
  bool DoSave(const std::string* path, bool replace);
  bool Save() { return DoSave(pathName.empty() ? nullptr : &pathName, true); }
  bool SaveAs() { return DoSave(nullptr, true); }
  // Asks whether to save a modified drawing; false when the user cancelled
  // or the save failed.
  bool SaveModified();
  // Waits for a backup being written.
  void OnCloseDocument();
  // The periodic backup (worker thread).
  void BackupStep() override;

  bool IsModified() const { return modified_; }
  void SetModified(bool modified) { modified_ = modified; }
  class CrashRescue;
  bool lastResult = false;

  // Views of the document (not owned; each registers itself).
  void AddView(CViewCad* view);
  void RemoveView(CViewCad* view);
  const std::vector<CViewCad*>& Views() const { return views_; }
  void RedrawAllCadViews();

  // What its views ask of it.
  CDrawingList& Drawings() override { return *drawingList_; }
  CRectD ViewLimits() const override { return viewRect; }
  size_t ViewCount() const override { return views_.size(); }
  void RedrawAllViews() override { RedrawAllCadViews(); }
  // The view whose frame is active; else the last one; null without views.
  CViewCad* ActiveCadView() const;
  void SetActiveView(CViewCad* view) { activeView_ = view; }

  // The name Save As proposes for an untitled drawing: the title cut at the
  // first blank, "#", "%", ";", "/" or "\", with ".kv1".
  static std::string ProposedFileName(const std::string& title);

 private:
  std::unique_ptr<CCadDrawing> drawing_;
  std::unique_ptr<CDrawingList> drawingList_;
  // What the crash handling saves of the drawing.
  std::unique_ptr<CrashRescue> crashRescue_;
  std::vector<CViewCad*> views_;
  CViewCad* activeView_ = nullptr;
  bool modified_ = false;
  // How the file at pathName is stored (zipped or plain), once known.
  std::optional<bool> storedZipped_;
};
