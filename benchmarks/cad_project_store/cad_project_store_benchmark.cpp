// The CAD project store through the model server, measured beside plain prepared SQLite doing the same
// work on the same table of the same file: adding 50,000 bars, and reading 10,000 as records and as a table.
// The store's side runs mostly in the server, the plain side in this program: both are kept to one processor
// (keep_to_one_processor says why), and each comparison is judged by the median of the rounds' own ratios.

#include <bond/bond.h>
#include <qvx/bench/checked_sqlite.h>
#include <qvx/bench/model_server.h>
#include <qvx/bench/one_processor.h>
#include <qvx/bench/plain_store_file.h>
#include <qvx/bench/side_by_side.h>
#include <qvx/rpc3/calls.h>
#include <sqlite3.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "cad_services_services.h"

namespace {

using namespace quorvex::model;
using cad::Rebar;

// The sizes are repeated as words in the comparison names in run_benchmarks ("50,000 bars",
// "10,000 bars"), so a change here needs the same change there. The checks of stored and read
// counts follow the constants by themselves.
constexpr int added_bars = 50'000;
constexpr int read_bars = 10'000;
/// Rounds of the comparison of added bars: on a busy machine many rounds of either side take half as long again
/// or more, from the disk that other programs share and from their load, and the median of more rounds strays
/// less from one run to the next.
constexpr int add_rounds = 15;

// A bar as a detailer sends it: most columns set, one of a few end treatments at each end.
Rebar sample_bar(std::int32_t revision, std::int32_t material, int index) {
    // Values follow from the index alone, so both sides store equal bars. Index 9 gives member
    // "wall W9", mark "9", length 3.25 + 9 % 7 = 5.25 and end treatment model "M1". The models
    // repeat after four bars, so a batch of any size holds at most four different end treatments.
    Rebar bar;
    // This id travels only inside the serialized record on the plain side: PlainInsert names no id
    // column. The same batch can therefore be inserted round after round without its indices
    // meeting as keys.
    bar.id = index;
    bar.rev_id = revision;
    bar.material_id = material;
    bar.member = "wall W" + std::to_string(index % 40);
    bar.mark = std::to_string(index);
    bar.member_multiplier = 2;
    bar.bars_per_member = 6;
    // Agrees with the two fields above: 2 members of 6 bars each.
    bar.total_bars = 12;
    bar.total_length = 3.25 + index % 7;
    bar.bar_diameter = 0.016;
    bar.standard_bend_diameter = 0.064;
    bar.shape_code = "21";
    bar.parameters_exact.a = 1.2;
    bar.parameters_exact.b = 0.45;
    bar.parameters_rounded.a = 1.2;
    bar.parameters_rounded.b = 0.45;
    bar.bar_type_name = "B500B";
    bar.bar_type_mass_per_length = 1.578;
    bar.geometry.polyline.resize(3);
    bar.end_treatment_start.set().type = "kThread";
    bar.end_treatment_start->model = "M" + std::to_string(index % 4);
    return bar;
}

// The rebar insert of plain SQLite: every column bound by hand, the blob made beforehand.
class PlainInsert {
  public:
    // Prepares the statement once for the object's whole life, so the timed rounds pay only for
    // binding and stepping. The table must already exist, because nothing on the plain side
    // creates it. The connection is borrowed and has to outlive this object.
    explicit PlainInsert(sqlite3* database)
        : database_(database),
          statement_(qvx::bench::prepare_sql(
              database,
              "insert into rebar (rev_id,comment,member,mark,submark,mark_suffix,mark_prefix,material_id,"
              "member_multiplier,bars_per_member,total_bars,total_length,bar_diameter,"
              "standard_bend_diameter,hook_bend_diameter,end_treatment_start,end_treatment_end,"
              "shape_code,A,B,C,D,E,F,R,A_rounded,B_rounded,C_rounded,D_rounded,E_rounded,F_rounded,"
              "R_rounded,bartype_name,bartype_mass_per_length,raw) values "
              "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
              "plain SQLite: preparing the rebar insert")) {}
    ~PlainInsert() { sqlite3_finalize(statement_); }

