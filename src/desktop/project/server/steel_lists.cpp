// Steel lists of a drawing, their weight rows, and the connection devices they use.

#include "project_database.h"

#include "record_columns.h"

#include <qvx/project/records.h>

#include <limits>

namespace qvx::project::server {

namespace {

const RecordColumns& row_columns() { return columns_of<QVX_CRCData>(); }
const RecordColumns& device_columns() { return columns_of<QVX_CConDevData>(); }

// Devices as read, each with the quantity in the column after its own. A total that no quantity can hold
// fails the call rather than coming back wrapped.
RecordList devices_with_quantity(store::Statement& query) {
    RecordList devices;
    const std::size_t quantity = device_columns().index_of("Quantity");
    const std::size_t position = device_columns().index_of("Position");
    while (query.step()) {
        Record device = device_columns().read(query, 0);
        // The device fills columns 0 to size() - 1, so the quantity is the column numbered size().
        // A query passed to this function must select it right after the device's names.
        const std::int64_t count = whole_cell(query, static_cast<int>(device_columns().size()));
        // The test has to precede the cast: two uses of 2000000000 pieces add up to 4000000000,
        // which a 32-bit int would hold as -294967296.
        if (count < std::numeric_limits<int>::min() || count > std::numeric_limits<int>::max()) {
            throw ServerError(failed_call, QStringLiteral("The device \"%1\" adds up to %2 pieces, more than a "
                                                          "quantity can hold.")
                                               .arg(std::get<QString>(device[position]))
                                               .arg(count));
        }
        // setConDevData stores the device's own Quantity as 0, so the figure from the query takes
        // its place.
        device[quantity] = static_cast<int>(count);
        devices.push_back(std::move(device));
    }
    return devices;
}

}  // namespace

// Looks the list up by drawing and name, then either empties and updates it or inserts a new one.
// A list that is found keeps its id and its first spelling: entering "l1" after "L1" changes the
// text but not the name.
int ProjectDatabase::setKOLTName(int drawing_id, const QString& name, const QString& text) {
    return write([&] {
        StatementUse find = statement("SELECT id FROM steel_list WHERE drawing_id = ? AND name = ?");
        find->bind(1, static_cast<std::int32_t>(drawing_id));
        find->bind(2, utf8(name));
        const int known = id_or_none(*find);
        if (known > 0) {
            // A list entered again replaces what its earlier entry wrote.
            delete_owned("weight_row", "steel_list_id", known);
            delete_owned("connection_device_use", "steel_list_id", known);
            StatementUse update = statement("UPDATE steel_list SET text = ? WHERE id = ?");
            update->bind(1, utf8(text));
            update->bind(2, static_cast<std::int32_t>(known));
            update->run();
            return updated_id("steel_list", known);
        }
        StatementUse insert = statement("INSERT INTO steel_list (drawing_id, name, text) VALUES (?,?,?)");
        insert->bind(1, static_cast<std::int32_t>(drawing_id));
        insert->bind(2, utf8(name));
        insert->bind(3, utf8(text));
        insert->run();
        return inserted_id("steel_list");
    });
}

// Ids rise with new lists, so names come in the order of first entry, and a list entered again
// keeps its place. The drawing is checked first because the query alone gives no rows both for an
// unknown drawing and for one without lists.
Record ProjectDatabase::getKOLTNames(int drawing_id) {
    return guarded([&] {
        require("drawing", drawing_id);
        StatementUse query = statement("SELECT name FROM steel_list WHERE drawing_id = ? ORDER BY id");
        query->bind(1, static_cast<std::int32_t>(drawing_id));
        return texts_of(*query);
    });
}

// Makes the same lookup as setKOLTName, where a result above 0 means a list was found.
int ProjectDatabase::getKOLTID(int drawing_id, const QString& name) {
    return guarded([&] {
        StatementUse query = statement("SELECT id FROM steel_list WHERE drawing_id = ? AND name = ?");
        query->bind(1, static_cast<std::int32_t>(drawing_id));
        query->bind(2, utf8(name));
        return id_or_none(*query);
    });
}

// Weight rows, device uses and SC rows refer to the list with ON DELETE CASCADE and go with it
// when foreign keys are enforced. The devices stay, as they refer to no list.
void ProjectDatabase::deleteKolt(int steel_list_id) {
    write([&] {
        remove_rows("steel_list", "id = ?", [steel_list_id](store::Statement& remove) {
            remove.bind(1, static_cast<std::int32_t>(steel_list_id));
        });
    });
}

// weight_row has no unique key beyond its id, so equal rows add up until deleteRCData or a new
// setKOLTName for the list clears them.
void ProjectDatabase::setRCData(int steel_list_id, const Record& row) {
    row_columns().check(row);
    write([&] { store_record("weight_row", row_columns(), -1, row, "steel_list_id", steel_list_id); });
}

RecordList ProjectDatabase::getRCDataArray(int steel_list_id, int type) {
    return guarded([&] {
        require("steel_list", steel_list_id);
        StatementUse query = statement("SELECT " + row_columns().names() +
                                       " FROM weight_row WHERE steel_list_id = ? AND \"Type\" = ? ORDER BY id");
        query->bind(1, static_cast<std::int32_t>(steel_list_id));
        query->bind(2, static_cast<std::int32_t>(type));
        return records_of(*query, row_columns());
    });
}

// Takes the rows of all steel lists in order of id, so rows of different lists may alternate.
RecordList ProjectDatabase::getRCDataArray(int type) {
    return guarded([&] {
        StatementUse query =
            statement("SELECT " + row_columns().names() + " FROM weight_row WHERE \"Type\" = ? ORDER BY id");
        query->bind(1, static_cast<std::int32_t>(type));
        return records_of(*query, row_columns());
    });
}

void ProjectDatabase::deleteRCData(int steel_list_id) {
    write([&] { delete_owned("weight_row", "steel_list_id", steel_list_id); });
}

int ProjectDatabase::setConDevData(const Record& device) {
    // The check comes first because the indexing and std::get below count on one value of the
    // right kind for each field.
    device_columns().check(device);
    // The quantity belongs to each steel list's use of the device, not to the device.
    Record stored = device;
    stored[device_columns().index_of("Quantity")] = 0;
    return write([&] {
        // Type and Position are the device's unique key. A device already known is stored under
        // the id found, so the uses that refer to it stay valid.
        StatementUse find = statement("SELECT id FROM connection_device WHERE \"Type\" = ? AND \"Position\" = ?");
        find->bind(1, static_cast<std::int32_t>(std::get<int>(stored[device_columns().index_of("Type")])));
        find->bind(2, utf8(std::get<QString>(stored[device_columns().index_of("Position")])));
        return store_record("connection_device", device_columns(), id_or_none(*find), stored);
    });
}

void ProjectDatabase::setConDevRev(int device_id, int steel_list_id, int quantity) {
    write([&] {
        // A repeated call sets the quantity instead of adding to it: 3 and then 5 leaves 5. ON
        // CONFLICT needs the table's unique key over these two columns. Updating keeps the use's
        // id, and with it its place in getConDevRef.
        StatementUse use = statement(
            "INSERT INTO connection_device_use (steel_list_id, device_id, quantity) VALUES (?,?,?) "
            "ON CONFLICT (steel_list_id, device_id) DO UPDATE SET quantity = excluded.quantity");
        use->bind(1, static_cast<std::int32_t>(steel_list_id));
        use->bind(2, static_cast<std::int32_t>(device_id));
        use->bind(3, static_cast<std::int32_t>(quantity));
        use->run();
        require_written("connection_device_use");
    });
}

RecordList ProjectDatabase::getConDevRef(int steel_list_id, int type) {
    return guarded([&] {
        require("steel_list", steel_list_id);
        // The prefix is needed because SQLite ignores case in column names: a bare "Quantity"
        // would fit both the device's column and that of the use.
        StatementUse query = statement("SELECT " + device_columns().names("d") +
                                       ", u.quantity FROM connection_device_use u JOIN connection_device d "
                                       "ON d.id = u.device_id WHERE u.steel_list_id = ? AND d.\"Type\" = ? "
                                       "ORDER BY u.id");
        query->bind(1, static_cast<std::int32_t>(steel_list_id));
        query->bind(2, static_cast<std::int32_t>(type));
        return devices_with_quantity(*query);
    });
}

// Only the uses go; the devices themselves remain for other lists.
void ProjectDatabase::deleteConDevRef(int steel_list_id) {
    write([&] { delete_owned("connection_device_use", "steel_list_id", steel_list_id); });
}

RecordList ProjectDatabase::getConDevArrayQuant() {
    return guarded([&] {
        // The left join keeps devices that no list uses, and grouping by d.id gives one record for
        // each device: uses of 2 and 3 in two lists come back as one device with Quantity 5.
        StatementUse query = statement("SELECT " + device_columns().names("d") + ", " + quantity_sum("u.quantity") +
                                       " FROM connection_device d "
                                       "LEFT JOIN connection_device_use u ON u.device_id = d.id "
                                       "GROUP BY d.id ORDER BY d.id");
        return devices_with_quantity(*query);
    });
}

}  // namespace qvx::project::server
