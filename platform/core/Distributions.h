// Uniform draws over any standard random engine, written out here rather
// than taken from <random>: the standard fixes the engines' output but not
// how a distribution maps it onto a range, and the desktop's and the
// browser's standard libraries map it differently. These follow the
// desktop library's mapping exactly, so a seeded run draws the same numbers
// on every build and the desktop's draws stay what they always were.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace hl {

// An integer in [a, b] (both inclusive; a <= b).
template <typename Int, typename Engine>
Int UniformInt(Engine& engine, Int a, Int b) {
  using Unsigned = std::make_unsigned_t<Int>;
  using Wide = std::common_type_t<Unsigned, typename Engine::result_type>;
  constexpr Wide engineMin = Engine::min();
  constexpr Wide engineRange = Wide(Engine::max()) - engineMin;
  const Wide range = Wide(Unsigned(b) - Unsigned(a));
  Wide ret;
  if (engineRange > range) {
    // Down-scaling. An engine that fills exactly 64 or 32 bits multiplies
    // into a twice as wide integer and keeps the high half (rejecting the
    // few draws that would bias it); any other engine divides.
    const Wide outcomes = range + 1;
    if constexpr (engineMin == 0 && engineRange == std::numeric_limits<uint64_t>::max()) {
      const uint64_t n = outcomes;
      unsigned __int128 product = static_cast<unsigned __int128>(uint64_t(engine())) * n;
      uint64_t low = uint64_t(product);
      if (low < n) {
        const uint64_t threshold = uint64_t(-n) % n;
        while (low < threshold) {
          product = static_cast<unsigned __int128>(uint64_t(engine())) * n;
          low = uint64_t(product);
        }
      }
      ret = Wide(product >> 64);
    } else if constexpr (engineMin == 0 && engineRange == std::numeric_limits<uint32_t>::max()) {
      const uint32_t n = uint32_t(outcomes);
      uint64_t product = uint64_t(uint32_t(engine())) * n;
      uint32_t low = uint32_t(product);
      if (low < n) {
        const uint32_t threshold = uint32_t(-n) % n;
        while (low < threshold) {
          product = uint64_t(uint32_t(engine())) * n;
          low = uint32_t(product);
        }
      }
      ret = Wide(product >> 32);
    } else {
      const Wide scaling = engineRange / outcomes;
      const Wide past = outcomes * scaling;
      do ret = Wide(engine()) - engineMin;
      while (ret >= past);
      ret /= scaling;
    }
  } else if (engineRange < range) {
    // Up-scaling: one draw for the high part, recursively one for the low.
    Wide tmp;
    do {
      constexpr Wide next = engineRange + 1;
      tmp = next * Wide(UniformInt<Unsigned>(engine, Unsigned(0), Unsigned(range / next)));
      ret = tmp + (Wide(engine()) - engineMin);
    } while (ret > range || ret < tmp);
  } else {
    ret = Wide(engine()) - engineMin;
  }
  return Int(Unsigned(ret) + Unsigned(a));
}

// A real in [0, 1) from as many engine draws as the type's digits need.
template <typename Real, typename Engine>
Real GenerateCanonical(Engine& engine) {
  constexpr std::size_t digits = std::numeric_limits<Real>::digits;
  // The engine's range in whole bits, rounded down, counted exactly rather
  // than through logarithms whose last digit would differ between builds.
  const long double r = static_cast<long double>(Engine::max()) - static_cast<long double>(Engine::min()) + 1.0L;
  constexpr uint64_t range = uint64_t(Engine::max() - Engine::min());
  std::size_t log2r = 64;
  if (range != std::numeric_limits<uint64_t>::max()) {
    log2r = 0;
    while ((range + 1) >> (log2r + 1)) ++log2r;
  }
  std::size_t draws = (digits + log2r - 1) / log2r;
  if (draws < 1) draws = 1;
  Real sum = Real(0);
  Real scale = Real(1);
  for (std::size_t k = draws; k != 0; --k) {
    sum += Real(engine() - Engine::min()) * scale;
    scale = Real(scale * r);
  }
  Real ret = sum / scale;
  if (ret >= Real(1)) ret = std::nextafter(Real(1), Real(0));
  return ret;
}

// A real in [a, b).
template <typename Real, typename Engine>
Real UniformReal(Engine& engine, Real a, Real b) {
  const Real unit = GenerateCanonical<Real>(engine);
  const Real scaled = unit * (b - a);
  return scaled + a;
}

}  // namespace hl
