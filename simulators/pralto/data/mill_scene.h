#pragma once
// The milling simulator's 3D scene: the stock, the tool path up to the
// playback stop, the axes at the machining origin and, at the last stop, the
// machined stock from the height grid as a surface or a wireframe. Builders
// fill the buffers from the data; Render says what to draw for a stop.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "simulators/pralto/data/sim_data3.h"
#include "simulators/shell/data/sim_scene.h"

class CMillScene {
 public:
  enum BufferId : sim::SceneBufferId {
    kAxes,
    kStock,
    kToolPath,
    kMachinedWireframe,
    kStockWireframe,
    kMachinedSurface,
    kBufferCount
  };

  struct Switches {
    bool axes = true;
    bool paths = true;
    bool wireframe = false;
    bool solid = true;
  };

  // What the graphics side can hold for the machined surface: true when a
  // buffer of this many bytes can be made. Tests inject refusals.
  using SurfaceBudget = std::function<bool(size_t bytes)>;
  // Bytes of one surface vertex in the size asked of the graphics side
  // (position and normal).
  static constexpr size_t kSurfaceVertexBytes = 24;
  // The steps tried on refusal end once both pass this.
  static constexpr int kMaxSurfaceStep = 4;
  // Surface vertices and profile vertices lie this much nearer the camera.
  static constexpr float kWireLift = 0.01f;
  // Neighbouring heights closer than this make no step in a profile, and a
  // triangle whose corners all lie lower is not drawn.
  static constexpr double kHeightTolerance = 1e-7;

  explicit CMillScene(const CSimData3& data) : data_(data) {}

  double SceneScale() const;
  sim::SceneCamera Camera() const;
  sim::SceneLight Light() const;

  // After a document was opened, and at every restore: all six buffers.
  void RebuildScene(int32_t blockColour);
  void BuildAxes();
  void BuildBlock(int32_t blockColour);
  void BuildToolPath();
  void BuildGridWireframe();
  void BuildStockWireframe();
  // Coarser column and row steps while the budget refuses the size (message
  // 61449 when it had to); no surface when even the coarsest is refused.
  void BuildSolidSurface();
  void ReleaseSceneBuffers();

  void SetSurfaceBudget(SurfaceBudget budget) { budget_ = std::move(budget); }
  // The steps of the surface last built (1, 1 at full resolution).
  int SurfaceColumnStep() const { return columnStep_; }
  int SurfaceRowStep() const { return rowStep_; }

  // The smooth normal of grid node (c, r), flattened to the horizontal.
  sim::SceneVec GridVertexNormal(int column, int row) const;
  // k of the profiles: every k-th row and column.
  int ProfileStep() const;
  // (first vertex, count) of each profile strip.
  const std::vector<std::pair<int, int>>& MachinedStrips() const { return machinedStrips_; }
  const std::vector<std::pair<int, int>>& StockStrips() const { return stockStrips_; }

  sim::SceneFrame Render(int stop, const Switches& switches, int32_t blockColour, int32_t background) const;

  const sim::SceneBuffer* Buffer(sim::SceneBufferId id) const;
  uint64_t BufferVersion(sim::SceneBufferId id) const { return versions_[static_cast<size_t>(id)]; }

  sim::SceneVec ScenePoint(double x, double y, double z) const;
  sim::SceneVec GridNode(int column, int row, double height) const;

 private:
  void Set(sim::SceneBufferId id, sim::SceneBuffer buffer);
  void Release(sim::SceneBufferId id);
  double CellHeight(int column, int row) const;
  void BuildProfiles(bool machined);

  const CSimData3& data_;
  std::array<std::optional<sim::SceneBuffer>, kBufferCount> buffers_;
  std::array<uint64_t, kBufferCount> versions_{};
  uint64_t nextVersion_ = 1;
  std::vector<std::pair<int, int>> machinedStrips_, stockStrips_;
  SurfaceBudget budget_;
  int columnStep_ = 1, rowStep_ = 1;
};
