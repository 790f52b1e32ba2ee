// Lists of signed numbers typed at a prompt ("1,-4 17"): the selection options
// and the sort keys.
#pragma once

#include <cstdint>
#include <string>

namespace tv {

enum class NumberListStatus { kOk, kBadPiece, kTooMany };

struct NumberList {
    NumberListStatus status = NumberListStatus::kOk;
    int count = 0;
    int32_t values[32] = {};
    std::string bad_piece;  // the piece that is not a number
};

// Splits the text at commas and blanks.  Each piece must begin with a decimal
// integer (an optional sign, then digits; anything after the digits is ignored);
// numbers beyond 32 bits saturate.  Reading stops at the first piece that is not a
// number, or at the piece that would be number limit + 1.
NumberList split_number_list(const char* text, int limit);

}  // namespace tv
