// The SC lists of a steel list: items, bolts, sums, and the position settings that all of them share.

#include "project_database.h"

#include "record_columns.h"

#include <qvx/project/records.h>

namespace qvx::project::server {

namespace {

// columns_of builds each layout in a static on its first use, so every call returns the same
// object.
const RecordColumns& item_columns() { return columns_of<QVX_CSCData>(); }
const RecordColumns& bolt_columns() { return columns_of<QVX_CBoltData>(); }
const RecordColumns& sum_columns() { return columns_of<QVX_CSCSumData>(); }
const RecordColumns& settings_columns() { return columns_of<QVX_CSCPostype>(); }

}  // namespace

// Returns 0 and leaves `settings` as the caller passed it when nothing is stored, so test the
// result before using the record.
short ProjectDatabase::getSCPostype(Record& settings) {
    return guarded([&]() -> short {
        StatementUse query =
            statement("SELECT " + settings_columns().names() + " FROM sc_position_settings WHERE id = 1");
        if (!query->step()) {
            return 0;
        }
        settings = settings_columns().read(*query, 0);
        return flag_true;
    });
}

void ProjectDatabase::setSCPostype(const Record& settings) {
    settings_columns().check(settings);
    write([&] {
        // The row's id is the literal 1, so a second call replaces the first call's row. That
        // literal takes no placeholder, which is why the fields bind from position 1.
        StatementUse insert = statement("INSERT OR REPLACE INTO sc_position_settings (id," +
                                        settings_columns().names() + ") VALUES (1," +
                                        settings_columns().placeholders() + ")");
        settings_columns().bind(*insert, 1, settings);
        insert->run();
        require_written("sc_position_settings");
    });
}

// A record of the wrong shape is refused before the write starts. The -1 names no stored row, and
// sc_item has no unique key beyond its id, so an equal item entered twice is kept twice.
void ProjectDatabase::setSCData(int steel_list_id, const Record& item) {
    item_columns().check(item);
    write([&] { store_record("sc_item", item_columns(), -1, item, "steel_list_id", steel_list_id); });
}

RecordList ProjectDatabase::getSCData(int steel_list_id) {
    return guarded([&] {
        require("steel_list", steel_list_id);
        return owned_records("sc_item", item_columns(), "steel_list_id", steel_list_id);
    });
}

void ProjectDatabase::setSCBoltData(int steel_list_id, const Record& bolt) {
    bolt_columns().check(bolt);
    write([&] { store_record("sc_bolt", bolt_columns(), -1, bolt, "steel_list_id", steel_list_id); });
}

RecordList ProjectDatabase::getSCBoltData(int steel_list_id) {
    return guarded([&] {
        require("steel_list", steel_list_id);
        return owned_records("sc_bolt", bolt_columns(), "steel_list_id", steel_list_id);
    });
}

// Takes away the items only; the bolts and sums of the same list have their own delete calls.
void ProjectDatabase::deleteSCRecords(int steel_list_id) {
    write([&] { delete_owned("sc_item", "steel_list_id", steel_list_id); });
}

void ProjectDatabase::deleteBoltRecords(int steel_list_id) {
    write([&] { delete_owned("sc_bolt", "steel_list_id", steel_list_id); });
}

void ProjectDatabase::deleteScSumRecords(int steel_list_id) {
    write([&] { delete_owned("sc_sum", "steel_list_id", steel_list_id); });
}

void ProjectDatabase::setSCSumData(int steel_list_id, const Record& sums) {
    sum_columns().check(sums);
    write([&] {
        // The old sums go first because steel_list_id is unique in sc_sum: a second row for the
        // list would break that constraint.
        delete_owned("sc_sum", "steel_list_id", steel_list_id);
        store_record("sc_sum", sum_columns(), -1, sums, "steel_list_id", steel_list_id);
    });
}

Record ProjectDatabase::getSCSumData(int steel_list_id) {
    return guarded([&] {
        RecordList sums = owned_records("sc_sum", sum_columns(), "steel_list_id", steel_list_id);
        // Having no sums is an error here rather than an empty record. The unique owner column
        // allows one row at most, so the front row is the only one.
        if (sums.empty()) {
            throw ServerError(invalid_argument,
                              QStringLiteral("The steel list %1 has no SC sums.").arg(steel_list_id));
        }
        return sums.front();
    });
}

}  // namespace qvx::project::server
