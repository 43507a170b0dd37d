// The geometry of a point record: position, frame, extent layers, and their trimming against an axis.

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <optional>

#include "builders/entry_reads.h"
#include "qvx/geo/evaluation/flat_entry_points.h"
#include "qvx/geo/evaluation/record_text.h"
#include "qvx/geo/numeric/flat_frames.h"

namespace qvx::geo {
namespace {

using namespace entry_reads;

constexpr int per_item = 256;
constexpr int per_kind = 64;
constexpr int layer_count = 4;
/// The control word of the axis searches of the trimming: the option word 1, extension beyond the ends.
constexpr int trim_control = 1;
/// A point code for a point whose sub-records 1, 3, 10 or 12 mark it and that has no code of its own.
constexpr int marked_point_code = -32768;
/// The counter of a layer of one given size: a circle; and of a point of layers over a square one.
constexpr int round_layer = -2;
/// A round layer encloses the layer below it, unless that is round too, scaled by this.
constexpr float round_enclosing = 1.414214f;

namespace word {
constexpr std::size_t code = 1;
constexpr std::size_t position = 2;
constexpr std::size_t frame = 5;
constexpr std::size_t first_size = 14;
constexpr std::size_t second_size = 15;
constexpr std::size_t thickness = 16;
constexpr std::size_t text = 19;
}  // namespace word

namespace sub_word {
constexpr std::size_t section = 1;
constexpr std::size_t first_size = 2;
constexpr std::size_t second_size = 3;
constexpr std::size_t tag = 5;
}  // namespace sub_word

/// Words of a section record (key 9) that give its extent: e1 min, e1 max, e2 min, e2 max.
constexpr std::size_t section_record_words = 131;
constexpr std::size_t section_extent = 4;

float real_of(q::Word word) {
    return std::bit_cast<float>(word);
}

Vec3f position_of(const NodeFrame& frame) {
    return {frame[9], frame[10], frame[11]};
}
Vec3f axis_of(const NodeFrame& frame, int column) {
    return load3(frame.data() + 3 * column);
}

/// The layers of the main record: rectangles A x W, W = B or A for a square.
void take_main_record(const PointRecord36& record, PointGeometry& geometry, NodeFrame& frame) {
    geometry.code = record[word::code];
    for (std::size_t value = 0; value < 9; ++value) {
        frame[value] = real_of(record[word::frame + value]);
    }
    for (std::size_t value = 0; value < 3; ++value) {
        frame[9 + value] = real_of(record[word::position + value]);
    }
    const float a = real_of(record[word::first_size]);
    const float b = real_of(record[word::second_size]);
    const float w = b > 0 ? b : a;
    for (ExtentLayer& layer : geometry.layers) {
        layer = {0, a / 2, w / 2, -a / 2, -w / 2};
    }
    geometry.layers[0].tag = record[word::thickness];
    geometry.counters.fill(0);
}

void copy_text(const PointRecord36& record, std::span<char> text) {
    static_assert(word::text + std::tuple_size_v<RecordText> == point_record_words);
    RecordText words{};
    std::copy_n(record.begin() + word::text, words.size(), words.begin());
    geo::copy_text(words, text.data(), text.size());
}

/// Widens layer `k` by the sizes of one of its sub-records.
void take_sub_record(std::span<const q::Word> record, std::size_t k, PointGeometry& geometry) {
    int& counter = geometry.counters[k];
    ExtentLayer& layer = geometry.layers[k];
    if (counter == 0) {
        // A section number of 0 or less names none (-99999 the undefined one): the layer then counts its
        // sub-records from 0, as for 0, and does not start from the number itself.
        counter = std::max(record[sub_word::section], q::Word{0});
        layer = {record[sub_word::tag], 0, 0, 0, 0};
    }
    const float d1 = real_of(record[sub_word::first_size]);
    const float d2 = real_of(record[sub_word::second_size]);
    layer.e1_max = std::max(layer.e1_max, d1);
    layer.e2_max = std::max(layer.e2_max, d2);
    layer.e1_min = std::min(layer.e1_min, d1);
    layer.e2_min = std::min(layer.e2_min, d2);
    if (counter <= 0) {
        --counter;
    }
}

bool marks_point(q::Word kind) {
    return kind == 1 || kind == 3 || kind == 10 || kind == 12;
}

/// Whether the reals of a main record, its position, frame and sizes, are finite numbers.
bool finite_main_record(const PointRecord36& record) {
    return std::all_of(record.begin() + word::position, record.begin() + word::thickness,
                       [](q::Word w) { return std::isfinite(real_of(w)); });
}

/// Whether every extent of the layers is a finite number.
bool finite_layers(const PointGeometry& geometry) {
    return std::ranges::all_of(geometry.layers, [](const ExtentLayer& layer) {
        return std::isfinite(layer.e1_max) && std::isfinite(layer.e2_max) && std::isfinite(layer.e1_min) &&
               std::isfinite(layer.e2_min);
    });
}

/// Reads the point's sub-records into its layers: 0, `no_record` where a layer's sizes are no finite numbers,
/// or the status of a read that failed, since the layers then lack what the records not read would give.
int read_sub_records(int number, PointGeometry& geometry) {
    std::array<q::Word, point_record_words> record{};
    int length = 0;
    bool finite = true;
    int status = 0;
    while ((status = read_next({point_key_high, number}, record, length)) == 0) {
        const q::Word kind = record[0];
        if (kind >= 1 && kind < layer_count) {
            finite = finite && std::isfinite(real_of(record[sub_word::first_size])) &&
                     std::isfinite(real_of(record[sub_word::second_size]));
            take_sub_record(record, static_cast<std::size_t>(kind), geometry);
        }
        if (marks_point(kind) && geometry.code == 0) {
            geometry.code = marked_point_code;
        }
        record.fill(0);
    }
    if (status >= failure) {
        return status;
    }
    return finite ? 0 : no_record;
}

/// The extent of section `section`, read from the current database; none when it cannot be read.
std::optional<ExtentLayer> section_extent_of(int section) {
    std::array<q::Word, section_record_words> record{};
    const q::Key key{section_key_high, section};
    read_default(key, record, 0);
    if (read_default(key, record, 1).status >= no_record) {
        return std::nullopt;
    }
    const auto at = [&](std::size_t offset) { return real_of(record[section_extent + offset]); };
    // An extent that is no finite number is none.
    if (!std::isfinite(at(0)) || !std::isfinite(at(1)) || !std::isfinite(at(2)) || !std::isfinite(at(3))) {
        return std::nullopt;
    }
    return ExtentLayer{0, at(1), at(3), at(0), at(2)};
}

/// Layers 1 to 3 completed: sections looked up, full widths halved, each enclosing the one below it.
int complete_layers(PointGeometry& geometry) {
    int status = 0;
    for (std::size_t k = 1; k < layer_count; ++k) {
        int& n = geometry.counters[k];
        ExtentLayer& layer = geometry.layers[k];
        const bool sized = layer.e1_max != 0 && layer.e2_max != 0;
        if (n >= 1 && !sized) {
            if (const auto section = section_extent_of(n)) {
                layer = {layer.tag, section->e1_max, section->e2_max, section->e1_min, section->e2_min};
            } else {
                status |= point_geometry::section_missing;
            }
        } else if ((n >= 1 && sized) || n == -1) {
            if (n == -1 && layer.e2_max == 0) {
                n = round_layer;
                layer.e2_max = layer.e1_max;
            }
            layer.e1_max /= 2;
            layer.e2_max /= 2;
            layer.e1_min = -layer.e1_max;
            layer.e2_min = -layer.e2_max;
        }
        const float f = n == round_layer && geometry.counters[k - 1] != round_layer ? round_enclosing : 1.0f;
        const ExtentLayer& below = geometry.layers[k - 1];
        layer.e1_max = std::max(layer.e1_max, f * below.e1_max);
        layer.e2_max = std::max(layer.e2_max, f * below.e2_max);
        layer.e1_min = std::min(layer.e1_min, f * below.e1_min);
        layer.e2_min = std::min(layer.e2_min, f * below.e2_min);
    }
    return status;
}

/// The foot of `point` on axis `axis` and the axis point there.
struct AxisFoot {
    int status = 0;
    float distance = 0;
    Vec3f point;
};

AxisFoot foot_on(int axis, const Vec3f& point) {
    AxisFoot foot;
    float station = 0;
    foot.status = QVX_FLIB_GAXLOT(axis, trim_control, {}, point, station, foot.distance);
    if (foot.status == 0) {
        FlatAxisPoint evaluated;
        QVX_FLIB_GAXIS(axis, trim_control, {}, station, evaluated);
        foot.point = evaluated.point;
    }
    return foot;
}

/// The smallest signed distance of the corners of `layer` from the axis, not above `limit`: negative for
/// a corner beyond the axis as seen from the point.
float nearest_corner(int axis, const ExtentLayer& layer, const NodeFrame& frame, const Vec3f& towards, float limit) {
    float nearest = limit;
    const Vec3f position = position_of(frame);
    for (const float e1 : {layer.e1_max, layer.e1_min}) {
        for (const float e2 : {layer.e2_max, layer.e2_min}) {
            const Vec3f corner = position + axis_of(frame, 0) * e1 + axis_of(frame, 1) * e2;
            const AxisFoot foot = foot_on(axis, corner);
            if (foot.status != 0) {
                continue;
            }
            const float signed_distance = dot(foot.point - corner, towards) >= 0 ? foot.distance : -foot.distance;
            nearest = std::min(nearest, signed_distance);
        }
    }
    return nearest;
}

/// The layers trimmed against axis `axis` (a negative reference); the reference becomes 0 when the axis
/// does not exist or the layers keep clear of it.
int trim_layers(int& reference, PointGeometry& geometry, NodeFrame& frame) {
    // The most negative reference has no positive counterpart and names no axis.
    if (reference == std::numeric_limits<int>::min()) {
        reference = 0;
        return 0;
    }
    const int axis = -reference;
    const AxisFoot foot = foot_on(axis, position_of(frame));
    if (foot.status % 2 == 1) {
        reference = 0;
        return 0;
    }
    const float d0 = foot.distance;
    const Vec3f towards = foot.point - position_of(frame);
    int status = 0;
    for (int k = layer_count - 2; k >= 0; --k) {
        const float g = nearest_corner(axis, geometry.layers[static_cast<std::size_t>(k)], frame, towards, d0);
        if (g > 0.5f * d0) {
            reference = 0;
            break;
        }
        if (g > 0.25f * d0) {
            const float s = d0 - g;
            for (ExtentLayer& layer : geometry.layers) {
                layer = {layer.tag, s, s, -s, -s};
            }
            const Framef turned = QVX_FLIB_GSET_TGZ(axis_of(frame, 2), towards / length(towards));
            store9(turned, frame.data());
        } else if (k == 0) {
            status |= point_geometry::reaches_axis;
        } else {
            for (int upper = k; upper < layer_count - 1; ++upper) {
                const ExtentLayer& below = geometry.layers[static_cast<std::size_t>(k - 1)];
                ExtentLayer& layer = geometry.layers[static_cast<std::size_t>(upper)];
                layer = {layer.tag, below.e1_max, below.e2_max, below.e1_min, below.e2_min};
            }
        }
    }
    return status;
}

}  // namespace

int QVX_FLIB_GPT(int number, int& reference, PointGeometry& geometry, NodeFrame& frame, std::span<char> text) {
    const int item = reference >= 1 ? reference / per_item : 0;
    const int kind = reference >= 1 ? (reference % per_item) / per_kind : 0;
    if (reference >= 1 && item == 0) {
        return point_geometry::reference_only;
    }
    geometry.code = 0;
    PointRecord36 record{};
    const Read read = read_point_main(number, record);
    int failed = read.status >= no_record ? read.status : (record[0] != 0 ? no_record : 0);
    // A point is built apart and handed out whole: one whose position, frame or sizes are no finite numbers (a
    // damaged record) is answered as no main point record, with nothing of it written.
    PointGeometry built = geometry;
    NodeFrame placed = frame;
    if (failed == 0) {
        take_main_record(record, built, placed);
        failed = finite_main_record(record) ? read_sub_records(number, built) : no_record;
    }
    int status = failed == 0 ? complete_layers(built) : 0;
    if (failed == 0 && !finite_layers(built)) {
        failed = no_record;
    }
    if (failed != 0) {
        if (kind != 0) {
            QVX_FLIB_GSET_TGNODE(frame, number, reference);
        }
        return failed;
    }
    if (real_of(record[word::second_size]) == 0 && built.counters[1] != 0) {
        built.counters[0] = round_layer;
    }
    geometry = built;
    frame = placed;
    if (text.size() > 1) {
        copy_text(record, text);
    }
    if (reference < 0) {
        status |= trim_layers(reference, geometry, frame);
    }
    return status;
}

}  // namespace qvx::geo
