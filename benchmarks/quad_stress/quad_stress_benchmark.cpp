// Quad stress items over 100 load cases of 100,000 quad force records each, beside a plain loop that applies
// the same formulas to the same words, asking the quad reader for each record's thickness once.

#include <qvx/bench/opened_qdb.h>
#include <qvx/bench/scratch_folder.h>
#include <qvx/bench/side_by_side.h>
#include <qvx/dbo/elem_quad.h>
#include <qvx/dbo/item_head.h>
#include <qvx/dbo/item_list.h>
#include <qvx/dbo/item_quad_stress.h>
#include <qvx/dbo/qdb.h>
#include <qvx/dbo/quad_stress_formulas.h>
#include <qvx/dbo/result_values.h>
#include <qvx/q/databases.h>
#include <qvx/results/record_layouts.h>
#include <qvx/results/testkit/qdb_fixture.h>

#include <array>
#include <bit>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace records = qvx::results::records;
using qvx::results::testkit::QdbFixture;
using qvx::results::testkit::words_of;

constexpr int quad_count = 100'000;
constexpr int loadcase_count = 100;
/// Times each load case is read in the comparison.
constexpr int passes = 2;
constexpr int quad_kind = -10000023;
constexpr int nx = 1, ny = 2, nxy = 3, mxx = 4, myy = 5, mxy = 6, vx = 7, vy = 8;

float thickness_of(int quad) {
    return 0.15f + 0.01f * static_cast<float>(quad % 10);
}

records::QuadForceRecord forces_of(int quad) {
    const auto q = static_cast<float>(quad % 97);
    return {quad, 100 + q, 40 - q, 40, 10 + 0.1f * q, 5, -2, 30, 0.5f * q};
}

/// The quads and one record of each load case, so that the database has linear quad results.
QdbFixture model() {
    QdbFixture fixture;
    fixture.node(1, {0, 0, 0}).node(2, {1, 0, 0}).node(3, {1, 1, 0}).node(4, {0, 1, 0});
    for (int quad = 1; quad <= quad_count; ++quad) {
        records::QuadRecord record{};
        record.number = quad;
        record.nodes[0] = 1;
        record.nodes[1] = 2;
        record.nodes[2] = 3;
        record.nodes[3] = 4;
        record.thickness = thickness_of(quad);
        record.axes[0] = record.axes[4] = record.axes[8] = 1.0f;
        fixture.quad(record, 1);
    }
    for (int lc = 1; lc <= loadcase_count; ++lc) {
        fixture.loadcase(lc, "LC " + std::to_string(lc));
        fixture.structural_record(records::key_high::quad_forces, lc, forces_of(1));
    }
    return fixture;
}

/// The six stresses each record gives: sx in the middle, at the top and at the bottom, the first principal
/// stress at the top with its direction, the von Mises stress in the middle and its largest through the
/// thickness.
struct Items {
    explicit Items(QVX_DBO_ItemList& list)
        : head(strcItemId::of("quad_for"), QString(), "Quad forces", QString(), "Quad forces", 0, 511, quad_kind, 9,
               records::key_high::quad_forces, -10000072, "LC", 0, 0, nullptr, nullptr, nullptr, 1) {
        const int n[] = {nx, ny, nxy};
        const int m[] = {mxx, myy, mxy};
        const int v[] = {vx, vy};
        const int none[] = {-1, -1, -1};
        for (const float z : {0.0f, -1.0f, 1.0f}) {
            auto item = make<QVX_DBO_ItemQuadStress2D>("__s2D");
            item->setPosVals(nx, z == 0.0f ? -1 : mxx, z);
            all.push_back(std::move(item));
        }
        auto principal = make<QVX_DBO_ItemQuadStressMore2D>("__s2DoI");
        principal->setPosVals(n, m, -1.0f, 1);
        principal->setCurDirectionPos(6);
        all.push_back(std::move(principal));
        auto middle = make<QVX_DBO_ItemQuadStressVMises2D>("__svm2Dm");
        middle->setPosVals(n, none, v, 7);
        all.push_back(std::move(middle));
        auto largest = make<QVX_DBO_ItemQuadStressVMises2D>("__svm2D");
        largest->setPosVals(n, m, v, 5);
        all.push_back(std::move(largest));
        for (std::size_t at = 0; at < all.size(); ++at) {
            all[at]->setCurResultPos(static_cast<int>(at));
            all[at]->setPtList(&list);
            all[at]->generalScan(0);
        }
    }
    template <class Item>
    std::unique_ptr<Item> make(const char* key) {
        return std::make_unique<Item>(strcItemId::of("quad_for", key), QString(), key, QString(), key, 1092, 3, 0, 111,
                                      quad_kind, 1, &head, strcItemId{});
    }

    QVX_DBO_ItemHead head;
    std::vector<std::unique_ptr<QVX_DBO_ItemBasic>> all;
};

using Records = std::vector<std::vector<qvx::q::Word>>;

/// The records of load case `lc` read through the items.
int read_items(Items& items, const Records& forces, std::vector<dboReadVal>& row, int lc) {
    int taken = 0;
    strcDBO_Qdb_Get request;
    request.row = row.data();
    request.kwl = lc;
    for (auto& item : items.all) {
        item->reinitNextKwl();
    }
    for (const auto& record : forces) {
        request.buffer = const_cast<qvx::q::Word*>(record.data());
        request.recordWords = static_cast<int>(record.size());
        for (auto& item : items.all) {
            taken += item->read(request) == 0;
        }
    }
    return taken;
}

