#pragma once

// The assertions of the access layer: every report names the layer's source file and a line of its own, so
// that a handler can tell them apart or ignore some.

#include <initializer_list>
#include <string>
#include <utility>

#include "qvx/assert/smart_assert.h"

namespace qvx::qdb::report {

using smartassert::AssertionLevel;

/// A named integer shown with a report.
using Value = std::pair<const char*, long long>;

/// Reports the failed check `expression` at `line` with `message` (none when empty) and `values`.
void raise(AssertionLevel level, const char* expression, int line, const std::string& message,
           std::initializer_list<Value> values = {});

}  // namespace qvx::qdb::report
