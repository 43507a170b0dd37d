/*
 * Turns the records stored under one key into an alignment line. The records are brought to the
 * current layout and sorted by their first word into main and vertical points, and both lists go
 * to the setup call. Its bit mask decides the outcome: zero writes the line, anything else is
 * reported as messages.
 */
#include "qvx/geo/builders/alignment_builder.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "builders/axis_record_writing.h"
#include "qvx/geo/builders/alignment_records.h"
#include "qvx/geo/evaluation/alignment_setup.h"
#include "qvx/geo/storage/line_writing.h"
#include "qvx/geo/storage/record_conversion.h"
#include "qvx/geo/storage/record_layouts.h"
#include "qvx/q/database.h"
#include "qvx/q/databases.h"
#include "qvx/q/messages.h"
#include "qvx/q/text.h"

namespace qvx::geo {
namespace {

constexpr char routine_name[] = "QDB_GEO_GAXA";

// An unknown slot, a StorageError and a key without records all come back as nullopt, so one check
// covers them.
std::optional<std::vector<q::Record>> records_of(int slot, int kwh, int kwl) {
    const q::Database* database = q::databases().find(slot);
    if (!database) {
        return std::nullopt;
    }
    try {
        std::vector<q::Record> records = database->records({kwh, kwl});
        if (records.empty()) {
            return std::nullopt;
        }
        return records;
    } catch (const q::StorageError&) {
        return std::nullopt;
    }
}

/// The record in its current layout, as the reading buffer holds it.
q::Record current_layout(const q::Record& record, int kwh) {
    return converted_record(kwh, record);
}

/// The first `N` words of `record`, zero where it is shorter.
template <std::size_t N>
std::array<q::Word, N> leading_words(const q::Record& record) {
    // The zero fill supplies the missing words of a record shorter than N; a longer one is cut
    // after N words.
    std::array<q::Word, N> words{};
    std::copy_n(record.begin(), std::min(record.size(), N), words.begin());
    return words;
}

void report_failure(int bits, int kwl) {
    const std::string number = q::int_to_text(kwl, 4);
    // Each set bit reports its own message, so bits 3 gives entries 0 and 1; bits past the table
    // are ignored.
    for (std::size_t bit = 0; bit < std::size(alignment_build_messages); ++bit) {
        if ((bits & (1 << bit)) != 0) {
            q::report_message(q::make_message(alignment_build_messages[bit], routine_name, number));
        }
    }
}

}  // namespace

std::optional<int> QDB_GEO_GAXA(int slot, int kwh, int kwl, int axis_code) {
    const auto records = records_of(slot, kwh, kwl);
    if (!records) {
        return std::nullopt;
    }
    std::vector<CGAXD_ATB> main_points;
    std::vector<CGAXD_VTB> vertical_points;
    // Starting at 1 keeps the first record from being taken as a point; a key with a single record
    // therefore returns 0.
    for (std::size_t index = 1; index < records->size(); ++index) {
        const q::Record record = current_layout((*records)[index], kwh);
        const q::Word kind = record.empty() ? 0 : record[0];
        if (kind == alignment_record::main_point) {
            main_points.push_back(alignment_record_of(leading_words<records::alignment_words>(record)));
        } else if (kind == alignment_record::vertical_point) {
            vertical_points.push_back(vertical_record_of(leading_words<records::vertical_words>(record)));
        }
    }
    const int count = static_cast<int>(main_points.size());
    if (count == 0) {
        return count;
    }
    LineHandle item = QDB_GEO_GLN_ALLOCATE(slot, kwh, kwl);
    const int bits = QDB_GEO_GLN_SETUPALIGNMENT(item.get(), main_points, vertical_points, axis_code);
    if (bits == 0) {
        QDB_GEO_WRITE_GLN(*item);
    } else {
        report_failure(bits, kwl);
    }
    QDB_GEO_GLN_DEALLOCATE(item);
    // This counts the main points read, also when setup reported bits and no line was written.
    return count;
}

}  // namespace qvx::geo
