#include "qvx/store/batch_stream.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "qvx/store/records.h"
#include "sheet_batches.h"

namespace {

using quorvex::Batch;
using quorvex::model::cad::Sheet;
using store_test::Bytes;
using store_test::marshalled;
using store_test::sheets;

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

}  // namespace
