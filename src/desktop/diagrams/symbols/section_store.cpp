// Reading cross-section shapes from the section records of a QDB.

#include "symbols/section_store.h"

#include <cmath>
#include <cstring>
#include <optional>

#include "qvx/q/c_api.h"
#include "qvx/q/database.h"
#include "qvx/q/databases.h"

namespace qvx::g::symbols {
namespace {

constexpr int section_group = 9;
constexpr int record_buffer_bytes = 4112;
/// Statuses of qvx_qdb_get up to this one deliver a record.
constexpr int last_read_status = 1;
/// The statuses that end the records of a key: its end, and no key at all. Any other is a failed read.
constexpr int end_of_key = 2;
constexpr int no_key = 3;

constexpr int header_record = 0;
constexpr int offset_record = 10;
constexpr int vertex_record = 101;
constexpr int circle_record = 102;
constexpr int plate_record = 103;

constexpr int skip_vertex = 0x20;
constexpr int close_loop = 0x80;
constexpr int used_offset_kind = 2;
constexpr int hole_kind = 1;
constexpr int fewest_polygon_points = 3;

constexpr float smallest_header_size = 0.1f;
/// The fallback circle has the radius √size / 3.1416, the short π of the stored pictures.
constexpr float fallback_pi = 3.1416f;
constexpr float circle_step = 0.17453292f;
constexpr int circle_points = 37;

/// One record of 4-byte words; words beyond what was read are 0.
class SectionRecord {
  public:
    std::vector<char> bytes = std::vector<char>(record_buffer_bytes);

    int integer(std::size_t word) const { return value<int>(word); }
    float real(std::size_t word) const { return value<float>(word); }

  private:
    template <class Value>
    Value value(std::size_t word) const {
        Value v;
        std::memcpy(&v, bytes.data() + word * 4, sizeof v);
        return v;
    }
};

float finite_or_zero(float value) {
    return std::isfinite(value) ? value : 0;
}

/// Whether the reals of words `first` to `last` are all finite; a vertex, circle or plate with one that is not
/// is passed over as a record the drawing does not use.
bool finite_words(const SectionRecord& r, std::size_t first, std::size_t last) {
    for (std::size_t word = first; word <= last; ++word) {
        if (!std::isfinite(r.real(word))) {
            return false;
        }
    }
    return true;
}

struct ShapeReader {
    SectionShape& shape;
    std::optional<SectionLoop> open;
    int group = -1;

