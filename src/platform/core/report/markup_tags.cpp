#include "qvx/report/markup_tags.h"

#include <cctype>

namespace qvx::report {

namespace {

// The tag names are ASCII, so comparing ASCII letters without case is all a match needs.
bool same_letters(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t at = 0; at < a.size(); ++at)
        if (std::tolower(static_cast<unsigned char>(a[at])) != std::tolower(static_cast<unsigned char>(b[at])))
            return false;
    return true;
}

}  // namespace

int markup_tag_id(std::string_view inner) {
    const bool closing = !inner.empty() && inner.front() == '/';
    if (closing)
        inner.remove_prefix(1);
    for (const MarkupTagName& tag : markup_tag_names) {
        const bool begins_field =
            tag.id == markup_tag::edit_field && !closing && same_letters(inner.substr(0, tag.name.size()), tag.name);
        if (begins_field || same_letters(inner, tag.name))
            return closing ? -tag.id : tag.id;
    }
    return 0;
}

}  // namespace qvx::report
