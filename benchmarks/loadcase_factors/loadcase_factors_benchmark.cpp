// The seven factors of 10,000 load cases whose actions come from the project's action list, beside reading
// the same control records through the core library.

#include <array>
#include <filesystem>
#include <string>
#include <variant>

#include "qvx/bench/opened_qdb.h"
#include "qvx/bench/scratch_folder.h"
#include "qvx/bench/side_by_side.h"
#include "qvx/d/design_code.h"
#include "qvx/d/loadcase_info.h"
#include "qvx/q/databases.h"
#include "qvx/results/testkit/qdb_fixture.h"

namespace {

namespace records = qvx::results::records;
using qvx::results::testkit::action_record;

constexpr int loadcase_count = 10000;
constexpr int rounds = 9;
// The load cases pick from this list by number modulo 8, so its length and that divisor must
// change together.
const char* const action_codes[] = {"G", "Q", "W", "S", "T", "L", "A", "E"};

// A project of listed actions and load cases that leave their factors to them.
qvx::results::testkit::QdbFixture project() {
    // Lists the actions first, then load cases that refer to them by code, so that each load case
    // names an action present in the same project.
    qvx::results::testkit::QdbFixture fixture;
    records::DesignCodeRecord design{};
    design.year = 2010;
    design.country = 44;
    design.height = 300;
    fixture.design_record(design);
    for (const char* code : action_codes) {
        fixture.listed_action(action_record(code, {1.5f, 0, 0.7f, 0.5f, 0.3f, 0.6f, 1}));
    }
    for (int loadcase = 1; loadcase <= loadcase_count; ++loadcase) {
        records::LoadcaseRecord control{};
        control.kind = 1;
        // Load case 1 takes index 1, "Q", load case 7 takes "E" and load case 8 wraps round to
        // "G", which spreads the 10,000 cases evenly, 1,250 to a code.
        control.ityp = qvx::results::testkit::code_word(action_codes[loadcase % 8]);
        // This value marks a factor as left to the action; the record's other fields stay zero
        // from its initialisation.
        control.psi0 = control.psi1 = control.psi2 = control.gam1 = control.gam2 = -99999.0f;
        fixture.loadcase(loadcase, control);
    }
    return fixture;
}

// The timed side. Summing one factor per load case both uses the results and lets the run check
// itself.
void factors_of_every_loadcase() {
    double sum = 0;
    std::array<float, 7> psi{};
    for (int loadcase = 1; loadcase <= loadcase_count; ++loadcase) {
        qvx::d::QDB_LF_INFO_PSI(loadcase, psi);
        sum += psi[2];
    }
    // Every listed action gives the third factor 0.7.
    if (sum <= 0.5 * loadcase_count) {
        qvx::bench::fail("load case factors: the third factors of 10,000 load cases sum to " +
                         qvx::bench::precise(sum) + ", where the actions' 0.7 each give 7000");
    }
}

void control_records_read(qvx::q::Database& database) {
    double sum = 0;
    records::LoadcaseRecord control{};
    // The span views the record itself as four-byte words, so each read overwrites `control` in
    // place and its fields can be used without a copy.
    const std::span<qvx::q::Word> buffer(reinterpret_cast<qvx::q::Word*>(&control), sizeof control / 4);
    for (int loadcase = 1; loadcase <= loadcase_count; ++loadcase) {
        const qvx::q::Key key{12, loadcase};
        database.read(key, buffer, 0);
        database.release(key);
        sum += control.psi0;
    }
    // Every control record holds -99999 where its factor is left to its action.
    if (sum >= 0) {
        qvx::bench::fail("load case factors: the plain read of 10,000 control records summed their first factors to " +
                         qvx::bench::precise(sum) + ", where -99999 each were due");
    }
}

}  // namespace

int main() {
    const qvx::bench::ScratchFolder scratch("qvx-loadcase-bench");
    if (!scratch.made()) {
        qvx::bench::fail("load case factors: no temporary folder for the benchmark database");
    }
    const std::filesystem::path& folder = scratch.path();
    const auto file = folder / "project.qdb";
    project().write(file);
    const int index = qvx::bench::opened_qdb(file, qvx::q::Access::read_only, "load case factors");
    // The factor query is given only a load case number, so the project has to be the current
    // database before timing starts; the plain read gets its database passed in.
    qvx::d::QDB_INI_SWITCH(index);
    qvx::q::Database& database = *qvx::q::databases().find(index);
    const auto comparison = qvx::bench::compare(
        "the factors of 10,000 load cases from their listed actions", factors_of_every_loadcase,
        [&] { control_records_read(database); }, rounds, 0);
    // Closed after the last timed read, since `database` refers to the open entry, and before
    // `scratch` goes out of scope with the folder holding the file.
    qvx::q::databases().close(index);
    return qvx::bench::report(comparison, {.at_most = 3}) ? 0 : 1;
}
