#pragma once
// The FEA agent behind IFeaAgent: its clients of the project store, the attached QDB, the number offsets and
// the tables that tie QDB numbers to the project's entities. The operations are defined in files by topic:
// fea_agent.cpp (project connection), agent_state.cpp (QDB, emptying, offsets), entity_tables.cpp (identity
// tables), material_transfer.cpp, section_transfer.cpp, structure_transfer.cpp,
// finite_element_transfer.cpp, loadcase_transfer.cpp and result_transfer.cpp.

#include <qvx/geo/classes/curve3d.h>
#include <qvx/log/logged_request_failure.h>
#include <qvx/qdb/iqdb.h>
#include <qvx/results/record_layouts.h>

#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "fea_services_services.h"
#include "quorvex/model/fea_agent_interface.h"

namespace quorvex::model {

/// The text of the nil GUID, which the placeholder entity carries.
inline constexpr const char* nil_guid = "00000000-0000-0000-0000-000000000000";

/// Writes "ERROR: " and failure_reason() to standard error.
void report_error(const std::exception& error, std::optional<std::uintmax_t> log_start = std::nullopt,
                  std::string_view mention = {});

/// What `body` answers; when it throws, the reason goes to report_error, with the one the server logged for a
/// request whose record holds `mention`, and the answer is the empty value of its type (false, 0).
template <class Body>
std::invoke_result_t<Body&> run_reporting_failure(std::string_view mention, Body&& body) {
    const std::uintmax_t log_start = qvx::log::server_log_size();
    try {
        return body();
    } catch (const std::exception& error) {
        report_error(error, log_start, mention);
        return {};
    }
}

/// The materials stored in the project of `project`; empty when it holds none.
std::vector<fea::Material> list_project_materials(fea::ProjectComm::SyncClient& project);

/// The largest value of a column and the offset that keeps new numbers clear of it: 10 for a one-digit
/// maximum, else the next multiple of 10^(digits - 1) above it (12 gives 20, 99 gives 100, 1000 gives 2000).
struct ColumnMaximum {
    int maximum = 0;
    int offset = 0;
};

/// `number`, of a QDB's `kind` ("node", "beam", ...), moved above the project's own numbers by `offset`.
/// Throws std::out_of_range, naming the number, where the sum is beyond what a number of the project holds.
int joined_number(int number, int offset, const char* kind);

struct FeaAgent : IFeaAgent {
    FeaAgent();
    ~FeaAgent() override;

    bool open_project(const std::string& path) override;
    bool attach_qdb(const std::string& path) override;
    bool clear() override;
    int add_designcase(const std::string& name, const std::string& creator) override;
    bool copy_access_infos() override;
    bool copy_materials(NumberFilter filter) override;
    bool copy_cross_sections() override;
    bool copy_elements() override;
    bool copy_finite_elements() override;
    bool copy_loadcase_infos(NumberFilter filter, int designcase) override;
    bool copy_node_results(NumberFilter filter) override;
    bool copy_beam_results(NumberFilter filter) override;
    bool copy_beam_reinf_results(NumberFilter filter) override;
    void set_verbose(std::ostream* stream) override;

    // Support of the copy operations.

    /// Appends a db_log row for this run (offsets, the QDB path as source) and keeps its id in log_entry_id;
    /// 0 stays there when writing fails. Throws std::runtime_error "Database not opened" without a project or
    /// a QDB.
    void write_db_log(const std::string& impact);
    /// Adds an entity of no geometry with the nil GUID, type -1 and number 0, for results that belong to no
    /// known entity; its id, 0 without a project, on failure, or when the store cannot list the entities
    /// afterwards. Once added it is remembered in nil_entity_made and nil_entity_id.
    int add_nil_entity();
    /// The copied structural area that group `group` belongs to: 0 while no area was copied, else the first
    /// copied area among the group's candidates (key 32/group, record type 998), else the group itself;
    /// no value when the QDB has no such key. Answers are kept until reset_tables.
    std::optional<int> group_area(int group);

    /// The largest value of `column` in `table`, 0 when the table is empty or the query fails.
    /// Throws std::runtime_error "Database not opened" without a project.
    int query_max(const std::string& column, const std::string& table, int* offset = nullptr);
    /// The same, with the offset; no value when counting or the query failed (the reason is in `why`).
    std::optional<ColumnMaximum> try_query_max(const std::string& column, const std::string& table, std::string& why);
    /// Reads the four number offsets from the open project; false without a project. A failed query prints
    /// an ERROR line and sets offsets_unknown until the next clear or attach_qdb.
    bool read_offsets();
    /// True, after printing an ERROR line, when the offsets could not be read, so that new numbers could
    /// collide with the project's own: the element, load case and result copies refuse to run then.
    bool refuse_unknown_offsets() const;

