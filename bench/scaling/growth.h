// How a cost grows with the size of what it works on: the exponent per decade, the
// power of ten by which the cost grows when the size grows tenfold (1: in
// proportion; more: faster than the size).
#pragma once

#include <cmath>

namespace vek::bench {

// What every benchmark of growth asks of each decade.
inline constexpr double kGrowthTarget = 1.1;

inline double GrowthExponent(double cost_small, double cost_large, double size_ratio) {
  return std::log(cost_large / cost_small) / std::log(size_ratio);
}

}  // namespace vek::bench
