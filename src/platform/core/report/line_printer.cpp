/*
 * Builds report lines piece by piece and writes them, with page heads and page breaks, to the
 * report writer whose workstation number is in setting 210, or to the plain printer when no writer
 * is open there. Text gathers in a body, heading or temporary line; ending the body sends it
 * through `write`, which ejects a full page, starts the next with its heads and then adds headings
 * made amid the page. Headings stay listed and come again on later pages until cleared. The line
 * count, the page flag and the count of unwritten headings give the free lines, stored in setting
 * 201.
 */
#include "qvx/report/line_printer.h"

#include <ctime>

#include "qvx/q/c_api.h"
#include "qvx/q/printer.h"
#include "qvx/q/program.h"
#include "qvx/report/line_columns.h"
#include "qvx/report/workstations.h"

namespace qvx::report {

namespace {

/// The numbered settings of the printer.
constexpr int lines_per_page_setting = 200;
constexpr int free_lines_setting = 201;
constexpr int characters_per_line_setting = 206;
constexpr int report_unit_setting = 210;
constexpr int running_head_setting = 910;
constexpr int first_running_head_text = 2000;
constexpr int program_name_text = 1000;

/// The control records that the printer writes.
constexpr int heading_control = 1;
constexpr int page_break_control = 2;
constexpr int module_name_control = 10;  // "[MODUL]"
constexpr int plain_line_code = 1;
constexpr int bold_high_part = 1;

const std::string diameter_sign = "\xC3\x98";

// Encodes one character: U+20AC becomes E2 82 AC. A value from 0x110000 up gives an empty string,
// so repeating it adds nothing.
std::string utf8(char32_t character) {
    std::string bytes;
    if (character < 0x80) {
        bytes += static_cast<char>(character);
    } else if (character < 0x800) {
        bytes += static_cast<char>(0xC0 | (character >> 6));
        bytes += static_cast<char>(0x80 | (character & 0x3F));
    } else if (character < 0x10000) {
        bytes += static_cast<char>(0xE0 | (character >> 12));
        bytes += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        bytes += static_cast<char>(0x80 | (character & 0x3F));
    } else if (character < 0x110000) {
        bytes += static_cast<char>(0xF0 | (character >> 18));
        bytes += static_cast<char>(0x80 | ((character >> 12) & 0x3F));
        bytes += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        bytes += static_cast<char>(0x80 | (character & 0x3F));
    }
    return bytes;
}

// A function-local static, so the hook exists from its first use, whatever the order in which
// other statics are built.
LineHook& installed_hook() {
    static LineHook hook;
    return hook;
}

void pass_to_hook(std::string_view line) {
    if (const LineHook& hook = installed_hook()) hook(line);
}

/// The name of the module the writer has just started: the program's name and the module's ordinal in the
/// report, so that it is the same each time the program writes the report and unique within it. The chapter
/// settings of the report browser find their modules by it.
std::string module_name(const ReportWriter& writer) {
    return q::program_text(program_name_text) + "_" + std::to_string(writer.modules_started());
}

// A setting of zero or below means a report without page ends.
int lines_per_page() {
    const int lines = qvx_q_get_param(lines_per_page_setting);
    return lines <= 0 ? LinePrinter::endless : lines;
}

}  // namespace

LinePrinter& line_printer() {
    static LinePrinter printer;
    return printer;
}

// Without a writer nothing is written and the printer's state stays; with one the printer is reset
// even when a write failed.
bool start_report_module() {
    constexpr int version_setting = 999;
    constexpr int utf8_control = 19;
    const int unit = qvx_q_get_param(report_unit_setting);
    ReportWriter* writer = unit > 0 ? workstations().writer(unit) : nullptr;
    if (!writer) return false;
    const std::time_t now = std::time(nullptr);
    std::tm today{};
    localtime_r(&now, &today);
    // The date as YYMMDD: 5 March 2024 has tm_year 124 and tm_mon 2, giving 240305.
    const int date = (today.tm_year % 100) * 10000 + (today.tm_mon + 1) * 100 + today.tm_mday;
    Record header{kind::module_header, 0, {qvx_q_get_param(version_setting), date, 0, 0, 0, QVX_RELEASE_YEAR, 0, 0, 0},
                  {}, {}, q::program_text(program_name_text)};
    // The order matters: each step runs only if the one before succeeded, and the module's name is
    // made after `start_module`, so that its ordinal counts the new module.
    const bool written = writer->write(control_record(utf8_control, 0, "")) && writer->start_module() &&
                         writer->write(header) &&
                         writer->write(control_record(module_name_control, 0, module_name(*writer)));
    line_printer().reset();
    return written;
}

// Gives back the hook installed before, so that a caller can restore it later.
LineHook set_line_hook(LineHook hook) {
    std::swap(installed_hook(), hook);
    return hook;
}

// Leaves the count of unwritten headings alone: it is read only on a started page, and
// `page_start` sets it to zero first.
void LinePrinter::reset() {
    body_ = {};
    heading_ = {};
    headings_.clear();
    temporary_.clear();
    lines_on_page_ = 0;
    page_started_ = false;
    publish_free_lines();
}

// Columns count from 1 and are measured as shown, so markup tags take none. With 3 columns filled,
// column 10 adds 6 blanks; a column of 0, or one already passed, puts the text straight after what
// is there. One title piece makes the whole line a title.
void LinePrinter::append(Line& line, int column, std::string_view text, int symbol, int width, int attributes) {
    const std::size_t before = shown_columns(line.text);
    if (column > 0 && before + 1 < static_cast<std::size_t>(column)) line.text.append(column - 1 - before, ' ');
    std::string piece = symbol == symbol_text && text == "D" ? diameter_sign : std::string(text);
    // Cutting comes first, so the piece never exceeds `width` and the subtraction for the padding
    // cannot wrap below zero.
    if (width > 0) {
        piece = within_columns(piece, width);
        piece.append(width - shown_columns(piece), ' ');
    }
    line.text += piece;
    if (attributes & title_attribute) line.title = true;
}

void LinePrinter::text(int column, std::string_view text, int symbol, int width, int attributes) {
    append(body_, column, text, symbol, width, attributes);
}

void LinePrinter::repeat(char32_t character, int count) {
    for (int at = 0; at < count; ++at) body_.text += utf8(character);
}

void LinePrinter::heading_text(int column, std::string_view text, int symbol, int width, int attributes) {
    append(heading_, column, text, symbol, width, attributes);
}

void LinePrinter::heading_repeat(char32_t character, int count) {
    for (int at = 0; at < count; ++at) heading_.text += utf8(character);
}

void LinePrinter::end_heading() {
    // On a page already begun the line heads the next line written on it, unless a page feed comes first.
    if (page_started_) ++unwritten_headings_;
    headings_.push_back(std::move(heading_));
    heading_ = {};
    publish_free_lines();
}

// The count must fall with the list: `write_unwritten_headings` subtracts it from the list's size.
void LinePrinter::clear_headings() {
    headings_.clear();
    unwritten_headings_ = 0;
    heading_ = {};
    publish_free_lines();
}

// Only the text is kept between calls; a title attribute is dropped with the local line.
void LinePrinter::temporary_text(int column, std::string_view text, int symbol, int width, int attributes) {
    Line line{temporary_, false};
    append(line, column, text, symbol, width, attributes);
    temporary_ = std::move(line.text);
}

void LinePrinter::temporary_repeat(char32_t character, int count) {
    for (int at = 0; at < count; ++at) temporary_ += utf8(character);
}

// Looked up for each record rather than kept, so a changed setting or a closed workstation takes
// effect at the next write.
ReportWriter* LinePrinter::report() const {
    const int unit = qvx_q_get_param(report_unit_setting);
    return unit > 0 ? workstations().writer(unit) : nullptr;
}

// With 60 lines a page, 2 running heads and 1 heading, an unstarted page has 57 free. Once 10
// lines are written and another heading has been ended, it is 60 - 10 - 1 = 49.
int LinePrinter::free_lines() const {
    const int lines = lines_per_page();
    if (lines == endless) return endless;
    // A page that has been started but holds no line yet still owes its heads.
    const int owed = page_started_ ? static_cast<int>(unwritten_headings_)
                                   : qvx_q_get_param(running_head_setting) + static_cast<int>(headings_.size());
    return std::max(lines - lines_on_page_ - owed, 0);
}

void LinePrinter::publish_free_lines() const {
    qvx_q_set_param(free_lines_setting, free_lines());
}

void LinePrinter::write_heading(const std::string& text) {
    pass_to_hook(text);
    if (ReportWriter* writer = report()) {
        writer->write(control_record(heading_control, 0, text));
    } else {
        q::line_printer().text(text);
        q::line_printer().end();
    }
    ++lines_on_page_;
}

// Writes every listed heading, those ended on the page before included, so none is left to be
// written amid the page.
void LinePrinter::page_start() {
    page_started_ = true;
    unwritten_headings_ = 0;
    const int running = qvx_q_get_param(running_head_setting);
    for (int at = 0; at < running; ++at) write_heading(q::program_text(first_running_head_text + at));
    for (const Line& heading : headings_) write_heading(heading.text);
}

// The unwritten headings are the last ones listed: with 3 listed and 1 unwritten, only index 2 is
// written. The count is cleared before the loop because `write_body` publishes the free lines and
// would otherwise count these lines both as written and as owed.
void LinePrinter::write_unwritten_headings() {
    const std::size_t first = headings_.size() - unwritten_headings_;
    unwritten_headings_ = 0;
    // Amid a page they are lines of its body; readers show heading records only atop a page.
    for (std::size_t at = first; at < headings_.size(); ++at) write_body(headings_[at]);
}

// The page is ejected only when a further line comes, so a full last page is not followed by heads
// alone. Ejecting must precede the start test, since it clears the flag tested there.
void LinePrinter::write(const Line& line) {
    if (lines_per_page() != endless && lines_on_page_ >= lines_per_page()) eject();
    if (!page_started_) page_start();
    write_unwritten_headings();
    write_body(line);
}

// The hook gets the line already cut to the setting's width, just as the report does; a width of
// zero or below leaves it whole.
void LinePrinter::write_body(const Line& line) {
    const int longest = qvx_q_get_param(characters_per_line_setting);
    const std::string text = longest > 0 ? within_columns(line.text, longest) : line.text;
    pass_to_hook(text);
    if (ReportWriter* writer = report()) {
        writer->write(text_line_record(kind::text_line, plain_line_code, 0, line.title ? bold_high_part : 0, 0, text));
    } else {
        q::line_printer().text(text);
        q::line_printer().end();
    }
    ++lines_on_page_;
    publish_free_lines();
}

void LinePrinter::end_line() {
    write(body_);
    body_ = {};
}

// Writes at least one empty line, even for a count of 0. A body still being built is not touched
// and follows after them.
void LinePrinter::new_lines(int count) {
    for (int at = 0; at < std::max(count, 1); ++at) write({});
}

// Heads are not written here but with the next line. The hook is not told of the page break.
void LinePrinter::eject() {
    if (ReportWriter* writer = report()) {
        writer->write(control_record(page_break_control, 0, ""));
    } else {
        q::line_printer().text("\f");
        q::line_printer().end();
    }
    lines_on_page_ = 0;
    page_started_ = false;
    publish_free_lines();
}

// Heads still owed count as used, so the lines asked for are those left for the body.
void LinePrinter::need_lines(int lines) {
    if (free_lines() < lines) eject();
}

}  // namespace qvx::report
