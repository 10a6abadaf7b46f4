// The escape iteration on SIMD lanes: several pixels per register, several
// registers in flight, each lane refilled with the next pixel of the row as
// soon as its own pixel has stopped. One kernel template serves every width;
// escape_dispatch.cc instantiates it once per instruction set.
#pragma once

#include <immintrin.h>

#include <cstdint>
#include <algorithm>
#include <utility>
#include <vector>

#include "engine/coefficients.h"
#include "engine/escape.h"

// The lane types cross no call boundary: every function here is inlined into
// a caller compiled for the matching instruction set (see escape_dispatch.cc),
// so the note that passing wide vectors changed ABI long ago does not apply.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

/// N doubles that StepPoint treats as one number: a coefficient broadcasts to
/// every lane, and each product and sum is the lane-wise IEEE operation,
/// rounded by itself exactly as the scalar one (no fused multiply-add: the
/// kernels' targets do not include FMA). Written with the instruction set's
/// own operations, one width at a time: the compiler lowers generic wide
/// vector code in the template before it is inlined into a wide target,
/// which turns broadcasts and comparisons into one lane at a time.
template <int N>
struct Lanes;

template <>
struct Lanes<2> {
  __m128d v;
  Lanes() = default;
  explicit Lanes(__m128d r) : v(r) {}
  Lanes(double d) : v(_mm_set1_pd(d)) {}  // NOLINT: a coefficient broadcasts
  friend Lanes operator*(const Lanes& a, const Lanes& b) { return Lanes(_mm_mul_pd(a.v, b.v)); }
  friend Lanes operator+(const Lanes& a, const Lanes& b) { return Lanes(_mm_add_pd(a.v, b.v)); }
};

#define OMBRITH_AVX2 __attribute__((target("avx2")))
template <>
struct Lanes<4> {
  __m256d v;
  Lanes() = default;
  OMBRITH_AVX2 explicit Lanes(__m256d r) : v(r) {}
  OMBRITH_AVX2 Lanes(double d) : v(_mm256_set1_pd(d)) {}  // NOLINT
  OMBRITH_AVX2 friend Lanes operator*(const Lanes& a, const Lanes& b) {
    return Lanes(_mm256_mul_pd(a.v, b.v));
  }
  OMBRITH_AVX2 friend Lanes operator+(const Lanes& a, const Lanes& b) {
    return Lanes(_mm256_add_pd(a.v, b.v));
  }
};

#define OMBRITH_AVX512 __attribute__((target("avx512f")))
template <>
struct Lanes<8> {
  __m512d v;
  Lanes() = default;
  OMBRITH_AVX512 explicit Lanes(__m512d r) : v(r) {}
  OMBRITH_AVX512 Lanes(double d) : v(_mm512_set1_pd(d)) {}  // NOLINT
  OMBRITH_AVX512 friend Lanes operator*(const Lanes& a, const Lanes& b) {
    return Lanes(_mm512_mul_pd(a.v, b.v));
  }
  OMBRITH_AVX512 friend Lanes operator+(const Lanes& a, const Lanes& b) {
    return Lanes(_mm512_add_pd(a.v, b.v));
  }
};

/// One bit per lane (lane 0 in bit 0) where a >= b. An ordered comparison,
/// as the scalar one: a NaN on either side gives 0.
inline unsigned LanesAtLeast(const Lanes<2>& a, const Lanes<2>& b) {
  return static_cast<unsigned>(_mm_movemask_pd(_mm_cmpge_pd(a.v, b.v)));
}
OMBRITH_AVX2 inline unsigned LanesAtLeast(const Lanes<4>& a, const Lanes<4>& b) {
  return static_cast<unsigned>(_mm256_movemask_pd(_mm256_cmp_pd(a.v, b.v, _CMP_GE_OQ)));
}
OMBRITH_AVX512 inline unsigned LanesAtLeast(const Lanes<8>& a, const Lanes<8>& b) {
  return _mm512_cmp_pd_mask(a.v, b.v, _CMP_GE_OQ);
}

/// Stores the N lanes of a to out.
inline void StoreLanes(const Lanes<2>& a, double* out) { _mm_storeu_pd(out, a.v); }
OMBRITH_AVX2 inline void StoreLanes(const Lanes<4>& a, double* out) { _mm256_storeu_pd(out, a.v); }
OMBRITH_AVX512 inline void StoreLanes(const Lanes<8>& a, double* out) { _mm512_storeu_pd(out, a.v); }

