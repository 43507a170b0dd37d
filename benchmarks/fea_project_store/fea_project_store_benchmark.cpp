// The FEA project store through the model server, measured beside plain prepared SQLite storing the same
// rows in the same tables of the same file: adding 300,000 nodes, and adding 1,000,000 beam results. And the
// area meshes, whose cost per element must stay flat as an area grows tenfold: a 300 x 300 grid beside ten
// meshes of a 90 x 100 grid, and a strip of 90,000 quads beside ten strips of 9,000, whose outlines are long.
// The store's side runs mostly in the server, the plain side in this program: both are kept to one processor
// (keep_to_one_processor says why), and each comparison is judged by the median of the rounds' own ratios.

#include <bond/bond.h>
#include <qvx/bench/checked_sqlite.h>
#include <qvx/bench/model_server.h>
#include <qvx/bench/one_processor.h>
#include <qvx/bench/plain_store_file.h>
#include <qvx/bench/scratch_folder.h>
#include <qvx/bench/side_by_side.h>
#include <qvx/rpc3/calls.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "fea_services_services.h"

namespace {

using namespace quorvex::model;
using namespace quorvex::model::fea;

constexpr int added_nodes = 300'000;
constexpr int added_results = 1'000'000;
/// Rounds of the results' comparison: a round takes seconds, and a busy machine slows some of them by half and
/// more, the load of other programs shifting from one to the next; the median of nine stays near the ratio of the
/// work where that of five strays by a tenth.
constexpr int result_rounds = 9;
/// Rounds of each mesh comparison: a round of either side takes about a quarter of a second, short enough for a
/// slow moment of the machine to fall on one side only, and the median of seven stays put where two such rounds
/// of three moved it.
constexpr int mesh_rounds = 7;

// Nodes numbered from `first` on a plane grid.
std::vector<FENode> sample_nodes(std::int32_t first) {
    std::vector<FENode> nodes(added_nodes);
    for (int index = 0; index < added_nodes; ++index) {
        nodes[index].number = first + index;
        nodes[index].position.x = index % 1000;
        nodes[index].position.y = index / 1000;
    }
    return nodes;
}

std::vector<BeamResult> sample_results() {
    std::vector<BeamResult> results(added_results);
    for (int index = 0; index < added_results; ++index) {
        BeamResult& result = results[index];
        result.element = index / 11;
        result.lc = 1;
        result.entity_id = 1;
        result.x = index % 11;
        result.s = result.x;
        result.shear_force_z = 10 - 2 * result.x;
        result.bending_moment_y = result.x * (10 - result.x);
        result.warping_moment = 0.5;
    }
    return results;
}

// Runs `sql`, prepared once, for every item in one transaction, with `bind` setting its values; `what` names the
// rows in the message of a call that fails.
template <typename Item, typename Bind>
void plain_insert(sqlite3* database, const char* sql, const std::vector<Item>& items, Bind bind,
                  const std::string& what) {
    sqlite3_stmt* statement = qvx::bench::prepare_sql(database, sql, "plain SQLite: preparing the insert of " + what);
    qvx::bench::run_sql(database, "BEGIN", "plain SQLite: beginning the transaction of " + what);
    for (const Item& item : items) {
        // A value that cannot be bound would leave its column NULL in a row that is stored all the same.
        qvx::bench::check_sqlite(database, bind(statement, item), "plain SQLite: binding the values of a row");
        qvx::bench::step_to_end(database, statement, "plain SQLite: inserting a row");
    }
    qvx::bench::run_sql(database, "COMMIT", "plain SQLite: committing " + what);
    sqlite3_finalize(statement);
}

// Binds the node's values; answers SQLITE_OK, or not where one failed.
int bind_node(sqlite3_stmt* statement, const FENode& node) {
    const bond::blob raw = bond::serialize(node);
    int failed = sqlite3_bind_int(statement, 1, node.number);
    failed |= sqlite3_bind_double(statement, 2, node.position.x);
    failed |= sqlite3_bind_double(statement, 3, node.position.y);
    failed |= sqlite3_bind_double(statement, 4, node.position.z);
    return failed | sqlite3_bind_blob(statement, 5, raw.data(), static_cast<int>(raw.size()), SQLITE_TRANSIENT);
}

// Binds the result's values; answers SQLITE_OK, or not where one failed.
int bind_result(sqlite3_stmt* statement, const BeamResult& result) {
    int failed = sqlite3_bind_int(statement, 1, result.element);
    failed |= sqlite3_bind_int(statement, 2, result.lc);
    failed |= sqlite3_bind_int(statement, 3, result.entity_id);
    const double values[] = {result.x,
                             result.s,
                             result.n,
                             result.shear_force_y,
                             result.shear_force_z,
                             result.torsional_moment,
                             result.bending_moment_y,
                             result.bending_moment_z,
                             result.warping_moment};
    for (int index = 0; index < 9; ++index) {
        failed |= sqlite3_bind_double(statement, 4 + index, values[index]);
    }
    return failed;
}

ProjectComm::SyncClient open_project(const std::string& file) {
    ProjectManagerComm::SyncClient manager(ProjectManagerComm::Metadata::GlobalInstanceID,
                                           qvx::rpc3::named_service_wait);
    OpenProjectRequest open;
    open.filename = file;
    return ProjectComm::SyncClient(manager.open(open).id, qvx::rpc3::named_service_wait);
}

// A project of one area (number 1): a grid of `rows` x `columns` unit quads.
ProjectComm::SyncClient grid_project(const std::string& file, int rows, int columns) {
    ProjectComm::SyncClient project = open_project(file);
    AddFiniteElements elements;
    for (int row = 0; row <= rows; ++row) {
        for (int column = 0; column <= columns; ++column) {
            FENode& node = elements.nodes.emplace_back();
            node.number = row * (columns + 1) + column + 1;
            node.position = {static_cast<double>(column), static_cast<double>(row), 0};
        }
    }
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            FEQuad& quad = elements.quads.emplace_back();
            quad.number = row * columns + column + 1;
            quad.node0 = row * (columns + 1) + column + 1;
            quad.node1 = quad.node0 + 1;
            quad.node2 = quad.node1 + columns + 1;
            quad.node3 = quad.node0 + columns + 1;
            quad.structural_area = 1;
        }
    }
    project.add_finite_elements(elements);
    return project;
}

