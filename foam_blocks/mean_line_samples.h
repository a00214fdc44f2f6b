#pragma once
// Mean-line heights of the stations' sections kept while the wire paths of a
// job are built: neighbouring blocks share a station and each block lays its
// split line more than once, at the same abscissas. The sections must stay
// unchanged while a scope is open.

#include <cstdint>
#include <unordered_map>

class CPanelSection;

class ScopedMeanLineSamples {
 public:
  ScopedMeanLineSamples();
  ~ScopedMeanLineSamples();
  ScopedMeanLineSamples(const ScopedMeanLineSamples&) = delete;
  ScopedMeanLineSamples& operator=(const ScopedMeanLineSamples&) = delete;

  // The section's MeanLineYAt(x), kept by the innermost open scope of this thread.
  static double YAt(const CPanelSection& section, double x);

 private:
  struct Key {
    const CPanelSection* section;
    std::uint64_t xBits;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const noexcept;
  };
  ScopedMeanLineSamples* outer_;
  std::unordered_map<Key, double, KeyHash> samples_;
};
