#pragma once
// The entity collection of a drawing, a block definition, a payload or a
// scratch list. Entities stay in the order of their ids, so lookups by id
// bisect. A top-level collection owns the drawing's six tables; children
// share their parent's.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/drawing_tables.h"
#include "drawing/qvx_curve.h"
#include "geometry/rect_d.h"
#include "platform/byte_stream.h"
#include "styles/layer_table.h"
#include "styles/text_style.h"

class CBlockTable;
class CCadDrawing;
class CBlockDefinition;
class CRuvMemFile;
namespace drawing {
class EntityBoxIndex;
}

class CQvxCurves {
 public:
  static constexpr std::string_view kSectionVersion = "V0.03";
  struct ChildTag {};
  struct ScratchTag {};

  // Top-level: owns new tables, units "millimeter" / "mm".
  CQvxCurves();
  // Child: shares the parent's tables.
  CQvxCurves(ChildTag, const CQvxCurves& parent);
  // Child without tables (the generated lists of CAM data, detached payloads).
  explicit CQvxCurves(ChildTag);
  // Scratch: borrows entities, no tables.
  CQvxCurves(ScratchTag, int capacity);
  ~CQvxCurves();
  CQvxCurves(const CQvxCurves&) = delete;
  CQvxCurves& operator=(const CQvxCurves&) = delete;

  int GetCount() const { return static_cast<int>(entities_.size()); }
  CQvxCurve* GetAt(int index) const {
    return (index >= 0 && index < GetCount()) ? entities_[static_cast<size_t>(index)] : nullptr;
  }
  bool IsTopLevel() const { return child_ == 0; }
  bool IsBorrowing() const { return borrowing_ != 0; }

  // Adding.
  int AddNew();
  CQvxCurve* AddNew(const CQvxCurrentProperties* current);
  int AddNewWithCurve(int16_t layer, int16_t colour, int16_t linetype, int16_t lineweight, float linetypeScale,
                      const GeoCurve* curve);
  // A new entity placed in the collection's arena, as a file read places
  // them: one heap block for many; its room comes back when the collection
  // is emptied, not when the entity is deleted.
  int AddNewInArena();
  // layer: -999 keeps the source's, -998 takes the current layer.
  int AddCopy(const CQvxCurve& source, const CQvxCurrentProperties* current, int layer);
  int InsertCopyById(const CQvxCurve& source);
  int InsertFront();
  int InsertCopyAt(int index, const CQvxCurve& source);
  // Copies keep their sources' ids (consecutive repeats taken once).
  void AddCopiesById(const CQvxCurves& source, const std::vector<int32_t>& ids);
  // Tables of layers and linetypes and every live entity of other.
  void CopyAllFrom(const CQvxCurves& other);
  // Scratch collections: -1 when full.
  int Append(CQvxCurve* entity, bool keepCopy);
  void Copy(const CQvxCurves& other);
  // Returns the number copied; erased entities are copied only as live ones
  // when not selectedOnly.
  int Merge(const CQvxCurves& other, bool selectedOnly, const CQvxCurrentProperties* current, bool layerTest);

  // Finding.
  int FindIndexById(int32_t id) const;
  CQvxCurve* FindById(int32_t id) const;
  CQvxCurve* GetFirstSelected() const;
  int32_t GetIdCounter() const { return idCounter_; }
  void SyncIdCounter();

  // Removing.
  // Exchanges the places of two entities (orderings of outlines).
  void SwapEntities(int i, int j);
  void RemoveAt(int index);
  void RemoveById(int32_t id);
  void RemoveLast();
  int DeleteSelected(bool includePrintAreas);
  void RemoveAll();

  // Erase groups.
  int EraseAt(int index, int16_t group, std::vector<int32_t>& reErased);
  int EraseSelected(int16_t group, std::vector<int32_t>& reErased, bool includePrintAreas);
  int ToggleEraseGroup(int16_t group, const std::vector<int32_t>& reErased);
  int PurgeErased();

  // Counting.
  int CountLive() const;
  int CountSelected() const;
  int CountOfKind(int kind) const;
  int CountSelectedOfKind(int kind) const;
  int CountPassing(uint32_t mask) const;
  int CountSelectedPassing(uint32_t mask) const;
  int CountSelectedBridges() const;
  void DeselectOtherKinds(int kind);
  void DeselectFiltered(uint32_t mask);
  // Deselects entities on missing or unselectable layers and those the kind
  // filter hides; true when any was deselected.
  bool DeselectHidden();
  void SetChangedAll(bool changed);
  // Counts the live entities of each layer; entities on missing or unnamed
  // layers move to layer 0.
  void CountLayerUse(bool reset);
  // Drops every entity's caches and empties block expansions; returns the count.
  int RegenerateAll();

