// The points of a QDB: placement, properties and text, and the nearest point.

#include "qvx/geo/evaluation/database_points.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "qvx/geo/evaluation/conventions.h"
#include "qvx/geo/storage/geometry_store.h"
#include "qvx/q/core_calls.h"
#include "qvx/q/record_view.h"

namespace qvx::geo {

namespace {

/// The records of a point key are read into this many words, enough for the text record.
constexpr std::size_t point_text_record_words = 36;
/// The first word of a text record, and where its integer and its text are.
constexpr q::Word text_record = 0;
constexpr std::size_t text_value_word = 1;
constexpr std::size_t text_first_word = 19;

PointText text_of(const q::RecordView& record) {
    PointText found{record.word(text_value_word), {}};
    for (std::size_t index = 0; index < found.text.size(); ++index) {
        found.text[index] = record.word(text_first_word + index);
    }
    return found;
}

/// The last text record of a point, if it has one, and whether every record of the point could be read.
struct TextScan {
    std::optional<PointText> text;
    bool complete = true;
};

TextScan text_record_of(const Point& point) {
    const q::Key key{point.kind, point.nr};
    TextScan scan;
    std::array<q::Word, point_text_record_words> buffer{};
    for (int position = 0;; position = 1) {
        const q::ReadResult read = q::CORE_QDB_READ_WORDS(point.slot, key, buffer, position);
        if (!q::delivered(read.status)) {
            // A record that cannot be read is not the end of the records: a later text may lie beyond it.
            scan.complete = !q::failed(read.status);
            break;
        }
        const q::RecordView record(std::span<const q::Word>(buffer.data(), read.delivered));
        if (record.word(0) == text_record) {
            scan.text = text_of(record);
        }
    }
    q::CORE_QDB_RELEASE_KEY(point.slot, key);
    return scan;
}

/// The squared distance as the search compares it: in single precision, summed x, y, z.
float squared_distance(const Vec3f& a, const Vec3f& b) {
    const Vec3f d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

/// Calls `visit(number)` for the candidates of a search around `coordinates`, until it answers false: the
/// points whose octree entries the cube of half side twice the tolerance reaches, or every point of the
/// database when the slot has no octree. False where not every candidate was visited: `visit` answered false
/// or the database's keys cannot be read.
template <class Visit>
bool for_each_candidate(Slot& slot, const Vec3f& coordinates, float tolerance, Visit&& visit) {
    bool visited_all = true;
    const auto visit_on = [&](std::int32_t number) { return visited_all = visit(number); };
    if (!slot.indexed()) {
        return for_each_key(slot.index, record_kind::point, visit_on) && visited_all;
    }
    OctIterator iterator;
    OCT_ITERATE_INIT(slot.octree, iterator, {2 * tolerance, coordinates}, record_kind::point);
    std::array<std::int32_t, 2> key{};
    while (OCT_ITERATE(iterator, key)) {
        if (!visit_on(key[1])) {
            return false;
        }
    }
    return true;
}

}  // namespace

int QDB_GEO_GPT1(std::span<const int> descriptor, PointPlacement& result) {
    result.coordinates = {missing_point_coordinate, missing_point_coordinate, missing_point_coordinate};
    const std::shared_ptr<Point> point = QDB_GEO_GET_GPT_ITEM(descriptor);
    if (!point) {
        return eval_code::failed;
    }
    result.coordinates = point->coordinates;
    result.axes = point->directions;
    return eval_code::done;
}

int QDB_GEO_GPT_PROPERTIES1(std::span<const int> descriptor, bool with_text, PointProperties& result) {
    const std::shared_ptr<Point> point = QDB_GEO_GET_GPT_ITEM(descriptor);
    if (!point) {
        return eval_code::failed;
    }
    std::optional<PointText> text;
    if (with_text) {
        TextScan scan = text_record_of(*point);
        if (!scan.complete) {
            return eval_code::failed;
        }
        text = std::move(scan.text);
    }
    result.codes = point->shapes;
    result.blocks = point->dimensions;
    result.text = std::move(text);
    return eval_code::done;
}

NearestPoint QDB_GEO_FIND_GPT2(int slot, const Vec3f& coordinates, float tolerance) {
    NearestPoint nearest;
    float best = std::numeric_limits<float>::max();
    if (Slot* found = geometry_store().slot(slot)) {
        const bool walked = for_each_candidate(*found, coordinates, tolerance, [&](std::int32_t number) {
            INIT_QDB_STATE(slot);
            std::shared_ptr<Point> point = QDB_GEO_GET_GPT(slot, record_kind::point, number);
            if (!point) {
                // A point that cannot be read is not a missing one: it may be the nearest.
                return !ASSERT_QDB_STATE(slot);
            }
            if (const float squared = squared_distance(point->coordinates, coordinates); squared < best) {
                best = squared;
                nearest.point = std::move(point);
            }
            return true;
        });
        // Where not every point could be looked at, none is known to be the nearest.
        if (!walked) {
            nearest.point = nullptr;
            best = std::numeric_limits<float>::max();
        }
    }
    // A negative tolerance or one that is not a number holds no distance; its square would hold some, and
    // only where the slot has no octree to narrow the search first.
    if (!(tolerance >= 0) || best > tolerance * tolerance) {
        nearest.point = nullptr;
    }
    nearest.distance = std::sqrt(best);
    return nearest;
}

NearestPointNumber QDB_GEO_FIND_GPT1(int slot, const Vec3f& coordinates, float tolerance) {
    const NearestPoint nearest = QDB_GEO_FIND_GPT2(slot, coordinates, tolerance);
    return {nearest.point ? nearest.point->nr : 0, nearest.distance};
}

}  // namespace qvx::geo
