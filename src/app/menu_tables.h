// Entry points to the menus that the start-up runs.
#pragma once

#include "app/menu_engine.h"

namespace tv {

inline MenuId main_menu() {
    return kMainMenu;
}
inline MenuId size_limits_menu() {
    return kSizeLimitsMenu;
}
inline void run_menu(MenuId id, bool main) {
    menu_do(id, main);
}

}  // namespace tv
