#include "storage/line_room.h"

#include <algorithm>
#include <utility>

namespace qvx::geo::storage {
namespace {

/// Longer arrays are freed as usual, so that a thread keeps at most four times this much.
constexpr std::size_t largest_kept_bytes = 4 * 1024 * 1024;
/// The arrays kept of each element type: a line has two of doubles (knots, control points) and one of segments.
constexpr std::size_t kept_per_type = 2;

/// The arrays one thread keeps.
struct Room {
    Room() {
        segments.reserve(kept_per_type);
        doubles.reserve(kept_per_type);
    }
    std::vector<std::vector<LineSegment>> segments;
    std::vector<std::vector<double>> doubles;

    std::vector<std::vector<LineSegment>>& kept_like(const std::vector<LineSegment>&) { return segments; }
    std::vector<std::vector<double>>& kept_like(const std::vector<double>&) { return doubles; }
};

// The thread's room while it exists. Lines that end before it is made, or after it has gone (held by objects
// that the thread's or the program's end destroys later), free their arrays as usual.
thread_local Room* current_room = nullptr;
thread_local bool room_gone = false;

/// The thread's room, made on first use; null once it has gone.
Room* open_room() {
    if (room_gone) {
        return nullptr;
    }
    struct Owner {
        Room room;
        Owner() { current_room = &room; }
        ~Owner() {
            current_room = nullptr;
            room_gone = true;
        }
    };
    thread_local Owner owner;
    return &owner.room;
}

/// Takes the smallest kept array that holds `size` elements into `values`, their elements copied over; false
/// where none does.
template <class T>
bool take_kept(std::vector<T>& values, std::size_t size) {
    Room* room = open_room();
    if (room == nullptr) {
        return false;
    }
    auto& kept = room->kept_like(values);
    auto chosen = kept.end();
    for (auto spare = kept.begin(); spare != kept.end(); ++spare) {
        if (spare->capacity() >= size && (chosen == kept.end() || spare->capacity() < chosen->capacity())) {
            chosen = spare;
        }
    }
    if (chosen == kept.end()) {
        return false;
    }
    std::vector<T> taken = std::move(*chosen);
    kept.erase(chosen);
    taken.assign(values.begin(), values.end());
    values.swap(taken);
    return true;
}

template <class T>
void grow_array(std::vector<T>& values, std::size_t size) {
    const std::size_t grown = std::max(size, 2 * values.capacity());
    if (grown * sizeof(T) >= long_array_bytes && take_kept(values, size)) {
        return;
    }
    values.reserve(grown);
}

/// Keeps the memory of `values` while fewer arrays are kept than may be, else in place of the smallest kept when
/// it is larger; `values` is left empty.
template <class T>
void keep_array(std::vector<T>& values) {
    const std::size_t bytes = values.capacity() * sizeof(T);
    if (bytes < long_array_bytes || bytes > largest_kept_bytes || current_room == nullptr) {
        return;
    }
    values.clear();
    auto& kept = current_room->kept_like(values);
    if (kept.size() < kept_per_type) {
        kept.push_back(std::move(values));
        return;
    }
    const auto smallest = std::min_element(kept.begin(), kept.end(),
                                           [](const auto& a, const auto& b) { return a.capacity() < b.capacity(); });
    if (smallest->capacity() < values.capacity()) {
        std::swap(*smallest, values);
    }
}

}  // namespace

void grow_line_array(std::vector<LineSegment>& values, std::size_t size) {
    grow_array(values, size);
}

void grow_line_array(std::vector<double>& values, std::size_t size) {
    grow_array(values, size);
}

void keep_long_arrays(Line& line) {
    keep_array(line.geo);
    keep_array(line.knot);
    keep_array(line.cpt);
}

}  // namespace qvx::geo::storage
