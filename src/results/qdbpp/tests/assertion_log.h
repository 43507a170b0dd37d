#pragma once

// Collects the assertions raised while it lives, as (level, expression, line).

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
    AssertionLog() {
        raised().clear();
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
    static void collect(const smartassert::SmartAssertContext& context) {
        EXPECT_EQ(context.getFileName(), "qdb++/src/qdb");
        raised().push_back({context.getLevel(), context.getExpression(), context.getFileLine()});
        last_messages() = context.getMessages();
        for (const auto& [name, value] : context.getValuePairs()) {
            last_messages().push_back(name + L"=" + value);
        }
    }
};

}  // namespace qvx::qdb::test
