#pragma once
// How status labels look.

#include <QLabel>

namespace qvx::qt::widgets {

/// Centred plain text without frame, one line of its font high whatever text it shows later.
inline void dress_as_status_label(QLabel& label) {
    label.setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    label.setFrameStyle(0);
    label.setTextFormat(Qt::PlainText);
    label.setFixedHeight(label.sizeHint().height());
}

}  // namespace qvx::qt::widgets
