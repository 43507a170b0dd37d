#pragma once

// The lists and tables a formula reads by element: muparser calls them as functions with their data.

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "qvx/q/variables.h"

namespace qvx::q {

/// One list that a formula reads by element, "#H(2)": the element is its argument rounded to the nearest
/// whole number. An element that is missing or undefined sets the flag and reads 0.
struct ListAccess {
    const std::vector<double>* values = nullptr;
    bool* undefined = nullptr;

    static double element(void* data, double index);
};

/// One table, list Y over list X, interpolated linearly; beyond either end it answers the end's value. Only
/// elements defined in both lists take part; a table without any sets the flag and reads 0. An argument that is
/// not a number reads as it is.
struct TableAccess {
    std::vector<std::pair<double, double>> points;  ///< (x, y) by rising x
    bool* undefined = nullptr;

    static double interpolate(void* data, double x);
};

/// The lists and tables of one evaluation, which outlive the parser that calls them.
class FormulaTables {
  public:
    ListAccess& add_list(const std::vector<double>& values);
    TableAccess& add_table(const std::vector<double>& x, const std::vector<double>& y);
    bool undefined_element() const { return undefined_; }

  private:
    std::deque<ListAccess> lists_;
    std::deque<TableAccess> tables_;
    bool undefined_ = false;
};

/// The two list names of a table variable, whose values hold the packed text "TAB(X,Y)"; none for any other
/// text, also for a table with a third list, which the language does not define.
struct TableLists {
    std::string x;
    std::string y;
};
std::optional<TableLists> table_lists(const Variable& table);

/// The text a table variable holds.
std::string table_text(const Variable& table);

}  // namespace qvx::q
