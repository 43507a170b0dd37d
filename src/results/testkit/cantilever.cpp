// The cantilever fixture: a straight beam model of any size with the results of a tip load.

#include <algorithm>
#include <string>
#include <vector>

#include "qvx/results/testkit/qdb_fixture.h"

namespace qvx::results::testkit {
namespace {

using records::Word;

constexpr int material_number = 1;
constexpr int section_number = 1;
constexpr int designcase_number = 1;
constexpr int fixed_node = 1;
constexpr int concrete_kind = 1020;
constexpr float normal_force = 5.0f;
constexpr float moment_per_metre = -10.0f;

// The moduli agree with each other: 33000 / (2 * 1.2) = 13750 for shear and 33000 / (3 * 0.6) =
// 18333 for bulk. Change them together with `emod` or `poisson`.
records::MaterialDataRecord concrete() {
    records::MaterialDataRecord data{};
    data.material = concrete_kind;
    data.material_class = 30;
    data.emod = 33000.0f;
    data.poisson = 0.2f;
    data.gmod = 13750.0f;
    data.kmod = 18333.0f;
    data.gamma = 25.0f;
    data.rho = 2.5f;
    data.alpha = 1.0e-5f;
    return data;
}

// Values of a square with side 0.2: area 0.2 * 0.2 = 0.04, shear areas 5/6 of that, and bending
// inertia 0.2^4 / 12 = 1.333e-4 about both axes. A new side length changes all six values.
records::SectionValuesRecord square_section() {
    records::SectionValuesRecord values{};
    values.area = 0.04f;
    values.shear_ay = 0.0333f;
    values.shear_az = 0.0333f;
    values.it = 2.25e-4f;
    values.iy = 1.333e-4f;
    values.iz = 1.333e-4f;
    return values;
}

void add_properties(QdbFixture& fixture) {
    records::AccessInfoRecord info{};
    info.acce = 1;
    info.vers = 26;
    put_text(info.program, "QVXFIX");
    info.relvers = 2600;
    fixture.access_info(info).access_title(1, "Cantilever under a tip load");
    fixture.material(material_number, "C30/37", concrete());
    fixture.section(section_number, "SQ 200", square_section());
}

// One place where results are given. It is held twice because result records want the distance
// within the beam, while the moment depends on the distance from the fixed end: with beams of
// length 1, the end of beam 2 has `station` 1 and `x` 2.
struct Station {
    int beam;
    float station;  // along the beam, from its start node
    double x;       // along the cantilever
};

void add_results(QdbFixture& fixture, int loadcase, const std::vector<Station>& stations, double length) {
    const auto factor = static_cast<float>(loadcase);
    for (const Station& at : stations) {
        records::BeamResultRecord result{};
        result.beam = at.beam;
        result.x = at.station;
        result.n = normal_force * factor;
        // The moment falls linearly to 0 at the tip. With length 4, load case 2 at x = 1 gives -10
        // * 2 * 3 = -60.
        result.forces[3] = moment_per_metre * factor * static_cast<float>(length - at.x);
        fixture.beam_result(loadcase, result);
        // Reinforcement is stored by design case, not by load case, so it is added in one pass of
        // the load case loop; otherwise each load case would append the same records again.
        if (loadcase == 1) {
            records::ReinforcementRecord reinforcement{};
            reinforcement.beam = at.beam;
            reinforcement.flag = 1;
            reinforcement.x = at.station;
            reinforcement.total_longitudinal = static_cast<float>(length - at.x) * 1.0e-4f;
            reinforcement.max_content_shear = 0.5f;
            fixture.reinforcement(designcase_number, reinforcement);
        }
    }
}

// Node numbers start at 1 and index `node_x` with an offset of one, so the vector must have one
// entry per node in number order.
void add_node_results(QdbFixture& fixture, int loadcase, const std::vector<double>& node_x) {
    for (int node = 1; node <= static_cast<int>(node_x.size()); ++node) {
        records::NodeResultRecord result{};
        result.node = node;
        result.displacement[2] = -0.001f * static_cast<float>(loadcase * node_x[node - 1]);
        const bool fixed = node == fixed_node;
        if (fixed) {
            result.support[2] = normal_force * static_cast<float>(loadcase);
        }
        // The flag also sets the record length: node 1 gets the full record, the other nodes one
        // that ends before the support values.
        fixture.node_result(loadcase, result, fixed);
    }
}

}  // namespace

QdbFixture cantilever(const CantileverOptions& options) {
    QdbFixture fixture;
    add_properties(fixture);
    const int beams = options.beams;
    const double spacing = options.length / beams;
    // Zero or a negative value means one line for all beams, which also keeps the step of the line
    // loop above 0 for a model with beams.
    const int per_line = options.beams_per_line > 0 ? options.beams_per_line : beams;
    std::vector<double> node_x;
    for (int node = 1; node <= beams + 1; ++node) {
        node_x.push_back((node - 1) * spacing);
        fixture.node(node, {node_x.back(), 0, 0});
    }
    fixture.point(1, {0, 0, 0}).point(2, {options.length, 0, 0});

    std::vector<Station> stations;
    for (int first = 1; first <= beams; first += per_line) {
        const int line = (first - 1) / per_line + 1;
        const int last = std::min(beams, first + per_line - 1);
        fixture.line({.number = line,
                      .from = {(first - 1) * spacing, 0, 0},
                      .to = {last * spacing, 0, 0},
                      .section = section_number,
                      .name = "Cantilever " + std::to_string(line)});
        for (int beam = first; beam <= last; ++beam) {
            fixture.beam(beam, beam, beam + 1, line);
            const auto beam_length = static_cast<float>(spacing);
            // A node between two beams appears twice, as the end of one and the start of the next,
            // with the same `x` and so the same moment.
            stations.push_back({beam, 0.0f, (beam - 1) * spacing});
            if (options.stations_per_beam > 1) {
                stations.push_back({beam, beam_length, beam * spacing});
            }
        }
    }
    if (options.beam_on_no_line) {
        const int beam = beams + 1;
        const int node = beams + 2;
        // The entry keeps `node_x` in step with the node numbers: the new node is number `beams` +
        // 2 and finds its value at index `beams` + 1. Being 0, it gives the node no displacement.
        node_x.push_back(0.0);
        fixture.node(node, {0, 0, -spacing});
        fixture.beam(beam, fixed_node, node, 0);
        // This beam has one station whatever `stations_per_beam` says, and with x = 0 it takes the
        // full moment of the fixed end.
        stations.push_back({beam, 0.0f, 0.0});
    }
    for (int loadcase = 1; loadcase <= options.loadcases; ++loadcase) {
        fixture.loadcase(loadcase, "Tip load " + std::to_string(loadcase));
        if (options.node_results) {
            add_node_results(fixture, loadcase, node_x);
        }
        add_results(fixture, loadcase, stations, options.length);
    }
    return fixture;
}

}  // namespace qvx::results::testkit
