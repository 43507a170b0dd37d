// The SGRP index of the elements: each element's list of the SGRPs that name it, and its summary print.

#include <algorithm>

#include "qvx/d/structure/groups.h"
#include "qvx/d/structure/lookup.h"
#include "qvx/d/structure/node_tables.h"
#include "qvx/q/printer.h"
#include "../system/slot_database.h"

namespace qvx::d::structure {
namespace {

constexpr std::int32_t sgrp_key_high = 37;
/// A member record's first word is its element kind (an SGRP's head record has its number there); the
/// members follow.
constexpr std::size_t kind_word = 0;
constexpr Word first_private_kind = 1000;

/// One element kind that SGRPs can name: how its table is built and searched, and its elements' SGRP lists.
struct IndexedKind {
    Word code;
    const char* name;
    void (*build)(int slot);
    int (*find)(const C_SYSTEM&, int number);
    std::size_t (*size)(const C_SYSTEM&);
    int (*highest)(const C_SYSTEM&);
    C_ELEMENT& (*element)(C_SYSTEM&, std::size_t index);
    ElementKind kind;
};

template <auto table>
std::size_t table_size(const C_SYSTEM& system) {
    return (system.*table).size();
}

/// The highest element number of the table (0 for an empty one); the table is in ascending order of numbers.
template <auto table>
int table_highest(const C_SYSTEM& system) {
    const auto& elements = system.*table;
    return elements.empty() ? 0 : elements.back().NR;
}

template <auto table>
C_ELEMENT& table_element(C_SYSTEM& system, std::size_t index) {
    return (system.*table)[index];
}

/// The position of element `number` in the slot's own table, which is the table its SGRP list is added to.
template <auto table>
int table_position(const C_SYSTEM& system, int number) {
    return FIND_ELEMENT(system.*table, number);
}

template <auto table>
IndexedKind indexed(Word code, const char* name, void (*build)(int), ElementKind kind) {
    return {code, name, build, &table_position<table>, &table_size<table>, &table_highest<table>, &table_element<table>,
            kind};
}

const IndexedKind indexed_kinds[] = {
    indexed<&C_SYSTEM::BEAM>(100, "BEAM", [](int slot) { QDB_INI_BEAM(std::nullopt, slot); }, ElementKind::beam),
    indexed<&C_SYSTEM::TRUS>(150, "TRUS", [](int slot) { QDB_INI_TRUS(std::nullopt, slot); }, ElementKind::truss),
    indexed<&C_SYSTEM::CABL>(160, "CABL", [](int slot) { QDB_INI_CABL(std::nullopt, slot); }, ElementKind::cable),
    indexed<&C_SYSTEM::SPRI>(170, "SPRI", [](int slot) { QDB_INI_SPRI(std::nullopt, slot); }, ElementKind::spring),
    indexed<&C_SYSTEM::QUAD>(200, "QUAD", [](int slot) { QDB_INI_QUAD(std::nullopt, slot); }, ElementKind::quad),
    indexed<&C_SYSTEM::BRIC>(300, "BRIC", [](int slot) { QDB_INI_BRIC(std::nullopt, slot); }, ElementKind::brick),
};

/// Adds SGRP position `position` to every element that `record` lists.
void SGRP_LIST_ADD2ELEMENT_DATA(int slot, std::span<const int> record, int position) {
    const auto kind = std::find_if(std::begin(indexed_kinds), std::end(indexed_kinds),
                                   [&](const IndexedKind& entry) { return entry.code == record[kind_word]; });
    if (kind == std::end(indexed_kinds)) {
        return;
    }
    kind->build(slot);
    C_SYSTEM& system = system_slot(slot);
    SGRP_LIST_ITERATOR_T members;
    members.SGRP_LIST_ITERATOR_INIT(record, static_cast<int>(record.size()));
    members.ceiling = kind->highest(system);
    while (members.SGRP_LIST_ITERATOR_NEXT()) {
        const int found = kind->find(system, members.ICUR);
        if (found > 0) {
            ADD_SGRP(kind->element(system, static_cast<std::size_t>(found - 1)).SGRP_IDX, position);
        }
    }
}

}  // namespace

void ADD_SGRP(std::vector<int>& list, int value) {
    if (std::find(list.begin(), list.end(), value) == list.end()) {
        list.push_back(value);
    }
}

void QDB_INI_SGRP(std::optional<int> system, std::optional<int> kind_filter) {
    const int slot = system ? QDB_MAP(system) : ICUR_SYST();
    if (slot < 0 || slot >= system_slot_count) {
        return;
    }
    const std::vector<int> sgrps = system_slot(slot).SGRP_LIST;
    const Word filter = kind_filter.value_or(0);
    for (std::size_t index = 0; index < sgrps.size(); ++index) {
        for (const q::Record& record : slot_records(slot, {sgrp_key_high, sgrps[index]})) {
            const Word kind = record.size() > kind_word ? record[kind_word] : 0;
            if (kind == 0 || (filter != 0 && kind != filter) || kind >= first_private_kind) {
                continue;
            }
            SGRP_LIST_ADD2ELEMENT_DATA(slot, record, static_cast<int>(index + 1));
        }
    }
    map_current_system();
}

void SGRP_PRINT_ELEMENTDATA() {
    if (!LU_PRINT()) {
        return;
    }
    q::LinePrinter& printer = q::line_printer();
    printer.text("Summary of SGRP element data, initialized by QDB_INI_SGRP()");
    printer.end();
    printer.text(std::string(59, '-'));
    printer.end();
    C_SYSTEM& system = mapped_system();
    for (const IndexedKind& kind : indexed_kinds) {
        const std::size_t count =
            std::min(kind.size(system), static_cast<std::size_t>(std::max(system.block(kind.kind).count, 0)));
        for (std::size_t index = 0; index < count; ++index) {
            const C_ELEMENT& element = kind.element(system, index);
            if (element.SGRP_IDX.empty()) {
                continue;
            }
            printer.text(kind.name);
            printer.integer(element.NR, 8);
            printer.end();
            for (const int position : element.SGRP_IDX) {
                printer.text("    SGRP-idx");
                printer.integer(position, 5);
                printer.end();
            }
        }
    }
}

}  // namespace qvx::d::structure
