#pragma once

// Collects the assertions raised while it lives, as (level, expression, line). The manager's reports name its own
// source; the file engine's name the engine's file, so a log of them takes any.

#include <string>
#include <tuple>
#include <vector>

#include "qvx/assert/smart_assert.h"

namespace qvx::qdb::test {

using smartassert::AssertionLevel;

struct Raised {
    AssertionLevel level;
    std::wstring expression;
    int line;
    friend bool operator==(const Raised&, const Raised&) = default;
};

class AssertionLog {
  public:
    enum class Source { manager, any };

    explicit AssertionLog(Source source = Source::manager) {
        raised().clear();
        any_source() = source == Source::any;
        smartassert::SmartAssert::regHandlerFn(&collect);
    }
    ~AssertionLog() { smartassert::SmartAssert::unregHandlerFn(&collect); }
    AssertionLog(const AssertionLog&) = delete;
    AssertionLog& operator=(const AssertionLog&) = delete;

    const std::vector<Raised>& entries() const { return raised(); }
    /// The messages and values of the last report.
    static std::vector<std::wstring>& last_messages() {
        static std::vector<std::wstring> messages;
        return messages;
    }

  private:
    static std::vector<Raised>& raised() {
        static std::vector<Raised> entries;
        return entries;
    }
    static bool& any_source() {
        static bool any = false;
        return any;
    }
    static void collect(const smartassert::SmartAssertContext& context) {
        if (!any_source()) {
            EXPECT_EQ(context.getFileName(), "qdb++/src/qdb");
        }
        raised().push_back({context.getLevel(), context.getExpression(), context.getFileLine()});
        last_messages() = context.getMessages();
        for (const auto& [name, value] : context.getValuePairs()) {
            last_messages().push_back(name + L"=" + value);
        }
    }
};

}  // namespace qvx::qdb::test
