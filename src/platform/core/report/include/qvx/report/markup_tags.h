#pragma once
// The markup tags of report lines, for every program that writes, lays out or measures them. A tag runs from "<"
// to the next ">" with no blank, tab or "<" inside; the known ones below switch bold, italic, underline and the
// pen colour, or enclose an edit field whose value the reader may change, and are matched without regard to case.
// An edit field's begin tag is any tag whose text starts with "edit" (its description follows a ":"); its end tag
// is "</edit>". Any other "<...>" is text.

#include <string_view>

namespace qvx::report {

/// The ids of the known tags; an end tag has the negative id of its begin tag.
namespace markup_tag {
inline constexpr int bold = 1;
inline constexpr int italic = 2;
inline constexpr int underline = 3;
inline constexpr int edit_field = 6;
inline constexpr int red = 7;
inline constexpr int green = 8;
inline constexpr int blue = 9;
}  // namespace markup_tag

struct MarkupTagName {
    std::string_view name;
    int id;
};

/// The known tags by the name between their brackets.
inline constexpr MarkupTagName markup_tag_names[] = {
    {"b", markup_tag::bold},          {"i", markup_tag::italic}, {"u", markup_tag::underline},
    {"edit", markup_tag::edit_field}, {"red", markup_tag::red},  {"green", markup_tag::green},
    {"blue", markup_tag::blue},
};

/// The id of the tag whose text between "<" and ">" is `inner` (UTF-8, "/" first for an end tag): the begin tag's
/// id, its negative for an end tag, 0 for a tag these names do not know.
int markup_tag_id(std::string_view inner);

}  // namespace qvx::report
