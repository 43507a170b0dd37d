/*
 * Keeps the open databases in numbered slots, with an in-memory work database at work_index that
 * close refuses to touch. Closing empties the slot and moves the current index back to the work
 * database before the listeners are told, so a listener that looks the index up finds nothing
 * there.
 */
#include "qvx/q/databases.h"

#include <system_error>

namespace qvx::q {
namespace {

// A path that cannot be examined counts as a different file: this form of the call returns false
// on an error and does not throw.
bool same_file(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code error;
    return std::filesystem::equivalent(a, b, error);
}

}  // namespace

Databases::Databases() {
    slots_[work_index] = Database::create_in_memory();
}

std::variant<int, OpenError> Databases::open(const std::filesystem::path& path, Access access) {
    int free_index = 0;
    // Counting down leaves the lowest free index: with 1 and 3 taken, 2 is the result. The loop
    // does not stop at a free slot, because the same file may be open under a lower index.
    for (int index = slot_count - 1; index > work_index; --index) {
        if (!slots_[index]) {
            free_index = index;
        } else if (same_file(slots_[index]->path(), path)) {
            return OpenError::already_open;
        }
    }
    if (free_index == 0) {
        return OpenError::no_free_index;
    }
    auto opened = Database::open(path, access);
    if (const auto* error = std::get_if<OpenError>(&opened)) {
        return *error;
    }
    slots_[free_index] = std::move(std::get<std::unique_ptr<Database>>(opened));
    return free_index;
}

bool Databases::close(int index) {
    if (index == work_index || !find(index)) {
        return false;
    }
    slots_[index].reset();
    if (current_ == index) {
        current_ = work_index;
    }
    tell_closed(index);
    return true;
}

Database* Databases::find(int index) const {
    if (index < 0 || index >= slot_count) {
        return nullptr;
    }
    return slots_[index].get();
}

bool Databases::use(int index) {
    if (!find(index)) {
        return false;
    }
    current_ = index;
    return true;
}

void Databases::reset() {
    for (auto& slot : slots_) {
        slot.reset();
    }
    slots_[work_index] = Database::create_in_memory();
    current_ = work_index;
    blocked_ = false;
    // The work database is a new one too, so its index is told with the rest.
    for (int index = work_index; index < slot_count; ++index) {
        tell_closed(index);
    }
}

int Databases::tell_closes(std::function<void(int index)> listener) {
    const int number = next_listener_++;
    close_listeners_.emplace(number, std::move(listener));
    return number;
}

void Databases::stop_telling_closes(int number) {
    close_listeners_.erase(number);
}

void Databases::tell_closed(int index) const {
    // A listener may stop listening while it is told.
    const auto listeners = close_listeners_;
    for (const auto& entry : listeners) {
        entry.second(index);
    }
}

Databases& databases() {
    static Databases instance;
    return instance;
}

}  // namespace qvx::q
