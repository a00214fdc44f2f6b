#pragma once
// One CAD drawing: the entity collection with its tables, everything else
// saved with it, the undo history and the bookkeeping of saves and of the
// periodic backup. Reads and writes the ".kv1" file, plain or as a ZIP
// archive with the single entry "a.dat".

#include <atomic>
#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/background_image.h"
#include "drawing/drawing_settings.h"
#include "drawing/file_history.h"
#include "drawing/qvx_curves.h"
#include "drawing/shape_symbol.h"
#include "drawing/undo_manager.h"
#include "geometry/rect_d.h"
#include "platform/byte_stream.h"
#include "styles/color_palette.h"
#include "styles/layer_category.h"
#include "styles/layer_table.h"
#include "styles/lineweight_table.h"

// What the new-document command hands a fresh drawing: the size of an empty
// sheet, or a collection with the picture and placement of its background.
struct CNewDrawingData {
  double width = 0.0, height = 0.0;
  std::string backgroundPath;
  CRectD backgroundPlacement;
};

class CCadDrawing {
 public:
  static constexpr std::string_view kHeader = "kv1V0.03";
  static constexpr std::string_view kFileVersion = "V0.03";
  static constexpr int kMaxNestedOpens = 50;

  // Imports a DXF file into the collection; false when it cannot be read,
  // with why filled when the importer knows the reason. The DXF reader and
  // writer stand above the drawing: whoever opens or exports hands them in.
  using DxfImporter = std::function<bool(const std::string& path, CQvxCurves& into, std::string& why)>;
  // Writes the collection as a DXF file; false when it could not be written
  // (the writer reported why).
  using DxfExporter = std::function<bool(const std::string& path, CQvxCurves& from)>;
  // Folders the drawing writes to; by default the user's documents folder
  // and the program's temporary folder.
  static void SetFolders(std::string documentsFolder, std::string tempFolder);
  static std::string GetDocumentsFolder();
  static std::string GetTempFolder();
  // Brings an opened drawing's symbols into the program's library (asking
  // first); the comparison draws the symbols, so the display layer provides
  // it at start-up. Returns the number of symbols it met that the program
  // lacks or holds otherwise.
  using SymbolSync = std::function<int(const drawing::ShapeLibrary& drawingSymbols)>;
  static void SetSymbolSync(SymbolSync sync);
  // A drawing file of its own, with the tag ("kv1", "kv2") checked.
  static bool ReadFileExtents(const std::string& path, CRectD& out, std::string_view tag);

  CCadDrawing();
  virtual ~CCadDrawing();
  CCadDrawing(const CCadDrawing&) = delete;
  CCadDrawing& operator=(const CCadDrawing&) = delete;

  void Initialize(std::string_view path, std::unique_ptr<CQvxCurves> collection,
                  const CNewDrawingData& pending = {});
  int Open(const std::string& path, bool topLevel, bool resolveReferences);
  int OpenFile(const std::string& path, bool resolveReferences);
  // The sections from the header on; sourcePath names the file in messages.
  int Read(platform::ByteReader& in, bool resolveReferences, std::string_view sourcePath);
  // The message the last failed open or read showed, with its reason (the
  // system's, the archive's, the refused version or where the data broke
  // off); empty after a success or when a section reader reported itself.
  const std::string& GetLastError() const { return lastError_; }
  // Never changes the drawing, so a backup worker may call it. False when an
  // entity has no record that would read back (the image is then unusable).
  bool Write(platform::ByteWriter& out, bool progress) const;
  // Writes through a temporary file; on failure shows a message naming the
  // file, keeps the modified count and returns 0. On success the drawing
  // lives at path from then on.
  int Save(const std::string& path, bool compress);
  // The imported drawing stays untitled: its proposed name is the DXF path
  // with ".kv1", which a plain save never writes without being asked.
  int OpenDxf(const std::string& path, const DxfImporter& importer);
  int ImportDxf(const std::string& path, const DxfImporter& importer);
  // Layers whose names a DXF file cannot hold are renamed in the drawing.
  int ExportDxf(const std::string& path, const DxfExporter& exporter);

