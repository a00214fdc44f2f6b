#pragma once
// The milling simulator: its document, its scene and its window.

#include <memory>
#include <string>
#include <vector>

#include "platform/command_ids.h"
#include "simulators/pralto/data/mill_scene.h"
#include "simulators/pralto/data/pralto_doc.h"
#include "simulators/shell/sim_window.h"

class PraltoScene : public sim::SimSceneOf<CMillScene> {
 public:
  explicit PraltoScene(const CPraltoDoc& doc) : SimSceneOf(doc.data), doc_(doc) {}
  int PlaybackCount() const override;
  void Rebuild(const sim::SimColours& colours) override { scene_.RebuildScene(colours.block); }
  void BlockColourChanged(int32_t colour) override { scene_.BuildBlock(colour); }
  bool Resized() override;
  sim::SceneFrame Frame(int position, const std::map<int, bool>& switches, const sim::SimColours& colours) override;

  CMillScene& Scene() { return scene_; }

 private:
  const CPraltoDoc& doc_;
};

class CPraltoApp {
 public:
  static constexpr int kMolded = platform::command_id::kSimMaterialBlock;
  static constexpr int kWireframe = platform::command_id::kSimWireframe;
  static constexpr int kPaths = platform::command_id::kSimCuttingPaths;
  static constexpr int kAxis = platform::command_id::kSimAxis;

  // blockName: the block a new document takes over (tests use their own).
  explicit CPraltoApp(std::string iniPath = {}, std::string blockName = kSim3BlockName);
  ~CPraltoApp();

  // A file named on the command line opens; otherwise a new document takes
  // the packet the main program handed over.
  void Start(const std::vector<std::string>& arguments);

  CPraltoDoc& Document() { return doc_; }
  PraltoScene& Scene() { return scene_; }
  sim::CSimWindow& Window() { return *window_; }

 private:
  CPraltoDoc doc_;
  PraltoScene scene_{doc_};
  std::unique_ptr<sim::CSimWindow> window_;
};
