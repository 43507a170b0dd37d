// The load-case reader and the scaling of its loads.

#include "qvx/d/loadcase_reader.h"

#include <qvx/q/core_calls.h>
#include <qvx/q/status.h>
#include <qvx/q/text.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <span>

#include "qdb_calls.h"

namespace qvx::d {
namespace {

constexpr int record_words = static_cast<int>(sizeof(LoadDataRecord) / sizeof(std::int32_t));
constexpr int inserted_words = 3;
/// Word 3 of an older load of kinds 100 to 199 is a number below the word of four blanks; a newer one holds
/// text there.
constexpr std::int32_t last_number_word = 538976287;

// Key 12 is scaled by `scale_control_key_load`, the others each by a case of `scale_element_load`;
// a key added here without a case there is read but not scaled.
constexpr std::array<int, 11> accepted_keys{12, 23, 101, 151, 161, 202, 302, 183, 203, 176, 201};

// The words of a load, numbered from 1 as the record layouts count them.
class LoadWords {
  public:
    // The words are a view of the caller's record, so changes land there directly. The view covers
    // the whole record, not just `count` words; words beyond those read are 0, as the reader
    // clears the record first.
    LoadWords(LoadDataRecord& record, int count)
        : words_(reinterpret_cast<std::int32_t*>(&record), static_cast<std::size_t>(record_words)), count_(count) {}

    // Unchecked: `number` must lie between 1 and `record_words`.
    std::int32_t& operator[](int number) { return words_[static_cast<std::size_t>(number - 1)]; }
    int count() const { return count_; }
    void grow(int by) { count_ += by; }

    // Numbers outside the record are ignored, so ranges derived from a count need no check of
    // their own. The bits are reinterpreted, not converted, because the words hold reals in
    // integer storage.
    void scale(int number, float factor) {
        if (number >= 1 && number <= record_words) {
            (*this)[number] = std::bit_cast<std::int32_t>(std::bit_cast<float>((*this)[number]) * factor);
        }
    }
    void scale_range(int first, int last, float factor) {
        for (int number = first; number <= last; ++number) {
            scale(number, factor);
        }
    }
    // `count` words from `first` on, every `step`th.
    void scale_every(int first, int count, int step, float factor) {
        for (int index = 0; index < count; ++index) {
            scale(first + index * step, factor);
        }
    }

