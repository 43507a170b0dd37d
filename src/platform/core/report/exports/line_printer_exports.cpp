// The line printer's C face: forwarders to the process's line printer.

#include <cstring>

#include "qvx/q/text.h"
#include "qvx/report/c_api.h"
#include "qvx/report/line_printer.h"

using qvx::report::line_printer;

namespace {

// A null pointer becomes an empty view, because building a string_view from null is undefined. The
// view borrows the caller's characters and copies nothing.
std::string_view text_of(const char* text) {
    return text ? std::string_view(text) : std::string_view();
}

/// Runs `call`; only a failed allocation can throw, and it is dropped at this border.
template <class Call>
void guarded(Call&& call) noexcept {
    // An exception must not unwind into C callers, and leaving this noexcept function would end
    // the process. The caller is not told that the call was dropped.
    try {
        call();
    } catch (...) {
    }
}

}  // namespace

extern "C" {

void qvx_prt_init(void) {
    guarded([] { line_printer().reset(); });
}

int qvx_report_start(int) {
    // Stays false when the call throws, so a dropped exception answers 1 like a refused start; 0
    // means started.
    bool started = false;
    guarded([&] { started = qvx::report::start_report_module(); });
    return started ? 0 : 1;
}

void qvx_prt_text(int column, const char* text, int symbol, int width, int attributes) {
    guarded([&] { line_printer().text(column, text_of(text), symbol, width, attributes); });
}

void qvx_prt_char(int character, int count) {
    guarded([&] { line_printer().repeat(static_cast<char32_t>(character), count); });
}

// The argument is ignored: each call ends one line, whatever number is passed.
void qvx_prt_posi(int) {
    guarded([] { line_printer().end_line(); });
}

void qvx_prt_nl(int count) {
    guarded([&] { line_printer().new_lines(count); });
}

void qvx_prt_ueber_init(void) {
    guarded([] { line_printer().clear_headings(); });
}

void qvx_prt_ueber_text(int column, const char* text, int symbol, int width, int attributes) {
    guarded([&] { line_printer().heading_text(column, text_of(text), symbol, width, attributes); });
}

void qvx_prt_ueber_char(int character, int count) {
    guarded([&] { line_printer().heading_repeat(static_cast<char32_t>(character), count); });
}

// Unlike qvx_prt_nl, this ignores its count, so a caller wanting several heading lines must call
// it once for each.
void qvx_prt_ueber_nl(int) {
    guarded([] { line_printer().end_heading(); });
}

void qvx_prt_eject(int) {
    guarded([] { line_printer().eject(); });
}

void qvx_prt_newpage(int lines, int) {
    guarded([&] { line_printer().need_lines(lines); });
}

void qvx_prt_temp_clear(void) {
    line_printer().clear_temporary();
}

void qvx_prt_temp_text(int column, const char* text, int symbol, int width, int attributes) {
    guarded([&] { line_printer().temporary_text(column, text_of(text), symbol, width, attributes); });
}

void qvx_prt_temp_char(int character, int count) {
    guarded([&] { line_printer().temporary_repeat(static_cast<char32_t>(character), count); });
}

int qvx_prt_temp_getline(char* buffer, int size) {
    if (!buffer || size <= 0) return 0;
    const std::string& line = line_printer().temporary();
    // One byte is held back for the terminator: a size of 10 leaves 9 for text, and a size of 1
    // yields an empty string. The answer counts bytes without the terminator.
    const std::size_t length = qvx::q::whole_characters(line, static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, line.data(), length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}
}
