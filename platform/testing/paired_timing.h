#pragma once
// Two jobs timed side by side for the benchmarks: turn about, each going
// first every other turn, so that a busy machine or a warm cache favours
// neither. Processor time of the thread is kept beside the wall time: what a
// loaded machine adds as waiting is left out of it.

#include <time.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace platform::testing {

inline double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return 1e3 * static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_nsec);
}

inline double Median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : 0.5 * (v[v.size() / 2 - 1] + v[v.size() / 2]);
}

class PairedTiming {
 public:
  struct Times {
    double wall, cpu;  // milliseconds
  };
  // Medians over the turns: wall times, the turns' own ratios (first job over
  // second) of wall and of processor time, and the range of the wall ratios.
  struct Summary {
    double firstMs = 0, secondMs = 0, ratio = 0, cpuRatio = 0, ratioLo = 0, ratioHi = 0;
  };

  template <class Job>
  static Times Time(Job&& job) {
    using Clock = std::chrono::steady_clock;
    const double c0 = ThreadCpuMs();
    const auto t0 = Clock::now();
    job();
    const auto t1 = Clock::now();
    const double c1 = ThreadCpuMs();
    return {std::chrono::duration<double, std::milli>(t1 - t0).count(), c1 - c0};
  }

  // One turn of both jobs; each returns its own Times (so that it can leave
  // its set-up out), the order alternating from turn to turn.
  template <class First, class Second>
  void Turn(First&& first, Second&& second) {
    Times a{}, b{};
    if (firstGoesFirst_) {
      a = first();
      b = second();
    } else {
      b = second();
      a = first();
    }
    firstGoesFirst_ = !firstGoesFirst_;
    firsts_.push_back(a.wall);
    seconds_.push_back(b.wall);
    ratios_.push_back(a.wall / b.wall);
    cpuRatios_.push_back(a.cpu / b.cpu);
  }

  Summary Summarise() const {
    Summary s;
    s.firstMs = Median(firsts_);
    s.secondMs = Median(seconds_);
    s.ratio = Median(ratios_);
    s.cpuRatio = Median(cpuRatios_);
    if (!ratios_.empty()) {
      s.ratioLo = *std::min_element(ratios_.begin(), ratios_.end());
      s.ratioHi = *std::max_element(ratios_.begin(), ratios_.end());
    }
    return s;
  }

 private:
  std::vector<double> firsts_, seconds_, ratios_, cpuRatios_;
  bool firstGoesFirst_ = true;
};

}  // namespace platform::testing
