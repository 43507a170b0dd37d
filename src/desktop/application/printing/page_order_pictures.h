#pragma once
// The pictures beside "Order (last page first)": three numbered sheets, twice, the first or the last in front.

#include <QPixmap>

namespace qvx::qt {

/// 78 x 40 pixels on a transparent background.
QPixmap page_order_picture(bool last_page_first);

}  // namespace qvx::qt
