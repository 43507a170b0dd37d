#pragma once

// Where a test drew on a picture that starts white.

#include <QImage>
#include <QRect>

/// The box of the pixels of `image` that are not white; empty where none is.
inline QRect inked(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}
