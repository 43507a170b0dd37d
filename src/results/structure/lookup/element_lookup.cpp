// Elements by number in the element tables, nodes in the node tables, and the table of element kinds.

#include "qvx/d/structure/lookup.h"

#include <algorithm>
#include <cstdlib>

#include "qvx/q/core_calls.h"
#include "qvx/q/messages.h"
#include "qvx/q/settings.h"

namespace qvx::d::structure {
namespace {

// Positions in this file count from 1, which leaves 0 free to mean "not found". There is no bounds
// check here, so callers keep the position within 1 to the table size.
int number_at(const auto& elements, int position) {
    return elements[static_cast<std::size_t>(position - 1)].NR;
}

/// The window [low, high] around `number` that the bisection leaves: bounds move to the middle, not past it.
template <class Element>
std::pair<int, int> bisect(const std::vector<Element>& elements, int number) {
    // Needs a non-empty table in ascending order of numbers. For numbers 10, 20, 30, 40 and a
    // search for 25 the window goes from {1, 4} to {2, 4} to {2, 3}, which is returned.
    int low = 1;
    int high = static_cast<int>(elements.size());
    while (true) {
        const int middle = (low + high) / 2;
        const int value = number_at(elements, middle);
        // Both moves must shrink the window. Without the test on `middle`, a window of two
        // neighbours would set `low` to its own value for ever.
        if (value < number && middle > low) {
            low = middle;
        } else if (value > number && middle < high) {
            high = middle;
        } else {
            return {low, high};
        }
    }
}

// The caller has excluded the empty table, since the assertion below already reads the last
// element.
template <class Element>
int search(const std::vector<Element>& elements, int number, int mode, std::optional<int> hint) {
    const int size = static_cast<int>(elements.size());
    q::check_assertion(number_at(elements, size) > 0, "FIND_ELEMENT", {size});
    // A caller walking the elements in order mostly hits the hint or a neighbour and skips the
    // bisection. The window is clipped to the table, so a hint of 1 tests positions 1 and 2.
    if (mode == find_mode::exact && hint) {
        for (int position = std::max(*hint - 1, 1); position <= std::min(*hint + 1, size); ++position) {
            if (number_at(elements, position) == number) {
                return position;
            }
        }
    }
    const auto [low, high] = bisect(elements, number);
    // The scan runs past `high` while numbers are equal, so the last of several duplicates wins:
    // 5, 7, 7, 7, 9 searched for 7 gives position 4.
    if (mode == find_mode::exact) {
        int found = 0;
        for (int position = low; position <= size && number_at(elements, position) <= number; ++position) {
            if (number_at(elements, position) == number) {
                found = position;
            }
        }
        return found;
    }
    // A positive mode takes the last element whose number is not above the one asked for: among
    // 10, 20, 30, 40 a search for 25 gives position 2, and one for 5 gives 0.
    if (mode > 0) {
        for (int position = high; position >= low; --position) {
            if (number_at(elements, position) <= number) {
                return position;
            }
        }
        return 0;
    }
    // The remaining modes take the first element whose number is not below the one asked for: 25
    // gives position 3 in the same table, and 50 gives 0.
    for (int position = low; position <= high; ++position) {
        if (number_at(elements, position) >= number) {
            return position;
        }
    }
    return 0;
}

// Common path of the FIND functions per kind: it settles the slot, checks the slot's count against
// the table, then leaves the search to FIND_ELEMENT. The member pointer picks the table, and
// `name` labels the message and the assertion.
template <class Element>
int find_in_kind(std::vector<Element> C_SYSTEM::*table, ElementKind kind, const char* name, int number,
                 std::optional<int> mode, std::optional<int> hint, std::optional<int> system,
                 const std::vector<int>** list) {
    const int slot = system ? QDB_MAP(system) : ICUR_SYST();
    if (slot < 0 || slot >= system_slot_count) {
        return 0;
    }
    // The count is the slot's; the table is the mapped slot's, which a given system has just become.
    const int count = system_slot(slot).block(kind).count;
    const std::vector<Element>& elements = mapped_system().*table;
    if (count == 0) {
        return 0;
    }
    // A count without a table is reported, while a count of 0 is a plain "not found". This stands
    // before the assertion, which would otherwise fail on the differing sizes.
    if (elements.empty()) {
        const int values[] = {number};
        q::CORE_MESSAGE(-10, name, values);
        return 0;
    }
    q::check_assertion(count == static_cast<int>(elements.size()), name, {count, static_cast<int>(elements.size())});
    return FIND_ELEMENT(elements, number, mode, hint, list);
}

struct KindEntry {
    int code;
    const char* english;
    const char* german;
    int nodes;
    int second;
};

// The order of rows matters, because mode 0 of QDB_INFO_KWEL hands out codes by row number. A row
// put in the middle would shift the answers after it.
constexpr KindEntry element_kinds[] = {
    {21, "KINE", "KINE", 3, 6},   {100, "BEAM", "STAB", 2, 0},  {150, "TRUS", "FACH", 2, 0},
    {160, "CABL", "SEIL", 2, 0},  {170, "SPRI", "FEDE", 2, 2},  {171, "DAMP", "DAMP", 2, 2},
    {172, "MASS", "MASS", 0, 0},  {175, "FLEX", "FLEX", 6, 62}, {179, "LINK", "LINK", 2, 2},
    {180, "BOUN", "RAND", 2, 0},  {190, "PIPE", "ROHR", 4, 12}, {200, "QUAD", "QUAD", 4, 8},
    {300, "BRIC", "BRIC", 8, 232},
};

// Gives -1 without an index table, 0 for an unknown node, and otherwise the position counted from
// 1. `point` is written only if the coordinate table reaches that position, so the caller's value
// can survive a found node.
int node_position(const C_SYSTEM& system, int node, std::array<float, 3>* point) {
    const NodeTables& nodes = system.nodes;
    if (nodes.NODE_INDEX.empty()) {
        return -1;
    }
    int position = 0;
    if (node >= 1 && node <= system.MKNOT && static_cast<std::size_t>(node) < nodes.NODE_INDEX.size()) {
        // The index is subscripted by the node number itself. An entry may be negative, and only
        // its size is the position: 7 and -7 both give 7.
        position = std::abs(nodes.NODE_INDEX[static_cast<std::size_t>(node)]);
    }
    q::check_assertion(position <= system.NKNOT, "IS_NODE", {node});
    if (position != 0 && point && static_cast<std::size_t>(position) <= nodes.NODE_XYZ.size()) {
        *point = nodes.NODE_XYZ[static_cast<std::size_t>(position - 1)];
    }
    return position;
}

}  // namespace

template <class Element>
int FIND_ELEMENT(const std::vector<Element>& elements, int number, std::optional<int> mode, std::optional<int> hint,
                 const std::vector<int>** list) {
    if (elements.empty()) {
        return 0;
    }
    int position = 0;
    // A negative number is a position, not an element number: -3 gives 3 in a table of five, -6
    // gives 0. The negation is widened because the smallest int has no positive counterpart.
    if (number < 0) {
        position = -static_cast<long long>(number) <= static_cast<long long>(elements.size()) ? -number : 0;
    } else {
        position = search(elements, number, mode.value_or(find_mode::exact), hint);
    }
    // The caller's pointer changes only for a found element with a non-empty list, so set it to
    // null beforehand. It points into the element itself and lasts only as long as that table
    // stays unchanged.
    if (list && position > 0) {
        const std::vector<int>& sgrps = elements[static_cast<std::size_t>(position - 1)].SGRP_IDX;
        if (!sgrps.empty()) {
            *list = &sgrps;
        }
    }
    return position;
}

// The template's body is in this source file, so other files can link only to types instantiated
// here.
template int FIND_ELEMENT(const std::vector<C_ELEMENT>&, int, std::optional<int>, std::optional<int>,
                          const std::vector<int>**);
template int FIND_ELEMENT(const std::vector<C_BEAM>&, int, std::optional<int>, std::optional<int>,
                          const std::vector<int>**);
template int FIND_ELEMENT(const std::vector<C_TRUS>&, int, std::optional<int>, std::optional<int>,
                          const std::vector<int>**);
template int FIND_ELEMENT(const std::vector<C_SPRI>&, int, std::optional<int>, std::optional<int>,
                          const std::vector<int>**);
template int FIND_ELEMENT(const std::vector<C_QUAD>&, int, std::optional<int>, std::optional<int>,
                          const std::vector<int>**);
template int FIND_ELEMENT(const std::vector<C_BRIC>&, int, std::optional<int>, std::optional<int>,
                          const std::vector<int>**);

int FIND_BEAM(int number, std::optional<int> mode, std::optional<int> hint, std::optional<int> system,
              const std::vector<int>** list) {
    return find_in_kind(&C_SYSTEM::BEAM, ElementKind::beam, "FIND_BEAM", number, mode, hint, system, list);
}

int FIND_TRUS(int number, std::optional<int> mode, std::optional<int> hint, std::optional<int> system,
              const std::vector<int>** list) {
    return find_in_kind(&C_SYSTEM::TRUS, ElementKind::truss, "FIND_TRUS", number, mode, hint, system, list);
}

int FIND_CABL(int number, std::optional<int> mode, std::optional<int> hint, std::optional<int> system,
              const std::vector<int>** list) {
    return find_in_kind(&C_SYSTEM::CABL, ElementKind::cable, "FIND_CABL", number, mode, hint, system, list);
}

int FIND_SPRI(int number, std::optional<int> mode, std::optional<int> hint, std::optional<int> system,
              const std::vector<int>** list) {
    return find_in_kind(&C_SYSTEM::SPRI, ElementKind::spring, "FIND_SPRI", number, mode, hint, system, list);
}

int FIND_QUAD(int number, std::optional<int> mode, std::optional<int> hint, std::optional<int> system,
              const std::vector<int>** list) {
    return find_in_kind(&C_SYSTEM::QUAD, ElementKind::quad, "FIND_QUAD", number, mode, hint, system, list);
}

int FIND_BRIC(int number, std::optional<int> mode, std::optional<int> hint, std::optional<int> system,
              const std::vector<int>** list) {
    return find_in_kind(&C_SYSTEM::BRIC, ElementKind::brick, "FIND_BRIC", number, mode, hint, system, list);
}

// Reads the slot directly and leaves the mapping alone, unlike the FIND functions. A slot out of
// range gives -1, as a missing node index does.
int INFO_NODE(int node, std::array<float, 3>* point, std::optional<int> system) {
    const int slot = system.value_or(ICUR_SYST());
    if (slot < 0 || slot >= system_slot_count) {
        return -1;
    }
    return node_position(system_slot(slot), node, point);
}

int IS_NODE(int node, std::array<float, 3>* point) {
    return node_position(mapped_system(), node, point);
}

int QDB_INFO_KWEL(int code, std::optional<int> mode, std::string* name) {
    const int selected = mode.value_or(1);
    if (selected == 0) {
        return code >= 1 && code <= static_cast<int>(std::size(element_kinds))
                   ? element_kinds[static_cast<std::size_t>(code - 1)].code
                   : 0;
    }
    // Set before the search, so an unknown code leaves dashes. Mode 0 has returned by now and
    // never touches the name.
    if (name) {
        *name = "----";
    }
    const auto found = std::find_if(std::begin(element_kinds), std::end(element_kinds),
                                    [&](const KindEntry& entry) { return entry.code == code; });
    if (found == std::end(element_kinds)) {
        return -999;
    }
    if (name) {
        *name = q::settings().letter('l') != 0 ? found->english : found->german;
    }
    // Code 200 gives 4 in mode 1 and 8 in mode 2. Another mode gives -999, though the name has
    // been filled in.
    return selected == 1 ? found->nodes : (selected == 2 ? found->second : -999);
}

}  // namespace qvx::d::structure
