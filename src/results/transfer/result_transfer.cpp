// The results of an analysis: node displacements and support reactions, beam forces and beam reinforcement,
// one request per load case or design case. Beam results are tied to the structural line entity of their beam
// and get their position along that line.

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "fea_agent.h"
#include "qdb_records.h"

namespace quorvex::model {
namespace {

namespace records = qvx::results::records;

using OptionalValue = bond::maybe<double> fea::BeamResult::*;

// The values a node result record holds in every form, and those of its long form only.
constexpr double fea::NodeResult::*displacement_values[] = {&fea::NodeResult::ux, &fea::NodeResult::uy,
                                                            &fea::NodeResult::uz};
constexpr double fea::NodeResult::*rotation_values[] = {&fea::NodeResult::urx, &fea::NodeResult::ury,
                                                        &fea::NodeResult::urz, &fea::NodeResult::urb};
constexpr bond::maybe<double> fea::NodeResult::*support_values[] = {
    &fea::NodeResult::px, &fea::NodeResult::py, &fea::NodeResult::pz, &fea::NodeResult::mx,
    &fea::NodeResult::my, &fea::NodeResult::mz, &fea::NodeResult::mb,
};

// The section forces of every beam result record, and the optional values that longer records add in this order.
constexpr double fea::BeamResult::*beam_forces[] = {
    &fea::BeamResult::shear_force_y,    &fea::BeamResult::shear_force_z,    &fea::BeamResult::torsional_moment,
    &fea::BeamResult::bending_moment_y, &fea::BeamResult::bending_moment_z, &fea::BeamResult::warping_moment,
};
constexpr OptionalValue beam_optional_values[] = {
    &fea::BeamResult::torsional_moment_2,         &fea::BeamResult::displacement_local_x,
    &fea::BeamResult::displacement_local_y,       &fea::BeamResult::displacement_local_z,
    &fea::BeamResult::rotation_local_x,           &fea::BeamResult::rotation_local_y,
    &fea::BeamResult::rotation_local_z,           &fea::BeamResult::twisting,
    &fea::BeamResult::torsional_moment_3,         &fea::BeamResult::axial_bedding,
    &fea::BeamResult::transverse_bedding,         &fea::BeamResult::transverse_bedding_local_y,
    &fea::BeamResult::transverse_bedding_local_z,
};
static_assert(std::size(beam_optional_values) == std::size(records::BeamResultRecord{}.optional));

// A shift-rule offset at or below this size is no offset.
constexpr float least_shift_rule_offset = 1e-5f;

fea::NodeResult node_result_of(const QdbRecord& record) {
    const auto values = record.as<records::NodeResultRecord>();
    fea::NodeResult result;
    for (std::size_t index = 0; index < std::size(displacement_values); ++index) {
        result.*displacement_values[index] = values.displacement[index];
    }
    for (std::size_t index = 0; index < std::size(rotation_values); ++index) {
        result.*rotation_values[index] = values.rotation[index];
    }
    // Only the long form of the record belongs to a supported node.
    if (record.length == sizeof(records::NodeResultRecord)) {
        for (std::size_t index = 0; index < std::size(support_values); ++index) {
            result.*support_values[index] = values.support[index];
        }
    }
    return result;
}

fea::BeamResult beam_result_of(const QdbRecord& record) {
    const auto values = record.as<records::BeamResultRecord>();
    fea::BeamResult result;
    result.x = values.x;
    result.n = values.n;
    for (std::size_t index = 0; index < std::size(beam_forces); ++index) {
        result.*beam_forces[index] = values.forces[index];
    }
    // Longer records add optional values one word at a time; a record longer than all of them is of another
    // kind and gives none.
    const std::size_t words = record.length / sizeof(records::Word);
    if (words > records::beam_result_fixed_words && words <= records::beam_result_largest_words) {
        for (std::size_t index = 0; index < words - records::beam_result_fixed_words; ++index) {
            result.*beam_optional_values[index] = values.optional[index];
        }
    }
    return result;
}

fea::BeamReinforcementResult reinforcement_of(const records::ReinforcementRecord& values) {
    fea::BeamReinforcementResult result;
    result.x = values.x;
    result.total_reinf_longitudinal = values.total_longitudinal;
    result.total_reinf_torsional = values.total_torsional;
    result.max_content_shear = values.max_content_shear;
    if (std::fabs(values.shift_rule_offset) > least_shift_rule_offset) {
        result.shift_rule_offset = values.shift_rule_offset;
    }
    return result;
}

}  // namespace

// Where the results of a structural line continue those of the line before along one entity.
struct FeaAgent::RunningPosition {
    int line = 0;
    std::string guid;
    double offset = 0;
    double last = 0;
};

// The positions along their lines of the stations of beams, found once for all load cases.
class FeaAgent::StationPositions {
  public:
    StationPositions(FeaAgent& agent, int qdb_index) : agent_(agent), qdb_index_(qdb_index) {}

