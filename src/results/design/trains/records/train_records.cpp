// Reading a stored traffic load train and fitting its loads into a transverse region.

#include "qvx/d/train_records.h"

#include <qvx/q/status.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "../../loadcases/qdb_calls.h"
#include "qvx/d/loadcase_info.h"

namespace qvx::d {
namespace {

namespace records = results::records;
using Word = records::Word;

/// The read buffer: longer records are read truncated.
constexpr std::size_t buffer_words = 259;
using Buffer = std::array<Word, buffer_words>;

/// The region when none is given.
constexpr float open_bound = 99.0f;

/// The share of a wheel's contact width by which a pair reaches beyond its wheel lines.
constexpr float contact_reach = 0.499f;
/// The share of the region width beyond which a load covers the whole region.
constexpr float whole_region_share = 0.99f;

/// Values of an item, by position.
namespace value {
inline constexpr std::size_t load = 0, from = 1, to = 2, longitudinal = 3, transverse = 4, load_copy = 6, offset = 9,
                             length = 10, width = 14, shift = 15, contact_width = 16;
/// The values cleared when a load lies outside the region.
inline constexpr std::size_t cleared_outside = 9;
}  // namespace value

struct Region {
    float lower = -open_bound;
    float upper = open_bound;
    float width = 0;
    bool given = false;  ///< a region option is in force
};

q::Key train_key(int loadcase) {
    return {records::key_high::loadcase, loadcase};
}

/// The stored words of a record as a train record; words it lacks read 0.
TrainRecord train_record_of(const Buffer& buffer) {
    TrainRecord record{};
    std::memcpy(&record.kind, buffer.data(), records::stored_train_words * sizeof(Word));
    return record;
}

void copy_stored_words(const TrainRecord& from, TrainRecord& to) {
    std::memcpy(&to.kind, &from.kind, records::stored_train_words * sizeof(Word));
}

void clear_stored_words(TrainRecord& record) {
    const Word caller_word = record.caller_word;
    record = TrainRecord{};
    record.caller_word = caller_word;
}

/// Older items had 24 values: their last two groups of four sit four values earlier. Items of 24 values had
/// no first group at all.
void convert_older_layout(Buffer& buffer, std::size_t words_read) {
    constexpr std::size_t first_value = 3;
    if (words_read >= records::stored_train_words) {
        return;
    }
    std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(words_read), buffer.end(), 0);
    const auto group = [&](std::size_t first) {
        return buffer.begin() + static_cast<std::ptrdiff_t>(first_value + first);
    };
    std::copy(group(20), group(24), group(24));
    std::copy(group(16), group(20), group(20));
    if (words_read == records::older_train_item_words) {
        std::fill(group(16), group(20), 0);
    }
}

Region caller_region(const TrainRegion& bounds, int options) {
    Region region;
    region.given = (options & (read_option::region_from_head | read_option::region_from_caller)) != 0;
    if ((options & read_option::region_from_caller) != 0) {
        region.width = bounds.upper - bounds.lower;
        if (region.width > 0) {
            region.lower = bounds.lower;
            region.upper = bounds.upper;
        }
    }
    return region;
}

void take_head_region(const TrainRecord& head, int options, Region& region) {
    const float lane_width = head.P[value::width];
    if (region.width == 0) {
        region.width = lane_width;
        if (lane_width == 0) {
            region.given = false;
        }
    }
    if ((options & read_option::region_from_head) != 0 && lane_width > 0) {
        region.lower = -lane_width / 2;
        region.upper = lane_width / 2;
    }
}

/// Collects the loads of a train into the caller's elements, counting also those beyond them.
class LoadCollector {
  public:
    explicit LoadCollector(std::span<TrainRecord> train) : train_(train) {}

    void store(const TrainRecord& load) {
        count_ = std::max(count_, 0) + 1;
        if (static_cast<std::size_t>(count_) < train_.size()) {
            copy_stored_words(load, train_[static_cast<std::size_t>(count_)]);
        }
    }
    void found_head() { count_ = std::max(count_, 0); }
    int count() const { return count_; }

