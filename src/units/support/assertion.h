#pragma once

// Failed checks of the units library, reported through the assertion service.

#include <initializer_list>
#include <string>

namespace qvx::units::v1::detail {

struct CheckedValue {
    const char* name;
    std::string value;
};

/// Reports that `condition` failed at the file and line, with the given values, and returns: the caller
/// decides how to go on.
void report_failed_check(const char* condition, const char* file, int line,
                         std::initializer_list<CheckedValue> values = {});

}  // namespace qvx::units::v1::detail
