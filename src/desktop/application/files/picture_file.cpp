#include <qvx/qt/picture_file.h>
#include <qvx/qt/plain_file.h>

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QtEndian>
#include <cstdlib>
#include <string_view>

namespace {

// A PNG file begins with its signature; its first chunk, the header, gives the width and the height.
constexpr std::string_view png_signature("\x89PNG\r\n\x1a\n", 8);
constexpr std::string_view png_header_type("IHDR", 4);
constexpr std::size_t png_header_type_at = png_signature.size() + 4;
constexpr std::size_t png_width_at = png_header_type_at + png_header_type.size();
constexpr std::size_t png_header_end = png_width_at + 8;

bool too_many(qint64 width, qint64 height, qint64 largest_pixels) {
    return std::llabs(width) * std::llabs(height) > largest_pixels;
}

// Whether a PNG header anywhere in `bytes` claims more than `largest_pixels`.
bool holds_too_large_png(std::string_view bytes, qint64 largest_pixels) {
    for (auto at = bytes.find(png_signature); at != std::string_view::npos; at = bytes.find(png_signature, at + 1)) {
        const std::string_view png = bytes.substr(at);
        if (png.size() < png_header_end || png.substr(png_header_type_at, png_header_type.size()) != png_header_type) {
            continue;
        }
        const auto* width = reinterpret_cast<const uchar*>(png.data() + png_width_at);
        if (too_many(qFromBigEndian<quint32>(width), qFromBigEndian<quint32>(width + 4), largest_pixels)) {
            return true;
        }
    }
    return false;
}

bool claims_too_many_pixels(QFile& file, QImageReader& reader, qint64 largest_pixels) {
    const QSize size = reader.size();
    if (too_many(size.width(), size.height(), largest_pixels)) {
        return true;
    }
    if (file.size() == 0) {
        return false;
    }
    const uchar* mapped = file.map(0, file.size());
    if (!mapped) {
        return true;
    }
    const bool embedded = holds_too_large_png(
        std::string_view(reinterpret_cast<const char*>(mapped), static_cast<std::size_t>(file.size())), largest_pixels);
    file.unmap(const_cast<uchar*>(mapped));
    return embedded;
}

}  // namespace

QImage qvx_qt_readPictureFile(const QString& path, qint64 largest_pixels) {
    QFile file;
    if (!qvx_qt_openPlainFile(file, path)) {
        return {};
    }
    // The name's suffix picks the reader first, as for a picture read by its name.
    QImageReader reader(&file, QFileInfo(path).suffix().toLatin1());
    if (claims_too_many_pixels(file, reader, largest_pixels)) {
        return {};
    }
    return reader.read();
}
