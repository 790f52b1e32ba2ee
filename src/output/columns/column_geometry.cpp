/*
 * Divides a line width into equal columns and keeps the default column count, which callers change
 * through a reference.
 */
#include "output/columns/multi_column.h"

namespace tv {
namespace {

constexpr int kStartingColumns = 2;

}  // namespace

ColumnGeometry column_geometry(int line_width, int columns) {
    ColumnGeometry g;
    g.columns = columns;
    // Integer division drops the remainder: width 80 in 3 columns gives 82 / 3 - 2 = 25, so tw is
    // 79.
    g.cw = columns > 0 ? (line_width + 2) / columns - 2 : 0;
    g.tw = (g.cw + 2) * columns - 2;
    return g;
}

int& column_count_default() {
    static int columns = kStartingColumns;
    return columns;
}

void reset_column_count_default() {
    column_count_default() = kStartingColumns;
}

}  // namespace tv
