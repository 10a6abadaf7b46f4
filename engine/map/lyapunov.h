// How fast neighbouring orbits part: the finite-time largest Lyapunov
// exponent of an orbit, one number a picture's text records about its map.
#pragma once

#include "engine/map/quadratic_map.h"

/// The finite-time largest Lyapunov exponent of the orbit of (x, y) under
/// set's map, taken over the steps before the orbit escapes as the search
/// tests it (x*x + y*y above the limit), at most kAccepted steps: the mean
/// over those steps of the natural log of how much the map's Jacobian at
/// each orbit point stretches a unit tangent vector (starting as (1, 0)).
/// -inf when a Jacobian sends the vector to zero: that step's growth is 0,
/// its log -inf, and so is the mean (every later vector stays zero). NaN
/// when it is not defined: the orbit escapes at once (no steps to take a
/// mean of), or a growth is not a number (an orbit of NaNs).
double LyapunovExponentOf(const CoefficientSet& set, double x, double y);

/// LyapunovExponentOf the orbit of (0, 0): the orbit the search judges a
/// map by.
inline double LyapunovExponent(const CoefficientSet& set) { return LyapunovExponentOf(set, 0.0, 0.0); }
