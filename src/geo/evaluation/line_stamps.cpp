// The lines an area's grid was taken from, and whether they are still those lines.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "area_lines.h"
#include "parameter_grid_support.h"
#include "qvx/geo/storage/area_item.h"
#include "qvx/geo/storage/line_item.h"

namespace qvx::geo {
namespace {

/// A digest of the values added to it, taken eight bytes at a time (FNV-1a over words): a line of a thousand
/// segments is read in 20 microseconds, where a byte at a time took 160.
class Digest {
  public:
    template <class Value>
    void add(const Value& value) {
        add_bytes(std::as_bytes(std::span(&value, 1)));
    }

    /// The count and the bytes of values laid out without padding.
    template <class Value>
    void add_all(const std::vector<Value>& values) {
        add(values.size());
        add_bytes(std::as_bytes(std::span(values)));
    }

    std::uint64_t value() const { return state_; }

  private:
    void add_bytes(std::span<const std::byte> bytes) {
        std::size_t at = 0;
        for (; at + sizeof(std::uint64_t) <= bytes.size(); at += sizeof(std::uint64_t)) {
            std::uint64_t word = 0;
            std::memcpy(&word, bytes.data() + at, sizeof word);
            mix(word);
        }
        for (; at < bytes.size(); ++at) {
            mix(std::to_integer<std::uint64_t>(bytes[at]));
        }
    }

    void mix(std::uint64_t word) { state_ = (state_ ^ word) * prime; }

    static constexpr std::uint64_t prime = 1099511628211u;
    std::uint64_t state_ = 14695981039346656037u;
};

static_assert(sizeof(LineSegment) == 22 * sizeof(double) + 2 * sizeof(std::int32_t), "segments hash by their bytes");

/// The digest of what the evaluation of a line through `view` reads: the domain and axis followed of the line
/// named, and the geometry, frame rule, secondary axes and axis variables of the end of its chain.
std::uint64_t digest_of(const LineView& view) {
    Digest digest;
    digest.add(view.given->smin);
    digest.add(view.given->smax);
    digest.add(view.secondary);
    const Line& line = *view.geometry;
    for (const int value : {line.type, line.degree, line.cpt_rows, line.orient, line.closed}) {
        digest.add(value);
    }
    digest.add(line.orient_value);
    for (const Vec3& direction : {line.tnorm, line.orient_dir}) {
        digest.add(direction.x);
        digest.add(direction.y);
        digest.add(direction.z);
    }
    digest.add_all(line.geo);
    digest.add_all(line.knot);
    digest.add_all(line.cpt);
    for (const SecondaryAxis& axis : line.sec) {
        digest.add(axis.id);
        digest.add(axis.ref_nr);
        digest.add(axis.dy);
        digest.add(axis.dz);
        digest.add(axis.text1);
        digest.add(axis.text2);
    }
    for (const AxisVariableEntry& entry : line.var) {
        digest.add(entry.name);
        digest.add(entry.vkind);
        digest.add(entry.vs0);
        digest.add(entry.coef);
        digest.add(entry.formula);
    }
    return digest.value();
}

/// Whether two weak handles were taken from the same item, also after it has gone.
bool same_item(const std::weak_ptr<const Line>& a, const std::weak_ptr<const Line>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

bool same_line(const LineStamp& a, const LineStamp& b) {
    return a.number == b.number && same_item(a.given, b.given) && same_item(a.geometry, b.geometry) &&
           a.digest == b.digest;
}

}  // namespace

namespace grid_support {

std::vector<LineStamp> stamps_of(const Area& area) {
    std::vector<LineStamp> stamps;
    for (const std::int32_t number : lines_built_on(area)) {
        LineStamp stamp;
        stamp.number = number;
        if (const LineView view = area_lines::line_of(area, number)) {
            stamp.given = view.given->weak_from_this();
            stamp.geometry = view.geometry->weak_from_this();
            stamp.digest = digest_of(view);
        }
        stamps.push_back(std::move(stamp));
    }
    return stamps;
}

void drop_grid_of_changed_lines(const Area& area) {
    if (area.grid.u.empty()) {
        return;
    }
    const std::vector<LineStamp> now = stamps_of(area);
    const std::vector<LineStamp>& then = area.grid.lines;
    if (!std::ranges::equal(now, then, same_line)) {
        area.grid = {};
    }
}

}  // namespace grid_support

}  // namespace qvx::geo
