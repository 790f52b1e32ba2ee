// The escape sequences terminals send for PC keys: one table of {sequence, key}.
#pragma once

#include <cstdint>
#include <string_view>

namespace tv::platform {

// The PC key code of a complete escape sequence, the leading ESC left out
// ("[A" for ESC [ A); 0 when the table does not know it.
uint16_t key_for_sequence(std::string_view after_esc);

}  // namespace tv::platform
