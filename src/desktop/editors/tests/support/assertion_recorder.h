#pragma once

// Collects the assertions that the code under test reports, in place of the report on standard error.

#include <qvx/assert/smart_assert.h>

#include <string>
#include <vector>

namespace qvx::qt::testing {

/// While it lives, every assertion reported is kept as its expression text; the recorder is process-wide,
/// so one lives at a time.
class AssertionRecorder {
  public:
    AssertionRecorder() {
        expressions().clear();
        qvx::smartassert::SmartAssert::regHandlerFn(&record);
    }
    ~AssertionRecorder() { qvx::smartassert::SmartAssert::unregHandlerFn(&record); }
    AssertionRecorder(const AssertionRecorder&) = delete;
    AssertionRecorder& operator=(const AssertionRecorder&) = delete;

    /// The expressions reported so far, as UTF-8, and forgets them.
    std::vector<std::string> take() {
        std::vector<std::string> taken;
        taken.swap(expressions());
        return taken;
    }

  private:
    static std::vector<std::string>& expressions() {
        static std::vector<std::string> all;
        return all;
    }
    static void record(const qvx::smartassert::SmartAssertContext& context) {
        const std::wstring& expression = context.getExpression();
        expressions().emplace_back(expression.begin(), expression.end());
    }
};

}  // namespace qvx::qt::testing
