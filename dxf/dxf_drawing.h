#pragma once
// The object through which the program uses one DXF drawing store: current
// values for adding entities one call at a time, loading and saving, copying
// the store's tables into the program's, and turning its blocks and model
// space into program entities.

#include <cstdint>
#include <string>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "drawing/qvx_curves.h"
#include "dxf/dxf_io.h"
#include "dxf/dxf_painter.h"
#include "dxf/dxf_store.h"

namespace platform {
class Progress;
}
namespace drawing {
class CDimensionStyleTable;
class LinetypeTable;
}  // namespace drawing

class CDxfDrawing {
 public:
  CDxfDrawing() = default;
  ~CDxfDrawing();
  CDxfDrawing(const CDxfDrawing&) = delete;
  CDxfDrawing& operator=(const CDxfDrawing&) = delete;

  // Lifetime and files.
  int Create();
  int Destroy();
  DxfStore* GetStore() const { return store_.get(); }
  int Load(const std::string& path, platform::Progress* window);
  int Save(const std::string& path, platform::Progress* window);

  // Painting the store as it is (the preview): the painter's result; the
  // pens of a paint live and die with it.
  int Paint(display::Painter& painter, const DxfStopQuery& stop = {}) const {
    return DxfPaintDrawing(store_.get(), painter, stop);
  }
  void GetView(DxfView& view) const { DxfGetView(store_.get(), view); }
  int SetView(const DxfView& view) { return DxfSetView(store_.get(), view); }

  // Current values: 1 on success, 0 when the name is not in the store (the
  // current value stays).
  int SetLayer(std::string_view name);
  int SetLinetype(const char* name);
  int SetTextStyle(std::string_view name);
  int SetDimStyle(std::string_view name);
  int SetColor(int colour);
  // Thickness is the DXF thickness (group 39), never a line weight.
  int SetThickness(double value);
  // DXF lineweight in hundredths of a millimetre (-1 by layer, -2 by block).
  int SetLineweight(int value);
  uint32_t GetCurrentLayer() const { return layer_; }
  uint32_t GetCurrentLinetype() const { return linetype_; }
  const DxfEntityHeader& GetTemplate() const { return header_; }

  // Tables: the new record's id, 0 when refused.
  uint32_t AddTableRecord(DxfTableKind kind, const DxfTableRecord& record);
  uint32_t AddLayer(const DxfLayerRecord& r) { return AddTableRecord(DxfTableKind::Layer, r); }
  uint32_t AddLinetype(const DxfLinetypeRecord& r) { return AddTableRecord(DxfTableKind::Linetype, r); }
  uint32_t AddTextStyle(const DxfTextStyleRecord& r) { return AddTableRecord(DxfTableKind::TextStyle, r); }
  uint32_t AddDimStyle(const DxfDimStyleRecord& r) { return AddTableRecord(DxfTableKind::DimStyle, r); }

  // Blocks.
  uint32_t CreateBlock(const DxfBlockRecord& record, const char* path);
  int SetCurrentBlock(uint32_t id);
  uint32_t GetCurrentBlock() const { return block_; }
  uint32_t FindBlock(std::string_view name) const;
  std::string UniqueBlockName(std::string_view letter) const;
  // Copies the blocks of another file onto layer "0"; a block whose name this
  // store holds already is passed over with its entities. 1 when the file
  // could be used.
  int MergeBlocksFromFile(const std::string& path);

  // From here on, entities added to model space are written at once into
  // memory instead of being held; Save puts them first in ENTITIES. For a
  // drawing that is built only to be saved, its tables complete by then.
  void WriteModelSpaceAhead();
  // For a drawing whose tables and blocks are complete: the file is begun at
  // once (header, tables, blocks) and entities added to model space from
  // here on go straight into it; Save finishes it. A table record or block
  // added after is refused and the save then fails, the file left as it
  // was. 0 after the error box when the file cannot be written.
  int WriteModelSpaceTo(const std::string& path, platform::Progress* window);
  // Whether a block or record came after the file was begun.
  bool StreamRefused() const { return streamRefused_; }