    // Stores the batch in one transaction; without BEGIN, SQLite would commit after every row and
    // the time would be mostly commits. The vectors run in parallel: blobs[i] is the serialized
    // bars[i], and there must be at least as many blobs as bars.
    void insert(const std::vector<Rebar>& bars, const std::vector<bond::blob>& blobs) {
        qvx::bench::run_sql(database_, "BEGIN", "plain SQLite: beginning the bars' transaction");
        for (std::size_t index = 0; index < bars.size(); ++index) {
            // SQLite accepts new bindings only on a statement that has been reset, so the step
            // that ends each bar has to leave it ready for the next bind.
            bind(bars[index], blobs[index]);
            qvx::bench::step_to_end(database_, statement_, "plain SQLite: inserting a bar");
        }
        qvx::bench::run_sql(database_, "COMMIT", "plain SQLite: committing the bars");
    }

  private:
    // A value that cannot be bound would leave its column NULL in a row that is stored all the same.
    void bound(int result) { qvx::bench::check_sqlite(database_, result, "plain SQLite: binding a bar's value"); }
    // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the string need not live
    // until the step. An empty string is stored as empty text, not as NULL, since its data pointer
    // is never null.
    void text(int index, const std::string& value) {
        bound(sqlite3_bind_text(statement_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT));
    }
    // The null must be bound explicitly: bindings survive a reset, so a skipped parameter would
    // carry the previous bar's value into this row.
    void optional_text(int index, const bond::nullable<std::string>& value) {
        value ? text(index, *value) : bound(sqlite3_bind_null(statement_, index));
    }
    void optional_real(int index, const bond::nullable<double>& value) {
        bound(value ? sqlite3_bind_double(statement_, index, *value) : sqlite3_bind_null(statement_, index));
    }

    // Parameter numbers start at 1 and follow the column list in the constructor. A column added
    // or moved there shifts the numbers here, and SQLite would not notice two swapped columns,
    // since it accepts a value of any type for a parameter.
    void bind(const Rebar& bar, const bond::blob& blob) {
        bound(sqlite3_bind_int(statement_, 1, bar.rev_id));
        text(2, bar.comment);
        text(3, bar.member);
        text(4, bar.mark);
        optional_text(5, bar.submark);
        optional_text(6, bar.mark_suffix);
        optional_text(7, bar.mark_prefix);
        // Dereferenced without a test, so a bar passed to insert must have a material; sample_bar
        // gives every bar one.
        bound(sqlite3_bind_int(statement_, 8, *bar.material_id));
        bound(sqlite3_bind_int(statement_, 9, bar.member_multiplier));
        bound(sqlite3_bind_int(statement_, 10, bar.bars_per_member));
        bound(sqlite3_bind_int(statement_, 11, bar.total_bars));
        bound(sqlite3_bind_double(statement_, 12, bar.total_length));
        bound(sqlite3_bind_double(statement_, 13, bar.bar_diameter));
        bound(sqlite3_bind_double(statement_, 14, bar.standard_bend_diameter));
        optional_real(15, bar.hook_bend_diameter);
        // The row id of an end treatment, the same for every plain row. run_benchmarks has the
        // store add one bar before the first plain insert so that there is a treatment to point
        // to. The other end is NULL, as sample_bar sets none there.
        bound(sqlite3_bind_int(statement_, 16, 1));
        bound(sqlite3_bind_null(statement_, 17));
        optional_text(18, bar.shape_code);
        // Pointers spare copying the nullables for each bar. The order A to F, then R must match
        // the column list, because the loop below derives the parameter number from the position.
        const std::array exact = {&bar.parameters_exact.a, &bar.parameters_exact.b, &bar.parameters_exact.c,
                                  &bar.parameters_exact.d, &bar.parameters_exact.e, &bar.parameters_exact.f,
                                  &bar.parameters_exact.r};
        const std::array rounded = {&bar.parameters_rounded.a, &bar.parameters_rounded.b, &bar.parameters_rounded.c,
                                    &bar.parameters_rounded.d, &bar.parameters_rounded.e, &bar.parameters_rounded.f,
                                    &bar.parameters_rounded.r};
        // Exact values take parameters 19 to 25 and rounded ones 26 to 32. For index 6, the R
        // value, that is 19 + 6 = 25 and 26 + 6 = 32, just before the bar type's name at 33. Of a
        // sample bar only A and B are set, so 19, 20, 26 and 27 get numbers and the rest NULL.
        for (int index = 0; index < 7; ++index) {
            optional_real(19 + index, *exact[index]);
            optional_real(26 + index, *rounded[index]);
        }
        optional_text(33, bar.bar_type_name);
        bound(sqlite3_bind_double(statement_, 34, bar.bar_type_mass_per_length));
        // The whole record in serialized form, beside the columns that repeat parts of it.
        // plain_read rebuilds bars from this column alone.
        bound(sqlite3_bind_blob(statement_, 35, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT));
    }

