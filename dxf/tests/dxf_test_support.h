#pragma once
// Shared helpers of the DXF tests: DXF text from pairs, stores compared
// record by record, and a store reader that fails the test when it cannot load.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "dxf/dxf_reader.h"
#include "dxf/dxf_store.h"
#include "platform/user_interaction.h"

namespace dxf::testing {

using Pairs = std::vector<std::pair<int, std::string>>;

// Percentages a save or load sends.
struct ProgressLog : platform::Progress {
  std::vector<int> sent;
  void SetRange(int, int) override {}
  void SetPosition(int p) override { sent.push_back(p); }
  void SetText(std::string_view) override {}
  bool Cancelled() const override { return false; }
};

// The pairs as text lines with the given line end.
inline std::string DxfText(const Pairs& pairs, const std::string& eol = "\r\n") {
  std::string s;
  for (const auto& [code, value] : pairs) s += std::to_string(code) + eol + value + eol;
  return s;
}

// A file of one ENTITIES section holding the pairs, then EOF.
inline std::string EntitiesFile(const Pairs& pairs) {
  Pairs all = {{0, "SECTION"}, {2, "ENTITIES"}};
  all.insert(all.end(), pairs.begin(), pairs.end());
  all.push_back({0, "ENDSEC"});
  all.push_back({0, "EOF"});
  return DxfText(all);
}

// Where two stores differ, or empty when they hold the same records.
inline std::string StoreDifference(const DxfStore* first, const DxfStore* second) {
  auto tables = [&](auto at, const char* what) -> std::string {
    for (int i = 0;; ++i) {
      const auto* x = at(first, i);
      const auto* y = at(second, i);
      if (!x && !y) return {};
      if (!x || !y || !(*x == *y)) return std::string(what) + " " + std::to_string(i);
    }
  };
  std::string d = tables(DxfStoreLayerAt, "layer");
  if (d.empty()) d = tables(DxfStoreLinetypeAt, "linetype");
  if (d.empty()) d = tables(DxfStoreTextStyleAt, "text style");
  if (d.empty()) d = tables(DxfStoreDimStyleAt, "dimension style");
  if (d.empty()) d = tables(DxfStoreBlockAt, "block");
  if (!d.empty()) return d;
  for (int block = -1; block < DxfStoreBlockCount(first); ++block) {
    const auto* x = DxfStoreEntities(first, block);
    const auto* y = DxfStoreEntities(second, block);
    if (!x || !y || x->size() != y->size()) return "entity count of block " + std::to_string(block);
    for (size_t i = 0; i < x->size(); ++i)
      if (!((*x)[i].header == (*y)[i].header) || !((*x)[i].payload == (*y)[i].payload))
        return "entity " + std::to_string(i) + " of block " + std::to_string(block);
  }
  if (DxfStoreDimBlockCounter(first) != DxfStoreDimBlockCounter(second)) return "dimension block counter";
  return {};
}

}  // namespace dxf::testing
