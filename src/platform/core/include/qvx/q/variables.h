#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace qvx::q {

/// Who a variable belongs to and its name. Names are kept without trailing blanks, so the 16-character
/// blank-padded names of the records and the short names of formulas meet.
struct VariableName {
    int owner = 0;
    int axis = 0;
    std::string name;

    friend auto operator<=>(const VariableName&, const VariableName&) = default;
};

/// Named values that the procedural routines publish and formulas read.
///
/// A variable holds a list of values: element 0 is its base value (a scalar has only that), elements 1 and up
/// are further values, such as the stations of a list.
class VariableStore {
  public:
    /// Without an element, the variable becomes exactly `values`. With one, `values` are written from that
    /// element on, and the elements before stay (missing ones read 0).
    void set(const VariableName& name, std::span<const double> values, std::optional<std::size_t> element = {});

    /// The variable's values, or null when it is not set.
    const std::vector<double>* find(const VariableName& name) const;

    /// Element `element` of the variable, if it is set and has that element.
    std::optional<double> value(const VariableName& name, std::size_t element = 0) const;

    /// Forgets every variable of `owner` and `axis`.
    void erase(int owner, int axis);
    void clear() { variables_.clear(); }

  private:
    std::map<VariableName, std::vector<double>> variables_;
};

/// The process's own variable store, which the exported calls and formulas use.
VariableStore& variables();

/// `name` as the store keeps it: without trailing blanks.
VariableName variable_name(int owner, int axis, std::string_view name);

}  // namespace qvx::q