/// The same six stresses of one load case's records with the formulas alone.
int apply_formulas(const Records& forces, const QVX_DBO_ElemQuad& quads, std::vector<dboReadVal>& row) {
    int taken = 0;
    float value = 0;
    const auto judged = [&](int code, std::size_t cell) {
        row[cell] = dboReadVal::of_real(value);
        taken += code <= 111;
    };
    for (const auto& record : forces) {
        const std::span<const qvx::q::Word> words(record);
        const float t = quads.getThickness(record[0]);
        judged(calculateQuadFibreStress(words, true, t, nx, -1, 0.0f, value), 0);
        judged(calculateQuadFibreStress(words, true, t, nx, mxx, -1.0f, value), 1);
        judged(calculateQuadFibreStress(words, true, t, nx, mxx, 1.0f, value), 2);
        std::array<float, 9> s{};
        for (int k = 0; k < 3; ++k) {
            calculateQuadFibreStress(words, true, t, nx + k, mxx + k, -1.0f, s[static_cast<std::size_t>(k)]);
        }
        float direction[2];
        judged(calculateQuadPrincipalStress(1, s.data(), value, direction), 3);
        row[6].words[0] = std::bit_cast<qvx::q::Word>(direction[0]);
        row[6].words[1] = std::bit_cast<qvx::q::Word>(direction[1]);
        for (int k = 0; k < 3; ++k) {
            calculateQuadFibreStress(words, true, t, nx + k, -1, 0.0f, s[static_cast<std::size_t>(k)]);
            s[static_cast<std::size_t>(k) + 3] = s[static_cast<std::size_t>(k)];
        }
        calculateQuadShearStress(t, std::bit_cast<float>(record[vx]), s[6]);
        calculateQuadShearStress(t, std::bit_cast<float>(record[vy]), s[7]);
        judged(calculateQuadVMisesStress(7, s.data(), value), 4);
        for (int k = 0; k < 3; ++k) {
            calculateQuadFibreStress(words, true, t, nx + k, mxx + k, -1.0f, s[static_cast<std::size_t>(k)]);
            calculateQuadFibreStress(words, true, t, nx + k, mxx + k, 1.0f, s[static_cast<std::size_t>(k) + 3]);
        }
        calculateQuadShearStress(t, std::bit_cast<float>(record[vx]), s[6]);
        calculateQuadShearStress(t, std::bit_cast<float>(record[vy]), s[7]);
        judged(calculateQuadVMisesStress(5, s.data(), value), 5);
    }
    return taken;
}

}  // namespace

int main() {
    const qvx::bench::ScratchFolder folder("qvx-quad-stress-bench");
    if (!folder.made()) {
        qvx::bench::fail("quad stress items: no temporary folder for the benchmark database");
    }
    const auto path = folder.path() / "quads.qdb";
    model().write(path);
    const int index = qvx::bench::opened_qdb(path, qvx::q::Access::read_only, "quad stress items");
    QVX_DBO_Qdb qdb(QString(), index);
    QVX_DBO_ItemList list(&qdb);
    Items items(list);
    Records forces;
    for (int quad = 1; quad <= quad_count; ++quad) {
        forces.push_back(words_of(forces_of(quad)));
    }
    const QVX_DBO_ElemQuad& quads = *qdb.getElemQuad();
    std::vector<dboReadVal> item_row(8);
    std::vector<dboReadVal> plain_row(8);
    // A run is one load case, the items reading the load cases in turn, and the two sides take turns every few
    // milliseconds, timed by processor time, so that a busy machine slows both alike; the medians of a load
    // case count a hundred times.
    long long by_items = 0;
    long long by_formulas = 0;
    int loadcase = 0;
    const auto per_loadcase = qvx::bench::compare_processor_time(
        "6 quad stress items over 100 load cases x 100,000 records beside the formulas applied in a plain loop",
        [&] {
            loadcase = loadcase % loadcase_count + 1;
            by_items += read_items(items, forces, item_row, loadcase);
        },
        [&] { by_formulas += apply_formulas(forces, quads, plain_row); }, passes * loadcase_count, 0.0);
    const qvx::bench::Comparison comparison{per_loadcase.name, per_loadcase.subject_seconds * loadcase_count,
                                            per_loadcase.reference_seconds * loadcase_count};
    // The comparison runs each side once more before it times anything.
    const long long runs = passes * loadcase_count + 1;
    const bool same = qvx::bench::report_check("values taken", std::to_string(by_items), std::to_string(by_formulas),
                                               by_items == by_formulas && by_items == 6LL * quad_count * runs);
    bool cells = true;
    for (std::size_t at = 0; at < 7; ++at) {
        cells = cells && item_row[at].raw == plain_row[at].raw;
    }
    const bool equal = qvx::bench::report_check("last row equal", cells ? "yes" : "no", "yes", cells);
    const bool held = qvx::bench::report(comparison, {.at_most = 1.5});
    qvx::q::databases().close(index);
    return held && same && equal ? 0 : 1;
}
