/*
 * Turns records and a directory into bytes and reads them back, so that the writing and the
 * reading half of the format are held to each other. A record goes through append_record, then
 * read_head on the full bytes and read_payload on what follows the head. Shortened or altered
 * bytes must be refused rather than read as something else.
 */
#include "qvx/report/format.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "report_fixture.h"

using namespace qvx::report;

TEST(ReportFormat, RecordsSurviveTheirBytes) {
    const Record records[] = {
        {kind::module_header, 0, {-3, 991231, 0, 0, 0, 2026, 1, 2, 3}, {}, {}, "PROGA : x"},
        {qvx::q::gks::item_code::polyline, 7, {}, {1.5f, -2.0f}, {{0, 1, 0}, {2.5f, -3, 9}}, {}},
        {kind::text_line, -1, {}, {}, {}, "\xC3\xA4"},
        {kind::end_of_file + 1, 0, {}, {}, {}, {}},
    };
    for (const Record& record : records) {
        std::vector<std::uint8_t> bytes;
        append_record(record, bytes);
        ASSERT_EQ(bytes.size(), record_bytes(record));
        const auto head = read_head(bytes);
        ASSERT_TRUE(head);
        EXPECT_EQ(head->total_bytes(), bytes.size());
        EXPECT_EQ(read_payload(*head, std::span(bytes).subspan(record_head_bytes)), record);
        // A record without payload is all head: there is no byte to take away, and the unsigned
        // length below would wrap around.
        if (bytes.size() > record_head_bytes) {
            EXPECT_FALSE(
                read_payload(*head, std::span(bytes).subspan(record_head_bytes, bytes.size() - record_head_bytes - 1)));
        }
    }
}

TEST(ReportFormat, RefusesKindsAboveTheLimitAndShortHeads) {
    std::vector<std::uint8_t> bytes;
    append_record({largest_kind + 1, 0, {}, {}, {}, {}}, bytes);
    EXPECT_FALSE(read_head(bytes));
    EXPECT_FALSE(read_head(std::span(bytes).first(record_head_bytes - 1)));
}

TEST(ReportFormat, TextLinesCarryCodeSubHighAndRowWithRaisedCodesLowered) {
    struct Case {
        int code, sub, high, row, stored;
    };
    // Stored is the code plus 32 times sub plus 256 times high; 32, 47 and 53 are first lowered by
    // 22, which brings them below 32. For 53 with sub 7 that is 31 + 224 = 255.
    const Case cases[] = {{1, 0, 0, 0, 1},         {15, 1, 0, 3, 15 + 32},
                          {47, 0, 0, 0, 25},       {21, 2, 1, 12, 21 + 64 + 256},
                          {53, 7, 0, 0, 31 + 224}, {32, 0, 8, 0, 10 + 2048}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const Record record = text_line_record(kind::text_line, c.code, c.sub, c.high, c.row, "x");
        EXPECT_THAT(record.integers, ::testing::ElementsAre(c.stored, c.row));
    }
}

TEST(ReportFormat, DirectoryRoundTripsAndRefusesOtherBytes) {
    const Directory directory{{8, 300}, {40, 90, 400}};
    std::vector<std::uint8_t> bytes;
    // The buffer starts empty, so the 1000 read back from the trailer is the position handed in,
    // not one measured from the bytes.
    append_directory(directory, 1000, bytes);
    const auto trailer = std::span(bytes).last(directory_trailer_bytes);
    EXPECT_EQ(directory_position(trailer), 1000u);
    const auto read = read_directory(std::span(bytes).first(bytes.size() - directory_trailer_bytes));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->modules, directory.modules);
    EXPECT_EQ(read->pictures, directory.pictures);
    EXPECT_FALSE(read_directory(std::span(bytes).first(bytes.size() - directory_trailer_bytes - 1)));
    bytes[0] = 'x';
    EXPECT_FALSE(read_directory(std::span(bytes).first(bytes.size() - directory_trailer_bytes)));
}
