// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Tarvelin contributors

// A one-off check, made before anything is timed, that the timed paths compute the same thing.
#pragma once

#include <cstdio>

namespace bench {

// Compares, over every benchmark case: libnova's Julian Date with the day number; the
// recalculation's reading of the control values with the numeric inputs; its texts with the
// formatted SolarPosition results; and the Sun's direction from SolarPosition and from libnova,
// which must lie within a tenth of a degree of each other on the sky. Writes a short account to
// out and returns whether everything agreed.
bool CheckAgreement(std::FILE* out);

} // namespace bench
