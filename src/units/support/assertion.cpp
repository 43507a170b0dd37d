/*
 * Hands a failed check to the assertion service, collecting condition, source position and named
 * values in one report object that lives until the function returns.
 */
#include "support/assertion.h"

#include <qvx/assert/smart_assert.h>

namespace qvx::units::v1::detail {

void report_failed_check(const char* condition, const char* file, int line,
                         std::initializer_list<CheckedValue> values) {
    qvx::smartassert::SmartAssert report{std::string(condition)};
    report.setFileContext(file, line);
    for (const CheckedValue& value : values)
        report.printValue(value.value, std::string(value.name));
}

}  // namespace qvx::units::v1::detail