  CRectD GetExtents();
  static bool ReadFileExtents(const std::string& path, CRectD& out);
  bool EnsureFileExtents();
  // The stored view when the file has one, else the content's extents.
  bool GetZoomRect(CRectD& out);
  // The entities' extents, recomputed, with the background picture's
  // placement; false when there is nothing of a size to show.
  bool GetContentExtents(CRectD& out);
  void UpdateTolerance();

  // Background picture (of background.path). Laid at the origin with the
  // given drawing units per pixel; 0 (the reason in GetLastError) when the
  // picture cannot be loaded.
  int LoadBackgroundImage(double sizePerPixel);
  // With newPlacement the picture is laid at the origin at its calibrated
  // size, else it fills the placement it has.
  int LoadBackground(bool newPlacement);
  void ClearBackground();
  // Draws the picture's lines in the palette colour rasterLineColour (its own
  // colours for -1).
  void SetRasterLineColor();
  int rasterLineColour = -1;

  // Undo.
  void CommitEdit();
  bool Undo();
  bool Redo();
  void ResetUndo();
  void RestartUndo(int limit);
  void BeginUndoStep(int kind);
  void MarkModified();
  int EraseSelected(bool includePrintAreas);
  int EraseAt(int index);
  int EraseById(int32_t id);
  void ValidateStyleIndexes();
  // Transforms of listed entities recorded in the current step (kinds 1, 8,
  // 9 and 11). Entities the transform turns into another kind are saved
  // whole first. A scale factor of |f| <= 1e-7 is refused.
  bool MoveEntities(const std::vector<int32_t>& ids, double dx, double dy);
  bool RotateEntities(const std::vector<int32_t>& ids, const CPoint2D& base, double angle);
  bool ScaleEntities(const std::vector<int32_t>& ids, const CPoint2D& base, double factor);
  bool MirrorEntities(const std::vector<int32_t>& ids, const CPoint2D& p1, const CPoint2D& p2);

  // Backup (on a worker thread).
  void Backup();
  bool IsBackupRunning() const { return backupRunning_.load() != 0; }
  // The name the backup is written under (".bck1" beside the drawing).
  std::string GetBackupPath();
  // "kv1" for CAD drawings, "kv2" for CAM projects: the header's first three
  // bytes, the extension of untitled names and the digit of the backups.
  virtual std::string_view FileTag() const { return "kv1"; }

  // Interlock of the backup writer and the edits.
  void BeginWrite();
  void EndWrite();
  void BeginEdit();
  void EndEdit();
  // Holds one side for a scope: an exception inside an edit or a write must
  // not leave the other side waiting for good.
  template <void (CCadDrawing::*Enter)(), void (CCadDrawing::*Leave)()>
  class InterlockHold {
   public:
    explicit InterlockHold(CCadDrawing& drawing) : drawing_(drawing) { (drawing_.*Enter)(); }
    ~InterlockHold() { (drawing_.*Leave)(); }
    InterlockHold(const InterlockHold&) = delete;
    InterlockHold& operator=(const InterlockHold&) = delete;

   private:
    CCadDrawing& drawing_;
  };
  using EditLock = InterlockHold<&CCadDrawing::BeginEdit, &CCadDrawing::EndEdit>;
  using WriteLock = InterlockHold<&CCadDrawing::BeginWrite, &CCadDrawing::EndWrite>;
  // Test seam: called each time the writer or an edit finds the other side
  // busy, before it pauses and looks again.
  void SetInterlockWaitHook(std::function<void()> hook) { interlockWaitHook_ = std::move(hook); }

  std::string GetSelectionFilePath(std::string_view name) const;
  bool WriteSelectionFile(std::string_view name) const;
  void RebuildLayerSnapshot();
  // Marks in the palette the colours of the entities and of region fills.
  void MarkUsedColors(const CQvxCurves::UsedColours& used);
  // Hands the drawing's symbols to the installed symbol sync; 0 without one.
  int SyncSymbolsWithProgram();

