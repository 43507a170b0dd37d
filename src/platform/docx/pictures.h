#pragma once
// What a picture's bytes say about it: its file type and the size it is shown at.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvex::docx {

struct PictureKind {
    std::string extension;     ///< "png" or "jpeg"
    std::string content_type;  ///< "image/png" or "image/jpeg"
};

struct PictureInfo {
    PictureKind kind;
    /// Shown size in English Metric Units (914400 to the inch), from the pixel size and the resolution.
    std::int64_t width_emu = 0;
    std::int64_t height_emu = 0;
};

/// The type and shown size of a PNG or JPEG picture; empty for other bytes or a picture without a size.
/// The resolution is the file's own (PNG "pHYs" in dots per metre, JPEG JFIF density), else 96 dpi.
std::optional<PictureInfo> inspect_picture(std::string_view bytes);

}  // namespace quorvex::docx
