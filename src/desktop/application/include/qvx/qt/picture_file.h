#pragma once
// Reading a picture file that someone else may have written: a file of a few kilobytes can claim gigabytes of
// pixels, and a pipe may stand under its name.

#include <QImage>
#include <QString>

/// The picture in the file at `path`, read only where it is a plain file (see qvx_qt_openPlainFile) and where no
/// size it claims is larger than `largest_pixels` pixels: neither its header's, nor that of a PNG picture, frame or
/// animation canvas anywhere in it (icon files hold whole PNG files, and their index does not bind them; an animation
/// gives each frame its own size). A top-down picture, whose header gives
/// a negative height, counts by its size. Null where any of that fails or the file holds no picture.
QImage qvx_qt_readPictureFile(const QString& path, qint64 largest_pixels);