/// Lane-movement tables for the widths without masked instructions, indexed
/// by a lane bit set: the blend mask of the set lanes, and the 32-bit
/// permutations that spread consecutive values over the set lanes (expand)
/// or gather the set lanes to the front (compress).
template <int N>
struct LaneTables {
  int64_t select[1 << N][N] = {};
  int32_t expand[1 << N][2 * N] = {};
  int32_t compress[1 << N][2 * N] = {};
  constexpr LaneTables() {
    for (int bits = 0; bits < (1 << N); ++bits) {
      int rank = 0;
      for (int lane = 0; lane < N; ++lane) {
        const bool set = (bits >> lane & 1) != 0;
        select[bits][lane] = set ? -1 : 0;
        const int from = set ? rank : lane;  // lanes not set keep any value
        expand[bits][2 * lane] = 2 * from;
        expand[bits][2 * lane + 1] = 2 * from + 1;
        if (set) {
          compress[bits][2 * rank] = 2 * lane;
          compress[bits][2 * rank + 1] = 2 * lane + 1;
          ++rank;
        }
      }
    }
  }
};
inline constexpr LaneTables<2> kTables2;
inline constexpr LaneTables<4> kTables4;

/// a, except that the lanes set in bits take b's value.
inline Lanes<2> Select(unsigned bits, const Lanes<2>& a, const Lanes<2>& b) {
  const __m128d take = _mm_loadu_pd(reinterpret_cast<const double*>(kTables2.select[bits]));
  return Lanes<2>(_mm_or_pd(_mm_andnot_pd(take, a.v), _mm_and_pd(take, b.v)));
}
OMBRITH_AVX2 inline Lanes<4> Select(unsigned bits, const Lanes<4>& a, const Lanes<4>& b) {
  const __m256d take = _mm256_loadu_pd(reinterpret_cast<const double*>(kTables4.select[bits]));
  return Lanes<4>(_mm256_blendv_pd(a.v, b.v, take));
}
OMBRITH_AVX512 inline Lanes<8> Select(unsigned bits, const Lanes<8>& a, const Lanes<8>& b) {
  return Lanes<8>(_mm512_mask_mov_pd(a.v, static_cast<__mmask8>(bits), b.v));
}

/// a, except that the lanes set in bits take src[0], src[1], ... in lane
/// order. Reads N values of src.
inline Lanes<2> Expand(const Lanes<2>& a, unsigned bits, const double* src) {
  // Two lanes: only "lane 1 alone" needs src[0] moved up.
  const __m128d fresh = bits == 2 ? _mm_set1_pd(src[0]) : _mm_loadu_pd(src);
  return Select(bits, a, Lanes<2>(fresh));
}
OMBRITH_AVX2 inline Lanes<4> Expand(const Lanes<4>& a, unsigned bits, const double* src) {
  const __m256i order = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kTables4.expand[bits]));
  const __m256 fresh = _mm256_permutevar8x32_ps(_mm256_castpd_ps(_mm256_loadu_pd(src)), order);
  return Select(bits, a, Lanes<4>(_mm256_castps_pd(fresh)));
}
OMBRITH_AVX512 inline Lanes<8> Expand(const Lanes<8>& a, unsigned bits, const double* src) {
  return Lanes<8>(_mm512_mask_expand_pd(a.v, static_cast<__mmask8>(bits), _mm512_loadu_pd(src)));
}

/// Writes the lanes of a set in bits to out[0], out[1], ... in lane order.
/// Writes N values to out; those past the set lanes are left over.
inline void CompressStore(const Lanes<2>& a, unsigned bits, double* out) {
  _mm_storeu_pd(out, bits == 2 ? _mm_unpackhi_pd(a.v, a.v) : a.v);
}
OMBRITH_AVX2 inline void CompressStore(const Lanes<4>& a, unsigned bits, double* out) {
  const __m256i order = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kTables4.compress[bits]));
  _mm256_storeu_pd(out, _mm256_castps_pd(_mm256_permutevar8x32_ps(_mm256_castpd_ps(a.v), order)));
}
OMBRITH_AVX512 inline void CompressStore(const Lanes<8>& a, unsigned bits, double* out) {
  _mm512_storeu_pd(out, _mm512_maskz_compress_pd(static_cast<__mmask8>(bits), a.v));
}

/// Room for the start points of one row, gathered before the lanes run.
struct RowScratch {
  std::vector<double> x, column;
};