    // Not owned; used for running the transaction and for checking results.
    sqlite3* database_;
    sqlite3_stmt* statement_ = nullptr;
};

// Reads the records of one revision from `raw`, as a client of plain SQLite would.
std::vector<Rebar> plain_read(sqlite3* database, std::int32_t revision) {
    sqlite3_stmt* statement =
        qvx::bench::prepare_sql(database, "select raw from rebar where rev_id = ?", "plain SQLite: preparing the read");
    qvx::bench::check_sqlite(database, sqlite3_bind_int(statement, 1, revision), "plain SQLite: binding the revision");
    std::vector<Rebar> bars;
    while (qvx::bench::step_row(database, statement, "plain SQLite: reading the bars")) {
        // The pointer belongs to SQLite and holds only until the next step or the finalize, so the
        // record is deserialized within the same turn of the loop.
        const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement, 0));
        bars.push_back(bond::deserialize<Rebar>(
            std::span<const std::uint8_t>(bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)))));
    }
    sqlite3_finalize(statement);
    return bars;
}

// Reads every cell of the revision's rows into variants, as a client of plain SQLite would.
std::vector<std::vector<quorvex::Variant>> plain_table(sqlite3* database, const std::string& sql) {
    sqlite3_stmt* statement = qvx::bench::prepare_sql(database, sql, "plain SQLite: preparing the table's query");
    std::vector<std::vector<quorvex::Variant>> rows;
    while (qvx::bench::step_row(database, statement, "plain SQLite: reading the table")) {
        // One variant per column, made up front, so that a cell can be filled by its index.
        auto& row = rows.emplace_back(static_cast<std::size_t>(sqlite3_column_count(statement)));
        for (int column = 0; column < sqlite3_column_count(statement); ++column) {
            // The type is that of the stored cell, not of the column's declaration, so it is asked
            // for anew in every row.
            switch (sqlite3_column_type(statement, column)) {
                case SQLITE_INTEGER:
                    row[column].value_int32 = sqlite3_column_int(statement, column);
                    break;
                case SQLITE_FLOAT:
                    row[column].value_double = sqlite3_column_double(statement, column);
                    break;
                // The variant stays as constructed, with no value set.
                case SQLITE_NULL:
                    break;
                // Text and blobs both arrive here. The length is taken from SQLite, so zero bytes
                // inside the serialized record do not cut the string short.
                default:
                    row[column].value_string =
                        std::string(static_cast<const char*>(sqlite3_column_blob(statement, column)),
                                    static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
            }
        }
    }
    sqlite3_finalize(statement);
    return rows;
}

// The bars stored under the revision.
long long bars_of_revision(sqlite3* database, std::int32_t revision) {
    sqlite3_stmt* statement = qvx::bench::prepare_sql(database, "select count(*) from rebar where rev_id = ?",
                                                      "plain SQLite: preparing the count of bars");
    qvx::bench::check_sqlite(database, sqlite3_bind_int(statement, 1, revision), "plain SQLite: binding the revision");
    // A count without grouping yields exactly one row, 0 for a revision without bars.
    const long long count = qvx::bench::step_row(database, statement, "plain SQLite: counting the bars")
                                ? sqlite3_column_int64(statement, 0)
                                : 0;
    sqlite3_finalize(statement);
    return count;
}

// Relies on a sheet with id 1, which run_benchmarks creates in the fresh project before its first
// call of this.
std::int32_t new_revision(cad::ProjectComm::SyncClient& project) {
    cad::Revision revision;
    revision.sheet_id = 1;
    return project.create_revision(revision).id.value();
}

// Runs the three comparisons in turn on one project and answers whether every ratio and every
// count held. A failed one does not end the run: the later ones are still measured and reported.
bool run_benchmarks(const std::string& file) {
    cad::ProjectManagerComm::SyncClient manager(cad::ProjectManagerComm::Metadata::GlobalInstanceID,
                                                qvx::rpc3::named_service_wait);
    OpenProjectRequest open;
    open.filename = file;
    cad::ProjectComm::SyncClient project(manager.open(open).id, qvx::rpc3::named_service_wait);
    project.create_sheet(cad::Sheet{});
    const std::int32_t material = project.create_material(cad::Material{}).id.value();

    // Opened after the server has opened the project, so that both work on the same file. `plain`
    // is declared later and hence destroyed earlier, which finalizes its statement before this
    // object goes.
    const qvx::bench::PlainStoreFile plain_file(file);
    sqlite3* const database = plain_file.handle();
    if (database == nullptr) {
        qvx::bench::fail("cad project store: plain SQLite cannot open " + file);
    }

    // The end treatments the plain inserts point to, made once by the store.
    const std::int32_t added_revision = new_revision(project);
    quorvex::Batch<Rebar> added;
    std::vector<bond::blob> blobs;
    for (int index = 0; index < added_bars; ++index) {
        added.data.push_back(sample_bar(added_revision, material, index));
        // Serialized before the comparison starts, so the plain side's rounds contain no
        // serialization.
        blobs.push_back(bond::serialize(added.data.back()));
    }
    // Bar 0 alone, outside the timing. It is the 1 in the count expected after the comparison.
    project.add_rebar(quorvex::Batch<Rebar>{{added.data[0]}});
    PlainInsert plain(database);
    // Counts the calls of both sides, so the expected number of bars holds however often the
    // comparison calls them. With one call per side in each of 15 rounds it would be 30 batches,
    // or 1 + 30 * 50,000 = 1,500,001 bars.
    long long batches_added = 0;
    bool within = qvx::bench::report(qvx::bench::compare_per_round(
                                         "add_rebar of 50,000 bars vs plain prepared SQLite inserts",
                                         [&] {
                                             project.add_rebar(added);
                                             ++batches_added;
                                         },
                                         [&] {
                                             plain.insert(added.data, blobs);
                                             ++batches_added;
                                         },
                                         add_rounds, 0),
                                     {.at_most = 1.3});
    // The report stands left of && so that it is made even when the ratio was too high.
    within = qvx::bench::report_produced("add_rebar: bars stored", bars_of_revision(database, added_revision),
                                         1 + batches_added * added_bars) &&
             within;

    // A revision of its own, so that the reads find exactly read_bars bars among the many rows
    // added above.
    const std::int32_t read_revision = new_revision(project);
    quorvex::Batch<Rebar> stored;
    for (int index = 0; index < read_bars; ++index) {
        stored.data.push_back(sample_bar(read_revision, material, index));
    }
    project.add_rebar(stored);
    cad::RevisionRef reference;
    reference.id = read_revision;
    // Overwritten by each call, so after the rounds they hold the last call's count, which is
    // compared with a single batch rather than a sum.
    std::size_t bars_got = 0, bars_read = 0;
    within &= qvx::bench::report(qvx::bench::compare_per_round(
                                     "get_rebars of 10,000 bars vs plain SQLite reads",
                                     [&] { bars_got = project.get_rebars(reference).data.size(); },
                                     [&] { bars_read = plain_read(database, read_revision).size(); }, 7, 0),
                                 {.at_most = 1.3});
    within &= qvx::bench::report_produced("get_rebars: bars got", static_cast<long long>(bars_got), read_bars);
    within &= qvx::bench::report_produced("get_rebars: bars read by plain SQLite", static_cast<long long>(bars_read),
                                          read_bars);

    // Both sides run this same text. The id is written into it because plain_table binds no
    // parameters. The star also fetches the serialized record, so its bytes are part of what is
    // measured.
    const std::string sql = "select * from rebar where rev_id = " + std::to_string(read_revision);
    table::GET_TABLE query;
    query.query = "sql:raw";
    query.parameters["query"].value_string = sql;
    std::size_t rows_got = 0, rows_read = 0;
    within &= qvx::bench::report(qvx::bench::compare_per_round(
                                     "query_table of 10,000 bars vs plain SQLite reads",
                                     [&] { rows_got = project.query_table(query).tbl.rows.size(); },
                                     [&] { rows_read = plain_table(database, sql).size(); }, 7, 0),
                                 {.at_most = 1.3});
    within &= qvx::bench::report_produced("query_table: rows got", static_cast<long long>(rows_got), read_bars);
    within &= qvx::bench::report_produced("query_table: rows read by plain SQLite", static_cast<long long>(rows_read),
                                          read_bars);
    return within;
}

}  // namespace

// The processor is fixed before the model server and the benchmark are run, so no comparison is
// timed without it. The exit code is 0 only if the run succeeded, so a ratio over its limit or a
// wrong count fails the program.
int main() {
    qvx::bench::keep_to_one_processor();
    return qvx::bench::with_model_server(
               {cad::ProjectManagerComm::Metadata::GlobalInstanceID},
               [](const std::filesystem::path& folder) { return run_benchmarks((folder / "bench.db").string()); })
               ? 0
               : 1;
}
