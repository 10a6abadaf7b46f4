// The named palettes: the built-in rainbow and gradients made for these
// pictures, each a few key colours spread around the 120-colour cycle.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/colour/colouring.h"

/// The name of the built-in palette.
constexpr std::string_view kRainbowName = "rainbow";

/// colours spread over the 120 entries as a cyclic gradient:
/// entry e is the colour at position q = e x n / 120 between colours[floor(q)]
/// and colours[floor(q) + 1], the last back to the first, each channel mixed
/// as MixChannel does. All black when there are none.
CycleColours CyclicGradient(std::span<const Rgb> colours);

/// The names of the named palettes, the rainbow first.
std::vector<std::string_view> GradientNames();

/// The cycle colours of a named palette; nothing for an unknown name.
std::optional<CycleColours> GradientOfName(std::string_view name);
