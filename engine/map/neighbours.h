// The maps near a map: those one letter away in one coefficient, in a fixed
// order, and random mutations of a few coefficients drawn from a seed.
//
// A map that a picture names (its Map text, a /F code, a find of a random
// run) has twelve letters A to Y, coefficient k x 0.1 for the letter value
// k from -12 (A) to 12 (Y), as CoefficientOf computes it. A letter step here
// moves k by one and makes the coefficient CoefficientOf(k +- 1): adding
// 0.1 to the double would give, for some k, a value no letter decodes to,
// a map with no code to name or render it again. So every map made here has
// exact letters, and its letters differ from the centre's in the
// coefficients moved, each by one letter.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/map/letter_code.h"

/// At most two neighbours (one letter down, one up) for each coefficient.
inline constexpr int32_t kMostNeighbours = 24;
/// How many coefficients a random mutation moves.
inline constexpr int32_t kFewestMutated = 2;
inline constexpr int32_t kMostMutated = 4;

/// The maps one letter step from centre: for a0, a1, ... a11 in turn, that
/// coefficient one letter down, then one letter up, each only where it stays
/// within A..Y. 24 maps, fewer for a centre with A or Y letters; none for a
/// centre without exact letters (LetterValuesOf).
std::vector<CoefficientSet> OneStepNeighbours(const CoefficientSet& centre);

/// count maps, each centre with two to four coefficients moved one letter
/// up or down within A..Y, drawn by the engine's generator seeded with seed,
/// so one seed always gives the same maps (the next seed, new ones). None of
/// them is the centre, and no two are alike unless the draws keep repeating
/// themselves. Each is compared with those before it, so count is meant to
/// be a window's worth, not thousands. None for a centre without exact
/// letters.
std::vector<CoefficientSet> RandomMutations(const CoefficientSet& centre, int32_t count, uint32_t seed);
