#include <qvx/qt/picture_file.h>
#include <qvx/qt/plain_file.h>
#include <zlib.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QUrl>
#include <QXmlStreamReader>
#include <QtEndian>
#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <vector>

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

// No picture of a kind read here takes more than eight bytes a pixel (16-bit RGBA), beside a megabyte of headers,
// colour tables and names; its bytes are held while it is decoded, so they are held to a gigabyte whatever its pixels.
constexpr qint64 most_bytes_per_pixel = 8;
constexpr qint64 header_bytes = qint64(1) << 20;
constexpr qint64 most_file_bytes = qint64(1) << 30;
constexpr qint64 read_piece_bytes = qint64(1) << 20;

// A compressed drawing (an SVG picture packed as gzip) begins with these bytes. Its text is held to 64 megabytes
// unpacked, far past any drawing shown here, where a file of a megabyte can unpack to gigabytes.
const QByteArray gzip_signature("\x1f\x8b", 2);
constexpr qint64 most_drawing_bytes = qint64(64) << 20;
constexpr int gzip_window_bits = 15 + 16;  // the largest window, and a gzip header rather than a zlib one

qint64 largest_bytes(qint64 largest_pixels) {
    return std::min(most_file_bytes, largest_pixels * most_bytes_per_pixel + header_bytes);
}

// Whether a picture of `width` by `height` pixels has more than `largest_pixels`; negative sizes count by their size.
// Sizes read from a file may be as large as 32 bits take, so their product is not formed.
bool too_many(qint64 width, qint64 height, qint64 largest_pixels) {
    const auto columns = static_cast<quint64>(std::llabs(width));
    const auto rows = static_cast<quint64>(std::llabs(height));
    return columns != 0 && rows > static_cast<quint64>(largest_pixels) / columns;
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

// Unpacks a gzip-packed drawing into `bytes`, refusing one that unpacks to more than `largest` bytes.
QVX_QT_PictureRefusal unpack(QByteArray& bytes, qint64 largest) {
    z_stream stream{};
    if (inflateInit2(&stream, gzip_window_bits) != Z_OK) {
        return QVX_QT_PictureRefusal::noPicture;
    }
    stream.next_in = reinterpret_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    QByteArray unpacked;
    char piece[1 << 16];
    int status = Z_OK;
    while (status == Z_OK && unpacked.size() <= largest) {
        stream.next_out = reinterpret_cast<Bytef*>(piece);
        stream.avail_out = sizeof piece;
        status = inflate(&stream, Z_NO_FLUSH);
        unpacked.append(piece, static_cast<int>(sizeof piece - stream.avail_out));
    }
    inflateEnd(&stream);
    if (unpacked.size() > largest) {
        return QVX_QT_PictureRefusal::tooLarge;
    }
    if (status != Z_STREAM_END) {
        return QVX_QT_PictureRefusal::noPicture;  // damaged or cut short
    }
    bytes = std::move(unpacked);
    return QVX_QT_PictureRefusal::none;
}

QVX_QT_PictureRefusal examine(QByteArray& bytes, QByteArray& format, qint64& largest_pixels, int depth,
                              const QString& folder);

bool is_data_source(const QString& source) {
    return source.startsWith(QLatin1String("data"));
}

// The pictures that a drawing's image elements name, as a drawing reader takes them: data URLs or file names, without
// the blanks around them. Names are matched with any prefix, as a reader not minding namespaces finds them. A
// drawing read from a file in `folder` has its relative names read from there, and from the working folder where its
// size is taken from its bytes: both are named.
std::vector<QString> drawn_picture_sources(const QByteArray& drawing, const QString& folder) {
    QXmlStreamReader xml(drawing);
    xml.setNamespaceProcessing(false);
    std::vector<QString> sources;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || !xml.qualifiedName().endsWith(QLatin1String("image")))
            continue;
        for (const QXmlStreamAttribute& attribute : xml.attributes()) {
            if (!attribute.qualifiedName().endsWith(QLatin1String("href")))
                continue;
            const QString source = attribute.value().toString().trimmed();
            if (!folder.isEmpty() && !is_data_source(source) && QUrl(source).isRelative())
                sources.push_back(QDir(folder).absoluteFilePath(source));
            sources.push_back(source);
        }
    }
    return sources;
}

