#pragma once

// What the tests of built trains share: catalogue heads, the train stored under a load case, and sums over
// its items.

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <numeric>
#include <vector>

#include "../../loadcases/tests/action_fixture.h"
#include "qvx/d/train_builder.h"
#include "qvx/d/train_catalogue.h"

namespace qvx::d::test {

using results::records::TrainRecord;

class TrainTest : public ActionTest {
  protected:
    TrainTest() { store_design_record(design_record(0, 49)); }

    /// The head that the catalogue proposes for item `item` of `type`.
    static TrainRecord catalogue_head(int type, int item) {
        std::array<Word, 3> codes{};
        std::array<Word, 3> words{};
        std::array<float, 28> parameters{};
        EXPECT_EQ(QVX_LTITEM_INFO(type, item, codes, words, parameters), item);
        TrainRecord head{};
        head.kind = words[0];
        head.type = words[1];
        head.flags = words[2];
        std::copy(parameters.begin(), parameters.end(), head.P);
        return head;
    }

    /// Builds the train of `head` without storing it (load case 0) and answers its items.
    static std::vector<TrainRecord> build(const TrainRecord& head, int capacity = 100) {
        std::vector<TrainRecord> entries(static_cast<std::size_t>(capacity) + 1);
        entries[0] = head;
        int count = 0;
        QDB_LFT_PUT(0, entries, count, capacity);
        return {entries.begin() + 1, entries.begin() + 1 + std::max(count, 0)};
    }

    /// The records stored under (12, loadcase), as train records.
    static std::vector<TrainRecord> stored(int loadcase) {
        std::vector<TrainRecord> trains;
        for (const q::Record& record : q::databases().work().records({12, loadcase})) {
            TrainRecord train{};
            std::memcpy(&train.kind, record.data(), std::min(record.size(), std::size_t{31}) * sizeof(Word));
            trains.push_back(train);
        }
        return trains;
    }

    /// The sum of the load values of the items of `kind`.
    static float total(const std::vector<TrainRecord>& items, int kind) {
        float sum = 0;
        for (const TrainRecord& item : items) {
            sum += item.type == kind ? item.P[0] : 0.0f;
        }
        return sum;
    }

    /// The longitudinal positions of the items, summing their offsets P[9] from 0.
    static std::vector<float> positions(const std::vector<TrainRecord>& items) {
        std::vector<float> at;
        float position = 0;
        for (const TrainRecord& item : items) {
            position += item.P[9];
            at.push_back(position);
        }
        return at;
    }

    /// The longitudinal positions of the items as the application reads them: each item starts at its offset
    /// P[9] from the reference point, and a distributed item moves the reference point on by its length P[10].
    static std::vector<float> starts(const std::vector<TrainRecord>& items) {
        std::vector<float> at;
        float reference = 0;
        for (const TrainRecord& item : items) {
            reference += item.P[9];
            at.push_back(reference);
            reference += item.P[10];
        }
        return at;
    }

    static std::vector<int> kinds(const std::vector<TrainRecord>& items) {
        std::vector<int> result;
        for (const TrainRecord& item : items) {
            result.push_back(item.type);
        }
        return result;
    }

    static std::vector<float> values(const std::vector<TrainRecord>& items) {
        std::vector<float> result;
        for (const TrainRecord& item : items) {
            result.push_back(item.P[0]);
        }
        return result;
    }

    /// The elements of `all` from `first` on.
    template <class Value>
    static std::vector<Value> from(const std::vector<Value>& all, std::size_t first, std::size_t count = 1000) {
        return {all.begin() + static_cast<std::ptrdiff_t>(first),
                all.begin() + static_cast<std::ptrdiff_t>(std::min(all.size(), first + count))};
    }

    std::vector<int> message_numbers() const {
        std::vector<int> numbers;
        for (const auto& message : process_.messages()) {
            numbers.push_back(message.number);
        }
        return numbers;
    }
};

}  // namespace qvx::d::test