// The vertex-buffer mesh of one area beside ten meshes of an area of a tenth of its elements.
bool compare_mesh_growth(const std::filesystem::path& folder, const std::string& name, int rows, int columns,
                         int small_rows, int small_columns) {
    ProjectComm::SyncClient large = grid_project((folder / (name + "-large.db")).string(), rows, columns);
    ProjectComm::SyncClient small = grid_project((folder / (name + "-small.db")).string(), small_rows, small_columns);
    const MeshQuery query{"1", kTriMeshVB};
    // Three vertices a triangle, two triangles a quad.
    std::size_t large_vertices = 0, small_vertices = 0;
    const bool within = qvx::bench::report(qvx::bench::compare_per_round(
                                               "get_mesh of " + name + " vs ten meshes of a tenth of it",
                                               [&] { large_vertices = large.get_mesh(query).mesh.vertices.size(); },
                                               [&] {
                                                   small_vertices = 0;
                                                   for (int repeat = 0; repeat < 10; ++repeat) {
                                                       small_vertices += small.get_mesh(query).mesh.vertices.size();
                                                   }
                                               },
                                               mesh_rounds, 0),
                                           {.at_most = 1.3});
    const bool meshed = qvx::bench::report_produced("get_mesh of " + name + ": vertices",
                                                    static_cast<long long>(large_vertices), 6LL * rows * columns);
    return qvx::bench::report_produced("get_mesh of " + name + ": vertices of the ten small meshes",
                                       static_cast<long long>(small_vertices), 60LL * small_rows * small_columns) &&
           meshed && within;
}

// What the rows of `table` hold, their keys aside: the sum and the count of the values of every other column,
// in one text. Runs that stored the same rows give the same text.
std::string contents_of(sqlite3* database, const std::string& table) {
    sqlite3_stmt* columns = qvx::bench::prepare_sql(database,
                                                    "select group_concat('total(' || name || '), count(' || name || "
                                                    "')', ', ') from pragma_table_info(?) where name != 'id'",
                                                    "plain SQLite: preparing the look-up of the columns of " + table);
    qvx::bench::check_sqlite(database, sqlite3_bind_text(columns, 1, table.c_str(), -1, SQLITE_TRANSIENT),
                             "plain SQLite: binding a table's name");
    const char* column_sums = qvx::bench::step_row(database, columns, "plain SQLite: looking up a table's columns")
                                  ? reinterpret_cast<const char*>(sqlite3_column_text(columns, 0))
                                  : nullptr;
    if (column_sums == nullptr) {
        qvx::bench::fail("plain SQLite: the table " + table + " has no columns to sum");
    }
    const std::string sums = column_sums;
    sqlite3_finalize(columns);
    sqlite3_stmt* select = qvx::bench::prepare_sql(database, "select " + sums + " from " + table,
                                                   "plain SQLite: preparing the sums of " + table);
    std::string contents;
    if (qvx::bench::step_row(database, select, "plain SQLite: summing the rows of a table")) {
        for (int column = 0; column < sqlite3_column_count(select); ++column) {
            contents += reinterpret_cast<const char*>(sqlite3_column_text(select, column));
            contents += ' ';
        }
    }
    sqlite3_finalize(select);
    return contents;
}

