// Mounting parts, one per position, and the references by which plans use them.

#include "project_database.h"

#include "record_columns.h"

#include <qvx/project/records.h>

namespace qvx::project::server {

namespace {

// Parts live in mount_part, looked up by position, and mount_part_use ties a part to a plan with
// its own quantity, handle and appendix. The list readers select the part's columns first and then
// those of the use, and part_with overwrites the matching cells of the record. Storing a part and
// referring to it from a plan are separate steps: setEbtRef needs the part's id, which setEbtData
// or getEbtId supplies.
const RecordColumns& part_columns() { return columns_of<QVX_CEbtData>(); }

// The part columns of mount_part `p`, then those that a use replaces.
std::string part_select(const std::string& tail) { return "SELECT " + part_columns().names("p") + tail; }

// A part as read, with the quantity, handle and appendix of its use when `with_use` is set.
Record part_with(const store::Statement& row, bool with_use, bool with_quantity) {
    Record part = part_columns().read(row, 0);
    // The part's columns fill 0 to size - 1, so this is the first extra one. With 10 part columns,
    // quantity is at 10, handle at 11 and appendix at 12.
    const int after = static_cast<int>(part_columns().size());
    if (with_quantity) {
        part[part_columns().index_of("Quantity")] = real_cell(row, after);
    }
    // These offsets count on a quantity column before them, so a query read with with_use must
    // select it too.
    if (with_use) {
        part[part_columns().index_of("Handle")] = text_cell(row, after + 1);
        part[part_columns().index_of("Appendix")] = text_cell(row, after + 2);
    }
    return part;
}

RecordList parts_of(store::Statement& query, bool with_use, bool with_quantity) {
    RecordList parts;
    while (query.step()) {
        parts.push_back(part_with(query, with_use, with_quantity));
    }
    return parts;
}

}  // namespace

RecordList ProjectDatabase::getEbtArray(int plan_id) {
    return guarded([&] {
        require("plan", plan_id);
        // The three extra columns must keep this order, as part_with reads them by position. A
        // part used under two appendices comes back as two records.
        StatementUse query = statement(part_select(", u.quantity, u.handle, u.appendix FROM mount_part_use u "
                                                   "JOIN mount_part p ON p.id = u.part_id WHERE u.plan_id = ? "
                                                   "ORDER BY u.id"));
        query->bind(1, static_cast<std::int32_t>(plan_id));
        return parts_of(*query, true, true);
    });
}

RecordList ProjectDatabase::getEbtArray() {
    return guarded([&] {
        // No use is joined, so quantity, handle and appendix are the values stored with the part
        // itself.
        StatementUse query = statement(part_select(" FROM mount_part p ORDER BY p.id"));
        return parts_of(*query, false, false);
    });
}

RecordList ProjectDatabase::getEbtArrayQuant() {
    return guarded([&] {
        // The left join keeps parts that no plan uses, and the grouping gives one record per part:
        // uses of 2 and 3 in two plans become a single record with 5. Handle and appendix stay the
        // part's own.
        StatementUse query = statement(part_select(", " + quantity_sum("u.quantity") +
                                                   " FROM mount_part p "
                                                   "LEFT JOIN mount_part_use u ON u.part_id = p.id "
                                                   "GROUP BY p.id ORDER BY p.id"));
        return parts_of(*query, false, true);
    });
}

int ProjectDatabase::setEbtData(const Record& part) {
    part_columns().check(part);
    return write([&] {
        // The position acts as the key: the id found for it, if there is one, tells store_record
        // which row the record belongs to.
        StatementUse find = statement("SELECT id FROM mount_part WHERE \"Position\" = ?");
        find->bind(1, utf8(std::get<QString>(part[part_columns().index_of("Position")])));
        return store_record("mount_part", part_columns(), id_or_none(*find), part);
    });
}

void ProjectDatabase::setEbtRef(int plan_id, int part_id, const Record& part) {
    part_columns().check(part);
    write([&] {
        // The appendix is part of the key, so a plan can use one part several times under
        // different appendices. Repeating a call with the same key replaces the quantity and does
        // not add to it: 2 and then 5 leaves 5.
        StatementUse use = statement(
            "INSERT INTO mount_part_use (part_id, plan_id, appendix, quantity, handle) VALUES (?,?,?,?,?) "
            "ON CONFLICT (part_id, plan_id, appendix) DO UPDATE SET quantity = excluded.quantity, "
            "handle = excluded.handle");
        use->bind(1, static_cast<std::int32_t>(part_id));
        use->bind(2, static_cast<std::int32_t>(plan_id));
        use->bind(3, utf8(std::get<QString>(part[part_columns().index_of("Appendix")])));
        const Value& quantity = part[part_columns().index_of("Quantity")];
        // The cell may hold an int or a double, and the conditional turns both into a double, so 3
        // is bound as 3.0. Another type makes std::get throw.
        use->bind(4, std::holds_alternative<int>(quantity) ? std::get<int>(quantity) : std::get<double>(quantity));
        use->bind(5, utf8(std::get<QString>(part[part_columns().index_of("Handle")])));
        use->run();
        require_written("mount_part_use");
    });
}

void ProjectDatabase::deleteMountParts(int plan_id) {
    // Deletes the plan's uses by plan_id; the statement is not aimed at the parts, which other
    // plans may share.
    write([&] { delete_owned("mount_part_use", "plan_id", plan_id); });
}

int ProjectDatabase::getEbtId(const QString& position) {
    return guarded([&] {
        StatementUse query = statement("SELECT id FROM mount_part WHERE \"Position\" = ?");
        query->bind(1, utf8(position));
        return id_or_none(*query);
    });
}

void ProjectDatabase::removeEbt(const QString& position) {
    write([&] {
        remove_rows("mount_part", "\"Position\" = ?", [&](store::Statement& remove) { remove.bind(1, utf8(position)); });
    });
}

void ProjectDatabase::removeEbtRefData(int plan_id, int part_id) {
    write([&] {
        // The appendix is not in the condition, so every use of the part in this plan goes, for
        // example those under "a" and "b" alike.
        remove_rows("mount_part_use", "plan_id = ? AND part_id = ?", [&](store::Statement& remove) {
            remove.bind(1, static_cast<std::int32_t>(plan_id));
            remove.bind(2, static_cast<std::int32_t>(part_id));
        });
    });
}

short ProjectDatabase::isUsedEbt(const QString& position) {
    // The return type is spelled out because the literal 0 in the conditional would otherwise make
    // the deduced type wider than short.
    return guarded([&]() -> short {
        StatementUse query = statement("SELECT 1 FROM mount_part_use u JOIN mount_part p ON p.id = u.part_id "
                                       "WHERE p.\"Position\" = ? LIMIT 1");
        query->bind(1, utf8(position));
        return query->step() ? flag_true : 0;
    });
}

void ProjectDatabase::clearUnusedEbtRef(int plan_id, const QStringList& kept) {
    write([&] {
        // Drops the plan's uses of parts whose position is not in kept. With kept holding "1" and
        // "2" and uses at positions 1, 2 and 3, just the last goes. An empty list matches no
        // position, so NOT IN holds for each part and all uses of the plan are removed.
        remove_rows("mount_part_use",
                    "plan_id = ? AND part_id IN (SELECT id FROM mount_part "
                    "WHERE \"Position\" NOT IN (SELECT value FROM json_each(?)))",
                    [&](store::Statement& remove) {
                        remove.bind(1, static_cast<std::int32_t>(plan_id));
                        // The whole list travels as one JSON parameter that json_each unpacks, so
                        // the statement text is the same for any number of positions.
                        remove.bind(2, json_list(kept));
                    });
    });
}

void ProjectDatabase::updateTbEbt() {
    write([&] {
        // Uses in all plans count here, not those of one plan. A part stored with setEbtData but
        // not yet referred to by setEbtRef is deleted as well, so run this after the references
        // are written.
        remove_rows("mount_part", "id NOT IN (SELECT part_id FROM mount_part_use)");
    });
}

}  // namespace qvx::project::server
