#include <span>

#include "forward.h"

namespace qvx::q::exports {
namespace {

constexpr int no_key_found = 4;

std::optional<WriteMode> mode_of_position(int position) {
    if (position == 0) {
        return WriteMode::replace;
    }
    if (position > 0) {
        return WriteMode::append;
    }
    if (position == -1) {
        return WriteMode::replace_current;
    }
    return std::nullopt;
}

void set_key(int* high, int* low, std::optional<Key> key) {
    *high = key ? key->high : 0;
    *low = key ? key->low : 0;
}

/// Mode 2: the smallest positive key low of `high`, else its largest negative one, else 0.
int probe(const Database& database, int high) {
    if (const auto after = database.next_key({high, 0}); after && after->high == high) {
        return after->low;
    }
    if (const auto before = database.previous_key({high, 0}); before && before->high == high) {
        return before->low;
    }
    return 0;
}

}  // namespace

WordRead read_words(int index, Key key, int* buffer, int capacity, int position) {
    Database* database = database_at(index);
    if (!database) {
        return {to_int(Status::no_database), 0, 0};
    }
    if (capacity < 0 || (capacity > 0 && !buffer)) {
        return {to_int(Status::bad_argument), 0, 0};
    }
    const auto result = database->read(key, std::span<Word>(buffer, static_cast<std::size_t>(capacity)), position);
    return {to_int(result.status), static_cast<int>(result.length), static_cast<int>(result.delivered)};
}

int write_words(int index, Key key, const int* record, int length, int position) {
    Database* database = database_at(index);
    if (!database) {
        return to_int(Status::no_database);
    }
    const auto mode = mode_of_position(position);
    if (!mode || length < 0 || (length > 0 && !record)) {
        return to_int(Status::bad_argument);
    }
    return to_int(database->write(key, std::span<const Word>(record, static_cast<std::size_t>(length)), *mode));
}

int step_key(const Database& database, int* high, int* low, int mode) {
    const Key from{*high, *low};
    std::optional<Key> found;
    switch (mode) {
        case 1:
            found = database.next_key(from);
            break;
        case 5:
            found = database.next_known_key(from);
            break;
        case -1:
            found = database.previous_key(from);
            break;
        case -2:
        case -3:
            found = database.first_key(from.high);
            break;
        case -6:
            found = database.first_known_key(from.high);
            break;
        case 2:
            *low = probe(database, from.high);
            return *low != 0 ? 0 : no_key_found;
        default:
            return to_int(Status::bad_argument);
    }
    set_key(high, low, found);
    return found ? 0 : no_key_found;
}

}  // namespace qvx::q::exports
