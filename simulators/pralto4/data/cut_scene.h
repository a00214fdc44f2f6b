#pragma once
// The cutting simulator's 3D scene: the foam block between the carriage
// planes, both carriage paths, where the wire crosses the block's faces, the
// surface it has cut, the wire at the playback position, the machine axes and
// the reachable areas. Builders fill the buffers from the data; Render says
// what to draw for a position. Everything up to the position is drawn,
// nothing after it.

#include <array>
#include <cstdint>
#include <optional>

#include "simulators/pralto4/data/sim_data4.h"
#include "simulators/shell/data/sim_scene.h"

class CCutScene {
 public:
  enum BufferId : sim::SceneBufferId {
    kAxes,
    kBlock,
    kLeftPath,
    kRightPath,
    kLeftFace,
    kRightFace,
    kSurfaceFront,
    kSurfaceBack,
    kCncAreas,
    kWire,
    kTube,  // the tube around the wire axis, made once per paths build
    kBufferCount
  };

  struct Switches {
    bool axes = true;
    bool paths = true;
    bool surface = true;
    bool block = true;
    bool cncAreas = true;
  };

  // Wire faces that are drawn: a tube of fewer sides has no inside, and more
  // than this many are no rounder on any screen.
  static constexpr int kMinTubeSides = 3;
  static constexpr int kMaxTubeSides = 1024;
  // How far the face crossings and the reachable areas stand outside their
  // planes, in scene units, so that they are not hidden in them.
  static constexpr float kFaceOutside = 0.002f;
  static constexpr float kAreaOutside = 0.001f;

  explicit CCutScene(const CSimData4& data) : data_(data) {}

  double SceneScale() const;
  sim::SceneCamera Camera() const;
  sim::SceneLight Light() const;

  // After a document was opened: block, axes and paths.
  void RebuildScene(int32_t blockColour);
  void BuildAxes();
  void BuildBlock(int32_t blockColour);
  // Also the cut surface, the reachable areas and the wire; the wire is placed anew.
  void BuildPaths();
  void UpdateWire(int position);
  void ReleaseSceneBuffers();

  // The draws of one frame; places the wire at the position first.
  sim::SceneFrame Render(int position, const Switches& switches, int32_t background);

  // Null while the buffer is missing. The version changes whenever the
  // buffer's contents do, so that the view knows what to upload again.
  const sim::SceneBuffer* Buffer(sim::SceneBufferId id) const;
  uint64_t BufferVersion(sim::SceneBufferId id) const { return versions_[static_cast<size_t>(id)]; }

  // Scene position of a carriage or face point (u along the wire from its middle).
  sim::SceneVec PathPoint(double u, double x, double y) const;

 private:
  bool PathsMatch() const;
  int TubeSides() const;
  void Set(sim::SceneBufferId id, sim::SceneBuffer buffer);
  void Release(sim::SceneBufferId id);
  sim::SceneVec FaceCrossing(int k, bool leftFace) const;

  const CSimData4& data_;
  std::array<std::optional<sim::SceneBuffer>, kBufferCount> buffers_;
  std::array<uint64_t, kBufferCount> versions_{};
  uint64_t nextVersion_ = 1;
  int32_t blockColour_ = 0;
  bool blockBuilt_ = false;
  std::optional<int> wirePosition_;
};