/// Escape counts of the width pixels of one row, equal to EscapeCount of
/// (xs[c], y) for every c.
///
/// First the start points already at or beyond the escape limit get their 0,
/// and the others are gathered in order, with N idle entries after them (a
/// NaN point, which never stops, for column -1). Then Groups registers of N
/// lanes step in turn, so that the long chain of dependent multiplies and adds
/// of one register overlaps with the others'. Every lane carries its point,
/// its step count (as a double, so that the cap is one more lane-wise
/// comparison) and its column. After each step a lane stops as EscapeCount
/// stops: when x*x + y*y >= kEscapeLimit (a NaN sum compares false and runs
/// on) or when it has taken kStepCap steps. The stopped lanes' counts and
/// columns are appended to a log, and the same lanes take the next gathered
/// points at once: whole-register moves, no branch on which lanes stopped,
/// since that is different at nearly every step. The log goes to counts when
/// it is nearly full and at the end, when every lane has gone idle.
template <int N, int Groups>
inline void EscapeRowLanes(const CoefficientSet& coefficients, const double* xs, double y,
                           int32_t width, uint8_t* counts, RowScratch& scratch) {
  using L = Lanes<N>;
  // Gather the points that take at least one step.
  scratch.x.resize(static_cast<size_t>(width) + N);
  scratch.column.resize(static_cast<size_t>(width) + N);
  double* const startX = scratch.x.data();
  double* const startColumn = scratch.column.data();
  int32_t pending = 0;
  for (int32_t c = 0; c < width; ++c) {
    if (xs[c] * xs[c] + y * y >= kEscapeLimit) {
      counts[c] = 0;
    } else {
      startX[pending] = xs[c];
      startColumn[pending] = c;
      ++pending;
    }
  }
  if (pending == 0) return;
  for (int i = 0; i < N; ++i) {
    startX[pending + i] = __builtin_nan("");
    startColumn[pending + i] = -1.0;
  }

  const CoefficientSet set = coefficients;  // a local copy: stores to counts cannot alias it
  const L limit(kEscapeLimit), cap(static_cast<double>(kStepCap)), one(1.0), zero(0.0), row(y);
  constexpr unsigned kAllLanes = (1u << N) - 1;
  constexpr int kLogSize = 512;
  double logSteps[kLogSize], logColumn[kLogSize];
  int logged = 0;
  int32_t next = 0;  // the next gathered point to start
  auto flushLog = [&] {
    for (int i = 0; i < logged; ++i)
      if (logColumn[i] >= 0) counts[static_cast<int32_t>(logColumn[i])] = static_cast<uint8_t>(logSteps[i]);
    logged = 0;
  };

  struct Register {
    L x, y, steps, column;
  };
  Register registers[Groups];
  // The lanes of r set in bits take the next gathered points.
  auto refill = [&](Register& r, unsigned bits) {
    r.x = Expand(r.x, bits, startX + next);
    r.column = Expand(r.column, bits, startColumn + next);
    r.y = Select(bits, r.y, row);
    r.steps = Select(bits, r.steps, zero);
    next = std::min(next + __builtin_popcount(bits), pending);
  };
  // One step of r, then its stopped lanes to the log and refilled.
  auto advance = [&](Register& r) {
    StepPoint(set, r.x, r.y);
    r.steps = r.steps + one;
    const unsigned stopped = LanesAtLeast(r.x * r.x + r.y * r.y, limit) | LanesAtLeast(r.steps, cap);
    CompressStore(r.steps, stopped, logSteps + logged);
    CompressStore(r.column, stopped, logColumn + logged);
    logged += __builtin_popcount(stopped);
    refill(r, stopped);
  };
  // Each register by a constant index, so that each lives in registers of its
  // own rather than in an array in memory.
  auto eachRegister = [&]<int... g>(auto&& action, std::integer_sequence<int, g...>) {
    (action(registers[g]), ...);
  };
  const auto all = std::make_integer_sequence<int, Groups>();
  auto anyColumnLeft = [&] {
    unsigned working = 0;
    eachRegister([&](Register& r) { working |= LanesAtLeast(r.column, zero); }, all);
    return working != 0;
  };

  eachRegister([&](Register& r) { refill(r, kAllLanes); }, all);
  for (;;) {
    eachRegister(advance, all);
    if (logged > kLogSize - Groups * N) flushLog();
    if (next == pending && !anyColumnLeft()) break;
  }
  flushLog();
}

#undef OMBRITH_AVX2
#undef OMBRITH_AVX512
#pragma GCC diagnostic pop
