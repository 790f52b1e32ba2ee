// Asking for the parameter of one selection option.
#pragma once

namespace tv {

// Asks for the option's parameter and stores it in the criteria.  False when the
// selection is cancelled (Esc, or an empty answer where one is required).
bool ask_option_parameter(int option);

}  // namespace tv
