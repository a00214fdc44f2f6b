/*
 * Remembers mean-line heights per thread while a scope object is open. Each new scope links to the
 * one before and its destructor restores that one, so scopes must close in reverse order on their
 * own thread. With none open, lookups go straight to the section.
 */
#include "foam_blocks/mean_line_samples.h"

#include <bit>
#include <functional>

#include "wing/panel_section.h"

namespace {
thread_local ScopedMeanLineSamples* t_openMeanLineSamples = nullptr;
}  // namespace

ScopedMeanLineSamples::ScopedMeanLineSamples() : outer_(t_openMeanLineSamples) { t_openMeanLineSamples = this; }

ScopedMeanLineSamples::~ScopedMeanLineSamples() { t_openMeanLineSamples = outer_; }

std::size_t ScopedMeanLineSamples::KeyHash::operator()(const Key& k) const noexcept {
  const std::size_t a = std::hash<const void*>{}(k.section);
  return a ^ (std::hash<std::uint64_t>{}(k.xBits) + 0x9e3779b97f4a7c15ULL + (a << 6) + (a >> 2));
}

double ScopedMeanLineSamples::YAt(const CPanelSection& section, double x) {
  ScopedMeanLineSamples* open = t_openMeanLineSamples;
  if (!open) return section.MeanLineYAt(x);
  // Matching is on the exact bits of x: 0.0 and -0.0 get separate entries.
  const Key key{&section, std::bit_cast<std::uint64_t>(x)};
  const auto it = open->samples_.find(key);
  if (it != open->samples_.end()) return it->second;
  const double y = section.MeanLineYAt(x);
  open->samples_.emplace(key, y);
  return y;
}
