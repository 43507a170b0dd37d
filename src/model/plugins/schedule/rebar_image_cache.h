#pragma once
// Pictures of bars, drawn once for every distinct bar of a table.

#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "cad_types.h"
#include "units_format_types.h"

namespace quorvex::model::cad {

/// Bars look alike when their shape code, rounded dimensions, hooks, end treatments and geometry are equal;
/// such bars share one picture. Bars of shape code "99" (drawn from their geometry alone) never share.
class RebarImageCache {
  public:
    RebarImageCache(const CreateImageOptions& image_options, const qvx::units::FormatOptionsCollection& unit_options);

    /// The position of the bar's picture, adding the bar when no bar like it is held.
    std::size_t index(const Rebar& bar);

    /// The encoded picture of the bar at `position`, drawn on first use with the shape scripts of
    /// `code_folder`, or from the bar's geometry alone without one. Empty bytes mean that there was nothing
    /// to draw; that is kept as well.
    const std::string& image(std::size_t position, const std::optional<std::filesystem::path>& code_folder);

  private:
    struct Entry {
        Rebar bar;
        bool rendered = false;
        std::string bytes;
    };

    std::vector<Entry> m_entries;
    std::unordered_map<std::string, std::size_t> m_positions;
    CreateImageOptions m_image_options;
    qvx::units::FormatOptionsCollection m_unit_options;
};

/// The picture of `bar`, drawn with the scripts of `code_folder`, or from the bar's geometry alone without one.
/// Empty when there is nothing to draw.
std::string draw_bar(const Rebar& bar, const std::optional<std::filesystem::path>& code_folder,
                     const CreateImageOptions& image_options, const qvx::units::FormatOptionsCollection& unit_options);

/// The media type of encoded picture bytes: "image/jpeg" for a JPEG file, else "image/png".
std::string picture_type(const std::string& bytes);

}  // namespace quorvex::model::cad
