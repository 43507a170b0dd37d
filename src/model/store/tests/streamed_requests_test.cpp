// Requests whose records are handed on as they are decoded: item by item on the caller's thread, and in parts
// decoded ahead on a thread of their own.

#include <bond/bond.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "cad_types.h"
#include "common_types.h"
#include "qvx/store/batch_stream.h"
#include "qvx/store/decoded_ahead.h"
#include "qvx/store/lists_decoded_ahead.h"
#include "qvx/store/records.h"
#include "qvx/store/streamed_lists.h"

namespace {

using quorvex::Batch;
using quorvex::model::cad::Sheet;

using Bytes = std::vector<std::uint8_t>;

// Sheets numbered from 0, named `prefix` and the number, each with one property.
Batch<Sheet> sheets(int count, const std::string& prefix = "S") {
    Batch<Sheet> batch;
    for (int index = 0; index < count; ++index) {
        Sheet& sheet = batch.data.emplace_back();
        sheet.id = index;
        sheet.name = prefix + std::to_string(index);
        sheet.properties["p"].value_double = index / 4.0;
    }
    return batch;
}

// The record marshalled in `Protocol`.
template <typename Protocol = bond::CompactBinary, typename Record>
Bytes marshalled(const Record& record) {
    const bond::blob bytes = bond::marshal<Protocol>(record);
    return {bytes.span().begin(), bytes.span().end()};
}

// Two lists of records one after the other, of which the second replaces the first when read whole.
Bytes twice(const Batch<Sheet>& first, const Batch<Sheet>& second) {
    Bytes bytes = marshalled(first);
    bytes.pop_back();
    const Bytes more = marshalled(second);
    bytes.insert(bytes.end(), more.begin() + 4, more.end());
    return bytes;
}

// Both ways of streaming, on the caller's thread and on one of its own.
using Stream = void (*)(std::span<const std::uint8_t>, const std::function<void(Sheet&&)>&);
struct Way {
    const char* name;
    Stream stream;
};
const Way ways[] = {
    {"on the caller's thread",
     [](std::span<const std::uint8_t> payload, const std::function<void(Sheet&&)>& take) {
         qvx::store::stream_lists<Batch<Sheet>>(payload, take);
     }},
    {"decoded ahead",
     [](std::span<const std::uint8_t> payload, const std::function<void(Sheet&&)>& take) {
         qvx::store::stream_lists_ahead<Batch<Sheet>>(payload, take);
     }},
};

// Long enough to be decoded ahead.
constexpr int many = 40'000;

TEST(StreamedLists, HandOnEveryItemInOrderInEitherProtocol) {
    const Batch<Sheet> batch = sheets(many, "S");
    ASSERT_GE(marshalled(batch).size(), qvx::store::least_bytes_decoded_ahead);
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        for (const Bytes& payload :
             {marshalled(batch), marshalled<bond::FastBinary>(batch), marshalled(sheets(3, "T"))}) {
            std::vector<Sheet> taken;
            way.stream(payload, [&](Sheet&& sheet) { taken.push_back(std::move(sheet)); });
            EXPECT_EQ(taken, bond::unmarshal<Batch<Sheet>>(bond::InputBuffer(payload)).data);
        }
    }
}

TEST(StreamedLists, FailAfterTheItemsBeforeWhatCannotBeStreamed) {
    Bytes cut_short = marshalled(sheets(many, "S"));
    cut_short.resize(cut_short.size() / 2);
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        std::size_t taken = 0;
        EXPECT_THROW(way.stream(twice(sheets(many, "A"), sheets(2, "B")), [&](Sheet&&) { ++taken; }),
                     qvx::store::NotStreamed);
        EXPECT_EQ(taken, static_cast<std::size_t>(many));
        taken = 0;
        EXPECT_THROW(way.stream(cut_short, [&](Sheet&&) { ++taken; }), bond::StreamException);
        EXPECT_GT(taken, 0u);
        EXPECT_LT(taken, static_cast<std::size_t>(many));
    }
}