  // Transforms of the whole collection. Moves, rotations and uniform scales
  // take erased entities too, so that undoing an erase shows them in place;
  // the others take the live ones. ScaleXYAll passes this collection on, so
  // split polylines leave their pieces here.
  void MoveAll(double dx, double dy);
  void RotateAll(const CPoint2D& centre, double angle);
  void ScaleAll(const CPoint2D& base, double factor);
  void ScaleXYAll(const CPoint2D& base, double sx, double sy);
  void MirrorAll(const CPoint2D& p1, const CPoint2D& p2);

  // Selection and picking. Pickable: live, not a print area, on a layer that
  // exists and is on and selectable, and passing the kind filter.
  bool IsPickable(const CQvxCurve& entity) const;
  // The first pickable entity within the aperture of (x, y).
  CQvxCurve* FindEntityAt(double x, double y, double aperture, bool selectedOnly, int* segment = nullptr,
                          CPoint2D* foot = nullptr) const;
  // The only pickable, on-screen entity (id not 1) within the aperture; none
  // as soon as a second one is hit.
  CQvxCurve* FindOnlyEntityAt(double x, double y, double aperture);
  // Every pickable, on-screen entity hit; the optional lists are filled in step.
  int CollectEntitiesAt(double x, double y, double aperture, std::vector<int32_t>& ids, std::vector<int>* segments,
                        std::vector<CPoint2D>* feet, std::vector<int>* kinds, bool selectedOnly) const;
  int SelectAll(bool select, int mode);
  // Inverts the selection of the live entities other than print areas; an
  // entity that cannot be picked only loses its selection.
  void ToggleSelection();
  void SelectLayer(int layer, bool select, int mode);
  // Window: entities whose extents lie inside the rectangle. Crossing (window
  // false): also those whose outline meets the rectangle's.
  void SelectInRectangle(const CRectD& rectangle, bool window, bool toggle, int mode);
  int ReselectSelected(int mode);
  // More than most entities showing grips: all of them hide their grips.
  void LimitGrips(int most);

  // Print areas: the one with the id becomes the only current one; returns
  // the entity count.
  int SetCurrentPrintArea(int32_t id);
  // The id of the current print area (the last one flagged, else the
  // first); a collection without any gets a default print area, and the
  // drawing, when given, a fresh undo step (the area is no edit to undo).
  int32_t GetCurrentPrintArea(CCadDrawing* drawing);
  // Keeps the first current print area current and clears the flag of later
  // ones; with none current the first becomes current. The id of the first
  // print area, 0 when there is none.
  int32_t UpdatePrintAreas();

  // Extents.
  CRectD GetExtents(bool includePrintAreas);
  // The extents as last computed, without computing them (for writers on
  // other threads).
  CRectD GetCachedExtents() const { return extents_; }
  void RecomputeExtents(bool selectedOnly);
  CRectD backgroundRect;

  // Tables (null in scratch collections).
  LayerTable* GetLayers() const { return layers_; }
  drawing::LinetypeTable* GetLinetypes() const { return linetypes_; }
  drawing::HatchStyleTable* GetHatchStyles() const { return hatchStyles_; }
  TextStyleTable* GetTextStyles() const { return textStyles_; }
  drawing::CDimensionStyleTable* GetDimStyles() const { return dimStyles_; }
  CBlockTable* GetBlocks() const { return blocks_; }
  std::string GetLayerName(int index) const;
  const Layer* GetLayerRecord(int index) const;
  int FindOrAddLinetype(const drawing::Linetype* linetype);
  int FindOrAddHatchStyle(const drawing::HatchStyle* style);
  int FindOrAddLayer(const Layer* layer, const drawing::LinetypeTable* sourceLinetypes);

  // Units.
  void SetUnits(std::string_view name, std::string_view abbreviation, double factor);
  bool IsInch() const;
  double ScaleFromUnits(double value, double scale) const;
  double ScaleToUnits(double value, double scale) const;
  double firstUnitValue = 1.0;
  std::string unitName;
  std::string unitAbbreviation;
  double unitFactor = 1.0;
  double unitScale = 1.0;
  uint8_t updateSwitch = 1;
  int32_t kindFilter = -1;
  // The linetype scale every dash pattern of the drawing is drawn with, at
  // least kLeastLinePatternLength.
  static constexpr double kLeastLinePatternLength = 0.01;
  double GlobalLinePatternLength = 1.0;

