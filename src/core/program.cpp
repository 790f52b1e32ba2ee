/*
 * Holds the one Program of the run; a reset assigns the defaults in place, so references from
 * program() stay valid.
 */
#include "core/program.h"

#include "core/records.h"

namespace tv {
namespace {
Program& instance() {
    static Program p;
    return p;
}
}  // namespace

Program& program() {
    return instance();
}
void reset_program() {
    instance() = Program{};
}

uint16_t Program::today_dos_date() const {
    return dos_date(1900 + year, month, day);
}

}  // namespace tv