    // A value that is not finite (a damaged record) is no size or reference point: the defaults stand for it.
    void header(const SectionRecord& r) {
        shape.headerSize = finite_or_zero(r.real(3));
        shape.refY = finite_or_zero(r.real(10));
        shape.refZ = finite_or_zero(r.real(11));
    }
    void offset(const SectionRecord& r) {
        if (r.integer(1) != used_offset_kind) {
            return;
        }
        shape.offsetZ = finite_or_zero(r.real(10) > r.real(4) ? shape.refZ - r.real(9) / 2
                                                              : shape.refZ - (r.real(9) + r.real(3)) / 2);
    }
    void vertex(const SectionRecord& r) {
        const int flags = r.integer(2);
        if (r.integer(1) < 0 || (flags & skip_vertex) || !finite_words(r, 4, 5)) {
            return;
        }
        shape.hasOutline = true;
        const int g = flags / 256;
        if (g == group && (flags & close_loop)) {
            if (open && open->y.size() >= fewest_polygon_points) {
                shape.loops.push_back(std::move(*open));
            }
            open.reset();
            group = -1;
        } else if (g == group && open) {
            open->y.push_back(r.real(4));
            open->z.push_back(r.real(5));
        } else {
            open = SectionLoop{};
            open->kind = flags % 256;
            open->y.push_back(r.real(4));
            open->z.push_back(r.real(5));
            group = g;
        }
    }
    void circle(const SectionRecord& r) {
        if (!finite_words(r, 4, 6)) {
            return;
        }
        shape.hasOutline = true;
        SectionLoop loop;
        loop.isCircle = true;
        loop.radius = r.real(6);
        if (loop.radius < 0) {
            loop.kind = hole_kind;
            loop.radius = -loop.radius;
        }
        loop.centreY = r.real(4);
        loop.centreZ = r.real(5);
        add_circle_points(loop);
        shape.loops.push_back(std::move(loop));
    }
    void plate(const SectionRecord& r) {
        if (!finite_words(r, 4, 8)) {
            return;
        }
        shape.hasOutline = true;
        shape.thinWalled = true;
        shape.plates.push_back({r.real(4), r.real(5), r.real(6), r.real(7), r.real(8)});
    }
};

SectionShape empty_shape(int number) {
    SectionShape shape;
    shape.number = number;
    return shape;
}

/// Reads the shape from the records of its key; answers false when a read failed before their end, which
/// leaves the shape as far as it was read.
bool read_shape(int database, SectionShape& shape) {
    shape = empty_shape(shape.number);
    ShapeReader reader{shape, std::nullopt, -1};
    SectionRecord record;
    int status = 0;
    for (int position = 0;; ++position) {
        std::fill(record.bytes.begin(), record.bytes.end(), 0);
        int length = record_buffer_bytes;
        status = qvx_qdb_get(database, section_group, shape.number, record.bytes.data(), &length, position);
        if (status < 0 || status > last_read_status) {
            break;
        }
        switch (record.integer(0)) {
            case header_record:
                reader.header(record);
                break;
            case offset_record:
                reader.offset(record);
                break;
            case vertex_record:
                reader.vertex(record);
                break;
            case circle_record:
                reader.circle(record);
                break;
            case plate_record:
                reader.plate(record);
                break;
            default:
                break;
        }
    }
    qvx_qdb_free_ex(database, section_group, shape.number);
    if (!(shape.headerSize > 0)) {
        shape.headerSize = smallest_header_size;
    }
    if (!shape.hasOutline) {
        SectionLoop fallback;
        fallback.isFallback = true;
        fallback.radius = std::sqrt(shape.headerSize) / fallback_pi;
        add_circle_points(fallback);
        shape.loops.push_back(std::move(fallback));
    }
    return status == end_of_key || status == no_key;
}

std::string name_of(int database) {
    const char* name = qvx_qdb_getname(database);
    return name ? name : "";
}

/// What tells the database open under an index from any other: a file written again under the same name (a
/// new analysis run) has stamps of its own, which may be as low as those read before.
std::uint64_t identity_of(int database) {
    const q::Database* open = q::databases().find(database);
    return open ? open->identity() : 0;
}

/// What tells whether the database changed since: a file copied over the open one can give a key other records
/// under the stamp it had, so an equal stamp alone does not tell that the records are the same. 0 for none open.
std::uint64_t generation_of(int database) {
    const q::Database* open = q::databases().find(database);
    return open ? open->generation() : 0;
}

}  // namespace

void add_circle_points(SectionLoop& loop) {
    const float c = std::cos(circle_step);
    const float s = std::sin(circle_step);
    float a = loop.radius;
    float b = 0;
    for (int i = 0; i < circle_points; ++i) {
        const float next_a = a * c + b * s;
        b = b * c - a * s;
        a = next_a;
        loop.y.push_back(loop.centreY + a);
        loop.z.push_back(loop.centreZ + b);
    }
}

SectionCache::SectionCache(int database)
    : database_(database), database_name_(name_of(database)), database_identity_(identity_of(database)) {}

const SectionShape& SectionCache::section(int number) {
    const std::string name = name_of(database_);
    const std::uint64_t identity = identity_of(database_);
    if (name != database_name_ || identity != database_identity_) {
        sections_.clear();
        database_name_ = name;
        database_identity_ = identity;
    }
    SectionShape& shape = sections_.try_emplace(number, empty_shape(number)).first->second;
    // The generation is taken before the stamp, so that a change between the two is seen at the next request.
    const std::uint64_t generation = generation_of(database_);
    const int stamp = qvx_qdb_getupdate_ex(database_, section_group, number);
    if (stamp == shape.stamp && (generation == shape.generation || stamp < 0)) {
        return shape;
    }
    // Every change gives the key another stamp, and a key emptied since gets a negative one: its section is
    // gone, and is drawn as nothing, as one never written.
    if (stamp < 0) {
        shape = empty_shape(number);
        shape.stamp = stamp;
        return shape;
    }
    // A shape whose read failed keeps its old stamp and generation, so that the next request reads it again.
    const int kept_stamp = shape.stamp;
    const std::uint64_t kept_generation = shape.generation;
    if (read_shape(database_, shape)) {
        shape.stamp = stamp;
        shape.generation = generation;
    } else {
        shape.stamp = kept_stamp;
        shape.generation = kept_generation;
    }
    return shape;
}

SectionCache& cacheFor(int database) {
    static std::map<int, SectionCache> caches;
    return caches.try_emplace(database, database).first->second;
}

int outlinePointBudget(const SectionShape& shape) {
    int budget = 0;
    for (const SectionLoop& loop : shape.loops) {
        const int points = static_cast<int>(loop.y.size());
        budget += (loop.isCircle && points < 36 ? 36 : points) + 1;
    }
    return budget;
}

}  // namespace qvx::g::symbols