  // The collection's unit is the inch (a unit factor of 25.4).
  bool IsInch() const { return collection_ && collection_->unitFactor == 25.4; }
  // The next open is that of an external reference: its own overlay
  // references are not loaded.
  void MarkOpenedAsReference() { openedAsReference_ = true; }
  const std::string& GetPath() const { return path_; }
  // A drawing shown from its file without being opened: only its extents
  // are read, when needed.
  void SetFilePath(std::string path) { path_ = std::move(path); }
  bool IsUntitled() const { return path_.empty(); }
  const std::string& GetProposedPath() const { return proposedPath_; }
  CQvxCurves* GetCollection() const { return collection_.get(); }
  CUndoManager& GetUndo() { return undo_; }
  CUndoStep* GetCurrentStep() const { return step_.get(); }
  int GetModifiedCount() const { return modified_.load(); }
  int GetBackupCount() const { return backupCount_.load(); }
  bool IsModified() const { return modified_.load() > 0; }
  int16_t GetGroupCounter() const { return groupCounter_; }

  int32_t documentNumber = 0;
  CRectD viewRect;
  CBackgroundImage background;
  std::map<std::string, CRectD> namedViews;
  CDialColor palette;
  // Copies of the symbols the drawing's point entities use.
  drawing::ShapeLibrary symbols;
  LineweightTable lineweights;
  LayerCategoryList layerCategories;
  CDrawingSettings settings;
  CFileHistory fileHistory;
  int32_t extraSnap = 0;
  int32_t synchroniseViews = 1;
  int32_t collect = 1;
  int32_t visible = 1;
  CRectD fileExtents;
  int32_t fileExtentsKnown = 0;
  int32_t savedViewSet = 0;
  CRectD savedView;
  std::unique_ptr<LayerTable> layerSnapshot;
  std::atomic<std::time_t> lastBackupTime;  // written by the backup worker

 protected:
  // The sections between the extents and the collection: file history and
  // settings here, the CAM settings record in a CAM project.
  // Copies the placement into the collection's background rectangle and maps it onto the pixels.
  void LayOutBackground();
  void PlaceBackgroundAtOrigin(const imaging::Image& picture, double sizePerPixel);
  void ReadBackgroundSection(platform::ByteReader& in, bool& ok);
  virtual bool ReadSettingsSections(platform::ByteReader& in, const std::string& version,
                                    std::string_view sourcePath);
  virtual void WriteSettingsSections(platform::ByteWriter& out) const;
  // What follows the saved view; a CAD drawing has nothing there and ignores
  // whatever a newer writer put there.
  virtual void ReadTrailingSections(platform::ByteReader& in, std::string_view sourcePath);
  virtual void WriteTrailingSections(platform::ByteWriter& out) const;
  void SetLastError(std::string message) { lastError_ = std::move(message); }

 private:
  bool WriteBackupFile(const std::string& name, const CRuvMemFile& image);
  int ReadSections(platform::ByteReader& in, bool resolveReferences, std::string_view sourcePath);
  // Drops the entities and symbols of a read whose bytes turned out bad.
  void DiscardOpened();

  std::string path_;
  std::string proposedPath_;
  std::string untitledName_;
  std::string lastError_;
  std::unique_ptr<CQvxCurves> collection_;
  // A symbol or layer-category section that could not be read is kept as
  // read together with whatever follows it.
  std::vector<uint8_t> unparsedTail_;
  int tailFrom_ = 0;  // 7: from the shape library on, 12: from the layer categories on
  // What the entities of the last read use, for Open to mark.
  CQvxCurves::UsedColours readColours_;
  CUndoManager undo_{10};
  std::unique_ptr<CUndoStep> step_;
  int16_t groupCounter_ = 0;
  std::atomic<int32_t> modified_{0};
  std::atomic<int32_t> backupCount_{0};
  std::atomic<int32_t> backupRunning_{0};
  std::mutex interlock_;
  bool writing_ = false;
  int32_t editsInProgress_ = 0;
  std::function<void()> interlockWaitHook_;
  bool openedAsReference_ = false;
};
