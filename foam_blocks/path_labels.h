#pragma once
// The labels that the wire path builders put at the start and end of each
// pass; path points name them by index and the G-code writer prints them.

#include <string>
#include <vector>

struct PathLabel {
  std::string text;
  int value = 0;  // not 0: written before the move of the referring point
  int flag = 0;
  int blockIndex = -1;
  int extra = -1;
};

class CPathLabels {
 public:
  // Appends a copy and returns its index.
  int Add(const PathLabel& label) {
    items.push_back(label);
    return static_cast<int>(items.size()) - 1;
  }
  int GetSize() const { return static_cast<int>(items.size()); }
  const PathLabel& GetAt(int i) const { return items[static_cast<size_t>(i)]; }
  void RemoveAll() { items.clear(); }

  std::vector<PathLabel> items;
};