// Whether a picture reader given `name` opens that file: it exists, is no folder and may be read.
bool opens(const QString& name) {
    const QFileInfo file(name);
    return file.exists() && !file.isDir() && file.isReadable();
}

// The file a drawing reader opens for the picture named `name`, empty for none. Where no file of that name opens, the
// picture reader tries the name with each suffix of a picture kind added, so "logo" shows "logo.png", and a folder
// "logo" beside it does too.
QString drawn_file(const QString& name) {
    if (name.isEmpty() || opens(name)) {
        return name;
    }
    for (const QByteArray& suffix : QImageReader::supportedImageFormats()) {
        const QString suffixed = name + QLatin1Char('.') + QString::fromLatin1(suffix);
        if (opens(suffixed)) {
            return suffixed;
        }
    }
    return {};
}

// The bytes of a picture that a drawing shows from its data or from the file `source` into `bytes`, empty where no
// file has its name; refused where the file is no plain file or holds more than such a picture takes. A drawing
// reader reads any file or pipe named.
QVX_QT_PictureRefusal drawn_picture_bytes(const QString& source, qint64 largest_pixels, QByteArray& bytes) {
    if (is_data_source(source)) {
        const int data_at = source.lastIndexOf(QLatin1String("base64,"));
        bytes = data_at < 0 ? QByteArray() : QByteArray::fromBase64(source.mid(data_at + 7).toLatin1());
        return QVX_QT_PictureRefusal::none;
    }
    if (source.isEmpty()) {
        return QVX_QT_PictureRefusal::none;  // the drawing shows nothing there
    }
    QFile file;
    if (!qvx_qt_openPlainFile(file, source)) {
        return QVX_QT_PictureRefusal::noPlainFile;
    }
    const qint64 largest = largest_bytes(largest_pixels);
    bytes = file.size() > largest ? QByteArray() : file.read(largest + 1);
    return bytes.size() > largest || file.size() > largest ? QVX_QT_PictureRefusal::tooLarge
                                                           : QVX_QT_PictureRefusal::none;
}

// Why the pictures a drawing shows from its data or from other files may not be decoded, or none: each is decoded
// whole whatever the drawing's own size, and a pipe named would hold the program. They are held together to
// `largest_pixels`, which loses what each takes, also those of drawings within.
QVX_QT_PictureRefusal examine_drawn_pictures(const QByteArray& drawing, qint64& largest_pixels, int depth,
                                             const QString& folder) {
    constexpr int deepest = 4;  // drawings showing drawings, a few levels deep at most
    for (const QString& named : drawn_picture_sources(drawing, folder)) {
        const QString source = is_data_source(named) ? named : drawn_file(named);
        if (depth >= deepest) {
            return QVX_QT_PictureRefusal::noPicture;
        }
        QByteArray bytes;
        QVX_QT_PictureRefusal refusal = drawn_picture_bytes(source, largest_pixels, bytes);
        QByteArray format;
        if (refusal == QVX_QT_PictureRefusal::none) {
            const QString within = is_data_source(source) ? QString() : QFileInfo(source).absolutePath();
            refusal = examine(bytes, format, largest_pixels, depth + 1, within);
        }
        if (refusal != QVX_QT_PictureRefusal::none) {
            return refusal == QVX_QT_PictureRefusal::tooLarge ? refusal : QVX_QT_PictureRefusal::noPicture;
        }
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        const QSize size = QImageReader(&buffer, format).size();
        largest_pixels -= size.isValid() ? qint64(size.width()) * size.height() : 0;
        if (largest_pixels < 0) {
            return QVX_QT_PictureRefusal::tooLarge;
        }
    }
    return QVX_QT_PictureRefusal::none;
}

