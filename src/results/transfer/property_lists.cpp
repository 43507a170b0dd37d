/*
 * Stores record words as named values, relying on emplace to refuse a key that is already there.
 */
#include "property_lists.h"

namespace quorvex::model {

void insert_properties(const QdbRecord& record, std::span<const NamedWord> list,
                       std::map<std::string, double>& properties) {
    for (const NamedWord& word : list) {
        if (!properties.emplace(word.key, record.real(word.offset)).second) {
            return;
        }
    }
}

}  // namespace quorvex::model
