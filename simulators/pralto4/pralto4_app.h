#pragma once
// The cutting simulator: its document, its scene and its window.

#include <memory>
#include <string>
#include <vector>

#include "platform/command_ids.h"
#include "simulators/pralto4/data/cut_scene.h"
#include "simulators/pralto4/data/pralto4_doc.h"
#include "simulators/shell/sim_window.h"

class Pralto4Scene : public sim::SimSceneOf<CCutScene> {
 public:
  explicit Pralto4Scene(const CPralto4Doc& doc) : SimSceneOf(doc.data), doc_(doc) {}
  int PlaybackCount() const override;
  void Rebuild(const sim::SimColours& colours) override { scene_.RebuildScene(colours.block); }
  void BlockColourChanged(int32_t colour) override { scene_.BuildBlock(colour); }
  bool Resized() override;
  sim::SceneFrame Frame(int position, const std::map<int, bool>& switches, const sim::SimColours& colours) override;

  const CCutScene& Scene() const { return scene_; }

 private:
  const CPralto4Doc& doc_;
};

class CPralto4App {
 public:
  static constexpr int kMaterialBlock = platform::command_id::kSimMaterialBlock;
  static constexpr int kCuttingPaths = platform::command_id::kSimCuttingPaths;
  static constexpr int kCuttingSurface = platform::command_id::kSimCuttingSurface;
  static constexpr int kAxis = platform::command_id::kSimAxis;
  static constexpr int kCncAreas = platform::command_id::kSimCncAreas;

  // iniPath: the view's settings file ("" for the program's own).
  explicit CPralto4App(std::string iniPath = {});
  ~CPralto4App();

  // A file named on the command line opens; otherwise a new document takes
  // the handed-over block.
  void Start(const std::vector<std::string>& arguments);

  CPralto4Doc& Document() { return doc_; }
  const Pralto4Scene& Scene() const { return scene_; }
  sim::CSimWindow& Window() { return *window_; }

  // The block dialog's lines.
  QStringList BlockInfo() const;

 private:
  CPralto4Doc doc_;
  Pralto4Scene scene_{doc_};
  std::unique_ptr<sim::CSimWindow> window_;
};