    bool load_node_table();
    bool load_beam_tables();
    bool load_entity_ids();
    /// Whether the loaded identity tables hold the entity of the element of `number` (0 for none) and `guid`:
    /// an element of a joined project that is there already.
    bool is_known_entity(int number, const std::string& guid) const;
    bool load_gln_entities();
    /// The beam and identity tables that the reinforcement results need, loaded when missing.
    bool prepare_entity_tables();
    /// The entity of the structural line of QDB beam `beam`; 0 when the beam or its line has none.
    int beam_entity_id(int beam) const;
    /// The parameter on the structural line of QDB beam `beam` nearest to the point at `station` along the
    /// beam; the station itself when the beam has no line, the line no curve or the beam no nodes.
    double line_parameter(int qdb_index, int beam, double station);
    /// Empties every table and cache (the group answers of group_area too).
    void reset_tables();
    /// Starts the copies afresh on the project just opened, where it is another than the one before: no log
    /// entry, placeholder entity or tables of that one, and the attached QDB's number offsets read from this one.
    void take_up_project();
    /// Whether the open project still holds the db_log row this agent wrote; true where it wrote none.
    bool holds_own_log_entry();

    // Steps of the structure, load case and result copies.

    /// A project is open, a QDB attached and the number offsets known; else false, after an ERROR line when
    /// the offsets are not known.
    bool ready_for_numbered_copies() const;
    /// Empties the tables of the project's entities and marks them as not loaded, so that the next copy that
    /// needs them reads them again.
    void forget_entities();
    void copy_nodes();
    void copy_beams();
    void copy_quads();
    /// The node, beam and identity tables that the beam and reinforcement results need, loaded when missing.
    bool prepare_result_tables();
    /// The placeholder entity for results of no known entity: the one made before while the project still
    /// holds it, else a new one; 0 when none can be made, or when one was made but its id is not known, since
    /// a second one is never added.
    int nil_entity();
    struct RunningPosition;
    class StationPositions;
    /// Ties `result` to the entity of its beam's line, and continues its position along that entity where
    /// the entity stands for several lines or the project is joined.
    void place_on_entity(fea::BeamResult& result, int beam, double position, RunningPosition& running) const;

    /// Whether progress lines are wanted, and where they go.
    std::ostream* progress() const { return progress_on ? progress_stream : nullptr; }

    // The state, in the order the operations set it up.
    std::unique_ptr<fea::ProjectManagerComm::SyncClient> manager;
    std::unique_ptr<fea::ProjectComm::SyncClient> project;
    /// The identifier of the project service opened last, kept after a failed open.
    std::string project_identifier;
    /// What the server's records of a failed request to the open project begin with; empty while none is open.
    std::string served_by() const;
    bool opened = false;
    /// The open project already held db_log rows when it was opened.
    bool joined = false;
    std::shared_ptr<qvx::qdb::IQdb> qdb;
    int lc_offset = 0;
    int node_offset = 0;
    int beam_offset = 0;
    int quad_offset = 0;
    /// read_offsets could not read an offset.
    bool offsets_unknown = false;
    std::string qdb_path;
    int log_entry_id = 0;
    bool progress_on = false;
    std::ostream* progress_stream = nullptr;

    /// The structural areas that copy_elements copied.
    std::set<int> group_areas;
    /// group_area's answers: group number to structural area.
    std::map<int, int> group_area_cache;

    /// Entities of the project by (number, guid): the number is the entity's own when its guid is shared,
    /// else 0.
    std::map<std::pair<int, std::string>, int> entity_guid_to_id;
    /// Line entities of the project: id to (guid, key number).
    std::unordered_map<int, std::pair<std::string, int>> line_entity_guids;
    bool entity_tables_loaded = false;
    bool entity_tables_result = false;

    /// QDB nodes by number (key 20/0).
    std::unordered_map<int, qvx::results::records::NodeRecord> node_table;
    /// QDB structural line number to the project's entity id.
    std::unordered_map<int, int> gln_to_entity_id;
    /// QDB beam number to its structural line (key 100/0).
    std::unordered_map<int, int> beam_to_gln;
    std::unordered_map<int, qvx::results::records::BeamRecord> beam_data;
    bool beam_tables_loaded = false;
    bool beam_tables_result = false;

    /// Curves of structural lines read from the QDB, by line number.
    std::unordered_map<int, std::unique_ptr<qvx::geo::Curve3d>> curve_cache;
    /// A placeholder entity was added, and clear has not emptied the project since.
    bool nil_entity_made = false;
    /// Its id; 0 while none was made or when the store could not list it.
    int nil_entity_id = 0;
};

}  // namespace quorvex::model