  private:
    std::span<TrainRecord> train_;
    int count_ = -1;
};

TrainValues values_of(TrainRecord& record) {
    return TrainValues(record.P, records::train_value_count);
}

/// Cuts a load to the region; a load outside it keeps no load values.
void cut_to_region(TrainRecord& load, const Region& region) {
    if (QDB_LFT_CLIP(values_of(load), region.upper, region.lower) == clip_result::outside) {
        std::fill_n(load.P, value::cleared_outside, 0.0f);
    }
}

/// A pair of wheel lines as its two lines, each with half the loads and the width of one wheel.
void split_pair(TrainRecord record, float centre, float half_width, const Region& region, LoadCollector& loads) {
    for (const std::size_t halved : {value::load, value::longitudinal, value::transverse, value::load_copy}) {
        record.P[halved] /= 2;
    }
    const auto line_at = [&](const TrainRecord& of, float position) {
        TrainRecord line = of;
        line.P[value::from] = position;
        line.P[value::to] = position;
        line.P[value::width] = of.P[value::contact_width];
        cut_to_region(line, region);
        loads.store(line);
    };
    line_at(record, centre - half_width);
    record.P[value::offset] = -record.P[value::length];
    if ((record.type & item_bit::split_always) == 0) {
        record.type &= ~item_bit::second_line;
        std::fill(record.P + value::offset, record.P + value::offset + 4, 0.0f);
    }
    line_at(record, centre + half_width);
}

void fit_item(TrainRecord record, const Region& region, int options, LoadCollector& loads) {
    TrainRecord working = record;
    if (region.width > 0 && (record.type & item_bit::whole_region) != 0) {
        working.P[value::width] = region.width;
    }
    const float width = working.P[value::width];
    const float half_width = std::abs(width) / 2;
    const float centre = (working.P[value::from] + working.P[value::to]) / 2;
    if (width < 0) {
        const float reach = working.P[value::contact_width] * contact_reach + half_width;
        const bool outside = centre - reach > region.upper || centre + reach < region.lower;
        const bool inside = region.lower <= centre - reach && centre + reach <= region.upper;
        const bool split_anyway = working.P[value::contact_width] != 0 && (record.type & item_bit::split_always) != 0 &&
                                  (options & read_option::split_pairs) != 0;
        if (outside) {
            std::fill_n(working.P, value::cleared_outside, 0.0f);
        } else if (!inside || split_anyway) {
            split_pair(record, centre, half_width, region, loads);
            return;
        }
    }
    cut_to_region(working, region);
    if (region.given && working.P[value::width] > whole_region_share * region.width && working.P[value::shift] == 0) {
        working.type |= item_bit::whole_region;
    }
    loads.store(working);
}

void shift_item(TrainRecord& record, float shift, int options) {
    const bool movable = (record.type & item_bit::fixed_position) == 0;
    if ((options & read_option::shift_all) != 0 || ((options & read_option::shift_movable) != 0 && movable)) {
        record.P[value::from] += shift;
        record.P[value::to] += shift;
    }
}

}  // namespace

int QDB_LFT_CLIP(TrainValues load, float upper, float lower) {
    float width = load[value::width];
    float right = load[value::from] + width / 2;
    const float left = load[value::to] - width / 2;
    if (lower > right || left > upper) {
        return clip_result::outside;
    }
    if (width == 0) {
        return clip_result::inside;
    }
    const auto scale = [&](float factor, float centre) {
        for (const std::size_t scaled : {value::load, value::longitudinal, value::load_copy}) {
            load[scaled] *= factor;
        }
        load[value::from] = centre;
        load[value::to] = centre;
        load[value::width] = width * factor;
    };
    int result = clip_result::inside;
    if (right > upper) {
        const float factor = (upper - left) / width;
        scale(factor, (left + upper) / 2);
        width *= factor;
        right = upper;
        result |= clip_result::cut_upper;
    }
    if (lower > left) {
        scale((right - lower) / width, (right + lower) / 2);
        result |= clip_result::cut_lower;
    }
    return result;
}

int QDB_LFT_GET(int loadcase, std::span<TrainRecord> train, const TrainRegion& bounds, int options) {
    Region region = caller_region(bounds, options);
    const q::Key key = train_key(loadcase);
    const int database = qdb::current();
    LoadCollector loads(train);
    if (!train.empty()) {
        clear_stored_words(train[0]);
    }
    Buffer buffer;
    for (int position = 0;; position = 1) {
        buffer.fill(0);
        const q::ReadResult read = q::CORE_QDB_READ_WORDS(database, key, buffer, position);
        if (q::failed(read.status)) {
            // Part of a train is not answered as the whole: the loads read so far go unanswered.
            qdb::release(database, key);
            if (!train.empty()) {
                clear_stored_words(train[0]);
            }
            return -q::to_int(read.status);
        }
        if (qdb::status_of(read) > 1) {
            break;
        }
        if (buffer[0] == records::train_kind::head) {
            const TrainRecord head = train_record_of(buffer);
            if (!train.empty()) {
                copy_stored_words(head, train[0]);
            }
            loads.found_head();
            take_head_region(head, options, region);
        } else if (buffer[0] == records::train_kind::item) {
            convert_older_layout(buffer, read.delivered);
            TrainRecord item = train_record_of(buffer);
            shift_item(item, bounds.shift, options);
            fit_item(item, region, options, loads);
        }
    }
    qdb::release(database, key);
    return loads.count();
}

int QDB_LFT_GET0(int loadcase, TrainRecord& head, std::span<float, 7> factors) {
    int failure = 0;
    QDB_LF_INFO(loadcase, {.psi = factors, .failure = &failure});
    clear_stored_words(head);
    if (failure != 0) {
        // The factors read are those of a load case without a record: the head goes without them.
        return failure;
    }
    const q::Key key = train_key(loadcase);
    const int database = qdb::current();
    Buffer buffer;
    int status = 0;
    for (int position = 0;; position = 1) {
        buffer.fill(0);
        status = qdb::status_of(q::CORE_QDB_READ_WORDS(database, key, buffer, position));
        // A truncated read delivered a record all the same.
        if (status > 1) {
            break;
        }
        if (buffer[0] == records::train_kind::head) {
            copy_stored_words(train_record_of(buffer), head);
            status = 0;
            break;
        }
    }
    qdb::release(database, key);
    return status;
}

}  // namespace qvx::d
