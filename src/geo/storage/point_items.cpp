#include <algorithm>
#include <array>
#include <cmath>

#include "qvx/geo/storage/geometry_store.h"
#include "qvx/geo/storage/line_item.h"
#include "qvx/geo/storage/point_item.h"
#include "qvx/q/record_view.h"

namespace qvx::geo {
namespace {

/// Point records are read into a buffer of this many words; longer records are cut.
constexpr std::size_t point_record_words = 46;

/// Records of a point key by word 0: the main record, or the dimension record of block 1 to 3.
constexpr q::Word main_record = 0;
constexpr q::Word last_dimension_block = 3;

/// Where the main record keeps what the point takes from it. A record of up to 36 words has the short
/// form, a longer one the long form.
struct MainRecordForm {
    std::size_t coordinates;
    std::size_t directions;
    std::size_t first_size;
    std::size_t second_size;
    std::size_t attribute;
};
constexpr std::size_t longest_short_form = 36;
constexpr MainRecordForm short_form{2, 5, 14, 15, 16};
constexpr MainRecordForm long_form{10, 13, 22, 23, 24};

/// Words of a dimension record.
constexpr std::size_t dimension_shape = 1;
constexpr std::size_t dimension_first_size = 2;
constexpr std::size_t dimension_second_size = 3;
constexpr std::size_t dimension_attribute = 5;

Vec3f real3(const q::RecordView& record, std::size_t first) {
    return {record.real(first), record.real(first + 1), record.real(first + 2)};
}

float largest_magnitude(const Vec3f& vector) {
    return std::max({std::fabs(vector.x), std::fabs(vector.y), std::fabs(vector.z)});
}

/// The form of a main record of `length` words.
const MainRecordForm& main_record_form(std::size_t length) {
    return length <= longest_short_form ? short_form : long_form;
}

/// Whether the `count` reals from word `first` on are all numbers.
bool finite_reals(const q::RecordView& record, std::size_t first, std::size_t count) {
    for (std::size_t index = first; index < first + count; ++index) {
        if (!std::isfinite(record.real(index))) {
            return false;
        }
    }
    return true;
}

/// Whether a main record holds numbers for the coordinates, the three directions and both sizes.
bool finite_main_record(const q::RecordView& record, const MainRecordForm& form) {
    return finite_reals(record, form.coordinates, 3) && finite_reals(record, form.directions, 9) &&
           finite_reals(record, form.first_size, 1) && finite_reals(record, form.second_size, 1);
}

void take_main_record(Point& point, const q::RecordView& record, std::size_t length) {
    const MainRecordForm& form = main_record_form(length);
    point.coordinates = real3(record, form.coordinates);
    for (std::size_t axis = 0; axis < point.directions.size(); ++axis) {
        point.directions[axis] = real3(record, form.directions + 3 * axis);
    }
    const float first_size = record.real(form.first_size);
    const float second_size = record.real(form.second_size);

    float radius = first_size;
    if (second_size > 0) {
        const Vec3f along = point.directions[0] * first_size;
        const Vec3f across = point.directions[1] * second_size;
        radius = std::max({largest_magnitude(along + across), largest_magnitude(along - across), 0.0f});
    }
    point.sphere = {radius, point.coordinates};

    PointDimensions& block = point.dimensions[0];
    if (first_size > 0) {
        point.shapes[0] = second_size != 0 ? point_shape::two_sizes : point_shape::one_size;
        const float height = second_size > 0 ? second_size : first_size;
        block.u_max = first_size / 2;
        block.u_min = -first_size / 2;
        block.v_max = height / 2;
        block.v_min = -height / 2;
    }
    block.attribute = record.word(form.attribute);
}

/// A dimension record widens its block to the largest sizes met; the block's first record sets its shape
/// and attribute.
void take_dimension_record(Point& point, const q::RecordView& record, std::size_t block_index) {
    const float first_size = record.real(dimension_first_size);
    const float second_size = record.real(dimension_second_size);
    if (first_size == 0) {
        return;
    }
    PointDimensions& block = point.dimensions[block_index];
    std::int32_t& shape = point.shapes[block_index];
    if (shape == point_shape::none) {
        shape = second_size == 0 ? point_shape::one_size : point_shape::two_sizes;
        if (const q::Word code = record.word(dimension_shape); code > 0) {
            shape = code;
        }
        block = {record.word(dimension_attribute), 0, 0, 0, 0};
    }
    block.u_max = std::max(block.u_max, first_size / 2);
    block.u_min = -block.u_max;
    block.v_max = std::max(block.v_max, second_size / 2);
    block.v_min = -block.v_max;
}

std::shared_ptr<Point> read_new_point(int slot, std::int32_t kind, std::int32_t number) {
    auto point = reporting_allocation_failure("QDB_GEO_QDB_GEO_GPT_ALLOCATE",
                                              [&] { return std::make_shared<Point>(slot, kind, number); });
    return READ_GPT(*point) == GeoStatus::ok ? point : nullptr;
}

}  // namespace

GeoStatus READ_GPT(Point& point) {
    INIT_QDB_STATE(point.slot);
    const q::Key key{point.kind, point.nr};
    GeoStatus outcome = GeoStatus::failed;
    std::array<q::Word, point_record_words> buffer{};
    q::ReadResult read;
    for (int position = 0;; position = 1) {
        read = q::CORE_QDB_READ_WORDS(point.slot, key, buffer, position);
        if (!q::delivered(read.status)) {
            break;
        }
        const q::RecordView record(std::span<const q::Word>(buffer.data(), read.delivered));
        const q::Word type = record.word(0);
        // A record cut before the last value it carries, or holding a value that is no number, is damaged and
        // passed over.
        if (type == main_record) {
            const MainRecordForm& form = main_record_form(read.length);
            if (record.holds(0, form.attribute + 1) && finite_main_record(record, form)) {
                take_main_record(point, record, read.length);
                outcome = GeoStatus::ok;
            }
        } else if (type > main_record && type <= last_dimension_block && record.holds(0, dimension_attribute + 1) &&
                   finite_reals(record, dimension_first_size, 1) && finite_reals(record, dimension_second_size, 1)) {
            take_dimension_record(point, record, static_cast<std::size_t>(type));
        }
    }
    q::CORE_QDB_RELEASE_KEY(point.slot, key);
    if (ASSERT_QDB_STATE(point.slot, read.status)) {
        return GeoStatus::failed;
    }
    return outcome;
}

std::shared_ptr<Point> QDB_GEO_GET_GPT(int slot, std::int32_t kind, std::optional<std::int32_t> number) {
    Slot* found = geometry_store().slot(slot);
    if (!found) {
        return nullptr;
    }
    if (!number) {
        return scan_items(*found, found->points, kind, read_new_point);
    }
    if (*number < 1) {
        return nullptr;
    }
    return fetch_item(*found, found->points, kind, *number, read_new_point);
}

std::shared_ptr<Point> QDB_GEO_GET_GPT_ITEM(std::span<const std::int32_t> key) {
    switch (key.size()) {
        case 1: {
            const std::int32_t number = key[0];
            const std::int32_t kind = number > axis_number_base ? line_kind::axis : record_kind::point;
            return QDB_GEO_GET_GPT(q::CORE_QDB_INDEX(), kind, number);
        }
        case 2:
            return QDB_GEO_GET_GPT(q::CORE_QDB_INDEX(), key[0], key[1]);
        case 3:
            return QDB_GEO_GET_GPT(key[0], key[1], key[2]);
        default:
            return nullptr;
    }
}

}  // namespace qvx::geo
