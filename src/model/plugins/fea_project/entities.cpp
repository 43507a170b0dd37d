// Finite elements and structural entities. Each row keeps its key values in plain columns, for joins and
// raw SQL, and the whole record in `raw`; readers of whole records use `raw` only.

#include <quorvex/model/normalize_guid.h>
#include <qvx/log/log.h>
#include <qvx/rpc3/calls.h>
#include <qvx/store/records.h>
#include <qvx/store/row_columns.h>
#include <qvx/store/statement.h>
#include <qvx/store/transaction.h>

#include <algorithm>
#include <functional>
#include <span>

#include "cells.h"
#include "project_service.h"
#include "record_rows.h"

namespace quorvex::model::fea {
namespace {

using qvx::store::Column;
using qvx::store::field;
using qvx::store::nested_field;
using qvx::store::raw_bytes;

using NodeRow = RecordRow<FENode>;
using BeamRow = RecordRow<FEBeam>;
using QuadRow = RecordRow<FEQuad>;
using EntityRow = RecordRow<Entity>;

// Each entry pairs a column name with the source of its value. nested_field reaches one coordinate
// inside a member, so a position is spread over three columns.
constexpr Column<NodeRow> node_columns[] = {
    {"number", field<&FENode::number>},
    {"x", nested_field<&FENode::position, &geometry::Point3d::x>},
    {"y", nested_field<&FENode::position, &geometry::Point3d::y>},
    {"z", nested_field<&FENode::position, &geometry::Point3d::z>},
    {"raw", raw_bytes},
};

// Column names need not match the fields: "line" holds structural_line here, "area" holds
// structural_area for quads, and "number" holds `no` for entities. SQL such as that in
// get_objects_id has to use the column names.
constexpr Column<BeamRow> beam_columns[] = {
    {"number", field<&FEBeam::number>},
    {"node0", field<&FEBeam::node0>},
    {"node1", field<&FEBeam::node1>},
    {"line", field<&FEBeam::structural_line>},
    {"local_z_x", nested_field<&FEBeam::local_z, &geometry::Vector3::x>},
    {"local_z_y", nested_field<&FEBeam::local_z, &geometry::Vector3::y>},
    {"local_z_z", nested_field<&FEBeam::local_z, &geometry::Vector3::z>},
    {"raw", raw_bytes},
};

constexpr Column<QuadRow> quad_columns[] = {
    {"number", field<&FEQuad::number>},
    {"node0", field<&FEQuad::node0>},
    {"node1", field<&FEQuad::node1>},
    {"node2", field<&FEQuad::node2>},
    {"node3", field<&FEQuad::node3>},
    {"area", field<&FEQuad::structural_area>},
    {"raw", raw_bytes},
};

constexpr Column<EntityRow> entity_columns[] = {
    {"number", field<&Entity::no>},
    {"guid", field<&Entity::guid>},
    {"type", field<&Entity::type>},
    {"raw", raw_bytes},
};

// The inserts of one add_finite_elements request, each element into the table of its kind.
struct ElementInserts : RecordInserts<FENode, FEBeam, FEQuad> {
    // The tables stand in the order of the base's record types, nodes, beams, quads, and each one
    // must get the column list of its own record.
    explicit ElementInserts(sqlite3* database)
        : RecordInserts({database, "node", node_columns}, {database, "beam", beam_columns},
                        {database, "quad", quad_columns}) {}
};

// Hands the `raw` bytes of every entity, of one type or of all, to `visit`, in ascending `id`.
void for_each_entity(sqlite3* database, const std::string& service, const bond::maybe<std::int32_t>& type,
                     const std::function<void(std::span<const std::uint8_t>)>& visit) {
    // Optional because the SQL is known only inside the branches, while the statement must outlive
    // them for the loop below.
    std::optional<qvx::store::Statement> select;
    if (type.is_nothing()) {
        QVX_LOG(0) << service << "select all entities";
        select.emplace(database, "select raw from entity");
    } else {
        QVX_LOG(0) << service << "select entities which type=" << type.value();
        // In SQL a NULL type equals no value, so a row without a type turns up only when all
        // entities are asked for.
        select.emplace(database, "select raw from entity where type = ?");
        select->bind(1, type.value());
    }
    while (select->step()) {
        // SQLite keeps a column's bytes only until the next step, so `visit` must finish with them
        // before it returns. Both callers here decode them at once and keep no span.
        visit(select->blob(0));
    }
}

}  // namespace

void Project_Service_Impl::add_finite_elements(AddFiniteElements request, quorvex::GenericReply&) {
    const std::size_t count = store_in_one_transaction<ElementInserts>(database(), [&](ElementInserts& inserts) {
        // for_each takes its callable by value; std::ref sends the three lists through the one
        // `inserts` object instead of through copies of it.
        std::ranges::for_each(request.nodes, std::ref(inserts));
        std::ranges::for_each(request.beams, std::ref(inserts));
        std::ranges::for_each(request.quads, std::ref(inserts));
    });
    QVX_LOG(0) << id() << ": imported " << count << " finite elements";
}

void Project_Service_Impl::add_finite_elements_request(std::span<const std::uint8_t> request,
                                                       quorvex::GenericReply& result) {
    // Works from the encoded request, without building an AddFiniteElements here first. The result
    // has to be tested before it is dereferenced.
    const auto count = store_as_decoded<AddFiniteElements, ElementInserts>(database(), request);
    if (!count) {
        // Without a count the same bytes are decoded as a whole and stored from the first element
        // on. This relies on the attempt above having kept nothing, or elements would be stored
        // twice.
        add_finite_elements(qvx::rpc3::from_payload<AddFiniteElements>(request), result);
        return;
    }
    QVX_LOG(0) << id() << ": imported " << *count << " finite elements";
}

void Project_Service_Impl::add_object(CREATE request, quorvex::GenericReply&) {
    for (Entity& entity : request.entities) {
        // Done before the insert so that the guid column and the guid inside `raw` agree:
        // get_objects_id answers from the column, get_objects from `raw`.
        entity.guid = quorvex::model::normalize_guid(entity.guid);
    }
    qvx::store::Transaction transaction(database());
    const std::size_t count = insert_rows<Entity>(database(), "entity", entity_columns, request.entities);
    // Stands before the commit, while the new rows can still be given up. With an id of 2147483648
    // in the table, int32_cell would throw and get_objects_id would fail for every request that
    // reaches that row.
    qvx::store::largest_id(database(), "entity");  // get_objects_id answers every id in 32 bits
    transaction.commit();
    QVX_LOG(0) << id() << ": imported " << count << " objects";
}

std::vector<std::shared_ptr<Entity>> Project_Service_Impl::select_entities(
    const bond::maybe<std::int32_t>& type) const {
    std::vector<std::shared_ptr<Entity>> entities;
    // Each entity is decoded into an object of its own, so a change to one does not reach the
    // stored row.
    for_each_entity(database(), id(), type, [&](std::span<const std::uint8_t> bytes) {
        entities.push_back(std::make_shared<Entity>(qvx::store::from_blob<Entity>(bytes)));
    });
    return entities;
}

void Project_Service_Impl::get_objects(GET_ALL_ENTITIES request, ALL_ENTITIES& result) {
    std::vector<std::size_t> stored_sizes;
    for_each_entity(database(), id(), request.type, [&](std::span<const std::uint8_t> bytes) {
        // The encoded size is known only while the row is read; it is kept so that the log can
        // give the total first and the sizes after it.
        stored_sizes.push_back(bytes.size());
        result.entities.push_back(qvx::store::from_blob<Entity>(bytes));
    });
    QVX_LOG(0) << id() << ": get_objects: # " << result.entities.size();
    for (std::size_t index = 0; index < stored_sizes.size(); ++index) {
        QVX_LOG(0) << id() << ": # " << index << " -> " << stored_sizes[index] << " bytes";
    }
}

void Project_Service_Impl::get_objects_id(GET_ALL_ENTITIES_ID request, ALL_ENTITIES_ID& result) {
    const std::string columns = "SELECT id, number, guid, type  FROM entity";
    // Without a type the SQL has no placeholder, so the bind below depends on the same test.
    qvx::store::Statement select(database(), request.type.is_nothing() ? columns : columns + " WHERE type = ?");
    if (!request.type.is_nothing()) {
        select.bind(1, request.type.value());
    }
    while (select.step()) {
        // Comes before the reads because int32_cell takes NULL as 0, which would pass for a real
        // number or type. It also precedes emplace_back, so a row with a NULL adds no half-filled
        // entry, though entries of earlier rows remain in `result` when it throws.
        require_values(select, 4);
        Entity_ID& entity = result.entities.emplace_back();
        entity.id = int32_cell(select, 0, "entity id");
        entity.no = int32_cell(select, 1, "entity number");
        entity.guid = select.text(2);
        entity.type = int32_cell(select, 3, "entity type");
    }
    QVX_LOG(0) << "entities id returned " << result.entities.size() << " records";
}

}  // namespace quorvex::model::fea
