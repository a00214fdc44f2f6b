#pragma once
// The cutting simulator: its document, its scene and its window.

#include <memory>
#include <string>
#include <vector>

#include "simulators/pralto4/data/pralto4_doc.h"
#include "simulators/shell/sim_window.h"

class Pralto4Scene : public sim::SimScene {
 public:
  explicit Pralto4Scene(const CPralto4Doc& doc) : doc_(doc) {}
  int PlaybackCount() const override;
  void Paint(QPainter& painter, const QRect& area, int position, const std::map<int, bool>& switches,
             const sim::SimColours& colours) const override;

 private:
  const CPralto4Doc& doc_;
};

class CPralto4App {
 public:
  static constexpr int kMaterialBlock = 32798;
  static constexpr int kCuttingPaths = 32807;

  // iniPath: the view's settings file ("" for the program's own).
  explicit CPralto4App(std::string iniPath = {});
  ~CPralto4App();

  // A file named on the command line opens; otherwise a new document takes
  // the handed-over block.
  void Start(const std::vector<std::string>& arguments);

  CPralto4Doc& Document() { return doc_; }
  sim::CSimWindow& Window() { return *window_; }

  // The block dialog's lines.
  QStringList BlockInfo() const;

 private:
  CPralto4Doc doc_;
  Pralto4Scene scene_{doc_};
  std::unique_ptr<sim::CSimWindow> window_;
};
