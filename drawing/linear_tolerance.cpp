#include "drawing/linear_tolerance.h"

#include <atomic>

namespace drawing {
namespace {
// The backup worker reads drawings while the interface thread may change it.
std::atomic<double> g_linearTolerance{kDefaultLinearTolerance};
}  // namespace

double CurrentLinearTolerance() { return g_linearTolerance.load(); }
void SetCurrentLinearTolerance(double tolerance) { g_linearTolerance.store(tolerance); }

}  // namespace drawing
