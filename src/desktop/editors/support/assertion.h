#pragma once

// How the editors report a programming error: a debug-level assertion with the check's text, the short
// source name of the report and its line, after which the operation goes on with its fallback.
//
//     if (!(minimum < maximum)) {
//         QVX_EDITORS_ASSERT("m_min < m_max", kSource, 41).printStreamedValue("m_min", minimum);
//     }
//
// The assertion reports at the end of the statement. The source names ("qt/src/validators") and lines
// are report texts that the people who read the reports know, not paths of this tree.

#include <qvx/assert/smart_assert.h>

#include <boost/any.hpp>

#define QVX_EDITORS_ASSERT(expression_text, source_name, line) \
    ::qvx::smartassert::makeSmartAssert(expression_text).setFileContext(source_name, line)

namespace qvx::qt::detail {

inline constexpr const char* kValidatorsSource = "qt/src/validators";
inline constexpr const char* kIntegerValidatorSource = "qt/inc/integer_validator";
inline constexpr const char* kValidatorFactorySource = "qt/src/default_validator_factory";
inline constexpr const char* kEditorFactorySource = "qt/src/default_editor_factory";
inline constexpr const char* kControlsSource = "qt/src/controls";
inline constexpr const char* kControlsHeaderSource = "qt/inc/controls";
inline constexpr const char* kAnyPredicatesSource = "base/any_predicates";

/// The name of the type a value holds, as the reports show it.
inline const char* held_type_name(const boost::any& value) {
    return value.type().name();
}

}  // namespace qvx::qt::detail
