#include <string>
#include <string_view>

#include "qvx/assert/smart_assert.h"
#include "qvx/text/controls.h"
#include "utf8.h"

namespace qvx::smartassert {
namespace {

constexpr std::size_t frame_width = 79;

std::wstring_view level_word(AssertionLevel level) {
    switch (level) {
        case AssertionLevel::warning:
            return L"WARNING LEVEL ";
        case AssertionLevel::debug:
            return L"DEBUG LEVEL ";
        case AssertionLevel::error:
            return L"ERROR LEVEL ";
        case AssertionLevel::fatal:
            return L"FATAL LEVEL ";
    }
    return L"";
}

// A text of the report kept on its line whatever it holds: a value read from a file may hold a line break, or a
// command to the terminal that shows the report.
std::wstring on_its_line(std::wstring_view text) {
    return widen(qvx::text::with_controls_escaped(detail::to_utf8(text)));
}

}  // namespace

SmartAssertContext::SmartAssertContext(const std::string& expression) : expression_(widen(expression)) {}

SmartAssertContext::SmartAssertContext(const std::wstring& expression) : expression_(expression) {}

void SmartAssertContext::addMessage(const std::wstring& text) {
    if (!text.empty())
        messages_.push_back(text);
}

void SmartAssertContext::addValuePair(const std::wstring& name, const std::wstring& value) {
    if (!name.empty())
        value_pairs_[name] = value;
}

void SmartAssertContext::addValuePair(const std::string& name, const std::string& value) {
    addValuePair(widen(name), widen(value));
}

void SmartAssertContext::toStream(std::wostream& out) const {
    const std::wstring double_rule(frame_width, L'=');
    out << double_rule << L'\n';
    out << level_word(level_) << L"ASSERTION FAILED:";
    if (SmartAssert::is_ignored(*this))
        out << L" (ignored)";
    out << L'\n' << std::wstring(frame_width, L'-') << L'\n';
    out << L"Expression : " << on_its_line(expression_) << L'\n';
    if (!file_name_.empty())
        // Plain digits whatever the stream's locale: a grouped "12,345" is no line to go to.
        out << L"File       : " << widen(qvx::text::with_controls_escaped(file_name_)) << L" @ "
            << std::to_wstring(file_line_) << L'\n';
    for (const auto& message : messages_)
        out << on_its_line(message) << L'\n';
    for (const auto& [name, value] : value_pairs_)
        out << L"     " << on_its_line(name) << L" = '" << on_its_line(value) << L"'\n";
    out << double_rule << L'\n';
}

void SmartAssertContext::toStream(std::ostream& out) const {
    std::wostringstream report;
    toStream(report);
    out << detail::to_utf8(report.view());
}

}  // namespace qvx::smartassert
