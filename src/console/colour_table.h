// "Set Colors": a full-screen table that sets each colour role's mode, foreground
// and background, shown at once in its own colours.
#pragma once

namespace tv {

void select_colours();

}  // namespace tv
