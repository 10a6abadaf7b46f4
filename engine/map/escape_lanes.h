// The escape iteration on SIMD lanes: several neighbouring pixels per
// register, several registers in flight, each register refilled with the
// next pixels as soon as its own have all stopped. One kernel template serves
// every width; escape_dispatch.cc instantiates it once per instruction set.
#pragma once

#include <immintrin.h>

#include <cstdint>
#include <limits>
#include <utility>

#include "engine/map/escape_rules.h"
#include "engine/map/quadratic_map.h"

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

/// One bit per lane where a > b: the search's escape test, ordered as the
/// scalar one, so a NaN sum never counts as escaped.
inline unsigned LanesAbove(const Lanes<2>& a, const Lanes<2>& b) {
  return static_cast<unsigned>(_mm_movemask_pd(_mm_cmpgt_pd(a.v, b.v)));
}
OMBRITH_AVX2 inline unsigned LanesAbove(const Lanes<4>& a, const Lanes<4>& b) {
  return static_cast<unsigned>(_mm256_movemask_pd(_mm256_cmp_pd(a.v, b.v, _CMP_GT_OQ)));
}
OMBRITH_AVX512 inline unsigned LanesAbove(const Lanes<8>& a, const Lanes<8>& b) {
  return _mm512_cmp_pd_mask(a.v, b.v, _CMP_GT_OQ);
}

/// PixelEscaped and OrbitEscaped on every lane of a register of squared
/// distances: one bit per lane that has escaped.
template <int N>
inline unsigned PixelsEscaped(const Lanes<N>& squaredDistance) {
  return LanesAtLeast(squaredDistance, Lanes<N>(kEscapeLimit));
}
template <int N>
inline unsigned OrbitsEscaped(const Lanes<N>& squaredDistance) {
  return LanesAbove(squaredDistance, Lanes<N>(kEscapeLimit));
}

/// Which lanes of a register are still stepping, in each instruction set's
/// own form (a mask register for AVX-512, lanes of all ones or all zeros
/// otherwise), so that the escape test, the count and the test for a
/// finished register are one operation each, with no trip through a
/// general register.
template <int N>
struct Going;
template <>
struct Going<2> {
  __m128d v;
};
template <>
struct Going<4> {
  __m256d v;
};
template <>
struct Going<8> {
  __mmask8 k;
};

/// The lanes of g that go on after a step to these squared distances: those
/// not PixelEscaped. "Not greater or equal, unordered" keeps a NaN sum
/// going, as the scalar test does.
inline Going<2> StillGoing(const Going<2>& g, const Lanes<2>& squaredDistance) {
  return {_mm_and_pd(g.v, _mm_cmpnge_pd(squaredDistance.v, _mm_set1_pd(kEscapeLimit)))};
}
OMBRITH_AVX2 inline Going<4> StillGoing(const Going<4>& g, const Lanes<4>& squaredDistance) {
  return {_mm256_and_pd(g.v, _mm256_cmp_pd(squaredDistance.v, _mm256_set1_pd(kEscapeLimit), _CMP_NGE_UQ))};
}
OMBRITH_AVX512 inline Going<8> StillGoing(const Going<8>& g, const Lanes<8>& squaredDistance) {
  return {_mm512_mask_cmp_pd_mask(g.k, squaredDistance.v, _mm512_set1_pd(kEscapeLimit), _CMP_NGE_UQ)};
}

/// True when no lane of g goes on.
inline bool NoneGoing(const Going<2>& g) { return _mm_movemask_pd(g.v) == 0; }
OMBRITH_AVX2 inline bool NoneGoing(const Going<4>& g) { return _mm256_testz_pd(g.v, g.v) != 0; }
OMBRITH_AVX512 inline bool NoneGoing(const Going<8>& g) { return g.k == 0; }

