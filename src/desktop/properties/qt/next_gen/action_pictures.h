#pragma once
// The pictures of the table's built-in buttons without an icon-font glyph.

#include <QPixmap>

namespace qvx::properties::nextGen::detail {

QPixmap delete_selected_picture();
QPixmap insert_above_picture();
QPixmap insert_below_picture();

}  // namespace qvx::properties::nextGen::detail
