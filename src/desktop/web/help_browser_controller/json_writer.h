#pragma once
// A small JSON writer for the help requests' two layouts (see help_request_json.h). Library printers
// cannot make the indented layout, whose separators are a comma and a blank before the line break.

#include <string>
#include <string_view>

namespace qvx::help {

class JsonWriter {
  public:
    explicit JsonWriter(bool pretty) : pretty_(pretty) {}

    void begin_object();
    void end_object();
    /// Opens the array of a filled optional element; it holds one value and needs no separators.
    void begin_array();
    void end_array();

    /// Starts the next field of the current object: separator, line break, the key and the colon.
    void key(std::string_view name);

    void string_value(std::string_view bytes);
    void bool_value(bool value);
    void null_value();

    const std::string& text() const { return text_; }

  private:
    void open(char bracket);
    void close(char bracket);
    void line_break();

    bool pretty_;
    int level_ = 0;
    bool first_field_ = true;
    std::string text_;
};

}  // namespace qvx::help
