#pragma once

#include <cstddef>
#include <memory>

// Working storage of the span algorithms. Spans of the usual degrees fit the
// stack part, so the hot queries (nearest point, length, flattening) run
// without touching the heap; only unusually high degrees fall back to it.
template <std::size_t N>
class GeoWorkBuffer {
 public:
  explicit GeoWorkBuffer(std::size_t n) {
    if (n > N) {
      heap_.reset(new double[n]);
      data_ = heap_.get();
    }
  }
  GeoWorkBuffer(const GeoWorkBuffer&) = delete;
  GeoWorkBuffer& operator=(const GeoWorkBuffer&) = delete;

  double* data() { return data_; }
  double& operator[](std::size_t i) { return data_[i]; }

 private:
  double local_[N];
  std::unique_ptr<double[]> heap_;
  double* data_ = local_;
};

// Binomial coefficient C(n, k) from a table built once (n < 64), computed
// directly beyond it; 0 outside 0 <= k <= n.
double BinomialCoefficient(int n, int k);
