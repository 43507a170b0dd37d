#pragma once
// The columns that a report line takes on the page. The report browser lays a line out one column for each
// UTF-16 unit of the text it shows, so a character outside the basic plane takes two; the markup tags that it
// reads ("<b>", "</red>", "<EDIT:...>" and the others it knows) take none, and "<<" and ">>" stand for one
// bracket each. Any other "<...>" is text.

#include <cstddef>
#include <string>
#include <string_view>

namespace qvx::report {

/// The columns that the UTF-8 line `text` takes on the page.
std::size_t shown_columns(std::string_view text);

/// `text` cut to what `columns` columns show: the characters past them go, and with them a character the cut would
/// part (a letter with its accents, an emoji with its skin tone); the markup tags stay whole, those after the cut
/// too, so that a closing tag is never lost. `text` itself when it fits.
std::string within_columns(std::string_view text, std::size_t columns);

}  // namespace qvx::report
