// The generation of points and lines along an axis: ten times the stations must take at most 1.2 times ten
// times as long. Sorting the stations by exchange, or looking each placement's station up from the start of
// the list, would make ten times the stations take a hundred times as long. Lines kept in the slot must not
// slow it: looking for their holders once for every line written took 180 times as long with 100,000 kept.

#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <filesystem>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "qvx/bench/side_by_side.h"
#include "qvx/geo/builders/axis_builders.h"
#include "qvx/geo/builders/axis_points.h"
#include "qvx/geo/storage/line_reading.h"
#include "qvx/q/databases.h"
#include "qvx/q/text.h"

namespace {

constexpr int small_count = 1000;
constexpr int large_count = 10 * small_count;

constexpr int kept_lines = 100'000;

/// An axis along x, one unit a station, with placements at every station in shuffled order, a secondary
/// axis and a second placement at every tenth station on it, in the database of `slot`.
qvx::q::Word make_axis(std::string_view name, int stations, int slot = 0) {
    const qvx::q::Word key = qvx::q::packed_text(name, 4).front();
    std::array<float, qvx::geo::axis_input::reals> input{};
    input[qvx::geo::axis_input::end] = static_cast<float>(stations);
    input[qvx::geo::axis_input::normal + 2] = 1;
    qvx::geo::QDB_GEO_GAXB(slot, 3, key, qvx::geo::axis_build::straight, input, 3);
    qvx::q::Database& work = *qvx::q::databases().find(slot);
    // A secondary axis 1.5 to the side, its record holding both offsets: one cut before them is damaged.
    work.append({3, key}, qvx::q::Record{104, 1, 0, 0, 0, std::bit_cast<qvx::q::Word>(1.5f), 0});
    std::vector<int> order(static_cast<std::size_t>(stations));
    for (int index = 0; index < stations; ++index) {
        order[static_cast<std::size_t>(index)] = index;
    }
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    for (const int station : order) {
        qvx::q::Record placement(47, 0);
        placement[0] = 107;
        placement[1] = station % 10 == 0 ? -1 : 0;
        placement[16] = std::bit_cast<qvx::q::Word>(static_cast<float>(station));
        work.append({3, key}, placement);
    }
    return key;
}

/// Whether the points and lines of the axis could be generated.
bool generate(qvx::q::Word key, int number_base, int slot = 0) {
    return qvx::geo::QDB_GEO_GAXP(slot, 3, key, 7, number_base) == 0;
}

/// Keeps `kept_lines` structural lines on an axis of their own in the table of slot 0, numbered above the
/// generated ones.
void keep_lines() {
    std::array<float, qvx::geo::axis_input::reals> input{};
    input[qvx::geo::axis_input::end] = 1;
    qvx::geo::QDB_GEO_GAXB(0, 3, 1'000'001, qvx::geo::axis_build::straight, input, 3);
    qvx::q::Database& work = qvx::q::databases().work();
    for (int number = 500'000; number < 500'000 + kept_lines; ++number) {
        work.replace({31, number}, std::vector<qvx::q::Record>{qvx::q::Record{-1'000'001, 0}});
        qvx::geo::QDB_GEO_GET_GLN(0, 31, number);
    }
}

}  // namespace

int main() {
    const qvx::q::Word small = make_axis("AS  ", small_count);
    const qvx::q::Word large = make_axis("AL  ", large_count);
    // The first runs write the points and lines; the timed ones rewrite them, as a repeated generation does.
    generate(small, 1'000'000);
    generate(large, 0);
    // A round takes a third of a second: eleven of them keep the median where a neighbour slows two or three.
    const bool grows = qvx::bench::grows_with_records(
        "points and lines of 10,000 stations against 10 x 1,000", [&] { generate(large, 0); },
        [&] { generate(small, 1'000'000); }, 11);
    // Each placement gives one point, stored under its own key, and every tenth a second one on the secondary axis.
    const bool generated = generate(small, 1'000'000) && generate(large, 0);
    const auto points = static_cast<long long>(qvx::q::databases().work().keys(30).size());
    const bool made = qvx::bench::report_produced("axis points: points of both axes", generated ? points : 0,
                                                  (small_count + large_count) / 10 * 11);
    // The same axis in a database of its own, whose slot keeps no lines, against slot 0 with many kept.
    const std::filesystem::path other =
        std::filesystem::temp_directory_path() / ("axis_points_benchmark_" + std::to_string(::getpid()) + ".qdb");
    std::filesystem::remove(other);
    const auto opened = qvx::q::databases().open(other, qvx::q::Access::read_write);
    if (!std::holds_alternative<int>(opened)) {
        return 1;
    }
    const int bare = std::get<int>(opened);
    const qvx::q::Word apart = make_axis("AS  ", small_count, bare);
    generate(apart, 1'000'000, bare);
    keep_lines();
    const bool unslowed =
        qvx::bench::report(qvx::bench::compare_per_round(
                               "points and lines of 1,000 stations with 100,000 lines kept against none",
                               [&] { generate(small, 1'000'000); }, [&] { generate(apart, 1'000'000, bare); }, 11),
                           qvx::bench::Limit{4.0});
    // Closed before its file goes, so that the close stores its writes and a message from it means a real loss.
    qvx::q::databases().close(bare);
    std::filesystem::remove(other);
    return grows && made && unslowed ? 0 : 1;
}
