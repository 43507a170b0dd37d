#include "next_gen/action_pictures.h"

namespace qvx::properties::nextGen::detail {

namespace {

// One string per picture row, so that the pictures can be read as drawn.
// clang-format off
// 16 x 16 pixels in XPM form: two grey rows of a table with a red cross beside them.
const char* const kDeleteSelected[] = {
    "16 16 3 1 ",
    "  c None",
    ". c gray25",
    "X c #D12323",
    "                ",
    "                ",
    "  .......       ",
    "        .       ",
    "        . X   X ",
    "           X XX ",
    "  .......  XXX  ",
    "  ........  X   ",
    "  .......  XXX  ",
    "           X X  ",
    "        . X   X ",
    "        .       ",
    "  .......       ",
    "                ",
    "                ",
    "                ",
};

// A row with an arrow pointing in above the rows of a table.
const char* const kInsertAbove[] = {
    "16 16 2 1 ",
    "  c None",
    ". c gray25",
    "                ",
    "   .            ",
    "  ..    ......  ",
    " ...... ......  ",
    "  ..    ......  ",
    "   .            ",
    "        .       ",
    "  .......       ",
    "        .       ",
    "        .       ",
    "  .......       ",
    "        .       ",
    "        .       ",
    "  .......       ",
    "                ",
    "                ",
};

// A row with an arrow pointing in below the rows of a table.
const char* const kInsertBelow[] = {
    "16 16 2 1 ",
    "  c None",
    ". c gray25",
    "                ",
    "                ",
    "  .......       ",
    "        .       ",
    "        .       ",
    "  .......       ",
    "        .       ",
    "        .       ",
    "  .......       ",
    "        .       ",
    "   .            ",
    "  ..    ......  ",
    " ...... ......  ",
    "  ..    ......  ",
    "   .            ",
    "                ",
};
// clang-format on

}  // namespace

QPixmap delete_selected_picture() {
    return QPixmap(kDeleteSelected);
}

QPixmap insert_above_picture() {
    return QPixmap(kInsertAbove);
}

QPixmap insert_below_picture() {
    return QPixmap(kInsertBelow);
}

}  // namespace qvx::properties::nextGen::detail
