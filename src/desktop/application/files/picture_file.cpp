#include <qvx/qt/picture_file.h>
#include <qvx/qt/plain_file.h>

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QtEndian>
#include <cstdlib>
#include <string_view>

namespace {

// The header chunks of the PNG family: a PNG picture's own (also inside icon files and as a frame of an animation),
// an animation's canvas and a frame of JPEG data. Each is its length, its type, then the width and the height.
struct HeaderChunk {
    std::string_view type;
    quint32 length;
};
constexpr HeaderChunk header_chunks[] = {{"IHDR", 13}, {"MHDR", 28}, {"JHDR", 16}};
constexpr std::size_t length_bytes = 4;
constexpr std::size_t size_bytes = 8;

bool too_many(qint64 width, qint64 height, qint64 largest_pixels) {
    return std::llabs(width) * std::llabs(height) > largest_pixels;
}

quint32 big_endian_at(std::string_view bytes, std::size_t at) {
    return qFromBigEndian<quint32>(reinterpret_cast<const uchar*>(bytes.data() + at));
}

// Whether a header chunk anywhere in `bytes` claims more than `largest_pixels`. The type is looked for first: its
// letters are rare in pixel data, where the zeros of the length are everywhere.
bool holds_too_large_header(std::string_view bytes, qint64 largest_pixels) {
    for (const HeaderChunk& chunk : header_chunks) {
        for (auto at = bytes.find(chunk.type); at != std::string_view::npos; at = bytes.find(chunk.type, at + 1)) {
            const std::size_t size_at = at + chunk.type.size();
            if (size_at + size_bytes > bytes.size()) {
                break;
            }
            if (at < length_bytes || big_endian_at(bytes, at - length_bytes) != chunk.length) {
                continue;
            }
            if (too_many(big_endian_at(bytes, size_at), big_endian_at(bytes, size_at + 4), largest_pixels)) {
                return true;
            }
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
        return true;  // a file that cannot be looked through may claim anything
    }
    const bool embedded = holds_too_large_header(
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