// The folder for the project files: in memory where the machine has a file system there, since a commit's
// flush to a disk that other programs share takes seconds more or less from one run to the next, for the
// store and the plain inserts alike.
std::filesystem::path memory_or_temporary_folder() {
    const std::filesystem::path memory = "/dev/shm";
    std::error_code error;
    return std::filesystem::is_directory(memory, error) ? memory : std::filesystem::temp_directory_path();
}

bool run_benchmarks(const std::filesystem::path& folder) {
    const std::string file = (folder / "bench.db").string();
    ProjectComm::SyncClient project = open_project(file);

    const qvx::bench::PlainStoreFile plain(file);
    sqlite3* const database = plain.handle();
    if (database == nullptr) {
        qvx::bench::fail("fea project store: plain SQLite cannot open " + file);
    }

    // Every run adds nodes of new numbers, the store's and the plain ones alike.
    std::int32_t next = 1;
    AddFiniteElements elements;
    bool within = qvx::bench::report(
        qvx::bench::compare_per_round(
            "add_finite_elements of 300,000 nodes vs plain prepared SQLite inserts",
            [&] {
                elements.nodes = sample_nodes(next);
                next += added_nodes;
                project.add_finite_elements(elements);
            },
            [&] {
                const std::vector<FENode> nodes = sample_nodes(next);
                next += added_nodes;
                plain_insert(database, "insert into node (number, x, y, z, raw) values (?, ?, ?, ?, ?)", nodes,
                             bind_node, "the nodes");
            },
            5, 0),
        {.at_most = 2});
    within = qvx::bench::report_produced("add_finite_elements: nodes stored", qvx::bench::rows_of(database, "node"),
                                         next - 1) &&
             within;

    qvx::bench::run_sql(database, "insert into db_log (id, source) values (1, 'bench.dat')",
                        "plain SQLite: adding the results' source");
    AddLoadcasesRequest loadcases;
    loadcases.src = 1;
    loadcases.loadcase_infos = {{1, "G", 1}};
    project.add_loadcases(loadcases);
    CREATE beam;
    beam.entities.emplace_back().guid = "beam";
    project.add_object(beam);
    AddResultRequest results;
    results.beam_results = sample_results();
    // Every run, the store's and the plain one alike, adds its results to an empty table, and must leave there
    // what the first run left.
    long long runs = 0;
    long long whole_runs = 0;
    long long same_runs = 0;
    std::string first_contents;
    const auto take_stock = [&] {
        whole_runs += qvx::bench::rows_of(database, "beam_result") == added_results;
        const std::string contents = contents_of(database, "beam_result");
        if (first_contents.empty()) {
            first_contents = contents;
        }
        same_runs += contents == first_contents;
    };
    const auto empty_table = [&] {
        if (runs > 0) {
            take_stock();
        }
        qvx::bench::run_sql(database, "delete from beam_result", "plain SQLite: emptying the beam results");
    };
    within &= qvx::bench::report(
        qvx::bench::compare_from_one_state_per_round(
            "add_result of 1,000,000 beam results vs plain prepared SQLite inserts", empty_table,
            [&] {
                project.add_result(results);
                ++runs;
            },
            [&] {
                plain_insert(database,
                             "insert into beam_result (element, lc, entity_id, x, s, n, vy, vz, mt, my, mz, mb) "
                             "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                             results.beam_results, bind_result, "the beam results");
                ++runs;
            },
            result_rounds),
        {.at_most = 1.3});
    take_stock();
    within &= qvx::bench::report_produced("add_result: runs that stored all 1,000,000 beam results", whole_runs, runs);
    within &= qvx::bench::report_produced("add_result: runs that stored the rows of the first", same_runs, runs);
    within &= compare_mesh_growth(folder, "a 300 x 300 grid", 300, 300, 90, 100);
    within &= compare_mesh_growth(folder, "a 1 x 90,000 strip", 1, 90'000, 1, 9'000);
    return within;
}

}  // namespace

int main() {
    qvx::bench::keep_to_one_processor();
    // A static, so that the files, hundreds of megabytes of memory, are removed also when fail() ends the program.
    static const qvx::bench::ScratchFolder files("qvx-fea-project-store-bench", memory_or_temporary_folder());
    if (!files.made()) {
        qvx::bench::fail("fea project store: no folder for the project files");
    }
    return qvx::bench::with_model_server({ProjectManagerComm::Metadata::GlobalInstanceID},
                                         [&](const std::filesystem::path&) { return run_benchmarks(files.path()); })
               ? 0
               : 1;
}
