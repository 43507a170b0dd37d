#pragma once
// The line printer of report output: programs build text lines piece by piece, with heading lines repeated atop
// each page, and the printer writes them into the report being written, or, without one, to the core
// library's line sink.
//
// It follows the core library's numbered settings: 200 lines per page (9999 or 0: endless), 206 characters per
// line (longer body lines are cut; 0: no limit), 910 the number of running head lines, whose texts are the program
// texts 2000, 2001, ..., and 210 the report unit, the writer workstation the lines go to while it is positive.
// It keeps setting 201, the lines still free on the page, up to date. Columns and widths count as the report
// browser lays a line out: markup tags take none and are never cut, a character outside the basic plane takes two.
//
// In the report a body line is a text line of code 1 (a title bold), a page feed a page-break control record.
// A page's running head and heading lines, as heading control records, come before its first line, so heading
// lines set after a page feed head that page; a heading line ended on a page already begun is written as a
// body line before the next line of that page, unless a page feed comes first, and heads every later page.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qvx::report {

class ReportWriter;

class LinePrinter {
  public:
    /// The number of lines per page that means endless.
    static constexpr int endless = 9999;
    /// The attribute bit of a title.
    static constexpr int title_attribute = 32;
    /// The symbol code of a text that names a symbol ("D": the diameter sign).
    static constexpr int symbol_text = 1;

    /// Empties the lines and starts the first page.
    void reset();

    /// Appends `text` (UTF-8) to the body line: first blanks up to `column` (from 1; 0 appends where it is),
    /// the text padded or cut to `width` columns when that is positive. With `symbol` 1 the text names a
    /// symbol; attribute 32 makes the line a title.
    void text(int column, std::string_view text, int symbol, int width, int attributes);
    /// Appends `count` copies of the character `character` (a code point).
    void repeat(char32_t character, int count);
    /// Ends the body line.
    void end_line();
    /// Writes `count` empty lines (one for 0).
    void new_lines(int count);
    /// Starts a new page: a page feed; the running head and the heading lines follow with its first line.
    void eject();
    /// Starts a new page unless `lines` lines are still free on this one.
    void need_lines(int lines);

    /// The heading lines atop each page, built as the body line is.
    void clear_headings();
    void heading_text(int column, std::string_view text, int symbol, int width, int attributes);
    void heading_repeat(char32_t character, int count);
    void end_heading();

    /// The temporary line, built as the body line is and read back by the caller.
    void clear_temporary() { temporary_.clear(); }
    void temporary_text(int column, std::string_view text, int symbol, int width, int attributes);
    void temporary_repeat(char32_t character, int count);
    const std::string& temporary() const { return temporary_; }

    /// The lines still free on the page; `endless` without a page length.
    int free_lines() const;

  private:
    struct Line {
        std::string text;
        bool title = false;
    };
    static void append(Line& line, int column, std::string_view text, int symbol, int width, int attributes);
    void write(const Line& line);
    void write_heading(const std::string& text);
    void page_start();
    void write_unwritten_headings();
    void write_body(const Line& line);
    void publish_free_lines() const;
    ReportWriter* report() const;

    Line body_;
    Line heading_;
    std::vector<Line> headings_;
    std::string temporary_;
    std::size_t unwritten_headings_ = 0;  ///< the last headings, ended on this page and not written yet
    int lines_on_page_ = 0;
    bool page_started_ = false;
};

/// The process's line printer, used by the exported print calls.
LinePrinter& line_printer();

/// Starts a module of the report being written on the report unit (setting 210): its directory entry, a
/// module header with the program's version (setting 999), today's date as yymmdd, the release year and the
/// program's name (program text 1000), and a fresh first page. False when no report is being written.
bool start_report_module();

/// Receives a copy of every line the printer writes (running heads, heading and body lines, empty lines; no
/// page feeds), in UTF-8 and whether or not a report is being written.
using LineHook = std::function<void(std::string_view line)>;

/// Installs `hook` (an empty one removes it) and returns the hook it replaces.
LineHook set_line_hook(LineHook hook);

}  // namespace qvx::report
