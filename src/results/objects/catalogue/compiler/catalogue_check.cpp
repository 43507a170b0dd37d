// The compiled catalogue against the record layouts.

#include "catalogue_check.h"

#include <algorithm>
#include <cctype>

#include "record_positions.h"

namespace qvx::dbo::catalogue {
namespace {

// Compares the compiled catalogue with the expected word position of each item and gathers one
// text per mismatch. Heads and items are matched through `sameKey`, so letter case makes no
// difference. The walk goes from the expected positions to the table, so items that only the table
// has are not reported.
bool sameKey(const std::string& a, const char* b) {
    const std::string other(b);
    return a.size() == other.size() && std::equal(a.begin(), a.end(), other.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

std::vector<std::string> checkRecordPositions(const CompiledCatalogue& catalogue) {
    std::vector<std::string> faults;
    for (const RecordPosition& expected : recordPositions()) {
        const auto head = std::find_if(catalogue.heads.begin(), catalogue.heads.end(),
                                       [&](const TableHead& h) { return sameKey(h.record, expected.record); });
        const std::string name = std::string(expected.record) + "." + expected.item;
        if (head == catalogue.heads.end()) {
            // A missing head gives one text for each of its expected items, as the search is
            // repeated for each position.
            faults.push_back(name + ": the table has no head " + expected.record);
            continue;
        }
        const auto item = std::find_if(head->positions.begin(), head->positions.end(),
                                       [&](const auto& entry) { return sameKey(entry.first, expected.item); });
        if (item == head->positions.end()) {
            faults.push_back(name + ": the table has no such item");
        } else if (static_cast<std::size_t>(item->second) != expected.word) {
            // Both words go into the text, the table's first, since a shift usually starts at an
            // earlier item's count.
            faults.push_back(name + ": at word " + std::to_string(item->second) + ", its record layout has it at " +
                             std::to_string(expected.word));
        }
    }
    return faults;
}

}  // namespace qvx::dbo::catalogue
