/*
 * Orders boost::any values through a supplied function; an empty one trips an assertion on
 * construction and compares as false.
 */
#include "qvx/editors/any_predicates.h"

#include "support/assertion.h"

namespace qvx::qt {

AnyLess::AnyLess(AnyLessFn less) : m_fn(std::move(less)) {
    if (!m_fn) {
        QVX_EDITORS_ASSERT("m_fn", detail::kAnyPredicatesSource, 72);
    }
}

bool AnyLess::operator()(const boost::any& a, const boost::any& b) const {
    return m_fn && m_fn(a, b);
}

}  // namespace qvx::qt