// Whether a picture reader given `bytes` as of the kind `format` reads a drawing: where the kind names one in any
// letters, packed or not, and where it names none or another the reader does not know, from the bytes themselves.
bool read_as_drawing(QByteArray& bytes, const QByteArray& format) {
    const QByteArray kind = format.toLower();
    if (kind == "svg" || kind == "svgz") {
        return true;
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader::imageFormat(&buffer) == "svg";
}

// Why the picture in `bytes`, of the kind `format` names first, may not be decoded, or none. A packed drawing is
// unpacked into `bytes` and `format` then names its kind; one packed twice is no picture, as a drawing reader
// unpacks once more whatever the size. The pictures a drawing shows take their pixels from `largest_pixels`; `folder`
// is that of the file the bytes were read from where a drawing reader reads the drawing from that file, else empty.
QVX_QT_PictureRefusal examine(QByteArray& bytes, QByteArray& format, qint64& largest_pixels, int depth,
                              const QString& folder) {
    if (bytes.startsWith(gzip_signature)) {
        const QVX_QT_PictureRefusal refusal =
            unpack(bytes, std::min(most_drawing_bytes, largest_bytes(largest_pixels)));
        if (refusal != QVX_QT_PictureRefusal::none) {
            return refusal;
        }
        if (bytes.startsWith(gzip_signature)) {
            return QVX_QT_PictureRefusal::noPicture;
        }
        format = "svg";  // the only kind read here that comes packed
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // A drawing's size is known only once it is read, and with it the pictures it shows.
    if (read_as_drawing(bytes, format)) {
        const QVX_QT_PictureRefusal refusal = examine_drawn_pictures(bytes, largest_pixels, depth, folder);
        if (refusal != QVX_QT_PictureRefusal::none) {
            return refusal;
        }
    }
    const QSize size = reader.size();
    if (too_many(size.width(), size.height(), largest_pixels) ||
        holds_too_large_header(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                               largest_pixels)) {
        return QVX_QT_PictureRefusal::tooLarge;
    }
    return QVX_QT_PictureRefusal::none;
}

// Where the first scan of a JPEG picture's `bytes` starts, found by stepping over the segments before it by their
// lengths: an Exif segment may hold a thumbnail with a scan and an end marker of its own. -1 where there is none.
int jpeg_first_scan(const QByteArray& bytes) {
    constexpr uchar marker = 0xFF, start_of_scan = 0xDA;
    const auto byte = [&](int at) { return static_cast<uchar>(bytes.at(at)); };
    int at = 2;  // past the start-of-picture marker
    while (at + 1 < bytes.size()) {
        if (byte(at) != marker)
            return -1;
        if (byte(at + 1) == marker) {
            ++at;  // a fill byte before the marker
            continue;
        }
        if (byte(at + 1) == start_of_scan)
            return at;
        if (at + 3 >= bytes.size())
            return -1;
        at += 2 + (byte(at + 2) << 8 | byte(at + 3));
    }
    return -1;
}

// Whether a JPEG picture's `bytes` end before the marker that ends its scans. Inside a scan a 0xFF byte is followed
// only by 0 or a restart number, so the end marker after the first scan's start is the picture's own.
bool jpeg_cut_short(const QByteArray& bytes) {
    const int scan = jpeg_first_scan(bytes);
    return scan < 0 || bytes.indexOf("\xFF\xD9", scan) < 0;
}

// Where the sub-blocks of a GIF picture's `bytes` that start at `at` end, past their empty last one; -1 where the bytes
// end first. Each is its size in a byte and that many bytes.
qint64 gif_after_sub_blocks(const QByteArray& bytes, qint64 at) {
    while (at < bytes.size()) {
        const uchar size = static_cast<uchar>(bytes.at(static_cast<int>(at)));
        ++at;
        if (size == 0)
            return at;
        at += size;
    }
    return -1;
}

// Where a colour table that the flags byte at `flags_at` announces ends, from `at`.
qint64 gif_after_colour_table(const QByteArray& bytes, qint64 flags_at, qint64 at) {
    const uchar flags = static_cast<uchar>(bytes.at(static_cast<int>(flags_at)));
    constexpr uchar has_table = 0x80, size_bits = 0x07;
    return flags & has_table ? at + 3 * (qint64(2) << (flags & size_bits)) : at;
}

// Whether a GIF picture's `bytes` end before its trailer, its blocks stepped over by their sizes: a byte 0x3B may
// end a copy broken off inside a picture's data.
bool gif_cut_short(const QByteArray& bytes) {
    constexpr qint64 screen_flags = 10, after_screen = 13, image_flags = 9, after_image = 10;
    constexpr char extension = 0x21, image = 0x2C, trailer = 0x3B;
    if (bytes.size() < after_screen)
        return true;
    qint64 at = gif_after_colour_table(bytes, screen_flags, after_screen);
    while (at >= 0 && at < bytes.size()) {
        const char block = bytes.at(static_cast<int>(at));
        if (block == trailer)
            return false;
        if (block == extension) {
            at = gif_after_sub_blocks(bytes, at + 2);
        } else if (block == image && at + after_image < bytes.size()) {
            at = gif_after_sub_blocks(bytes, gif_after_colour_table(bytes, at + image_flags, at + after_image) + 1);
        } else {
            return true;
        }
    }
    return true;
}

// Whether the runs of a BMP picture of `rows` rows packed in runs of 8 or 4 bits a pixel, from `from` in `bytes`, end
// before its last row does. A run is a count and a pixel; a zero count is followed by 0 for a row's end, 1 for the
// picture's, 2 and two bytes for a jump right and down, or by the count of pixels that follow as they are, padded to
// whole words. Some writers end the last row without the picture's end.
bool bmp_runs_cut_short(const QByteArray& bytes, qint64 from, qint64 rows, bool four_bits) {
    constexpr uchar end_of_row = 0, end_of_picture = 1, jump = 2;
    const auto byte = [&](qint64 at) { return static_cast<uchar>(bytes.at(static_cast<int>(at))); };
    qint64 at = from;
    qint64 rows_ended = 0;
    while (at + 1 < bytes.size() && rows_ended < rows) {
        const uchar count = byte(at), code = byte(at + 1);
        at += 2;
        if (count != 0)
            continue;
        if (code == end_of_picture)
            return false;
        if (code == end_of_row) {
            ++rows_ended;
        } else if (code == jump) {
            rows_ended += at + 1 < bytes.size() ? byte(at + 1) : 0;
            at += 2;
        } else {
            const qint64 pixel_bytes = four_bits ? (code + 1) / 2 : code;
            at += (pixel_bytes + 1) / 2 * 2;
        }
    }
    return rows_ended < rows;
}

// Whether a BMP picture's `bytes` end before its pixels do: its rows, where they are not packed, take more bytes after
// their offset than it holds; its runs, where they are, end before its last row.
bool bmp_cut_short(const QByteArray& bytes) {
    constexpr int info_header_end = 34;
    constexpr int info_header_size = 40;
    if (bytes.size() < info_header_end)
        return false;
    const auto at = [&](int offset) { return bytes.constData() + offset; };
    const quint32 compression = qFromLittleEndian<quint32>(at(30));
    constexpr quint32 uncompressed[] = {0, 3, 6};  // plain rows, with bit fields, with alpha bit fields
    constexpr quint32 eight_bit_runs = 1, four_bit_runs = 2;
    if (qFromLittleEndian<quint32>(at(14)) < info_header_size)
        return false;
    if (compression == eight_bit_runs || compression == four_bit_runs)
        return bmp_runs_cut_short(bytes, qFromLittleEndian<quint32>(at(10)),
                                  std::abs(qint64(qFromLittleEndian<qint32>(at(22)))), compression == four_bit_runs);
    if (std::find(std::begin(uncompressed), std::end(uncompressed), compression) == std::end(uncompressed))
        return false;
    const qint64 width = std::abs(qint64(qFromLittleEndian<qint32>(at(18))));
    const qint64 height = std::abs(qint64(qFromLittleEndian<qint32>(at(22))));
    const qint64 bits = qFromLittleEndian<quint16>(at(28));
    const qint64 row_bytes = (width * bits + 31) / 32 * 4;
    return bytes.size() < qint64(qFromLittleEndian<quint32>(at(10))) + row_bytes * height;
}

// Whether `bytes`, which a decoder read as a picture, end before the picture does. The JPEG, GIF and BMP readers
// fill the missing rows with grey or black without a word; the PNG reader refuses such a picture itself.
bool cut_short(const QByteArray& bytes) {
    if (bytes.startsWith("\xFF\xD8\xFF"))
        return jpeg_cut_short(bytes);
    if (bytes.startsWith("GIF8"))
        return gif_cut_short(bytes);
    if (bytes.startsWith("BM"))
        return bmp_cut_short(bytes);
    return false;
}

// The picture in `bytes`, of the kind `format` names first, where it claims no more than `largest_pixels`.
QImage decode(QByteArray bytes, QByteArray format, qint64 largest_pixels, QVX_QT_PictureRefusal& refusal) {
    qint64 pixels = largest_pixels;
    refusal = examine(bytes, format, pixels, 0, QString());
    if (refusal != QVX_QT_PictureRefusal::none) {
        return {};
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImage image = QImageReader(&buffer, format).read();
    if (image.isNull() || cut_short(bytes)) {
        refusal = QVX_QT_PictureRefusal::noPicture;
        return {};
    }
    refusal = QVX_QT_PictureRefusal::none;
    return image;
}

// Reads `file` whole from its start where it holds a picture of a kind known here and no more bytes than one of
// `largest_pixels` can take, and decodes those bytes, so that a writer changing the file meanwhile changes nothing.
QImage read_from(QIODevice& file, const QByteArray& format, qint64 largest_pixels, QVX_QT_PictureRefusal& refusal) {
    if (!file.seek(0) || !QImageReader(&file, format).canRead()) {
        refusal = QVX_QT_PictureRefusal::noPicture;
        return {};
    }
    const qint64 largest = largest_bytes(largest_pixels);
    if (!file.isSequential() && file.size() > largest) {
        refusal = QVX_QT_PictureRefusal::tooLarge;
        return {};
    }
    // Read a piece at a time: a file growing meanwhile is not taken whole, and a pipe is not asked for a gigabyte.
    file.seek(0);
    QByteArray bytes;
    if (!file.isSequential()) {
        bytes.reserve(static_cast<int>(file.size()));
    }
    while (bytes.size() <= largest) {
        const QByteArray piece = file.read(read_piece_bytes);
        if (piece.isEmpty()) {
            break;
        }
        bytes += piece;
    }
    if (bytes.size() > largest) {
        refusal = QVX_QT_PictureRefusal::tooLarge;
        return {};
    }
    return decode(std::move(bytes), format, largest_pixels, refusal);
}

QImage told(QImage image, QVX_QT_PictureRefusal found, QVX_QT_PictureRefusal* refusal) {
    if (refusal) {
        *refusal = found;
    }
    return image;
}

}  // namespace

QImage qvx_qt_readPictureFile(const QString& path, qint64 largest_pixels, QVX_QT_PictureRefusal* refusal) {
    QFile file;
    if (!qvx_qt_openPlainFile(file, path)) {
        return told({}, QVX_QT_PictureRefusal::noPlainFile, refusal);
    }
    QVX_QT_PictureRefusal found = QVX_QT_PictureRefusal::none;
    QImage image = read_from(file, QFileInfo(path).suffix().toLatin1(), largest_pixels, found);
    return told(std::move(image), found, refusal);
}

QImage qvx_qt_readPictureFile(QIODevice& file, qint64 largest_pixels, QVX_QT_PictureRefusal* refusal) {
    QVX_QT_PictureRefusal found = QVX_QT_PictureRefusal::none;
    QImage image = read_from(file, QByteArray(), largest_pixels, found);
    if (found == QVX_QT_PictureRefusal::noPicture) {
        file.seek(0);
    }
    return told(std::move(image), found, refusal);
}

QImage qvx_qt_readPictureData(const QByteArray& bytes, const QByteArray& format, qint64 largest_pixels,
                              QVX_QT_PictureRefusal* refusal) {
    QVX_QT_PictureRefusal found = QVX_QT_PictureRefusal::none;
    QImage image = decode(bytes, format, largest_pixels, found);
    return told(std::move(image), found, refusal);
}
