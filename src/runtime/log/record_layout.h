#pragma once
// The text of one log record, the same for every sink.

#include <boost/log/attributes/attribute_value_set.hpp>
#include <boost/log/core/record_view.hpp>
#include <boost/log/utility/formatting_ostream.hpp>
#include <string>
#include <string_view>

#include "qvx/log/record.h"

namespace qvx::log::detail {

/// Writes the record as "line | time stamp | thread | severity | message", without a line end:
///     "      5 | 2017-03-08 14:05:09.004211 | 0x00007f3a1c2b5740 | 0 | Starting"
/// The line number is right-aligned in 7 characters, the message is written as UTF-8. A value that the
/// record lacks is left out, its separators stay. Never throws: on an error the text so far is kept.
void write_record(const boost::log::record_view& record, boost::log::formatting_ostream& out);

/// Where a narrow message holds a byte that starts no UTF-8 character, its wide text holds this plus the byte.
constexpr wchar_t kept_byte_base = 0xdc00;

/// `wide` in UTF-8, with each byte kept at `kept_byte_base` as that byte; other values that are no character are
/// left out.
std::string utf8_of(std::wstring_view wide);

/// `text` (UTF-8) with every character that could end or bend a log line written as an escape, so that a message
/// never starts a line a reader would take for a record of its own: "\n", "\r", "\t", "\xHH" for the other
/// control characters below 32 and 127, "\uHHHH" for U+0080 to U+009F and the line and paragraph separators
/// U+2028 and U+2029, "\xHH" for each byte that starts no UTF-8 character, and a backslash doubled, "\\". Everything
/// else stays as it is.
std::string with_controls_escaped(std::string_view text);

/// True if the record carries a severity of ours that is `threshold` or more.
bool has_severity_at_least(const boost::log::attribute_value_set& values, severity_level threshold);

}  // namespace qvx::log::detail
