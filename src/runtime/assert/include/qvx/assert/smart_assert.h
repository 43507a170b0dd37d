#pragma once
// Levelled run-time assertions.
//
// A failed check builds a SmartAssert from the check's text, gives it the source file and line and a
// message, and lets it go out of scope; its destructor reports it:
//
//     constexpr const char* reported_source = "results/src/table";
//     if (!(index >= 0)) {
//         qvx::smartassert::makeSmartAssert("index >= 0").setFileContext(reported_source, __LINE__).debug("no row");
//     }
//
// The source is a name the report is known by; __FILE__ would name the folder this copy was built in, which
// differs between builds and from what filters and readers look for.
//
// The report goes to the handlers registered for the assertion's level or, when none was ever registered
// for that level, to standard error and the debugger. An assertion never stops the program, whatever its
// level, unless a handler calls SmartAssert::cancel().

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace qvx::smartassert {

enum class AssertionLevel : std::int32_t { warning = 0, debug = 1, error = 2, fatal = 3 };

/// Narrow text read as UTF-8, as wide text; each byte that starts no UTF-8 character is written "\xHH".
std::wstring widen(std::string_view utf8_text);

/// What one failed check reports: the expression, where it stands, messages, named values and a level.
class SmartAssertContext {
  public:
    /// The expression is read as UTF-8. The line is -1 and the level debug until set.
    explicit SmartAssertContext(const std::string& expression);
    explicit SmartAssertContext(const std::wstring& expression);

    const std::string& getFileName() const { return file_name_; }
    void setFileName(const std::string& file_name) { file_name_ = file_name; }
    int getFileLine() const { return file_line_; }
    void setFileLine(int line) { file_line_ = line; }
    AssertionLevel getLevel() const { return level_; }
    void setLevel(AssertionLevel level) { level_ = level; }
    const std::wstring& getExpression() const { return expression_; }
    const std::vector<std::wstring>& getMessages() const { return messages_; }
    /// The named values, in the order of their names.
    const std::map<std::wstring, std::wstring>& getValuePairs() const { return value_pairs_; }

    /// Appends a line to the report; an empty text is dropped.
    void addMessage(const std::wstring& text);
    /// Sets the value shown under `name`, replacing an earlier one; a pair with an empty name is dropped.
    void addValuePair(const std::wstring& name, const std::wstring& value);
    /// The same with both texts read as UTF-8.
    void addValuePair(const std::string& name, const std::string& value);

    /// Writes the report: a frame of 79 "=", the level and "ASSERTION FAILED:" (with " (ignored)" when the
    /// ignore rules cover it), 79 "-", the expression, the file and line when a file is set, the messages,
    /// the named values and 79 "=" again, each line ending in "\n". Control characters in the texts are written
    /// as escapes ("\n", "\x1b", "\u0085"; see qvx::text::with_controls_escaped), so that each stays on its line
    /// and none reaches a terminal as a command; backslashes stay as they are.
    void toStream(std::wostream& out) const;
    /// The same report as UTF-8.
    void toStream(std::ostream& out) const;

  private:
    std::string file_name_;
    int file_line_ = -1;
    std::map<std::wstring, std::wstring> value_pairs_;
    std::vector<std::wstring> messages_;
    std::wstring expression_;
    AssertionLevel level_ = AssertionLevel::debug;
};

using HandlerFn = void (*)(const SmartAssertContext&);

/// Files and levels whose assertions count as ignored (see SmartAssert::is_ignored).
struct AssertFilter {
    /// File name to line; a negative line stands for every line of the file.
    std::map<std::string, int> files;
    std::deque<AssertionLevel> levels;
};

/// One failed check. It reports when destroyed; a copy reports again on its own.
///
/// The handlers and ignore rules are process-wide and unlocked: set them up before other threads raise
/// assertions.
class SmartAssert {
  public:
    explicit SmartAssert(const std::string& expression) : context_(expression) {}
    explicit SmartAssert(const std::wstring& expression) : context_(expression) {}
    SmartAssert(const SmartAssert&) = default;
    SmartAssert& operator=(const SmartAssert&) = delete;

    /// Reports the assertion. After cancel(), it then throws std::runtime_error with the report as UTF-8.
    ~SmartAssert() noexcept(false);

    /// `file` is shown as given and compared as given by the ignore rules.
    SmartAssert& setFileContext(const std::string& file, int line);

    /// Adds "Message    : " and the text to the report.
    SmartAssert& msg(const std::string& text);
    SmartAssert& msg(const std::wstring& text);

    /// Adds the named value text to the report.
    SmartAssert& printValue(const std::string& value, const std::string& name);
    SmartAssert& printValue(const std::string& value, const std::wstring& name);

    /// Adds the value, as a wide stream writes it (narrow text is read as UTF-8), under `name`.
    template <typename T>
    SmartAssert& printStreamedValue(const std::string& name, const T& value) {
        if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            context_.addValuePair(widen(name), widen(value));
        } else {
            std::wostringstream text;
            text << value;
            context_.addValuePair(widen(name), text.str());
        }
        return *this;
    }

    /// Each adds its prefix ("Warning    : ", "Debug      : ", "Error      : ", "Fatal      : ") and the
    /// message to the report, and sets the level.
    void warning(const std::string& message);
    void warning(const std::wstring& message);
    void debug(const std::string& message);
    void debug(const std::wstring& message);
    void error(const std::string& message);
    void error(const std::wstring& message);
    void fatal(const std::string& message);
    void fatal(const std::wstring& message);

    SmartAssertContext& context() { return context_; }
    const SmartAssertContext& context() const { return context_; }

    /// Adds the handler to every level, after those registered before. A level with a registered handler
    /// reports only through its handlers from then on, even after they are all unregistered.
    static void regHandlerFn(HandlerFn handler);
    static void regHandlerFn(AssertionLevel level, HandlerFn handler);
    /// Removes the first registration of the handler at every level, or at the one level.
    static void unregHandlerFn(HandlerFn handler);
    static void unregHandlerFn(AssertionLevel level, HandlerFn handler);

    /// Ignores every assertion of the file. A null pointer does nothing.
    static void ignore_file(const char* file);
    /// Ignores the file's assertions at `line`. One line per file is kept: a second, different line
    /// widens the rule to the whole file. A null pointer does nothing.
    static void ignore_file_line(const char* file, int line);
    static void ignore_level(AssertionLevel level);
    /// True if the assertion's level, its file or its file and line is ignored.
    static bool is_ignored(const SmartAssertContext& context);

    /// Makes the next assertion destroyed, on any thread, throw after its report.
    static void cancel();

  private:
    void addLevelMessage(AssertionLevel level, const std::wstring& message);

    SmartAssertContext context_;

    static std::map<AssertionLevel, std::deque<HandlerFn>> ms_handlers;
    static AssertFilter ms_filter;
    static std::atomic<bool> ms_cancel;
};

inline SmartAssert makeSmartAssert(const char* expression) {
    return SmartAssert(std::string(expression));
}

/// A handler that writes the report as the default one does, unless the assertion is ignored.
void qvx_assert_stderr_handler(const SmartAssertContext& context);

}  // namespace qvx::smartassert
