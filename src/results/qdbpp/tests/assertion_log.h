#pragma once

// Collects the assertions raised while it lives, as (level, expression, line), and checks that each names the place
// of its source: the manager's own, or the file engine's. Neither depends on the folder the tree was built in.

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
    enum class Source { manager, file_engine };

    explicit AssertionLog(Source source = Source::manager) {
        raised().clear();
        expected_source() = source == Source::manager ? "qdb++/src/qdb" : "qdb++/plugin/opened_file";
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
    static std::string& expected_source() {
        static std::string source;
        return source;
    }
    static void collect(const smartassert::SmartAssertContext& context) {
        EXPECT_EQ(context.getFileName(), expected_source());
        raised().push_back({context.getLevel(), context.getExpression(), context.getFileLine()});
        last_messages() = context.getMessages();
        for (const auto& [name, value] : context.getValuePairs()) {
            last_messages().push_back(name + L"=" + value);
        }
    }
};

}  // namespace qvx::qdb::test