  // Entities, into the current block: the new id, 0 when refused.
  uint32_t AddEntity(uint32_t blockId, DxfEntityHeader& header, const DxfPayload& payload);
  uint32_t AddEntity(uint32_t blockId, DxfEntityHeader& header, DxfPayload&& payload);
  uint32_t AddLine(double x1, double y1, double x2, double y2) { return AddLine3D(x1, y1, 0, x2, y2, 0); }
  uint32_t AddLine3D(double x1, double y1, double z1, double x2, double y2, double z2);
  uint32_t AddCircle(double cx, double cy, double radius);
  uint32_t AddArc(double cx, double cy, double radius, double startAngle, double endAngle);
  uint32_t AddPoint(double x, double y);
  uint32_t AddSolid(const std::array<DxfPoint3, 4>& corners);
  uint32_t AddText(std::string_view text, double x, double y, double alignX, double alignY, double height,
                   uint16_t alignment, double rotation, double widthFactor);
  uint32_t AddPolyline(std::vector<DxfVertex> vertices, int flags, double elevation);
  // With attributes, the INSERT is followed by their ATTRIBs.
  uint32_t AddInsert(uint32_t blockId, double x, double y, double scaleX, double scaleY, double rotation,
                     std::vector<DxfAttribValue> attributes = {});
  uint32_t AddInsertByName(std::string_view name, double x, double y, double scaleX, double scaleY,
                           double rotation, std::vector<DxfAttribValue> attributes = {});
  // A DIMENSION that names its block, with the current dimension style.
  uint32_t AddDimension(DxfDimensionData dimension, std::string_view blockName);

  // The store's tables into the program's; with replace the program table is
  // emptied first, otherwise names it holds already are passed over.
  int ImportLinetypes(drawing::LinetypeTable& table, double& linetypeScale, bool replace);
  int ImportTextStyles(TextStyleTable& table, bool replace);
  int ImportDimStyles(drawing::CDimensionStyleTable& table, const TextStyleTable& textStyles, bool replace);
  int ImportLayers(const drawing::LinetypeTable& linetypes, LayerTable& layers, bool replace);
  // The store's blocks that hold entities become program blocks.
  int ConvertBlocks(CQvxCurves& drawing, bool replace);
  int ImportEntities(CQvxCurves& drawing, platform::Progress* window);

 private:
  bool WritesAhead(uint32_t blockId) const;

  // Ids of the layer or linetype names asked for (0 for none), while the
  // table has not grown: exporters name them for every entity.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  struct NameMemo {
    static constexpr uint32_t kNoId = ~0u;
    uint32_t recordsAdded = ~0u;
    std::unordered_map<std::string, uint32_t, NameHash, std::equal_to<>> ids;
    // The names found last, keys of ids: entities take turns on a few.
    static constexpr int kRecent = 4;
    std::string_view recentNames[kRecent];
    uint32_t recentIds[kRecent] = {kNoId, kNoId, kNoId, kNoId};
    int nextRecent = 0;
    // added: the store's count of table records given (DxfStoreTableRecordsAdded).
    // A name found last is taken here; the rest is asked of the map or the store.
    uint32_t Find(const DxfStore* store, const uint32_t* added, DxfTableKind kind, std::string_view name) {
      if (added && *added == recordsAdded)
        for (int i = 0; i < kRecent; ++i)
          if (recentIds[i] != kNoId && name == recentNames[i]) return recentIds[i];
      return FindFurther(store, added, kind, name);
    }
    uint32_t FindFurther(const DxfStore* store, const uint32_t* added, DxfTableKind kind, std::string_view name);
  };

  DxfStorePtr store_;
  const uint32_t* tableRecordsAdded_ = nullptr;  // the store's, while it lives
  DxfIoPtr ahead_;  // model-space entities written ahead of the save
  DxfIoPtr stream_;  // the file model-space entities go straight into
  bool streamRefused_ = false;  // a block or record came after the file was begun
  bool aheadStopped_ = false;
  NameMemo layerNames_, linetypeNames_;
  uint32_t layer_ = 0, linetype_ = 0, dimStyle_ = 0, textStyle_ = 0;
  int16_t colour_ = 256;
  double thickness_ = 0;
  uint32_t block_ = 0;
  DxfEntityHeader header_;
};

namespace dxf {
// The whole import of a DXF file into a drawing's collection: tables,
// blocks, then model space. False when the file could not be read; refusal
// then says why when the reader knows (a file that is no DXF file).
bool ImportDxfFile(const std::string& path, CQvxCurves& into, platform::Progress* window,
                   std::string* refusal = nullptr);
// The import as the program's windows open a DXF file: under the loading
// progress window, the refusal in why.
bool ImportDxfWithProgress(const std::string& path, CQvxCurves& into, std::string& why);
}  // namespace dxf
