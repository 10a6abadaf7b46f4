// The smooth position of an escaped pixel: its count plus how far short of
// the next step its orbit was when it passed the escape limit.
#pragma once

/// The position of a sample from its escape count and the x*x + y*y its
/// escape test compared.
using SamplePosition = double (*)(int count, double squaredDistance);

/// ln(1e6), the natural logarithm of the escape limit, rounded to the nearest
/// double. A literal rather than std::log(kEscapeLimit), so that a compiler
/// folding the call and the library computing it cannot differ; a test checks
/// it against the library.
constexpr double kLnEscapeLimit = 0x1.ba18a998fffap+3;

/// The smooth position of a pixel with escape count (0 to kStepCap) and the
/// x*x + y*y its escape test compared: count + clamp(1 - log2(ln(s) /
/// ln(1e6)), 0, 1) for an escaped pixel, the count itself for the inside. A
/// fraction that is not a number (s below 1, or NaN) counts as 0, so the
/// position is always finite; an infinite s gives the fraction 0.
double SmoothPosition(int count, double squaredDistance);
