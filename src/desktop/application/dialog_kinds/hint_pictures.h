#pragma once
// The pictures of the hint boxes, drawn by the library.

#include <QPixmap>

namespace qvx::qt::hints {

/// 48 x 48: a blue letter i in a white circle.
QPixmap tip_of_the_day_picture();
/// 48 x 48: a glowing yellow light bulb.
QPixmap did_you_know_picture();
/// 32 x 32: a white letter i on a round blue button.
QPixmap warning_picture();

}  // namespace qvx::qt::hints
