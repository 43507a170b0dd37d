/*
 * Turns one log record into the single line of text that the sinks share. write_record calls one
 * writer per field, in a fixed order with separators between them, and each writer extracts its
 * own attribute and writes nothing where the record lacks it. A message passes through two steps:
 * wide text becomes UTF-8 in utf8_of, then with_controls_escaped keeps it on one line. The
 * severity test used by the sinks' filters reads the same attribute as the severity field.
 */
#include "record_layout.h"

#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <boost/log/attributes/current_thread_id.hpp>
#include <boost/log/attributes/value_extraction.hpp>
#include <boost/log/detail/default_attribute_names.hpp>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "attribute_names.h"
#include "qvx/text/controls.h"
#include "qvx/text/utf8.h"

namespace qvx::log::detail {
namespace {

constexpr std::size_t line_number_width = 7;
constexpr const char* separator = " | ";

void write_line_number(const boost::log::record_view& record, boost::log::formatting_ostream& out) {
    const auto line = boost::log::extract<unsigned int>(line_number_attribute(), record);
    if (!line)
        return;
    const std::string digits = std::to_string(*line);
    if (digits.size() < line_number_width)
        out << std::string(line_number_width - digits.size(), ' ');
    out << digits;
}

// Written as "%Y-%m-%d %T.%f": 2017-03-08 14:05:09.004211.
void write_time_stamp(const boost::log::record_view& record, boost::log::formatting_ostream& out) {
    const auto stamp = boost::log::extract<boost::posix_time::ptime>(time_stamp_attribute, record);
    // A special time, such as not_a_date_time, has no calendar fields to print.
    if (!stamp || stamp->is_special())
        return;
    const auto date = stamp->date().year_month_day();
    const auto time = stamp->time_of_day();
    // The length of a tick depends on how Boost is built. Multiplying before the integer division
    // keeps the fraction: 4,211,000 ticks at 1,000,000,000 a second give 4211, printed as 004211.
    const auto microseconds =
        time.fractional_seconds() * 1'000'000 / boost::posix_time::time_duration::ticks_per_second();
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%06lld", int(date.year), int(date.month),
                  int(date.day), int(time.hours()), int(time.minutes()), int(time.seconds()),
                  static_cast<long long>(microseconds));
    out << text;
}

void write_thread_id(const boost::log::record_view& record, boost::log::formatting_ostream& out) {
    const auto thread =
        boost::log::extract<boost::log::attributes::current_thread_id::value_type>(thread_id_attribute, record);
    if (thread)
        out << *thread;
}

void write_severity(const boost::log::record_view& record, boost::log::formatting_ostream& out) {
    // Written as a number, which logged_request_failure.cpp compares as text: its error level is
    // "3".
    const auto severity = boost::log::extract<severity_level>(severity_attribute, record);
    if (severity)
        out << std::to_string(static_cast<std::int32_t>(*severity));
}

// Records of other loggers of the process may carry narrow messages; those are taken as UTF-8, their other bytes
// written as escapes. The message
// stays on the record's line whatever it holds (a file name sent by a client, say).
void write_message(const boost::log::record_view& record, boost::log::formatting_ostream& out) {
    const auto& name = boost::log::aux::default_attribute_names::message();
    if (const auto wide = boost::log::extract<std::wstring>(name, record)) {
        out << with_controls_escaped(utf8_of(*wide));
    } else if (const auto narrow = boost::log::extract<std::string>(name, record)) {
        out << with_controls_escaped(*narrow);
    }
}

}  // namespace

// A line feed comes out as \n, while a backslash followed by the letter n comes out as \\n.
std::string with_controls_escaped(std::string_view text) {
    // A backslash is doubled first, so that one a message holds is told from those of the escapes.
    std::string doubled;
    doubled.reserve(text.size());
    for (const char character : text) {
        doubled += character;
        if (character == '\\')
            doubled += character;
    }
    return qvx::text::with_controls_escaped(doubled);
}

std::string utf8_of(std::wstring_view wide) {
    std::string text;
    text.reserve(wide.size());
    for (const wchar_t character : wide) {
        const auto code = static_cast<std::uint32_t>(character);
        // U+DCE9 goes back to the single byte 0xE9. That byte is not valid UTF-8 by itself, and
        // write_message then shows it as an escape.
        if (code >= kept_byte_base + 0x80u && code <= kept_byte_base + 0xffu) {
            text += static_cast<char>(code - kept_byte_base);
        } else if (code < 0x80) {
            text += static_cast<char>(code);
        } else if (code < 0x800) {
            text += static_cast<char>(0xc0 | (code >> 6));
            text += static_cast<char>(0x80 | (code & 0x3f));
        } else if (code < 0x10000 && (code < 0xd800 || code > 0xdfff)) {
            // U+20AC becomes E2 82 AC. Surrogates outside the kept range match no branch and are
            // dropped.
            text += static_cast<char>(0xe0 | (code >> 12));
            text += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
            text += static_cast<char>(0x80 | (code & 0x3f));
        } else if (code >= 0x10000 && code <= 0x10ffff) {
            text += static_cast<char>(0xf0 | (code >> 18));
            text += static_cast<char>(0x80 | ((code >> 12) & 0x3f));
            text += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
            text += static_cast<char>(0x80 | (code & 0x3f));
        }
    }
    return text;
}

// Separators are written even around empty fields, because record_of finds the level by counting
// them. The message comes last, so it may hold " | " itself.
void write_record(const boost::log::record_view& record, boost::log::formatting_ostream& out) {
    try {
        write_line_number(record, out);
        out << separator;
        write_time_stamp(record, out);
        out << separator;
        write_thread_id(record, out);
        out << separator;
        write_severity(record, out);
        out << separator;
        write_message(record, out);
    } catch (...) {
        // A record that cannot be formatted whole is still written, as far as it got.
    }
}

// A record with no severity, or one of another type, extracts as empty and is refused whatever the
// threshold.
bool has_severity_at_least(const boost::log::attribute_value_set& values, severity_level threshold) {
    const auto severity = boost::log::extract<severity_level>(severity_attribute, values);
    return severity && static_cast<std::int32_t>(*severity) >= static_cast<std::int32_t>(threshold);
}

}  // namespace qvx::log::detail
