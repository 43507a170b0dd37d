/*
 * Keeps one entry per distinct bar and draws its picture only when it is first asked for. A caller
 * passes a bar to `index`, keeps the position, and later passes that to `image`. Positions stay
 * valid because entries are only appended.
 */
#include "rebar_image_cache.h"

#include <bond/bond.h>
#include <qvx/model/cad/create_pixmap.h>

namespace quorvex::model::cad {
namespace {

// The fields that decide what a bar's picture looks like, as bytes.
std::string look_key(const Rebar& bar) {
    // Starts from a default bar and copies only what shapes the drawing, so bars that differ in
    // other fields, such as their mark, get equal bytes.
    Rebar look;
    look.shape_code = bar.shape_code;
    // Shape scripts draw the legs from the exact dimensions and label them with the rounded ones.
    look.parameters_exact = bar.parameters_exact;
    look.parameters_rounded = bar.parameters_rounded;
    look.start_hook = bar.start_hook;
    look.end_hook = bar.end_hook;
    look.end_treatment_start = bar.end_treatment_start;
    look.end_treatment_end = bar.end_treatment_end;
    look.geometry = bar.geometry;
    // The mandrel rounds the picture's bends.
    look.standard_bend_diameter = bar.standard_bend_diameter;
    const bond::blob bytes = bond::serialize(look);
    const auto span = bytes.span();
    return std::string(reinterpret_cast<const char*>(span.data()), span.size());
}

}  // namespace

std::string draw_bar(const Rebar& bar, const std::optional<std::filesystem::path>& code_folder,
                     const CreateImageOptions& image_options, const qvx::units::FormatOptionsCollection& unit_options) {
    if (code_folder)
        return qvx::model::cad::create_pixmap(bar, code_folder->string(), image_options, unit_options);
    // Clears the shape code on a copy, so the caller's bar keeps its own.
    Rebar from_geometry = bar;
    from_geometry.shape_code = nullptr;
    return qvx::model::cad::create_pixmap(from_geometry, std::string(), image_options, unit_options);
}

std::string picture_type(const std::string& bytes) {
    return bytes.rfind("\xFF\xD8\xFF", 0) == 0 ? "image/jpeg" : "image/png";
}

RebarImageCache::RebarImageCache(const CreateImageOptions& image_options,
                                 const qvx::units::FormatOptionsCollection& unit_options)
    : m_image_options(image_options), m_unit_options(unit_options) {}

std::size_t RebarImageCache::index(const Rebar& bar) {
    // A bar of code "99" skips both the lookup and the map, so each call for one adds a new entry.
    const bool shares = !(bar.shape_code && *bar.shape_code == "99");
    std::string key;
    if (shares) {
        key = look_key(bar);
        const auto found = m_positions.find(key);
        if (found != m_positions.end())
            return found->second;
    }
    const std::size_t position = m_entries.size();
    m_entries.push_back({bar, false, {}});
    if (shares)
        m_positions.emplace(std::move(key), position);
    return position;
}

const std::string& RebarImageCache::image(std::size_t position,
                                          const std::optional<std::filesystem::path>& code_folder) {
    // The returned reference points into the vector, so it holds only until `index` adds another
    // bar. An unknown position throws std::out_of_range.
    Entry& entry = m_entries.at(position);
    if (!entry.rendered) {
        entry.bytes = draw_bar(entry.bar, code_folder, m_image_options, m_unit_options);
        // Set only after drawing succeeded: an exception leaves the entry undrawn and the next
        // call tries again. Once set, `code_folder` no longer matters.
        entry.rendered = true;
    }
    return entry.bytes;
}

}  // namespace quorvex::model::cad