/// steps plus one in the lanes that go on (plus zero, which changes no
/// count, in the others).
inline Lanes<2> CountGoing(const Lanes<2>& steps, const Going<2>& g, const Lanes<2>& one) {
  return Lanes<2>(_mm_add_pd(steps.v, _mm_and_pd(g.v, one.v)));
}
OMBRITH_AVX2 inline Lanes<4> CountGoing(const Lanes<4>& steps, const Going<4>& g, const Lanes<4>& one) {
  return Lanes<4>(_mm256_add_pd(steps.v, _mm256_and_pd(g.v, one.v)));
}
OMBRITH_AVX512 inline Lanes<8> CountGoing(const Lanes<8>& steps, const Going<8>& g, const Lanes<8>& one) {
  return Lanes<8>(_mm512_mask_add_pd(steps.v, g.k, steps.v, one.v));
}

/// kept with the lanes of g replaced by those of latest: bitwise selects, which
/// copy each value as it is. SSE2 has no blend instruction; and, andnot and or
/// make one.
inline Lanes<2> KeepGoing(const Lanes<2>& kept, const Going<2>& g, const Lanes<2>& latest) {
  return Lanes<2>(_mm_or_pd(_mm_and_pd(g.v, latest.v), _mm_andnot_pd(g.v, kept.v)));
}
OMBRITH_AVX2 inline Lanes<4> KeepGoing(const Lanes<4>& kept, const Going<4>& g, const Lanes<4>& latest) {
  return Lanes<4>(_mm256_blendv_pd(kept.v, latest.v, g.v));
}
OMBRITH_AVX512 inline Lanes<8> KeepGoing(const Lanes<8>& kept, const Going<8>& g, const Lanes<8>& latest) {
  return Lanes<8>(_mm512_mask_mov_pd(kept.v, g.k, latest.v));
}

/// The blend masks of the widths without masked instructions: for each lane
/// bit set, all ones in the set lanes.
template <int N>
struct LaneMasks {
  int64_t select[1 << N][N] = {};
  constexpr LaneMasks() {
    for (int bits = 0; bits < (1 << N); ++bits)
      for (int lane = 0; lane < N; ++lane) select[bits][lane] = (bits >> lane & 1) ? -1 : 0;
  }
};
inline constexpr LaneMasks<2> kMasks2;
inline constexpr LaneMasks<4> kMasks4;

/// The lanes set in bits as going.
template <int N>
inline Going<N> GoingOfBits(unsigned bits);
template <>
inline Going<2> GoingOfBits<2>(unsigned bits) {
  return {_mm_loadu_pd(reinterpret_cast<const double*>(kMasks2.select[bits]))};
}
template <>
OMBRITH_AVX2 inline Going<4> GoingOfBits<4>(unsigned bits) {
  return {_mm256_loadu_pd(reinterpret_cast<const double*>(kMasks4.select[bits]))};
}
template <>
OMBRITH_AVX512 inline Going<8> GoingOfBits<8>(unsigned bits) {
  return {static_cast<__mmask8>(bits)};
}

/// N values from in (LoadLanesOf<N>), and N values to out (StoreLanes).
template <int N>
Lanes<N> LoadLanesOf(const double* in);
template <>
inline Lanes<2> LoadLanesOf<2>(const double* in) {
  return Lanes<2>(_mm_loadu_pd(in));
}
template <>
OMBRITH_AVX2 inline Lanes<4> LoadLanesOf<4>(const double* in) {
  return Lanes<4>(_mm256_loadu_pd(in));
}
template <>
OMBRITH_AVX512 inline Lanes<8> LoadLanesOf<8>(const double* in) {
  return Lanes<8>(_mm512_loadu_pd(in));
}
inline void StoreLanes(const Lanes<2>& a, double* out) { _mm_storeu_pd(out, a.v); }
OMBRITH_AVX2 inline void StoreLanes(const Lanes<4>& a, double* out) { _mm256_storeu_pd(out, a.v); }
OMBRITH_AVX512 inline void StoreLanes(const Lanes<8>& a, double* out) { _mm512_storeu_pd(out, a.v); }