    double at(int beam, float station) {
        const std::uint64_t key =
            static_cast<std::uint64_t>(static_cast<std::uint32_t>(beam)) << 32 | std::bit_cast<std::uint32_t>(station);
        const auto [found, inserted] = positions_.try_emplace(key, 0.0);
        if (inserted) {
            found->second = agent_.line_parameter(qdb_index_, beam, station);
        }
        return found->second;
    }

  private:
    FeaAgent& agent_;
    int qdb_index_;
    std::unordered_map<std::uint64_t, double> positions_;
};

namespace {

// Where the results of one kind lie in the QDB, which list of a request they fill, and their progress lines.
template <class Result>
struct ResultKind {
    std::int32_t key_high;
    std::size_t record_size;
    std::vector<Result> fea::AddResultRequest::*list;
    const char* heading;
    const char* copied;
};

const ResultKind<fea::NodeResult> node_results{records::key_high::node_results, sizeof(records::NodeResultRecord),
                                               &fea::AddResultRequest::node_results, "process load case ",
                                               " node results copied"};
const ResultKind<fea::BeamResult> beam_results{records::key_high::beam_results, sizeof(records::BeamResultRecord),
                                               &fea::AddResultRequest::beam_results, "process load case ",
                                               " beam results copied"};
const ResultKind<fea::BeamReinforcementResult> reinforcement_results{
    records::key_high::reinforcement, sizeof(records::ReinforcementRecord), &fea::AddResultRequest::beam_reinf_results,
    "processing designcase ", " reinforcement result of beams copied"};

// Sends the results of each load or design case of `kind` that `filter` takes in one request, when there are
// any: `result_of(number, record)` gives the result of one record, or none for a record that holds none.
template <class Result, class ResultOf>
void copy_results(FeaAgent& agent, const ResultKind<Result>& kind, const NumberFilter& filter, ResultOf result_of) {
    std::set<int> numbers;
    agent.qdb->getKwls(kind.key_high, numbers);
    for (const int number : numbers) {
        if (filter && !filter(number)) {
            continue;
        }
        if (std::ostream* out = agent.progress()) {
            *out << kind.heading << number << std::endl;
        }
        fea::AddResultRequest request;
        std::vector<Result>& results = request.*kind.list;
        for_each_record(*agent.qdb, kind.key_high, number, kind.record_size, [&](const QdbRecord& record) {
            if (std::optional<Result> result = result_of(number, record)) {
                results.push_back(std::move(*result));
            }
            return true;
        });
        if (!results.empty()) {
            agent.project->add_result(request);
        }
        if (std::ostream* out = agent.progress()) {
            *out << results.size() << kind.copied << std::endl;
        }
    }
}

}  // namespace

bool FeaAgent::ready_for_numbered_copies() const {
    return opened && project && qdb && !refuse_unknown_offsets();
}

bool FeaAgent::prepare_result_tables() {
    if (node_table.empty() && !load_node_table()) {
        return false;
    }
    return prepare_entity_tables();
}

int FeaAgent::nil_entity() {
    if (nil_entity_made && nil_entity_id == 0) {
        // It is there, but under an id the store did not list.
        return 0;
    }
    // A project emptied since the nil entity was made no longer has it.
    if (nil_entity_made) {
        fea::CountRequest request;
        request.table = "entity";
        request.where_clause = "id = " + std::to_string(nil_entity_id) + " AND type = -1";
        if (project->count(request).count == 1) {
            return nil_entity_id;
        }
    }
    return add_nil_entity();
}

bool FeaAgent::copy_node_results(NumberFilter filter) {
    if (!ready_for_numbered_copies()) {
        return false;
    }
    return run_reporting_failure(served_by(), [&] {
        fea::CountRequest count;
        count.table = "loadcase_info";
        const fea::CountReply stored = project->count(count);
        if (stored.error.has_value() || stored.count == 0) {
            std::cerr << "Add load case before!" << std::endl;
            return false;
        }
        copy_results(*this, node_results, filter, [&](int loadcase, const QdbRecord& record) {
            std::optional<fea::NodeResult> result;
            const records::Word node = record.type();
            if (node >= 1) {
                result = node_result_of(record);
                result->element = joined_number(node, node_offset, "node");
                result->lc = joined_number(loadcase, lc_offset, "load case");
                result->entity_id = 0;
            }
            return result;
        });
        return true;
    });
}

bool FeaAgent::copy_beam_results(NumberFilter filter) {
    if (!ready_for_numbered_copies()) {
        return false;
    }
    return run_reporting_failure(served_by(), [&] {
        if (!prepare_result_tables()) {
            return false;
        }
        const bool entities_known = !entity_guid_to_id.empty();
        const int nil_id = entities_known ? 0 : nil_entity();
        StationPositions positions(*this, qdb->getIndex());
        // The positions of each load case run along the lines from their start.
        int running_loadcase = 0;
        RunningPosition running;
        copy_results(*this, beam_results, filter, [&](int loadcase, const QdbRecord& record) {
            std::optional<fea::BeamResult> result;
            const records::Word beam = record.type();
            if (beam < 1) {
                return result;
            }
            if (loadcase != running_loadcase) {
                running_loadcase = loadcase;
                running = RunningPosition{};
            }
            result = beam_result_of(record);
            result->element = joined_number(beam, beam_offset, "beam");
            result->lc = joined_number(loadcase, lc_offset, "load case");
            result->s = positions.at(beam, record.as<records::BeamResultRecord>().x);
            result->entity_id = nil_id;
            if (entities_known) {
                place_on_entity(*result, beam, result->s, running);
            }
            return result;
        });
        return true;
    });
}

void FeaAgent::place_on_entity(fea::BeamResult& result, int beam, double position, RunningPosition& running) const {
    result.entity_id = 0;
    const auto line = beam_to_gln.find(beam);
    if (line == beam_to_gln.end()) {
        return;
    }
    const auto entity = gln_to_entity_id.find(line->second);
    if (entity == gln_to_entity_id.end()) {
        return;
    }
    result.entity_id = entity->second;
    const auto identity = line_entity_guids.find(entity->second);
    // Lines of one entity follow each other along it where the entity stands for several lines, or in a
    // joined project.
    if (identity == line_entity_guids.end() || (identity->second.second == 0 && !joined)) {
        return;
    }
    const std::string& guid = identity->second.first;
    if (line->second != running.line) {
        running.line = line->second;
        if (guid == running.guid) {
            running.offset = running.last;
        } else {
            running.guid = guid;
            running.offset = 0;
        }
    }
    result.s = position + running.offset;
    running.last = result.s;
}

bool FeaAgent::copy_beam_reinf_results(NumberFilter filter) {
    if (!ready_for_numbered_copies()) {
        return false;
    }
    return run_reporting_failure(served_by(), [&] {
        if (!prepare_result_tables()) {
            return false;
        }
        const bool entities_known = !entity_guid_to_id.empty();
        const int nil_id = entities_known ? 0 : nil_entity();
        StationPositions positions(*this, qdb->getIndex());
        copy_results(*this, reinforcement_results, filter, [&](int designcase, const QdbRecord& record) {
            std::optional<fea::BeamReinforcementResult> result;
            const auto values = record.as<records::ReinforcementRecord>();
            if (values.beam >= 1 && values.flag >= 1) {
                result = reinforcement_of(values);
                result->element = joined_number(values.beam, beam_offset, "beam");
                result->lc = designcase;
                result->entity_id = entities_known ? beam_entity_id(values.beam) : nil_id;
                result->s = positions.at(values.beam, values.x);
            }
            return result;
        });
        return true;
    });
}

}  // namespace quorvex::model
