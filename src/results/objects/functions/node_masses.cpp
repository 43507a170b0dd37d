// Sums of node masses.

#include <algorithm>
#include <bit>
#include <vector>

#include <qvx/results/record_layouts.h>

#include "database/qdb_calls.h"
#include "qvx/dbo/record_functions.h"

namespace {

using namespace qvx::dbo;
using qvx::results::records::NodeMassRecord;
using qvx::results::records::NodeMassShortRecord;

constexpr std::int32_t mass_key_high = 172;
// Callers choose the long output form by setting mass->node below this mark: -101 asks for it,
// while -100 and above get the short form.
constexpr int long_form_mark = -100;
constexpr int first_plain_type_above = 1000;

namespace class_bit {
constexpr int class_0 = 0x1;
constexpr int class_1 = 0x2;
constexpr int class_2 = 0x4;
}  // namespace class_bit

/// The words of a record kind: how long its records are, or none for a type without masses.
std::optional<std::size_t> record_words(int type) {
    // Types 0 and 1 have the long layout, and type 2 and types from 1001 up the short one. Types 3
    // to 1000 and negative types get no length, so nothing is read for them.
    if (type == 0 || type == 1) {
        return sizeof(NodeMassRecord) / sizeof(qdb::Word);
    }
    if (type == 2 || type > first_plain_type_above) {
        return sizeof(NodeMassShortRecord) / sizeof(qdb::Word);
    }
    return std::nullopt;
}

/// Adds record words `from` to `to` (inclusive) to the sums from word `into` on, each only when the record
/// held it.
void add_words(const std::vector<qdb::Word>& record, std::size_t length, int from, int to, int into,
               massStruct& sums) {
    // `into` counts from 1, hence the -1 in the index: words 11 to 17 with into 19 land in
    // values[18] to values[24]. `length` counts words, so a record of length 5 adds its word 4 but
    // not its word 5.
    for (int word = from; word <= to; ++word) {
        if (length >= static_cast<std::size_t>(word) + 1) {
            sums.values[into + (word - from) - 1] += std::bit_cast<float>(record[static_cast<std::size_t>(word)]);
        }
    }
}

void add_long_record(const std::vector<qdb::Word>& record, std::size_t length, int classes, int modulus,
                     massStruct& sums) {
    // With modulus 10 a stored 12 counts as class 2; a modulus of 0 or less compares the stored
    // word as it is.
    const int mass_class = modulus > 0 ? record[1] % modulus : record[1];
    // Class 2 has sums of its own, while classes 0 and 1 share theirs. A record whose class bit is
    // not set in `classes` adds nothing.
    if (mass_class == 2 && (classes & class_bit::class_2)) {
        add_words(record, length, 2, 10, 1, sums);
        add_words(record, length, 11, 17, 19, sums);
    } else if ((mass_class == 0 && (classes & class_bit::class_0)) ||
               (mass_class == 1 && (classes & class_bit::class_1))) {
        add_words(record, length, 2, 10, 10, sums);
        add_words(record, length, 11, 17, 26, sums);
    }
}

}  // namespace

bool qvx_dbo_getNodeMass(int db, int type, int classes, int node, int modulus, int position, massStruct* mass) {
    massStruct sums;
    sums.node = -101;
    const auto words = record_words(type);
    if (words) {
        const qdb::Key key{mass_key_high, type};
        std::vector<qdb::Word> record(*words);
        int at = node > 0 && position > 0 ? -1 : position;
        // Position 0 is stepped over after -1, since the retry below may just have read it: the
        // sequence is -1, 1, 2 and so on.
        for (;; at = at + 1 == 0 ? 1 : at + 1) {
            qdb::Fetch fetch = qdb::get(db, key, record, at);
            if (!fetch.read() && at == -1) {
                // No record was read before this call: start with the first.
                fetch = qdb::get(db, key, record, ++at);
            }
            if (!fetch.read()) {
                break;
            }
            const int record_node = record[0];
            if (record_node < 1 || (node > 0 && record_node < node)) {
                continue;
            }
            // Stopping here relies on records that ascend by node; a record of the wanted node
            // behind a greater one would not be summed.
            if (node > 0 && record_node > node) {
                break;
            }
            // A negative node settles on the first valid node met, so the sums cover that node
            // alone. Node 0 never settles and sums over all nodes.
            if (node < 0) {
                node = record_node;
            }
            sums.longFormNode = record_node;
            if (*words == sizeof(NodeMassRecord) / sizeof(qdb::Word)) {
                add_long_record(record, fetch.length, classes, modulus, sums);
            } else {
                add_words(record, fetch.length, 1, 6, 10, sums);
            }
        }
        if (position == 0) {
            qdb::release(db, key);
        }
    }
    if (mass) {
        // The short form passes on 18 values only, but the result below tests every sum, so it can
        // be true through a value the caller does not receive.
        if (mass->node < long_form_mark) {
            std::copy(std::begin(sums.values), std::end(sums.values), std::begin(mass->values));
            mass->longFormNode = sums.longFormNode;
        } else {
            mass->node = sums.longFormNode;
            std::copy_n(std::begin(sums.values), 18, std::begin(mass->values));
        }
    }
    return std::any_of(std::begin(sums.values), std::end(sums.values), [](float value) { return value > 0.0f; });
}
