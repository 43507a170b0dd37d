#include "qvx/assert/smart_assert.h"

#include <algorithm>
#include <exception>
#include <iostream>
#include <mutex>
#include <stdexcept>

#include "qvx/os/broken_pipe.h"
#include "qvx/os/debugger.h"
#include "utf8.h"

namespace qvx::smartassert {

std::map<AssertionLevel, std::deque<HandlerFn>> SmartAssert::ms_handlers;
AssertFilter SmartAssert::ms_filter;
std::atomic<bool> SmartAssert::ms_cancel = false;

namespace {

constexpr AssertionLevel all_levels[] = {AssertionLevel::warning, AssertionLevel::debug, AssertionLevel::error,
                                         AssertionLevel::fatal};

std::string utf8_report(const SmartAssertContext& context) {
    std::ostringstream report;
    context.toStream(report);
    return report.str();
}

// Wide text reaches standard error as UTF-8 through the narrow stream: a single write to the wide stream
// would silence every later narrow write there. A standard error whose reader has gone loses the report, and the
// program goes on. One that refuses the report (a non-blocking pipe that is full) would leave the stream failed,
// and every later report and line of the program's own lost: the stream keeps the state it had.
void write_default_report(const SmartAssertContext& context) {
    const std::string report = utf8_report(context);
    const qvx::os::BrokenPipeHeldOff held_off;
    static std::mutex one_report_at_a_time;  // so that the state kept is none of another report's
    const std::lock_guard lock(one_report_at_a_time);
    const std::ios_base::iostate state = std::cerr.rdstate();
    std::cerr << report << std::flush;
    std::cerr.clear(state);
    qvx::os::write_debugger_output(report);
}

void remove_first(std::deque<HandlerFn>& handlers, HandlerFn handler) {
    const auto found = std::find(handlers.begin(), handlers.end(), handler);
    if (found != handlers.end())
        handlers.erase(found);
}

}  // namespace

SmartAssert::~SmartAssert() noexcept(false) {
    const auto handlers = ms_handlers.find(context_.getLevel());
    if (handlers == ms_handlers.end()) {
        write_default_report(context_);
    } else {
        // A handler may register or remove handlers: the report goes to those registered when it began.
        const std::deque<HandlerFn> registered = handlers->second;
        for (const HandlerFn handler : registered)
            handler(context_);
    }
    // An exception thrown while another unwinds the stack would end the program.
    if (ms_cancel.exchange(false) && std::uncaught_exceptions() == 0)
        throw std::runtime_error(utf8_report(context_));
}

SmartAssert& SmartAssert::setFileContext(const std::string& file, int line) {
    context_.setFileName(file);
    context_.setFileLine(line);
    return *this;
}

SmartAssert& SmartAssert::msg(const std::string& text) {
    return msg(widen(text));
}

SmartAssert& SmartAssert::msg(const std::wstring& text) {
    context_.addMessage(L"Message    : " + text);
    return *this;
}

SmartAssert& SmartAssert::printValue(const std::string& value, const std::string& name) {
    return printValue(value, widen(name));
}

SmartAssert& SmartAssert::printValue(const std::string& value, const std::wstring& name) {
    context_.addValuePair(name, widen(value));
    return *this;
}

void SmartAssert::addLevelMessage(AssertionLevel level, const std::wstring& message) {
    static const std::map<AssertionLevel, std::wstring> prefixes = {
        {AssertionLevel::warning, L"Warning    : "},
        {AssertionLevel::debug, L"Debug      : "},
        {AssertionLevel::error, L"Error      : "},
        {AssertionLevel::fatal, L"Fatal      : "},
    };
    context_.addMessage(prefixes.at(level) + message);
    context_.setLevel(level);
}

void SmartAssert::warning(const std::string& message) {
    addLevelMessage(AssertionLevel::warning, widen(message));
}
void SmartAssert::warning(const std::wstring& message) {
    addLevelMessage(AssertionLevel::warning, message);
}
void SmartAssert::debug(const std::string& message) {
    addLevelMessage(AssertionLevel::debug, widen(message));
}
void SmartAssert::debug(const std::wstring& message) {
    addLevelMessage(AssertionLevel::debug, message);
}
void SmartAssert::error(const std::string& message) {
    addLevelMessage(AssertionLevel::error, widen(message));
}
void SmartAssert::error(const std::wstring& message) {
    addLevelMessage(AssertionLevel::error, message);
}
void SmartAssert::fatal(const std::string& message) {
    addLevelMessage(AssertionLevel::fatal, widen(message));
}
void SmartAssert::fatal(const std::wstring& message) {
    addLevelMessage(AssertionLevel::fatal, message);
}

void SmartAssert::regHandlerFn(HandlerFn handler) {
    for (const AssertionLevel level : all_levels)
        regHandlerFn(level, handler);
}

void SmartAssert::regHandlerFn(AssertionLevel level, HandlerFn handler) {
    ms_handlers[level].push_back(handler);
}

void SmartAssert::unregHandlerFn(HandlerFn handler) {
    for (auto& [level, handlers] : ms_handlers)
        remove_first(handlers, handler);
}

void SmartAssert::unregHandlerFn(AssertionLevel level, HandlerFn handler) {
    const auto handlers = ms_handlers.find(level);
    if (handlers != ms_handlers.end())
        remove_first(handlers->second, handler);
}

void SmartAssert::ignore_file(const char* file) {
    if (file != nullptr)
        ms_filter.files[file] = -1;
}

void SmartAssert::ignore_file_line(const char* file, int line) {
    if (file == nullptr)
        return;
    const auto [entry, added] = ms_filter.files.try_emplace(file, line);
    if (!added && entry->second != line)
        entry->second = -1;
}

void SmartAssert::ignore_level(AssertionLevel level) {
    ms_filter.levels.push_back(level);
}

bool SmartAssert::is_ignored(const SmartAssertContext& context) {
    const auto& levels = ms_filter.levels;
    if (std::find(levels.begin(), levels.end(), context.getLevel()) != levels.end())
        return true;
    const auto file = ms_filter.files.find(context.getFileName());
    if (file == ms_filter.files.end())
        return false;
    return file->second < 0 || file->second == context.getFileLine();
}

void SmartAssert::cancel() {
    ms_cancel = true;
}

void qvx_assert_stderr_handler(const SmartAssertContext& context) {
    if (!SmartAssert::is_ignored(context))
        write_default_report(context);
}

}  // namespace qvx::smartassert
