/*
 * Turns a failed check of the access layer into a smart assertion that carries the fixed source
 * name, the caller's line number, the named values and the level.
 */
#include "report.h"

namespace qvx::qdb::report {

namespace {
constexpr char source_file[] = "qdb++/src/qdb";
}

void raise(AssertionLevel level, const char* expression, int line, const std::string& message,
           std::initializer_list<Value> values) {
    // The braces matter: with parentheses around `expression` this would declare a function, not
    // an object.
    smartassert::SmartAssert assertion(std::string{expression});
    assertion.setFileContext(source_file, line);
    for (const auto& [name, value] : values) {
        assertion.printStreamedValue(name, value);
    }
    // Set before the early return, since a report without a message, such as that of `readBlob` on
    // a closed database, never reaches the switch.
    assertion.context().setLevel(level);
    if (message.empty()) {
        return;
    }
    switch (level) {
        case AssertionLevel::warning:
            assertion.warning(message);
            break;
        case AssertionLevel::debug:
            assertion.debug(message);
            break;
        case AssertionLevel::error:
            assertion.error(message);
            break;
        case AssertionLevel::fatal:
            assertion.fatal(message);
            break;
    }
}

}  // namespace qvx::qdb::report