TEST(StreamedLists, StopWhereTakingAnItemFails) {
    const Bytes payload = marshalled(sheets(many, "S"));
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        int taken = 0;
        const auto take = [&](Sheet&&) {
            if (++taken == 1000) {
                throw std::runtime_error("refused");
            }
        };
        EXPECT_THROW(way.stream(payload, take), std::runtime_error);
        EXPECT_EQ(taken, 1000);
    }
}

// The fields of a marshalled record without its protocol header and its closing BT_STOP.
template <typename Record>
Bytes fields_of(const Record& record) {
    const Bytes bytes = marshalled(record);
    return {bytes.begin() + 4, bytes.end() - 1};
}

// A Compact Binary batch of the fields of `parts`, one after another.
Bytes batch_of(const std::vector<Bytes>& parts) {
    Bytes bytes = marshalled(Batch<Sheet>{});
    bytes.pop_back();
    for (const Bytes& part : parts)
        bytes.insert(bytes.end(), part.begin(), part.end());
    bytes.push_back(bond::BT_STOP);
    return bytes;
}

// The records the stream hands out, each checked to come with the bytes to_blob() gives it; nothing
// when the stream says the request must be read whole.
std::optional<std::vector<Sheet>> streamed(const Bytes& payload) {
    std::vector<Sheet> records;
    try {
        qvx::store::BatchStream<Batch<Sheet>> stream(payload);
        while (const auto* part = stream.next()) {
            EXPECT_GT(part->size(), 0u);
            EXPECT_LE(part->size(), stream.part_records);
            for (std::size_t index = 0; index < part->size(); ++index) {
                const bond::blob raw = qvx::store::to_blob(part->record(index));
                EXPECT_EQ(Bytes(part->raw(index).begin(), part->raw(index).end()),
                          Bytes(raw.span().begin(), raw.span().end()));
                records.push_back(part->record(index));
            }
        }
    } catch (const qvx::store::NotStreamed&) {
        return std::nullopt;
    }
    return records;
}

TEST(BatchStream, HandsOutEveryRecordInOrderInEitherProtocol) {
    for (const int count : {0, 1, 256, 257, 1500}) {
        SCOPED_TRACE(count);
        const Batch<Sheet> batch = sheets(count);
        EXPECT_EQ(streamed(marshalled(batch)), batch.data);
        EXPECT_EQ(streamed(marshalled<bond::FastBinary>(batch)), batch.data);
    }
}

