#pragma once
// Reading a picture file that someone else may have written: a file of a few kilobytes can claim gigabytes of
// pixels or of compressed drawing, a pipe may stand under its name, and its writer may cut it short meanwhile.

#include <QByteArray>
#include <QImage>
#include <QString>

class QIODevice;

/// The most pixels an icon or another picture of the programs' own windows may have: 8192 by 8192.
constexpr qint64 qvx_qt_largestIconPixels = qint64(8192) * 8192;
/// The most pixels a picture shown in a report may have: 128 million, a page scanned at 1200 dots an inch.
constexpr qint64 qvx_qt_largestReportPicturePixels = 128'000'000;

/// Why a picture file gave no picture.
enum class QVX_QT_PictureRefusal {
    none,         ///< the picture was read
    noPlainFile,  ///< nothing of that name, or a folder, a pipe or a device
    tooLarge,     ///< it claims more pixels than allowed, or holds more bytes than such a picture can take
    noPicture,    ///< no picture of a known kind, or one damaged or cut short
};

/// The picture in the file at `path`, read only where it is a plain file (see qvx_qt_openPlainFile) and where no
/// size it claims is larger than `largest_pixels` pixels: neither its header's, nor that of a PNG picture, frame or
/// animation canvas anywhere in it (icon files hold whole PNG files, and their index does not bind them; an animation
/// gives each frame its own size). A top-down picture, whose header gives a negative height, counts by its size. The
/// file's bytes are read once, so that a writer changing or cutting it meanwhile cannot pass the checks; a file of
/// more bytes than such a picture can take, or a compressed drawing that unpacks to more, counts as too large. The
/// name's suffix picks the kind first. Null where any of that fails or the file holds no picture, and then
/// `refusal`, where given, tells why.
QImage qvx_qt_readPictureFile(const QString& path, qint64 largest_pixels, QVX_QT_PictureRefusal* refusal = nullptr);

/// The same for a file already opened for reading, read from its start; its kind is found from its contents alone.
/// A file holding no picture of a known kind is left at its start, for the caller to read it as something else.
QImage qvx_qt_readPictureFile(QIODevice& file, qint64 largest_pixels, QVX_QT_PictureRefusal* refusal = nullptr);

/// The same for the bytes of a picture file kept elsewhere, in a kind named as QImageReader names it ("png"), or
/// found from the bytes where `format` is empty.
QImage qvx_qt_readPictureData(const QByteArray& bytes, const QByteArray& format, qint64 largest_pixels,
                              QVX_QT_PictureRefusal* refusal = nullptr);
