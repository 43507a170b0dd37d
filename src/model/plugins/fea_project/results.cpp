// Node, beam and reinforcement results, and the beam section forces read back per entity and load case.
//
// Each result table has one list of its columns with the field that fills each; the list makes both the
// insert text and the binding. Every present value is stored, an absent one as NULL, and an entity key of 0
// (no entity) as NULL; a request with a value that is not a number stores nothing.

#include <quorvex/model/normalize_guid.h>
#include <qvx/log/log.h>
#include <qvx/rpc3/calls.h>
#include <qvx/store/query_time_limit.h>
#include <qvx/store/records.h>
#include <qvx/store/row_columns.h>
#include <qvx/store/statement.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <span>
#include <stdexcept>
#include <string_view>

#include "cells.h"
#include "project_service.h"
#include "record_rows.h"

namespace quorvex::model::fea {
namespace {

using qvx::store::Column;
using qvx::store::field;
using qvx::store::raw_bytes;
using qvx::store::Statement;

bool is_nan(double value) {
    return std::isnan(value);
}
bool is_nan(const bond::maybe<double>& value) {
    return !value.is_nothing() && std::isnan(value.value());
}

// Binds a result value. SQLite keeps a NaN as NULL, which neither reader can read back as a force, so a value that
// is not a number fails the request before anything of it is stored.
template <auto member, typename Row>
void number(Statement& statement, int index, const Row& row) {
    if (is_nan(row.record.*member)) {
        throw std::invalid_argument("a result value is not a number");
    }
    field<member>(statement, index, row);
}

// The column `name` of a result value that may be absent: left out of the statement then.
template <typename Row, auto member>
constexpr Column<Row> optional_number(std::string_view name) {
    return {name, number<member, Row>, qvx::store::holds_value<member, Row>};
}

// Binds the entity key, NULL for 0, which names no entity.
template <typename Row>
void entity_key(Statement& statement, int index, const Row& row) {
    if (row.record.entity_id == 0) {
        statement.bind_null(index);
    } else {
        statement.bind(index, row.record.entity_id);
    }
}

using NodeRow = RecordRow<NodeResult>;
using BeamRow = RecordRow<BeamResult>;
using ReinforcementRow = RecordRow<BeamReinforcementResult>;

constexpr Column<NodeRow> node_result_columns[] = {
    {"element", field<&NodeResult::element>},
    {"lc", field<&NodeResult::lc>},
    {"ux", number<&NodeResult::ux>},
    {"uy", number<&NodeResult::uy>},
    {"uz", number<&NodeResult::uz>},
    {"urx", number<&NodeResult::urx>},
    {"ury", number<&NodeResult::ury>},
    {"urz", number<&NodeResult::urz>},
    {"urb", number<&NodeResult::urb>},
    optional_number<NodeRow, &NodeResult::px>("px"),
    optional_number<NodeRow, &NodeResult::py>("py"),
    optional_number<NodeRow, &NodeResult::pz>("pz"),
    optional_number<NodeRow, &NodeResult::mx>("mx"),
    optional_number<NodeRow, &NodeResult::my>("my"),
    optional_number<NodeRow, &NodeResult::mz>("mz"),
    optional_number<NodeRow, &NodeResult::mb>("mb"),
};

constexpr Column<BeamRow> beam_result_columns[] = {
    {"element", field<&BeamResult::element>},
    {"lc", field<&BeamResult::lc>},
    {"entity_id", entity_key},
    {"x", number<&BeamResult::x>},
    {"s", number<&BeamResult::s>},
    {"n", number<&BeamResult::n>},
    {"vy", number<&BeamResult::shear_force_y>},
    {"vz", number<&BeamResult::shear_force_z>},
    {"mt", number<&BeamResult::torsional_moment>},
    {"my", number<&BeamResult::bending_moment_y>},
    {"mz", number<&BeamResult::bending_moment_z>},
    {"mb", number<&BeamResult::warping_moment>},
    optional_number<BeamRow, &BeamResult::torsional_moment_2>("mt2"),
    optional_number<BeamRow, &BeamResult::displacement_local_x>("ux"),
    optional_number<BeamRow, &BeamResult::displacement_local_y>("uy"),
    optional_number<BeamRow, &BeamResult::displacement_local_z>("uz"),
    optional_number<BeamRow, &BeamResult::rotation_local_x>("phix"),
    optional_number<BeamRow, &BeamResult::rotation_local_y>("phiy"),
    optional_number<BeamRow, &BeamResult::rotation_local_z>("phiz"),
    optional_number<BeamRow, &BeamResult::twisting>("phiw"),
    optional_number<BeamRow, &BeamResult::torsional_moment_3>("mt3"),
    optional_number<BeamRow, &BeamResult::axial_bedding>("pa"),
    optional_number<BeamRow, &BeamResult::transverse_bedding>("pt"),
    optional_number<BeamRow, &BeamResult::transverse_bedding_local_y>("pty"),
    optional_number<BeamRow, &BeamResult::transverse_bedding_local_z>("ptz"),
};

constexpr Column<ReinforcementRow> reinforcement_result_columns[] = {
    {"element", field<&BeamReinforcementResult::element>},
    {"dc", field<&BeamReinforcementResult::lc>},
    {"entity_id", entity_key},
    {"x", number<&BeamReinforcementResult::x>},
    {"s", number<&BeamReinforcementResult::s>},
    {"total_longitudinal", number<&BeamReinforcementResult::total_reinf_longitudinal>},
    {"total_torsional", number<&BeamReinforcementResult::total_reinf_torsional>},
    {"max_content_shear", number<&BeamReinforcementResult::max_content_shear>},
    {"raw", raw_bytes},
    optional_number<ReinforcementRow, &BeamReinforcementResult::shift_rule_offset>("shift_rule_offset"),
};

// The inserts of one add_result request, each result into the table of its kind.
struct ResultInserts : RecordInserts<NodeResult, BeamResult, BeamReinforcementResult> {
    explicit ResultInserts(sqlite3* database)
        : RecordInserts({database, "node_result", node_result_columns}, {database, "beam_result", beam_result_columns},
                        {database, "beam_reinf_result", reinforcement_result_columns}) {}
};

// The section forces in the order of their columns, from `s` on.
constexpr struct {
    const char* name;
    double ForcesResult::*field;
} force_columns[] = {
    {"result s", &ForcesResult::s},
    {"result n", &ForcesResult::normal_force},
    {"result vy", &ForcesResult::shear_force_y},
    {"result vz", &ForcesResult::shear_force_z},
    {"result mt", &ForcesResult::torsional_moment},
    {"result my", &ForcesResult::bending_moment_y},
    {"result mz", &ForcesResult::bending_moment_z},
    {"result mb", &ForcesResult::warping_moment},
};

// The section forces of a row whose `s` is in column `first` and `mb` seven further; a NULL `mb` is 0.
ForcesResult forces_of(const Statement& select, int first) {
    for (int column = first; column < first + 7; ++column) {
        require_value(select, column);
    }
    ForcesResult forces;
    int column = first;
    for (const auto& [name, field] : force_columns) {
        forces.*field = real_cell(select, column++, name, 0.0);
    }
    return forces;
}

// The guid to look an entity's results up by, as the entities are listed: its stored guid read as text, also where
// another program stored it as a blob or a number. That is `requested` where an entity is listed by exactly that
// (another program may have stored a guid with trailing blanks or the marker), else its normalised form, which
// this store writes.
std::string listed_guid(sqlite3* database, const std::string& requested) {
    Statement select(database, "SELECT 1 FROM entity WHERE CAST(guid AS TEXT) = ? LIMIT 1");
    select.bind(1, requested);
    return !requested.empty() && select.step() ? requested : quorvex::model::normalize_guid(requested);
}

// Appends the groups of one entity and one load case each, in the rows' order, as far as the rows read;
// a failure drops the group being read and throws. The load case of every row is read as a whole number, so a
// row stored under a fraction or a text fails rather than joining the group before it.
void read_groups(Statement& select, std::vector<EntityForcesResult>& groups) {
    std::optional<std::pair<std::int64_t, std::int32_t>> key;
    EntityForcesResult group;
    while (select.step()) {
        require_value(select, 0);
        require_value(select, 1);
        require_value(select, 3);
        const std::pair<std::int64_t, std::int32_t> row_key{select.integer(0),
                                                            int32_cell(select, 3, "result load case")};
        if (key != row_key) {
            if (key) {
                groups.push_back(std::move(group));
            }
            group = EntityForcesResult();
            key = row_key;
            group.guid = select.text(1);
            group.loadcase = row_key.second;
        }
        group.forces.push_back(forces_of(select, 4));
    }
    if (key) {
        groups.push_back(std::move(group));
    }
}

}  // namespace

void Project_Service_Impl::add_result(AddResultRequest request, quorvex::GenericReply&) {
    const std::size_t count = store_in_one_transaction<ResultInserts>(database(), [&](ResultInserts& inserts) {
        std::ranges::for_each(request.node_results, std::ref(inserts));
        std::ranges::for_each(request.beam_results, std::ref(inserts));
        std::ranges::for_each(request.beam_reinf_results, std::ref(inserts));
    });
    QVX_LOG(0) << id() << ": imported " << count << " result records";
}

void Project_Service_Impl::add_result_request(std::span<const std::uint8_t> request, quorvex::GenericReply& result) {
    const auto count = store_as_decoded<AddResultRequest, ResultInserts>(database(), request);
    if (!count) {
        add_result(qvx::rpc3::from_payload<AddResultRequest>(request), result);
        return;
    }
    QVX_LOG(0) << id() << ": imported " << *count << " result records";
}

void Project_Service_Impl::get_object_result(GetEntityResultRequest request, ForcesResultReply& result) {
    const std::string guid = listed_guid(database(), request.guid);
    if (guid.empty()) {
        return;
    }
    Statement select(database(),
                     "SELECT  number, beam_result.s, beam_result.n, beam_result.vy, beam_result.vz, beam_result.mt, "
                     "beam_result.my, beam_result.mz, beam_result.mb   FROM entity INNER JOIN beam_result ON entity.id "
                     "= beam_result.entity_id WHERE CAST(guid AS TEXT) = ? and lc = ?");
    select.bind(1, guid);
    select.bind(2, request.loadcase);
    std::vector<ForcesResult> forces;
    while (select.step()) {
        forces.push_back(forces_of(select, 1));
    }
    QVX_LOG(0) << "entity result returned " << forces.size() << " records";
    result.guid = guid;
    result.loadcase = request.loadcase;
    result.forces = std::move(forces);
}

void Project_Service_Impl::get_objects_results(GetEntitiesResultsRequest request, EntitiesForcesResultsReply& result) {
    try {
        // The condition is the caller's SQL, "WHERE ..." or empty; the whole must stay one reading statement. It
        // stands closed inside a query that the order follows, so that neither a comment at its end ("-- dead
        // load", an open "/*") nor its own LIMIT can take away the order, which the groups rest on.
        qvx::store::within_query_time_limit(database(), [&] {
            Statement select(database(),
                             "SELECT * FROM (SELECT  entity.id, guid, number, beam_result.lc AS lc, beam_result.s, "
                             "beam_result.n, beam_result.vy, beam_result.vz, beam_result.mt, beam_result.my, "
                             "beam_result.mz, beam_result.mb  FROM entity INNER JOIN beam_result ON entity.id = "
                             "beam_result.entity_id " +
                                 qvx::store::closed_sql_fragment(request.where_clause) + ") ORDER BY id, lc");
            if (!select.read_only()) {
                throw std::invalid_argument("a result query only reads");
            }
            read_groups(select, result.entities_forces_result);
        });
    } catch (const qvx::store::QueryStopped& stopped) {
        result.error = stopped.what();
    } catch (const std::exception& failure) {
        QVX_LOG(2) << id() << ": get_objects_results failed: " << failure.what();
        result.error = "Query failed";
    }
    std::size_t rows = 0;
    for (const EntityForcesResult& group : result.entities_forces_result) {
        rows += group.forces.size();
    }
    QVX_LOG(0) << "entity result returned " << rows << " records";
}

}  // namespace quorvex::model::fea
