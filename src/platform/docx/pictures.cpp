/*
 * Works out a picture's kind and shown size from its header data, without decoding any pixels.
 * inspect_picture offers the bytes first to the PNG reader and then to the JPEG reader; each
 * checks the signature, then walks chunks or segments until it has what it needs. Both give pixel
 * counts with a resolution that stays at 96 dpi unless the file states a usable one, and to_emu
 * turns the two into a length.
 */
#include "pictures.h"

#include <cmath>

namespace quorvex::docx {
namespace {

constexpr double emu_per_inch = 914400;
constexpr double default_dpi = 96;
constexpr double metres_per_inch = 0.0254;
constexpr double centimetres_per_inch = 2.54;

struct Raster {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    double dpi_x = default_dpi;
    double dpi_y = default_dpi;
};

// The caller must have checked that `length` bytes, at most 4, lie at `at`. Without the cast a
// byte such as 0xFF could sign-extend over the higher bytes.
std::uint32_t big_endian(std::string_view bytes, std::size_t at, int length) {
    std::uint32_t value = 0;
    for (int i = 0; i < length; ++i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

std::optional<Raster> read_png(std::string_view bytes) {
    constexpr std::string_view signature = "\x89PNG\r\n\x1a\n";
    if (bytes.substr(0, signature.size()) != signature) {
        return std::nullopt;
    }
    std::optional<Raster> raster;
    for (std::size_t at = signature.size(); at + 8 <= bytes.size();) {
        const std::uint32_t length = big_endian(bytes, at, 4);
        const std::string_view type = bytes.substr(at + 4, 4);
        const std::size_t data = at + 8;
        // Comparing with the bytes left, rather than adding to `data`, cannot overflow. Size and
        // density precede the image data, so the walk can end at IDAT.
        if (length > bytes.size() - data || type == "IDAT" || type == "IEND") {
            break;
        }
        if (type == "IHDR" && length >= 8) {
            raster = Raster{big_endian(bytes, data, 4), big_endian(bytes, data + 4, 4)};
        } else if (type == "pHYs" && length >= 9 && raster && bytes[data + 8] == 1) {  // unit 1: the metre
            const std::uint32_t per_metre_x = big_endian(bytes, data, 4);
            const std::uint32_t per_metre_y = big_endian(bytes, data + 4, 4);
            if (per_metre_x > 0 && per_metre_y > 0) {
                // 11811 dots per metre give 11811 * 0.0254 = 299.9994 dpi.
                raster->dpi_x = per_metre_x * metres_per_inch;
                raster->dpi_y = per_metre_y * metres_per_inch;
            }
        }
        at = data + length + 4;  // the chunk's CRC follows its data
    }
    return raster;
}

// C4, C8 and CC lie in the same range but start no frame, so they hold no picture size.
bool is_frame_start(unsigned char marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

void read_jfif_density(std::string_view segment, Raster& raster) {
    if (segment.size() < 12 || segment.substr(0, 5) != std::string_view("JFIF\0", 5)) {
        return;
    }
    const auto unit = static_cast<unsigned char>(segment[7]);
    const double x = big_endian(segment, 8, 2);
    const double y = big_endian(segment, 10, 2);
    if (x <= 0 || y <= 0 || (unit != 1 && unit != 2)) {
        return;
    }
    // 118 dots per centimetre become 118 * 2.54 = 299.72 dpi. Unit 0 gives just an aspect ratio,
    // so 96 dpi stays.
    const double scale = unit == 1 ? 1 : centimetres_per_inch;
    raster.dpi_x = x * scale;
    raster.dpi_y = y * scale;
}

std::optional<Raster> read_jpeg(std::string_view bytes) {
    if (bytes.size() < 3 || bytes.substr(0, 3) != "\xFF\xD8\xFF") {
        return std::nullopt;
    }
    Raster raster;
    for (std::size_t at = 2; at + 4 <= bytes.size();) {
        if (static_cast<unsigned char>(bytes[at]) != 0xFF) {
            return std::nullopt;
        }
        const auto marker = static_cast<unsigned char>(bytes[at + 1]);
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // markers without a segment
            at += 2;
            continue;
        }
        // The length counts its own two bytes but not the marker, hence `length - 2` for the
        // content and `2 + length` to the next marker. A value below 2 would wrap the subtraction.
        const std::uint32_t length = big_endian(bytes, at + 2, 2);
        if (length < 2 || at + 2 + length > bytes.size() || marker == 0xDA) {
            return std::nullopt;  // truncated, or image data before any frame header
        }
        const std::string_view segment = bytes.substr(at + 4, length - 2);
        if (marker == 0xE0) {
            read_jfif_density(segment, raster);
        } else if (is_frame_start(marker) && segment.size() >= 5) {
            // A sample precision byte comes first, then height before width.
            raster.height = big_endian(segment, 1, 2);
            raster.width = big_endian(segment, 3, 2);
            return raster;
        }
        at += 2 + length;
    }
    return std::nullopt;
}

// 192 pixels at 96 dpi give 192 * 914400 / 96 = 1828800, two inches. `dpi` must not be 0; the
// readers keep their default when a file states 0.
std::int64_t to_emu(std::uint32_t pixels, double dpi) {
    return std::llround(pixels * emu_per_inch / dpi);
}

}  // namespace

std::optional<PictureInfo> inspect_picture(std::string_view bytes) {
    std::optional<Raster> raster = read_png(bytes);
    PictureKind kind{"png", "image/png"};
    if (!raster) {
        raster = read_jpeg(bytes);
        kind = {"jpeg", "image/jpeg"};
    }
    if (!raster || raster->width == 0 || raster->height == 0) {
        return std::nullopt;
    }
    return PictureInfo{kind, to_emu(raster->width, raster->dpi_x), to_emu(raster->height, raster->dpi_y)};
}

}  // namespace quorvex::docx
