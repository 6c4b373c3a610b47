#pragma once

#include "common/displaylist.h"
#include "view/factorcolour.h"

namespace qv {

// A colour bar on its 255 x 10 canvas: 256 vertical lines, line x in the colour of the fraction
// x / 255.
DisplayList drawcolourscale(Rgb (*colourOf)(double fraction));

}  // namespace qv