TEST(BatchStream, GivesWhatTheWholeRequestGivesOrSaysToReadItWhole) {
    const Bytes first = fields_of(sheets(600, "A"));
    const Bytes second = fields_of(sheets(3, "B"));
    Sheet sheet;
    sheet.id = 7;
    sheet.name = "not a list";
    const Bytes other_fields = fields_of(sheet);                   // field 0 an int32, the others unknown
    const Bytes numbers = fields_of(Batch<std::int32_t>{{1, 2}});  // field 0 a list of another type
    Bytes truncated = marshalled(sheets(600));
    truncated.resize(truncated.size() - 9);
    struct Case {
        const char* name;
        Bytes payload;
        bool streams;
    };
    const Case cases[] = {
        {"other fields around the list", batch_of({other_fields, first, other_fields}), true},
        {"a list of numbers after the records", batch_of({first, numbers}), true},
        {"a second list of records", batch_of({first, second}), false},
        {"cut short", truncated, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto records = streamed(c.payload);
        ASSERT_EQ(records.has_value(), c.streams);
        if (c.streams) {
            EXPECT_EQ(*records, bond::unmarshal<Batch<Sheet>>(bond::InputBuffer(c.payload)).data);
        }
    }
}

TEST(BatchStream, StopsDecodingWhenLeftBeforeTheEnd) {
    const Bytes payload = marshalled(sheets(20'000));
    qvx::store::BatchStream<Batch<Sheet>> stream(payload);
    ASSERT_NE(stream.next(), nullptr);
}

// Numbers decoded ahead, one to a part.
struct Numbers {
    std::vector<int> values;
    void clear() { values.clear(); }
};

// A request whose first records are slow to follow: storing must not wait for half the parts to be decoded.
TEST(DecodedAhead, HandsTheFirstPartOutAsSoonAsItIsDecoded) {
    std::promise<void> first_taken;
    bool waited_in_vain = false;
    qvx::store::DecodedAhead<Numbers> ahead([&](qvx::store::DecodedAhead<Numbers>::Filler& filler) {
        filler.part().values.push_back(0);
        filler.hand_out();
        waited_in_vain = first_taken.get_future().wait_for(std::chrono::seconds(2)) != std::future_status::ready;
        for (int number = 1; number < 40; ++number) {
            filler.part().values.push_back(number);
            filler.hand_out();
        }
    });
    const Numbers* first = ahead.next();
    first_taken.set_value();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->values, std::vector<int>{0});
    int taken = 1;
    while (const Numbers* part = ahead.next()) {
        EXPECT_EQ(part->values, std::vector<int>{taken++});
    }
    EXPECT_EQ(taken, 40);
    EXPECT_FALSE(waited_in_vain) << "the first part reached the caller only once more were decoded";
}

TEST(DecodedAhead, StaysAtMostItsPartsAheadOfACallerThatWaits) {
    constexpr int count = 5000;
    std::atomic<int> begun = 0;
    qvx::store::DecodedAhead<Numbers> ahead([&](qvx::store::DecodedAhead<Numbers>::Filler& filler) {
        for (int number = 0; number < count; ++number) {
            filler.part().values.push_back(number);
            ++begun;
            filler.hand_out();
        }
    });
    const Numbers* first = ahead.next();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->values, std::vector<int>{0});
    // The decoding thread waits for parts once it has filled them all.
    for (int before = -1; before != begun;) {
        before = begun;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(begun, static_cast<int>(ahead.part_count));
    std::vector<int> taken;
    while (const Numbers* part = ahead.next()) {
        taken.insert(taken.end(), part->values.begin(), part->values.end());
    }
    std::vector<int> rest(count - 1);
    std::iota(rest.begin(), rest.end(), 1);
    EXPECT_EQ(taken, rest);
}

// Parts that count those of them destroyed on another thread than the one that decodes ahead with them.
struct CountedPart {
    static inline std::thread::id caller;
    static inline std::atomic<int> destroyed_elsewhere = 0;
    std::vector<int> values;
    void clear() { values.clear(); }
    ~CountedPart() { destroyed_elsewhere += std::this_thread::get_id() != caller; }
};

// Destroying the decoded records of a long request must not lengthen the caller's work that follows (its commit).
TEST(DecodedAhead, DestroysThePartsOnItsOwnThreadOnceTheLastIsTaken) {
    CountedPart::caller = std::this_thread::get_id();
    CountedPart::destroyed_elsewhere = 0;
    qvx::store::DecodedAhead<CountedPart> ahead([](qvx::store::DecodedAhead<CountedPart>::Filler& filler) {
        for (int number = 0; number < 100; ++number) {
            filler.part().values.push_back(number);
            filler.hand_out();
        }
    });
    int taken = 0;
    while (const CountedPart* part = ahead.next()) {
        EXPECT_EQ(part->values, std::vector<int>{taken++});
    }
    EXPECT_EQ(taken, 100);
    const int parts = static_cast<int>(ahead.part_count);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (CountedPart::destroyed_elsewhere < parts && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(CountedPart::destroyed_elsewhere, parts) << "the parts were still there 5 s after the last was taken";
    EXPECT_EQ(ahead.next(), nullptr);
}

}  // namespace