  private:
    std::span<std::int32_t> words_;
    int count_;
};

// 14035 gives 4. A negative word gives 0 or a negative digit, which the callers' tests must allow
// for.
int thousands_digit(std::int32_t word) {
    return (word / 1000) % 10;
}

// An older load of kinds 100 to 199 gets three words before its word 3, where a newer one names it.
int widen_named_load(LoadWords& load) {
    const std::int32_t third = load[3];
    // A load that has no room for three more words stays as it is and counts as not converted.
    if (third < 1 || third > last_number_word || load.count() + inserted_words > record_words) {
        return 0;
    }
    // Runs from the last word down, so that no word is overwritten before it is moved: of 12
    // words, word 12 goes to 15 first and word 3 to 6 last.
    for (int number = load.count(); number >= 3; --number) {
        load[number + inserted_words] = load[number];
    }
    load.grow(inserted_words);
    // These are words 4 to 6 of the older load, now three places further on. A name starting with
    // '@' moves to words 3 to 5 and leaves blanks behind; another name stays, and words 3 to 5
    // become blank.
    const std::string name = q::unpack_text(std::span<const std::int32_t>(&load[7], 3), 12);
    if (name.starts_with('@')) {
        for (int number = 3; number <= 5; ++number) {
            load[number] = load[number + 4];
            load[number + 4] = q::blank_word;
        }
    } else {
        for (int number = 3; number <= 5; ++number) {
            load[number] = q::blank_word;
        }
    }
    constexpr int converted_layout = 4;
    return converted_layout;
}

int scale_control_key_load(LoadWords& load, std::optional<float> factor) {
    const std::int32_t kind = load[1];
    if (kind >= 100 && kind <= 199) {
        // Widening comes first and happens without a factor too, since the word numbers below are
        // those of the newer layout.
        const int converted = widen_named_load(load);
        if (factor) {
            // Values stand at every fourth word from word 12, behind nine integer and two real words.
            int values = std::max(1, (load.count() - 11) / 4);
            if (kind >= 130 && kind <= 139 && load[6] == 9) {
                values = 1;
            }
            // A load of 19 words has (19 - 11) / 4 = 2 values, in words 12 and 16.
            load.scale_every(12, values, 4, *factor);
        }
        return converted;
    }
    if (!factor) {
        return 0;
    }
    const float f = *factor;
    if (kind >= 20 && kind <= 29) {
        load.scale_range(4, 9, f);
        // These three words grow with the square of the factor: 4 with a factor of 1.5 has the
        // root 2 * 1.5 = 3 and becomes 9.
        for (int number = 10; number <= 12; ++number) {
            const float root = std::sqrt(std::fabs(std::bit_cast<float>(load[number]))) * f;
            load[number] = std::bit_cast<std::int32_t>(root * root);
        }
    } else if (kind == 12 || kind == 13) {
        load.scale(17, f);
    }
    return 0;
}

void scale_element_load(int main_key, LoadWords& load, float f) {
    // Zero or negative for a load of two words or fewer; the loops and tests below then scale
    // nothing by it.
    const int values = load.count() - 2;  // the real words behind the first two
    switch (main_key) {
    case 23:
        load.scale_every(3, values, 1, f);
        break;
    case 101: {
        // The thousands digit of word 2 selects the words that are values; with digit 4, word 1
        // must also be at least 1.
        const int digit = thousands_digit(load[2]);
        if (digit == 4) {
            if (load[1] >= 1) {
                load.scale_range(3, 5, f);
            }
        } else if (digit == 3) {
            load.scale_range(5, 8, f);
        } else if (digit <= 0) {
            load.scale(5, f);
        } else {
            load.scale_range(5, 6, f);
        }
        break;
    }
    case 151:
    case 161:
        if (thousands_digit(load[2]) == 4) {
            if (load[1] >= 1) {
                load.scale_range(3, 5, f);
            }
        } else {
            load.scale_range(3, 4, f);
        }
        break;
    case 176:
        load.scale_range(6, 7, f);
        break;
    case 183:
        if (values >= 4) {
            // With 12 words, `values` is 10 and (10 - 2) / 2 = 4 words are scaled: 6, 8, 10 and
            // 12.
            load.scale_every(6, (values - 2) / 2, 2, f);
        }
        break;
    case 201: {
        const int digit = thousands_digit(load[2]);
        if (digit == 0) {
            load.scale(6, f);
        } else if (digit == 1) {
            load.scale_range(9, 10, f);
        } else {
            load.scale_range(15, 17, f);
        }
        break;
    }
    case 202: {
        // Only the last four digits count, so 20034 is type 34, which is left unscaled like 35.
        const int type = load[4] % 10000;
        if (type == 0) {
            load.scale(6, f);
        } else if (type != 34 && type != 35) {
            load.scale_range(6, 9, f);
        }
        break;
    }
    case 203:
        if (values >= 3) {
            // With 11 words, `values` is 9 and three words are scaled: 5, 8 and 11.
            load.scale_every(5, values / 3, 3, f);
        }
        break;
    case 302:
        load.scale_range(6, 9, f);
        break;
    default:
        break;
    }
}

q::Key key_of(const QDB_LC_READER& reader) {
    return {reader.main_key, reader.loadcase};
}

// The key must be built before the fields are reset. The negative index then makes a further call
// release nothing, so the destructor may follow an explicit close.
void release_and_close(QDB_LC_READER& reader) {
    if (reader.database >= 0) {
        qdb::release(reader.database, key_of(reader));
    }
    reader.database = -1;
    reader.loadcase = 0;
    reader.main_key = 12;
}

}  // namespace

QDB_LC_READER::~QDB_LC_READER() {
    release_and_close(*this);
}

void QDB_LC_READER::close() {
    release_and_close(*this);
}

// Only marks the reader as not open; it releases nothing and keeps the main key.
void QDB_LC_READER_INIT(QDB_LC_READER& reader) {
    reader.database = -1;
    reader.loadcase = 0;
}

// Returns 4 for a main key that is not accepted, before any database is touched. For key 12 it
// also reads the control record, so the next read delivers the first load.
int QDB_LC_READER_REWIND(QDB_LC_READER& reader, int database, int loadcase, std::optional<int> main_key) {
    reader.database = database;
    reader.loadcase = loadcase;
    const int key = main_key.value_or(12);
    if (std::find(accepted_keys.begin(), accepted_keys.end(), key) == accepted_keys.end()) {
        constexpr int unknown_main_key = 4;
        reader.main_key = 12;
        return unknown_main_key;
    }
    reader.main_key = key;
    q::Database* opened = q::databases().find(database);
    const q::Status status = opened ? opened->rewind(key_of(reader)) : q::Status::no_database;
    if (key == 12) {
        // Cleared first, so that fields a shorter stored record lacks are 0.
        reader.control = LoadcaseRecord{};
        const auto control =
            static_cast<q::Status>(qdb::status_of_fields(qdb::read(database, key_of(reader), reader.control, 0)));
        // The cursor would stay before the control record, and deliver it as the first load. A record without a
        // single word holds no field of a control record.
        if (q::failed(control)) {
            reader.control = LoadcaseRecord{};
            reader.close();
            return q::to_int(control);
        }
    }
    return q::to_int(status);
}

int QDB_LC_READER_GET(QDB_LC_READER& reader, LoadDataRecord& record, LoadRead* read, std::optional<int> capacity,
                      std::optional<float> factor) {
    // A capacity outside the record is brought into it: a negative one becomes 0.
    const int room = std::clamp(capacity.value_or(record_words), 0, record_words);
    record = LoadDataRecord{};
    const q::ReadResult result = q::CORE_QDB_READ_WORDS(
        reader.database, key_of(reader),
        std::span<std::int32_t>(reinterpret_cast<std::int32_t*>(&record), static_cast<std::size_t>(room)), 1);
    const int status = q::to_int(result.status);
    // Status 0 and 1 both deliver a load. Anything above closes the reader, so it needs a rewind
    // before the next read.
    if (status > 1) {
        if (read) {
            *read = {};
        }
        reader.close();
        return status;
    }
    // The count is what was delivered. Widening can raise it by three, even beyond the caller's
    // `capacity`, but not beyond the record.
    LoadWords load(record, static_cast<int>(result.delivered));
    int converted = 0;
    if (reader.main_key == 12) {
        converted = scale_control_key_load(load, factor);
    } else if (factor) {
        scale_element_load(reader.main_key, load, *factor);
    }
    if (read) {
        *read = {load.count(), converted};
    }
    return status;
}

// The empty span takes no words; unlike a failed read, a failure here leaves the reader open.
int QDB_LC_READER_BACK(QDB_LC_READER& reader) {
    return q::to_int(q::CORE_QDB_READ_WORDS(reader.database, key_of(reader), {}, -1).status);
}

void QDB_LC_READER_CLOSE(QDB_LC_READER& reader) {
    release_and_close(reader);
}

void QDB_LC_READER_FINAL(QDB_LC_READER& reader) {
    release_and_close(reader);
}

}  // namespace qvx::d
