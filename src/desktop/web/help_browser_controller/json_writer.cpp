/*
 * Builds JSON text by appending to one string, compact or indented. Brackets raise and lower the
 * level, key() puts separator, line break and indentation before a field, and values are appended
 * bare. The caller must keep the order, a key before each field's value and an end for each begin,
 * as nothing here checks it.
 */
#include "json_writer.h"

#include <array>

namespace qvx::help {
namespace {

constexpr int indent_per_level = 4;

// Taken as unsigned, so UTF-8 bytes from 0x80 up are not below 0x20 and pass unchanged.
void append_escaped(std::string& text, unsigned char byte) {
    static constexpr char hex_digits[] = "0123456789ABCDEF";
    switch (byte) {
        case '\b':
            text += "\\b";
            return;
        case '\t':
            text += "\\t";
            return;
        case '\n':
            text += "\\n";
            return;
        case '\f':
            text += "\\f";
            return;
        case '\r':
            text += "\\r";
            return;
        case '"':
            text += "\\\"";
            return;
        case '\\':
            text += "\\\\";
            return;
        default:
            break;
    }
    if (byte < 0x20) {
        text += "\\u00";
        text += hex_digits[byte >> 4];
        text += hex_digits[byte & 0x0F];
        return;
    }
    text += static_cast<char>(byte);
}

}  // namespace

void JsonWriter::begin_object() {
    open('{');
}

void JsonWriter::end_object() {
    close('}');
}

void JsonWriter::begin_array() {
    open('[');
}

void JsonWriter::end_array() {
    close(']');
}

void JsonWriter::key(std::string_view name) {
    if (!first_field_) {
        text_ += pretty_ ? ", " : ",";
    }
    first_field_ = false;
    line_break();
    string_value(name);
    text_ += pretty_ ? ": " : ":";
}

void JsonWriter::string_value(std::string_view bytes) {
    text_ += '"';
    for (const char byte : bytes) {
        append_escaped(text_, static_cast<unsigned char>(byte));
    }
    text_ += '"';
}

void JsonWriter::bool_value(bool value) {
    text_ += value ? "true" : "false";
}

void JsonWriter::null_value() {
    text_ += "null";
}

void JsonWriter::open(char bracket) {
    text_ += bracket;
    ++level_;
    first_field_ = true;
}

void JsonWriter::close(char bracket) {
    // Lowered before the line break: after a filled element's fields at 12 blanks, the brace
    // stands at 8 and the bracket at 4.
    --level_;
    line_break();
    text_ += bracket;
    // The closed value was a field of the enclosing object, so the next key there needs a comma.
    // This lets one flag serve all levels.
    first_field_ = false;
}

void JsonWriter::line_break() {
    if (pretty_) {
        text_ += '\n';
        text_.append(static_cast<std::size_t>(level_ * indent_per_level), ' ');
    }
}

}  // namespace qvx::help
