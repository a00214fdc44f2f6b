#pragma once
// A machining operation on entities of a CAM drawing, its owning ordered
// list (the CAM drawing's toolpath section) and template files. A toolpath
// holds no geometry: that is generated into the entities' CAM data.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cam/cam_tool.h"
#include "drawing/cam_drawing.h"
#include "platform/byte_stream.h"
#include "platform/units_of_measure.h"

class CQvxCurves;
class CPostProcessor;
class CSimulationPacket;

class CToolpath {
 public:
  enum Kind { kProfile = 1, kAreaClearance = 2, kAlongVector = 3, kDrilling = 4 };
  static constexpr std::string_view kVersion = "v1.01";

  CToolpath() = default;
  void CopyFrom(const CToolpath& other) { *this = other; }

  int Write(platform::ByteWriter& out) const;
  // 0 on a refused version (after the message naming sourcePath, nothing
  // changed) or a short read (nothing changed either).
  int Read(platform::ByteReader& in, std::string_view sourcePath);
  // Template files (".pt1" to ".pt4" by kind); 0 after the file error message.
  int SaveTemplate(const std::string& path) const;
  int LoadTemplate(const std::string& path);
  static std::string_view TemplateExtension(int kind);

  int FindEntityIndex(int32_t entityId) const;
  void PurgeEntities(const CQvxCurves& collection);
  bool IsOrderDifferent(const std::vector<int32_t>& saved) const { return saved != entityIds; }

  // Reordering of the entity ids (toolpath_order.cpp); ids whose entity is
  // gone are dropped on the way.
  enum class SortResult { Changed = 0, TooFew = 1, Unchanged = 2 };
  // Smallest bounding box first, so nested outlines come before their surroundings.
  SortResult SortInnerFirst(const CQvxCurves& drawing);
  // Nearest path start first, from the home position. Missing paths are
  // generated first; entities that still have none keep their order at the end.
  SortResult SortNearest(CQvxCurves& drawing);
  SortResult SortById(const CQvxCurves& drawing);

  // Empty when the tools can cut; else the reason, naming the tool.
  std::string ValidateTools() const;
  // A length in millimetres in drawing units.
  static double ToDrawing(double mm, bool inchDrawing) { return inchDrawing ? MillimetresToInches(mm) : mm; }

  // Machine moves (toolpath_moves.cpp). Heights are measured from the
  // bottom of the material; zShift is subtracted when they are stored.
  int GenerateMoves(const CQvxCurves& drawing, CQvxCurves& output, double materialTop, double zShift,
                    int continuation, bool preDrillPass, bool mainPass) const;
  // The index of the layer "Id-<id>_<name>" in the output's table, added when missing.
  int GetMoveLayer(CQvxCurves& output) const;
  // Passes of at most step that reach depth; INT_MAX past what an int holds.
  static int PassCount(double depth, double step);
  // The most passes a toolpath writes; a stepdown that needs more is refused.
  static constexpr int kMostPasses = 10000;
  // The passes of the toolpath through the writer; 0 when none could be built.
  int WriteGCode(const CQvxCurves& drawing, CPostProcessor& post, double materialTop, double zShift,
                 int continuation, bool preDrill, bool mainPass) const;
  // The passes of the toolpath into the packet's points, the main pass also
  // milled into its grid; 0 when cancelled or without a grid. Heights are
  // from the bottom of the material, the safe and home heights placed as
  // the G-code written with zShift places them.
  int Simulate(const CQvxCurves& drawing, CSimulationPacket& packet, double materialTop, double zShift,
               int continuation, bool preDrill, bool mainPass) const;

  std::string name;
  int32_t kind = 0;
  int32_t id = -1;
  int32_t enabled = 1;
  std::vector<int32_t> entityIds;
  CCamTool tool;
  double startDepth = 0, finalDepth = 0, allowance = 0, tolerance = 0, safeZ = 0;
  double homeX = 0, homeY = 0, homeZ = 0;
  int32_t clearanceStrategy = 0;
  double hatchAngle = 0.0;
  double drillClearance = 1.0;
  int32_t drillPeck = 0, drillCentres = 1, drillVertices = 0;
  int32_t preDrilling = 0, preDrillBridgePlunges = 0;
  double plungeClearance = 1.0;
  int32_t preDrillPeck = 0;
  CCamTool preDrillTool;
  int32_t rapidOptimised = 0, cornerOvercut = 0;
};

class CToolpathList : public CToolpathSection {
 public:
  static constexpr std::string_view kVersion = "v1.00";

  int GetCount() const { return static_cast<int>(items_.size()); }
  CToolpath* GetAt(int index) const {
    return index >= 0 && index < GetCount() ? items_[static_cast<size_t>(index)].get() : nullptr;
  }
  CToolpath* AddNew();
  int AddCopy(const CToolpath& toolpath);
  void InsertCopy(int index, const CToolpath& toolpath);
  CToolpath* FindById(int32_t id) const;
  int32_t GetMaxId() const;
  std::unique_ptr<CToolpath> Detach(int index);
  // Appends when index is negative or past the end.
  void Insert(int index, std::unique_ptr<CToolpath> toolpath);
  void RemoveAt(int index);
  void RemoveAll() { items_.clear(); }

  void Write(platform::ByteWriter& out) const override;
  // Keeps the toolpaths read before a refused or short record.
  bool Read(platform::ByteReader& in, std::string_view sourcePath) override;
  void PurgeEntities(const CQvxCurves& collection) override;
  void Clear() override { RemoveAll(); }
  bool IsEmpty() const override { return items_.empty(); }

 private:
  std::vector<std::unique_ptr<CToolpath>> items_;
};

// The toolpath list of every CAM drawing made from now on.
void InstallToolpathSection();
// The list of a CAM drawing; null when none is installed.
CToolpathList* GetToolpaths(CCamDrawing& drawing);

namespace cam {

// The CAM view's sort commands ("Inner first", "Optimize Rapid moves", "By
// Id"), after the view's undo step: the rapid-optimised flag follows the
// order, a profile whose flag changed loses its paths to be made again, and
// the outcome is shown.
enum class ItemOrder { InnerFirst, Nearest, ById };
CToolpath::SortResult SortToolpathItems(CToolpath& toolpath, CQvxCurves& drawing, ItemOrder order);

}  // namespace cam