  // The box index of the entities, built again when the entities changed
  // since it was built (entities added, removed or reordered, an edit
  // noted, a geometry change of an indexed entity).
  drawing::EntityBoxIndex& GetBoxIndex();
  // An edit the collection cannot see (the drawing's edit steps, undo).
  void NoteEdit() { ++editStamp_; }
  // Changes whenever entities are added, removed or reordered.
  uint64_t EditStamp() const { return editStamp_; }

  // Blocks.
  // Copies a definition of another collection into this block table: 1 on
  // success, 0 past the nesting limit or on a reference cycle.
  int InsertBlockDefinition(const CBlockDefinition& definition, const CQvxCurves& source, int depth, int mode);
  int InsertBlockOfReference(const CQvxCurve& sourceRef, const CQvxCurves& source, CQvxCurve& copy);

  // The collection section. A refused record, table or count fails the read.
  // A memory file passes its own flag; any other stream is a file image.
  // Writing stops, false, at the first entity with no record that would read
  // back.
  bool Write(CRuvMemFile& out, bool selectedOnly, bool showProgress = false);
  bool Write(platform::ByteWriter& out, bool selectedOnly, bool snapshot = false, bool showProgress = false);
  // The snapshot form: all tables (every block definition), then the
  // entities after id, erased ones included.
  bool WriteFromId(platform::ByteWriter& out, int32_t id, bool snapshot = true);
  // The colours the entities read use (0..255, as the palette marks them)
  // and their regions' fill colours.
  struct UsedColours {
    std::array<bool, 256> entities{};
    std::vector<int> fills;
  };
  struct ReadOptions {
    bool showProgress = false;
    bool clearFirst = true;
    bool tablesOnly = false;
    bool resolveReferences = false;
    bool snapshot = false;  // the stream is an in-memory snapshot
    std::string sourcePath;
    // Filled with what the entities read use, while each is at hand (null: not asked).
    UsedColours* usedColours = nullptr;
  };
  // Adds what the entity uses to used; in line, as a read asks it of every entity.
  [[gnu::always_inline]] static void NoteUsedColours(const CQvxCurve& entity, UsedColours& used) {
    // The palette ignores the others (ByBlock, ByLayer).
    if (const int c = entity.GetColor(); c >= 0 && c <= 255) used.entities[static_cast<size_t>(c)] = true;
    // Only a region has a fill; the kind is asked first.
    if (entity.GetKind() == drawing::kKindRegion) NoteRegionFill(entity, used);
  }
  [[gnu::noinline]] static void NoteRegionFill(const CQvxCurve& region, UsedColours& used);
  bool Read(platform::ByteReader& in, const ReadOptions& options);
  const std::string& GetVersion() const { return version_; }
  // Sections nest through payloads (attributes of references, CAM lists);
  // a stored section nested deeper than this is refused.
  static constexpr int kMaxSectionNesting = 64;

 private:
  void CreateTables();
  void WaitWhileBusy() const;
  void WriteHeader(platform::ByteWriter& out, bool allBlocks, bool snapshot) const;
  void RemapIndices(CQvxCurve& entity, const CQvxCurves& other);

  std::vector<CQvxCurve*> entities_;
  drawing::EntityArena arena_;  // the room of the entities read
  int32_t idCounter_ = 0;
  CRectD extents_;
  CRectD printExtents_;
  std::atomic<int32_t> busy_{0};  // set while a writer walks the entities
  int32_t child_ = 0;
  int32_t borrowing_ = 0;
  int32_t capacity_ = 0;
  LayerTable* layers_ = nullptr;
  drawing::LinetypeTable* linetypes_ = nullptr;
  drawing::HatchStyleTable* hatchStyles_ = nullptr;
  TextStyleTable* textStyles_ = nullptr;
  drawing::CDimensionStyleTable* dimStyles_ = nullptr;
  CBlockTable* blocks_ = nullptr;
  std::unique_ptr<CQvxCurves> copies_;
  std::unique_ptr<drawing::EntityBoxIndex> boxIndex_;
  uint64_t editStamp_ = 0;
  std::string version_{kSectionVersion};
};
