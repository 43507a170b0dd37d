#pragma once

// Orderings of `boost::any` values, which have no comparison of their own.

#include <boost/any.hpp>
#include <boost/function.hpp>

namespace qvx::qt {

/// A strict ordering of values, supplied by whoever builds a control over them.
using AnyLessFn = boost::function<bool(const boost::any&, const boost::any&)>;

/// Compares values with a copy of an ordering function, so that values can key a std::map. Built from an
/// empty function it reports an assertion, and then orders nothing before anything.
class AnyLess {
  public:
    explicit AnyLess(AnyLessFn less);
    bool operator()(const boost::any& a, const boost::any& b) const;

  private:
    AnyLessFn m_fn;
};

}  // namespace qvx::qt