/// Writes the N lane values of a, whole numbers from 0 to 255, as N bytes:
/// one conversion and one store instead of one of each per lane.
inline void StoreCountBytes(const Lanes<2>& a, uint8_t* out) {
  const __m128i words = _mm_packs_epi32(_mm_cvttpd_epi32(a.v), _mm_setzero_si128());
  const int bytes = _mm_cvtsi128_si32(_mm_packus_epi16(words, words));
  __builtin_memcpy(out, &bytes, 2);
}
OMBRITH_AVX2 inline void StoreCountBytes(const Lanes<4>& a, uint8_t* out) {
  const __m128i words = _mm_packs_epi32(_mm256_cvttpd_epi32(a.v), _mm_setzero_si128());
  const int bytes = _mm_cvtsi128_si32(_mm_packus_epi16(words, words));
  __builtin_memcpy(out, &bytes, 4);
}
OMBRITH_AVX512 inline void StoreCountBytes(const Lanes<8>& a, uint8_t* out) {
  // The zeroing form: the plain one starts from an undefined register, which
  // the compiler warns about.
  const __m256i whole = _mm512_maskz_cvttpd_epi32(0xFF, a.v);
  const __m128i words = _mm_packs_epi32(_mm256_castsi256_si128(whole), _mm256_extracti128_si256(whole, 1));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(words, words));
}

/// The twelve coefficients broadcast once for the whole band, so that a step
/// takes each from a register or as a memory operand, never broadcasting it
/// again.
template <int N>
struct BroadcastSet {
  Lanes<N> a[12];
  explicit BroadcastSet(const CoefficientSet& set) {
    for (int i = 0; i < 12; ++i) a[i] = Lanes<N>(set.a[i]);
  }
};

