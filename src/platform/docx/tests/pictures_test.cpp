/*
 * Builds small PNG and JPEG byte strings in memory and checks what inspect_picture makes of them.
 * The big-endian writers feed the builders, which assemble signature, headers and markers without
 * real image data. One test compares content type and size in EMU over several resolutions; the
 * other expects an empty result for foreign, cut or sizeless input.
 */
#include "pictures.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using quorvex::docx::inspect_picture;

constexpr std::int64_t emu_per_inch = 914400;

std::string be32(std::uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

std::string be16(std::uint32_t value) {
    return {static_cast<char>(value >> 8), static_cast<char>(value)};
}

// The length counts the data alone, not type or checksum. The last four bytes only fill the
// checksum's place, so the passing cases do not depend on a right one.
std::string chunk(const std::string& type, const std::string& data) {
    return be32(static_cast<std::uint32_t>(data.size())) + type + data + "CRC!";
}

std::string png(std::uint32_t width, std::uint32_t height, const std::string& more = {}) {
    // The explicit length 5 keeps the zero bytes, which would end a plain literal; the header data
    // is then 4 + 4 + 5 = 13 bytes.
    const std::string header = be32(width) + be32(height) + std::string("\x08\x02\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1a\n") + chunk("IHDR", header) + more + chunk("IDAT", "x") + chunk("IEND", "");
}

std::string jpeg(std::uint32_t width, std::uint32_t height, const std::string& app0 = {}) {
    // Height comes before width here, the reverse of PNG.
    const std::string frame = std::string("\x08") + be16(height) + be16(width) + std::string("\x03", 1);
    std::string bytes("\xFF\xD8", 2);
    if (!app0.empty()) {
        // A segment length counts its own two bytes: the 14 bytes from jfif are written as 16, the
        // 6 of the frame as 8.
        bytes += std::string("\xFF\xE0", 2) + be16(static_cast<std::uint32_t>(app0.size() + 2)) + app0;
    }
    return bytes + std::string("\xFF\xC0", 2) + be16(static_cast<std::uint32_t>(frame.size() + 2)) + frame +
           std::string("\xFF\xDA", 2);
}

std::string jfif(int unit, std::uint32_t x, std::uint32_t y) {
    return std::string("JFIF\0\x01\x02", 7) + static_cast<char>(unit) + be16(x) + be16(y) + std::string("\0\0", 2);
}

TEST(PictureInspection, ReadsTypeAndShownSizeFromTheBytes) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* content_type;
        std::int64_t width_emu;
        std::int64_t height_emu;
    };
    // 10000 dots a metre is 254 an inch, so 508 by 254 pixels show as 2 by 1 inches; 100 dots a
    // centimetre is the same density.
    const Case cases[] = {
        {"PNG without resolution: 96 dpi", png(96, 192), "image/png", emu_per_inch, 2 * emu_per_inch},
        {"PNG at 10000 dots a metre", png(508, 254, chunk("pHYs", be32(10000) + be32(10000) + "\x01")), "image/png",
         2 * emu_per_inch, emu_per_inch},
        {"PNG with a pHYs of unknown unit", png(96, 96, chunk("pHYs", be32(1) + be32(1) + std::string(1, '\0'))),
         "image/png", emu_per_inch, emu_per_inch},
        {"JPEG without JFIF: 96 dpi", jpeg(192, 96), "image/jpeg", 2 * emu_per_inch, emu_per_inch},
        {"JPEG at 300 dpi", jpeg(300, 600, jfif(1, 300, 300)), "image/jpeg", emu_per_inch, 2 * emu_per_inch},
        {"JPEG at 100 dots a centimetre", jpeg(254, 254, jfif(2, 100, 100)), "image/jpeg", emu_per_inch, emu_per_inch},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto info = inspect_picture(c.bytes);
        // Ends the test on an empty result, which the lines below would otherwise dereference.
        ASSERT_TRUE(info);
        EXPECT_EQ(info->kind.content_type, c.content_type);
        EXPECT_EQ(info->width_emu, c.width_emu);
        EXPECT_EQ(info->height_emu, c.height_emu);
    }
}

TEST(PictureInspection, RefusesOtherAndDamagedBytes) {
    const std::string whole_png = png(10, 10);
    const std::string whole_jpeg = jpeg(10, 10);
    const std::string cases[] = {
        "",
        "GIF89a",
        whole_png.substr(0, 20),                     // cut inside the header chunk
        png(0, 10),                                  // no size
        whole_jpeg.substr(0, 6),                     // cut before the frame header
        std::string("\xFF\xD8\xFF\xDA\x00\x02", 6),  // image data before any frame header
        std::string("\xFF\xD8\xFF\xE0\xFF\xFF", 6),  // a segment longer than the file
    };
    for (const std::string& bytes : cases) {
        EXPECT_FALSE(inspect_picture(bytes)) << testing::PrintToString(bytes);
    }
}

}  // namespace
