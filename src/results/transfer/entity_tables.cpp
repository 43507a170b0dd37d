// The tables that tie QDB numbers to the project's entities: nodes and beams of the QDB, the project's
// entities by guid, structural lines to entities, and the curves of the lines.

#include <quorvex/model/normalize_guid.h>

#include <cmath>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "fea_agent.h"
#include "qdb_records.h"

namespace quorvex::model {

namespace records = qvx::results::records;

namespace {

constexpr int line_entity_type = 1;
// Taken from the record layout, so that reading the guid follows the structure if its fields move.
constexpr std::size_t line_guid_offset = offsetof(records::GuidRecord, guid);

}  // namespace

// The table is emptied first, so this may be called again without reset_tables, unlike the loaders
// of the beam and identity tables.
bool FeaAgent::load_node_table() {
    if (!opened || !qdb) {
        return false;
    }
    node_table.clear();
    return for_each_record(*qdb, records::key_high::nodes, 0, sizeof(records::NodeRecord),
                           [&](const QdbRecord& record) {
                               const auto node = record.as<records::NodeRecord>();
                               // For a repeated node number emplace keeps the first record and the
                               // callback answers false.
                               return node_table.emplace(node.number, node).second;
                           });
}

// Nothing is cleared here: a second load without reset_tables would meet its own entries as
// duplicates and answer false. prepare_entity_tables avoids that by checking the loaded flag.
bool FeaAgent::load_beam_tables() {
    if (!opened || !qdb) {
        return false;
    }
    bool result = true;
    for_each_record(*qdb, records::key_high::beams, 0, sizeof(records::BeamRecord), [&](const QdbRecord& record) {
        const auto beam = record.as<records::BeamRecord>();
        if (beam.number < 1) {
            return true;
        }
        // A beam with a line number below 1 gets no entry here but still goes into beam_data. Such
        // a beam has entity 0 in beam_entity_id and keeps its station in line_parameter.
        if (beam.line >= 1 && !beam_to_gln.emplace(beam.number, beam.line).second) {
            std::cerr << "WARNING: Insert into beam_to_gln failed !\n";
            result = false;
        }
        if (!beam_data.emplace(beam.number, beam).second) {
            std::cerr << "WARNING: Insert into beam_data failed !\n";
            result = false;
        }
        return true;
    });
    // Set after a failed load too, so that prepare_entity_tables repeats the stored answer instead
    // of reading again. The early return above leaves both flags alone, so a call without a
    // project or QDB does not count as a load.
    beam_tables_loaded = true;
    beam_tables_result = result;
    return result;
}

bool FeaAgent::load_entity_ids() {
    if (!opened) {
        return false;
    }
    entity_tables_result = run_reporting_failure(served_by(), [&] {
        const fea::ALL_ENTITIES_ID all = project->get_objects_id(fea::GET_ALL_ENTITIES_ID{});
        bool result = !all.error.has_value();
        // Guids are compared as the QDB's are looked up: this store writes them normalised, but another program
        // may have stored one with the marker or trailing blanks.
        std::vector<std::string> guids;
        std::map<std::string, int> occurrences;
        for (const fea::Entity_ID& entity : all.entities) {
            // Empty guids are stored as well, which keeps the positions in `guids` equal to those
            // in `all.entities` for the second loop.
            guids.push_back(normalize_guid(entity.guid));
            if (!guids.back().empty()) {
                ++occurrences[guids.back()];
            }
        }
        // A second pass is needed because a guid is known to be shared only once all entities have
        // been counted.
        for (std::size_t index = 0; index < all.entities.size(); ++index) {
            const fea::Entity_ID& entity = all.entities[index];
            const std::string& guid = guids[index];
            if (guid.empty()) {
                continue;
            }
            // If entities 5 and 7 share guid A, their keys are (5, A) and (7, A); entity 9, alone
            // with guid B, gets (0, B). load_gln_entities looks up both forms.
            const int key_number = occurrences[guid] > 1 ? entity.no : 0;
            if (!entity_guid_to_id.emplace(std::pair(key_number, guid), entity.id).second) {
                std::cerr << "WARNING: insert into entity_guid_to_id failed !\n";
                // Testing `result` first keeps a later successful insert from overwriting an
                // earlier failure. After a failure no further line entities are recorded, while
                // entity_guid_to_id is still filled to the end.
                result = false;
            } else if (result && entity.type == line_entity_type) {
                result = line_entity_guids.emplace(entity.id, std::pair(guid, key_number)).second;
            }
        }
        return result;
    });
    // Also reached when the request threw, in which case the stored answer is false and
    // prepare_entity_tables does not ask the store again.
    entity_tables_loaded = true;
    return entity_tables_result;
}

// Needs entity_guid_to_id to be filled beforehand. Lines that find no entity only cause a warning,
// and the answer remains true.
bool FeaAgent::load_gln_entities() {
    if (!opened || !qdb) {
        return false;
    }
    std::set<int> lines;
    qdb->getKwls(records::key_high::structural_line, lines);
    for (const int line : lines) {
        for_each_record(*qdb, records::key_high::structural_line, line, 0, [&](const QdbRecord& record) {
            // The length is checked first because the type is read from the record's leading
            // integer.
            if (record.length < sizeof(std::int32_t) || record.type() != records::element_record::guid) {
                return true;
            }
            const std::string guid = normalize_guid(record.text(line_guid_offset));
            auto entity = entity_guid_to_id.find(std::pair(line, guid));
            if (entity == entity_guid_to_id.end()) {
                entity = entity_guid_to_id.find(std::pair(0, guid));
            }
            if (entity == entity_guid_to_id.end()) {
                std::cerr << "WARNING: guid not found in entity_guid_to_id !\n";
            } else if (!gln_to_entity_id.emplace(line, entity->second).second) {
                std::cerr << "WARNING: Insert into gln_to_entity_id failed !\n";
            }
            return true;
        });
    }
    return true;
}

// The order matters: identities must be loaded before the lines can be tied to them. A filled
// gln_to_entity_id means that this was done before, and a project without guids leaves nothing to
// tie, which counts as success.
bool FeaAgent::prepare_entity_tables() {
    if (!(beam_tables_loaded ? beam_tables_result : load_beam_tables())) {
        return false;
    }
    if (!gln_to_entity_id.empty()) {
        return true;
    }
    if (!(entity_tables_loaded ? entity_tables_result : load_entity_ids())) {
        return false;
    }
    return entity_guid_to_id.empty() ? true : load_gln_entities();
}

// Follows two tables, beam to line and line to entity; a gap in either gives 0.
int FeaAgent::beam_entity_id(int beam) const {
    const auto line = beam_to_gln.find(beam);
    if (line == beam_to_gln.end()) {
        return 0;
    }
    const auto entity = gln_to_entity_id.find(line->second);
    return entity == gln_to_entity_id.end() ? 0 : entity->second;
}

double FeaAgent::line_parameter(int qdb_index, int beam, double station) {
    constexpr double zero_station = 1e-7;
    const auto line = beam_to_gln.find(beam);
    if (line == beam_to_gln.end()) {
        return station;
    }
    // Curves are cached by line, so the beams of one line share a single read. A curve that could
    // not be loaded is not remembered and is tried again for the next beam.
    auto curve = curve_cache.find(line->second);
    if (curve == curve_cache.end()) {
        auto loaded = qvx::geo::Curve3d::loadQdb(qdb_index, records::key_high::structural_line, line->second);
        if (!loaded) {
            return station;
        }
        curve = curve_cache.emplace(line->second, std::move(loaded)).first;
    }
    const auto record = beam_data.find(beam);
    if (record == beam_data.end()) {
        return station;
    }
    const auto start = node_table.find(record->second.node0);
    const auto end = node_table.find(record->second.node1);
    if (start == node_table.end() || end == node_table.end()) {
        return station;
    }
    const auto position = [](const records::NodeRecord& node) { return qvx::geo::Point3d(node.x, node.y, node.z); };
    qvx::geo::Point3d point = position(start->second);
    // Made a unit vector so that the station counts as a length from the first node. With nodes at
    // (0, 0, 0) and (4, 0, 0), station 1 gives the point (1, 0, 0), whose nearest curve parameter
    // is then sought. Stations within 1e-7 of zero use the first node itself.
    qvx::geo::Vector3d direction = position(end->second) - point;
    direction.normalize();
    if (std::abs(station) > zero_station) {
        point += direction * station;
    }
    double parameter = station;
    double distance = 0;
    // A node at no finite point places the beam nowhere on the line, and the failed search leaves no parameter.
    if (!curve->second->nearest(point, parameter, distance, qvx::geo::Curve3d::CLAMPED)) {
        return station;
    }
    return parameter;
}

// The loaded flags must fall together with the tables; otherwise prepare_entity_tables would take
// the emptied tables for loaded ones. The stored results may stay, since it reads them only while
// the flags are set.
void FeaAgent::reset_tables() {
    group_areas.clear();
    group_area_cache.clear();
    entity_guid_to_id.clear();
    line_entity_guids.clear();
    node_table.clear();
    gln_to_entity_id.clear();
    beam_to_gln.clear();
    beam_data.clear();
    curve_cache.clear();
    entity_tables_loaded = false;
    beam_tables_loaded = false;
}

}  // namespace quorvex::model