/// Escape counts of a band of rows that share their columns: row i starts at
/// y = ys[i] and its counts go to counts + i x width; each equals EscapeCount
/// of (xs[c], ys[i]).
///
/// The band is cut into chunks of N neighbouring pixels of one row, and
/// Groups registers of N lanes step in turn, each on a chunk, so that the
/// long chain of dependent multiplies and adds of one register overlaps with
/// the others'. Before its first step and after each step a lane is tested as
/// EscapeCount tests: it stops when PixelEscaped (a NaN sum compares false
/// and runs on) or when it has taken kStepCap steps. A stopped lane keeps its
/// count (its point steps on, unread) until every lane of its register has
/// stopped; then the register writes the chunk's counts and takes the next
/// chunk. Neighbouring pixels escape after nearly the same number of steps,
/// so lanes seldom wait long (nine in ten lane steps count on real pictures),
/// and a register changes its work once per chunk: refilling lanes one by one
/// costs more vector work per step than the waiting lanes lose.
///
/// The loop is split in two so that the step stays in registers: the inner
/// one steps every register and only notes which are due (all lanes stopped,
/// or the cap reached), without a branch per register; the outer one serves
/// the due registers. Lanes past the end of a row are idle: stopped from the
/// start.
///
/// With KeepsDistance, each pixel's EscapeOf distance goes to
/// squaredDistances at the place of its count: one more register per group
/// takes, after each step, the new x*x + y*y of the lanes that took that step,
/// so a lane's last write is from the step its count ends on (its start for a
/// count of 0). Without it the kernel is the counts alone, unchanged.
template <int N, int Groups, bool KeepsDistance>
inline void EscapeBandLanes(const CoefficientSet& coefficients, const double* xs, int32_t width,
                            const double* ys, int32_t rows, uint8_t* counts, double* squaredDistances) {
  using L = Lanes<N>;
  if (width <= 0 || rows <= 0) return;
  constexpr unsigned kAllLanes = (1u << N) - 1;
  // Never reaches the cap: the steps of a register with no chunk left.
  constexpr int32_t kNeverDue = -(1 << 30);
  const BroadcastSet<N> set(coefficients);
  const L one(1.0);

  L x[Groups] = {}, y[Groups] = {}, steps[Groups] = {};
  L kept[Groups] = {};  // with KeepsDistance: x*x + y*y at each lane's last step
  Going<N> going[Groups];
  int32_t taken[Groups];   // steps taken by the chunk, the same for all its lanes
  int64_t placed[Groups];  // where the chunk's counts go, from counts
  int32_t lanes[Groups];   // pixels in the chunk
  int32_t nextRow = 0, nextColumn = 0;
  int32_t working = Groups;

  const auto writeCounts = [&](int g) {
    uint8_t* const out = counts + placed[g];
    if constexpr (KeepsDistance) {
      double* const distances = squaredDistances + placed[g];
      if (lanes[g] == N) {
        StoreLanes(kept[g], distances);
      } else {
        double done[N];
        StoreLanes(kept[g], done);
        for (int32_t i = 0; i < lanes[g]; ++i) distances[i] = done[i];
      }
    }
    if (lanes[g] == N) return StoreCountBytes(steps[g], out);
    double done[N];  // the end of a row: only the chunk's own pixels
    StoreLanes(steps[g], done);
    for (int32_t i = 0; i < lanes[g]; ++i) out[i] = static_cast<uint8_t>(done[i]);
  };
  // Gives register g the next chunk whose pixels do not all stop before
  // their first step (those are written at once), or retires it.
  const auto takeChunk = [&](int g) {
    while (nextRow < rows) {
      const int32_t row = nextRow, column = nextColumn;
      lanes[g] = width - column < N ? width - column : N;
      nextColumn += lanes[g];
      if (nextColumn == width) {
        nextColumn = 0;
        ++nextRow;
      }
      if (lanes[g] == N) {
        x[g] = LoadLanesOf<N>(xs + column);
      } else {
        double part[N] = {};
        for (int32_t i = 0; i < lanes[g]; ++i) part[i] = xs[column + i];
        x[g] = LoadLanesOf<N>(part);
      }
      y[g] = L(ys[row]);
      steps[g] = L(0.0);
      taken[g] = 0;
      placed[g] = static_cast<int64_t>(row) * width + column;
      const unsigned own = (1u << lanes[g]) - 1;
      const L start = x[g] * x[g] + y[g] * y[g];
      if constexpr (KeepsDistance) kept[g] = start;
      const unsigned starting = own & ~PixelsEscaped(start);
      going[g] = GoingOfBits<N>(starting);
      if (starting != 0) return;
      writeCounts(g);
    }
    // A NaN point never stops and a count this low never reaches the cap,
    // so a retired register steps on unread and never falls due again.
    x[g] = y[g] = L(std::numeric_limits<double>::quiet_NaN());
    going[g] = GoingOfBits<N>(kAllLanes);
    taken[g] = kNeverDue;
    --working;
  };
  // One step of register g's lanes, counted for those still going; true
  // when the register is due.
  const auto advance = [&](int g) {
    StepPoint(set, x[g], y[g]);
    steps[g] = CountGoing(steps[g], going[g], one);
    const L squaredDistance = x[g] * x[g] + y[g] * y[g];
    if constexpr (KeepsDistance) kept[g] = KeepGoing(kept[g], going[g], squaredDistance);
    going[g] = StillGoing(going[g], squaredDistance);
    return NoneGoing(going[g]) | (++taken[g] >= kStepCap);
  };
  // Each register by a constant index, so that each lives in registers of
  // its own rather than in an array in memory.
  // Laid out by hand: the formatter would part each lambda from its call.
  // clang-format off
  const auto all = std::make_integer_sequence<int, Groups>();
  [&]<int... g>(std::integer_sequence<int, g...>) { (takeChunk(g), ...); }(all);
  while (working > 0) {
    unsigned due = 0;
    while (due == 0) {
      due = [&]<int... g>(std::integer_sequence<int, g...>) {
        return ((static_cast<unsigned>(advance(g)) << g) | ...);
      }(all);
    }
    [&]<int... g>(std::integer_sequence<int, g...>) {
      ((due >> g & 1 ? (writeCounts(g), takeChunk(g)) : void()), ...);
    }(all);
  }
  // clang-format on
}

#undef OMBRITH_AVX2
#undef OMBRITH_AVX512
#pragma GCC diagnostic pop
