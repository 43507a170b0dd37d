#pragma once

#include <compare>
#include <cstddef>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qvx::q {

/// Who a variable belongs to and its name. Names are kept without trailing blanks, so the 16-character
/// blank-padded names of the records and the short names of formulas meet. A name keeps the case it was
/// written in, but two names that differ only in the case of their letters name one variable.
///
/// The variables of the text input language have owner 0 and the scope number as their `axis`.
struct VariableName {
    int owner = 0;
    int axis = 0;
    std::string name;

    friend std::weak_ordering operator<=>(const VariableName& left, const VariableName& right);
    friend bool operator==(const VariableName& left, const VariableName& right) {
        return (left <=> right) == std::weak_ordering::equivalent;
    }
};

/// The value that marks an undefined value, also an undefined element of a list.
inline constexpr double undefined_value = -99999.0;

/// The highest element index a list may have: its elements run from 0 to this index.
inline constexpr std::size_t highest_list_index = 99999;

/// The scope of the functions of the text input language: lists that hold the packed text "TAB(X,Y)".
inline constexpr int function_scope = 99999;

/// One variable: its values, and what the text input language keeps beside them.
struct Variable {
    /// Element 0 is the base value (a scalar has only that); an element equal to `undefined_value` is undefined.
    std::vector<double> values;
    bool list = false;  ///< a list variable, also when it holds a single element
    int unit = 0;       ///< the unit id of the values; 0 or less: none
    std::string comment;
};

/// Named values that the procedural routines publish and formulas read, and the variables of the text input
/// language with their scopes.
///
/// A variable holds a list of values: element 0 is its base value (a scalar has only that), elements 1 and up
/// are further values, such as the stations of a list.
class VariableStore {
  public:
    using Entry = std::pair<const VariableName, Variable>;

    /// Without an element, the variable becomes exactly `values`. With one, `values` are written from that
    /// element on, and the elements before stay (missing ones read 0). Unit and comment stay.
    void set(const VariableName& name, std::span<const double> values, std::optional<std::size_t> element = {});

    /// Makes `variable` the variable of `name`, which then keeps the case `name` is written in.
    void put(const VariableName& name, Variable variable);

    /// The variable's values, or null when it is not set.
    const std::vector<double>* find(const VariableName& name) const;
    /// The whole variable, or null when it is not set.
    const Variable* variable(const VariableName& name) const;

    /// Element `element` of the variable, if it is set and has that element.
    std::optional<double> value(const VariableName& name, std::size_t element = 0) const;

    /// Forgets every variable of `owner` and `axis`.
    void erase(int owner, int axis);
    /// Forgets the variables of `owner` and `axis` whose names match `pattern`, in which "*" stands for any
    /// run of characters and "?" for one; letters match in either case. Answers how many were forgotten.
    std::size_t erase_matching(int owner, int axis, std::string_view pattern);
    void clear();

    /// The variable at 1-based `position` among those of `owner`, ordered by scope and then name; null past
    /// the last.
    const Entry* at_position(int owner, std::size_t position) const;
    /// Every variable of `owner`, ordered by scope and then name.
    std::vector<const Entry*> entries(int owner) const;
    /// The first variable of `owner` in any scope whose name is `name`, or null.
    const Entry* find_in_any_scope(int owner, std::string_view name) const;

    /// The name of a scope of the text input language; empty when it has none.
    std::string scope_name(int scope) const;
    /// Names a scope; an empty name takes its name away.
    void set_scope_name(int scope, std::string_view name);
    const std::map<int, std::string>& scope_names() const { return scope_names_; }

  private:
    using Variables = std::map<VariableName, Variable>;

    /// What the last look-ups found: the variables at the last few positions asked for, so that an editor reading
    /// lists element by element, one or several in turn, finds each at once, and the variable last found by name.
    /// Forgotten at every change of the variables, and never copied: a copy's variables are others.
    struct Lookups {
        struct AtPosition {
            int owner = 0;
            std::size_t position = 0;
            Variables::const_iterator entry;
        };
        struct ByName {
            int owner = 0;
            std::string name;
            const Entry* entry = nullptr;
        };
        /// As many lists as a table reads side by side.
        static constexpr std::size_t positions_kept = 4;

        Lookups() = default;
        Lookups(const Lookups&) {}
        Lookups& operator=(const Lookups&) {
            positions.clear();
            by_name.reset();
            return *this;
        }

        std::vector<AtPosition> positions;  ///< the latest last
        std::optional<ByName> by_name;
    };

    /// Keeps `entry` as found at `position`, in place of the oldest kept where all places are taken.
    void remember_position(int owner, std::size_t position, Variables::const_iterator entry) const;

    Variables variables_;
    std::map<int, std::string> scope_names_;
    mutable Lookups lookups_;
};

/// The process's own variable store, which the procedural routines and formulas use. It is also the store of
/// the work database's text input variables.
VariableStore& variables();

/// `name` as the store keeps it: without trailing blanks.
VariableName variable_name(int owner, int axis, std::string_view name);

/// Whether `name` matches `pattern` ("*" any run of characters, "?" one), letters in either case.
bool matches_pattern(std::string_view name, std::string_view pattern);

}  // namespace qvx::q
