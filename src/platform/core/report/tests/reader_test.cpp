/*
 * Writes small reports with ReportWriter and reads them through the metafile C calls or directly
 * through ReportReader. The C calls work on a workstation id that must be opened and activated
 * first; after that a reader stands at one record, which peeking leaves in place and reading or
 * skipping passes. The later tests cut or alter the bytes of a good report and check that a reader
 * still comes to an end, and that this end tells damage from a complete report. Most of them start
 * from the report of write_sample, whose order of records the expected entries and counts depend
 * on.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <random>

#include "report_fixture.h"

using namespace qvx::report;
using namespace qvx::report::test;
using ::testing::ElementsAre;

namespace {

constexpr int reader_workstation = 7;

// Nine integers and a title; the length expected of a peeked header is worked out from these.
Record header(std::string title) {
    return {kind::module_header, 0, {3, 991231, 0, 0, 0, 2026, 1, 0, 0}, {}, {}, std::move(title)};
}

class ReportReading : public ReportFiles {
  protected:
    /// Two modules, the second with file-level control records and a picture, and a picture between clears.
    std::string write_sample() {
        // The control record before the first start_module belongs to no module, so entry 1 is the
        // start of the file and module n is entry n + 1. The second module begins with a control
        // record ahead of its header, which is why entry 3 peeks as control. The long text comes
        // last so that a cut near the end falls into it.
        const std::string file = path("sample.rpq");
        ReportWriter writer(qvx::q::gks::layer());
        EXPECT_TRUE(writer.open(file));
        writer.write(control_record(19, 0, ""));
        writer.start_module();
        writer.write(header("PROGA : x"));
        writer.write(control_record(10, 0, "PROGA"));
        writer.write(text_line_record(kind::text_line, 1, 0, 0, 0, "first line"));
        writer.start_module();
        writer.write(control_record(20, 0, "Chapter"));
        writer.write(header("PROGB : y"));
        writer.attach();
        writer.clear();
        const QVX_Point3d line[] = {{0, 0, 0}, {1, 1, 0}};
        qvx::q::gks::layer().polyline(line);
        writer.caption("A", false);
        writer.clear();
        qvx::q::gks::layer().polyline(line);
        writer.update();
        writer.detach();
        // Code 47 is stored lowered, as 25, and the text is longer than one read delivers; a later
        // test checks both.
        writer.write(text_line_record(kind::text_line, 47, 0, 0, 0, std::string(5000, 'w')));
        EXPECT_TRUE(writer.close());
        return file;
    }

    int open_reader(const std::string& file) {
        // A failed open is answered with its own status and nothing is activated, so the tests of
        // refused files see the code of the open.
        const int opened = gks_metafile_open_ws(reader_workstation, file.c_str(), metafile_input);
        return opened == 0 ? gks_metafile_activate_ws(reader_workstation) : opened;
    }

    // Both outputs may be null; the kind is also the return value.
    int peek() { return gks_metafile_peek_item(reader_workstation, nullptr, nullptr); }
};

TEST_F(ReportReading, CountsModulesAndPicturesAndGoesToEntries) {
    ASSERT_EQ(open_reader(write_sample()), 0);
    EXPECT_EQ(gks_metafile_module_count(reader_workstation), 2);
    EXPECT_EQ(gks_metafile_picture_count(reader_workstation), 2);
    struct Case {
        int entry, kind;
    };
    for (const Case c : {Case{1, kind::control}, {2, kind::module_header}, {3, kind::control}}) {
        SCOPED_TRACE(c.entry);
        ASSERT_EQ(gks_metafile_goto_module(reader_workstation, c.entry), 0);
        EXPECT_EQ(peek(), c.kind);
    }
    // Two modules give the entries 1 to 3, so 4 lies just behind the last one and 0 before the
    // first.
    EXPECT_NE(gks_metafile_goto_module(reader_workstation, 4), 0);
    EXPECT_NE(gks_metafile_goto_module(reader_workstation, 0), 0);
    ASSERT_EQ(gks_metafile_goto_picture(reader_workstation, 1), 0);
    EXPECT_EQ(peek(), kind::control);
    ASSERT_EQ(gks_metafile_goto_picture(reader_workstation, 2), 0);
    EXPECT_EQ(peek(), kind::picture_start);
    EXPECT_NE(gks_metafile_goto_picture(reader_workstation, 3), 0);
}

TEST_F(ReportReading, PeeksWithoutConsumingAndReadsNoMoreThanTheRoom) {
    ASSERT_EQ(open_reader(write_sample()), 0);
    ASSERT_EQ(gks_metafile_goto_module(reader_workstation, 2), 0);
    int position = 0;
    ASSERT_EQ(gks_metafile_getpos(reader_workstation, &position), 0);
    int kind_seen = 0;
    int length = 0;
    EXPECT_EQ(gks_metafile_peek_item(reader_workstation, &kind_seen, &length), kind::module_header);
    EXPECT_EQ(peek(), kind::module_header);
    // A head of 24 bytes, nine integers of four bytes and the nine bytes of "PROGA : x".
    EXPECT_EQ(length, 24 + 9 * 4 + 9);

    int integers[12] = {};
    std::fill(std::begin(integers), std::end(integers), -1);
    // The counts go in as the room and come back as what was delivered. Every buffer has more
    // space than is named here, and its filling shows that nothing is written past the room: the
    // fifth integer stays -1 and the sixth character stays '#', so a text that fills its room gets
    // no terminator.
    int integer_count = 4;
    float reals[2] = {};
    int real_count = 2;
    char text[16];
    std::memset(text, '#', sizeof text);
    int text_length = 5;
    EXPECT_EQ(gks_metafile_read_item(reader_workstation, &kind_seen, integers, &integer_count, reals, &real_count, text,
                                     &text_length),
              kind::module_header);
    EXPECT_EQ(integer_count, 4);
    EXPECT_THAT(std::vector<int>(integers, integers + 5), ElementsAre(3, 991231, 0, 0, -1));
    EXPECT_EQ(real_count, 0);
    EXPECT_EQ(text_length, 5);
    EXPECT_EQ(std::string(text, 6), "PROGA#");
    // The record is consumed whole: the five integers and four title bytes that found no room are
    // not offered again.
    EXPECT_EQ(peek(), kind::control);

    int block = 0;
    int offset = 0;
    ASSERT_EQ(gks_metafile_getpos_ex(reader_workstation, &block, &offset), 0);
    int now = 0;
    gks_metafile_getpos(reader_workstation, &now);
    // The two-part position is the plain one divided by 256, block as the quotient and offset as
    // the remainder.
    EXPECT_EQ(block * 256 + offset, now);
    // Unlike the other calls here, setpos answers nonzero when it has moved and 0 when it refuses
    // the position.
    EXPECT_NE(gks_metafile_setpos(reader_workstation, position), 0);
    EXPECT_EQ(peek(), kind::module_header);
    EXPECT_EQ(gks_metafile_setpos(reader_workstation, 3), 0);
    EXPECT_EQ(gks_metafile_setpos(reader_workstation, 1 << 30), 0);
}

TEST_F(ReportReading, ReadsPrimitivesWithTheirHeadAndCutsLongTextsAtTheRoom) {
    ASSERT_EQ(open_reader(write_sample()), 0);
    ASSERT_EQ(gks_metafile_goto_picture(reader_workstation, 2), 0);
    int head[6] = {};
    int integers[256];
    float points[3 * 256];
    EXPECT_EQ(gks_metafile_read_primitive(reader_workstation, 256, 256, head, integers, points), kind::picture_start);
    // The third number after the kind is the count of integers, four for a picture start.
    EXPECT_THAT(head, ElementsAre(kind::picture_start, 0, 0, 4, 0, 0));
    while (peek() != qvx::q::gks::item_code::polyline) {
        ASSERT_EQ(gks_metafile_skip_item(reader_workstation), 0);
    }
    // The line has two points but there is room for one, and the head counts the one delivered.
    EXPECT_EQ(gks_metafile_read_primitive(reader_workstation, 256, 1, head, integers, points), 11);
    EXPECT_THAT(head, ElementsAre(11, 1, 0, 0, 0, 0));
    while (peek() != kind::text_line) {
        ASSERT_EQ(gks_metafile_skip_item(reader_workstation), 0);
    }
    std::vector<char> text(5000, '#');
    int text_length = 5000;
    int integer_count = 10;
    EXPECT_EQ(gks_metafile_read_item(reader_workstation, nullptr, integers, &integer_count, nullptr, nullptr,
                                     text.data(), &text_length),
              kind::text_line);
    // One read delivers at most 4095 bytes of text even where the caller has room for 5000. The
    // byte after them is untouched, as when a smaller room is filled exactly.
    EXPECT_EQ(text_length, 4095);
    EXPECT_EQ(text[4094], 'w');
    EXPECT_EQ(text[4095], '#');
    EXPECT_THAT(std::vector<int>(integers, integers + integer_count), ElementsAre(25, 0));
    EXPECT_EQ(peek(), kind::end_of_file);
    // The long text was the last record, so the reader now stands at the end, where there is
    // nothing to skip.
    EXPECT_NE(gks_metafile_skip_item(reader_workstation), 0);
}

// A text longer than the room is cut before the character the room would part, whatever its length.
TEST_F(ReportReading, CutsALongTextBeforeACharacterThatDoesNotFitWhole) {
    // Each text is its start followed by its character repeated to 5000 bytes or more.
    const auto text_of = [](std::string_view start, std::string_view character) {
        std::string text(start);
        while (text.size() < 5000) text += character;
        return text;
    };
    constexpr std::string_view stroked_o = "\xC3\x98";
    constexpr std::string_view brick = "\xF0\x9F\xA7\xB1";  // beyond 16 bits
    // An "a" and 2047 letters of two bytes fill 4095 exactly; without the "a" the same letters end
    // at 4094 and one byte stays free. "ab" and 1023 bricks make 4094, and a further brick would
    // need four bytes. In a room of 7, "ab" and one brick take six; in a room of 1 the "a" alone
    // is delivered.
    const struct {
        std::string_view start, character;
        int room, delivered;
    } cases[] = {
        {"a", stroked_o, 4095, 4095},  // ends on a whole letter
        {"", stroked_o, 4095, 4094},
        {"ab", brick, 4095, 2 + 4 * 1023},
        {"ab", brick, 7, 6},
        {"ab", brick, 1, 1},
    };
    const std::string file = path("long.rpq");
    ReportWriter writer(qvx::q::gks::layer());
    ASSERT_TRUE(writer.open(file));
    writer.start_module();
    // The records stand in the order of the cases, and the loop below relies on that by reading
    // one record for each case.
    for (const auto& c : cases) writer.write(text_line_record(kind::text_line, 1, 0, 0, 0, text_of(c.start, c.character)));
    ASSERT_TRUE(writer.close());
    ASSERT_EQ(open_reader(file), 0);
    ASSERT_EQ(gks_metafile_goto_module(reader_workstation, 2), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.room);
        std::vector<char> text(5000, '#');
        int length = c.room;
        ASSERT_EQ(gks_metafile_read_item(reader_workstation, nullptr, nullptr, nullptr, nullptr, nullptr, text.data(),
                                         &length),
                  kind::text_line);
        EXPECT_EQ(length, c.delivered);
        EXPECT_TRUE(text_of(c.start, c.character).starts_with(std::string_view(text.data(), std::size_t(length))));
        // A terminator follows when the text stopped short of the room; a filled room leaves the
        // next byte alone.
        EXPECT_EQ(text[static_cast<std::size_t>(length)], length < c.room ? '\0' : '#');
    }
}

TEST_F(ReportReading, OpensManyReadersOfOneFileAtOnce) {
    const std::string file = write_sample();
    for (int id = 1; id <= 5; ++id) {
        ASSERT_EQ(gks_metafile_open_ws(id, file.c_str(), metafile_input), 0);
        // The ids 1 to 5 go to the entries 2, 3, 1, 2 and 3. Readers 3 and 4 then still stand at
        // different records, so every reader keeps a position of its own over the same file.
        gks_metafile_goto_module(id, id % 3 + 1);
    }
    EXPECT_EQ(gks_metafile_peek_item(4, nullptr, nullptr), kind::module_header);
    EXPECT_EQ(gks_metafile_peek_item(3, nullptr, nullptr), kind::control);
    for (int id = 1; id <= 5; ++id) {
        EXPECT_EQ(gks_metafile_close_ws(id), 0);
    }
}

TEST_F(ReportReading, RefusesFilesThatAreNoReports) {
    const std::string file = path("other.rpq");
    // Wrong leading bytes, a file too short to hold them and a folder are all answered with 5, and
    // the id is left without a report, so it counts no modules.
    write_bytes(file, {'d', 'S', 'K', 'X', 1, 0, 0, 0});
    EXPECT_EQ(open_reader(file), 5);
    write_bytes(file, {'d', 'S', 'K'});
    EXPECT_EQ(open_reader(file), 5);
    EXPECT_EQ(open_reader(folder.path().string()), 5);
    EXPECT_EQ(gks_metafile_module_count(reader_workstation), 0);
}

// A named pipe under a report's name held the opening until another program wrote into it.
TEST_F(ReportReading, RefusesANamedPipeWithoutWaitingForAWriter) {
    const std::string pipe = path("pipe.rpq");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(open_reader(pipe), 5);
    ReportReader reader;
    EXPECT_FALSE(reader.open(pipe));
    EXPECT_FALSE(reader.is_open());
}

TEST_F(ReportReading, RebuildsTheDirectoryOfACutReportFromWhatItHolds) {
    const std::string file = write_sample();
    const std::vector<std::uint8_t> whole = bytes_of(file);
    const std::vector<Record> all = records_of(file);
    const std::string cut = path("cut.rpq");
    // Cut inside the last text record: everything before it stays readable.
    write_bytes(cut, std::vector<std::uint8_t>(whole.begin(), whole.end() - 2000));
    ReportReader reader;
    ASSERT_TRUE(reader.open(cut));
    // The cut took the directory along with the end of the text, so these counts come from going
    // through the records that remain.
    EXPECT_EQ(reader.module_count(), 2);
    EXPECT_EQ(reader.picture_count(), 2);
    EXPECT_EQ(records_of(cut), std::vector<Record>(all.begin(), all.end() - 1));
}

// The records of a cut report end in damage, so that its readers can tell it from one whose records all stand;
// a report ends where its directory starts, a cut one also where it was cut between two records.
TEST_F(ReportReading, EndsTheRecordsOfACutReportInDamageAndThoseOfAWholeOneAtTheEnd) {
    const std::string file = write_sample();
    const std::vector<std::uint8_t> whole = bytes_of(file);
    const std::vector<Record> all = records_of(file);
    // Adds up the sizes of all records but the last, which gives the offset where the last one
    // starts.
    std::uint64_t last_record = first_record_offset;
    for (auto record = all.begin(); record != all.end() - 1; ++record) last_record += record_bytes(*record);
    const std::string cut = path("cut.rpq");
    // In order: the complete report, one with two bytes of its trailer gone, one cut right after
    // its last record, one cut 30 bytes into that record and so behind its head of 24, and one
    // with no record at all. In the second and third every record is whole, yet without a valid
    // directory the end counts as damage.
    const struct {
        std::uint64_t bytes;
        int end;
    } cases[] = {{whole.size(), kind::end_of_file},
                 {whole.size() - 2, damaged_kind},
                 {last_record + record_bytes(all.back()), damaged_kind},
                 {last_record + 30, damaged_kind},
                 {first_record_offset, damaged_kind}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        write_bytes(cut, std::vector<std::uint8_t>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(c.bytes)));
        ReportReader reader;
        ASSERT_TRUE(reader.open(cut));
        while (reader.read()) {
        }
        EXPECT_EQ(reader.peek().kind, c.end);
        EXPECT_FALSE(reader.skip());
    }
}

TEST_F(ReportReading, TakesAStoredKindZeroAsDamageNotAsTheEnd) {
    std::vector<std::uint8_t> bytes = bytes_of(write_sample());
    // The first byte of the first record is part of its kind. The end of file is the reader's own
    // answer and is not accepted as a stored kind.
    bytes[first_record_offset] = 0;
    const std::string damaged = path("kind0.rpq");
    write_bytes(damaged, bytes);
    ReportReader reader;
    ASSERT_TRUE(reader.open(damaged));
    EXPECT_EQ(reader.peek().kind, damaged_kind);
    EXPECT_FALSE(reader.read());
    // The directory is intact, so an entry behind the damaged record can still be reached.
    ASSERT_TRUE(reader.goto_entry(2));
    EXPECT_EQ(reader.peek().kind, kind::module_header);
}

TEST_F(ReportReading, EveryCutAndMutationOpensOrFailsAndReadsToAnEnd) {
    const std::vector<std::uint8_t> whole = bytes_of(write_sample());
    const std::string damaged = path("damaged.rpq");
    // An open that fails is a valid outcome. Once open, the reader must reach every entry it
    // counts and come from there to an end. A failed ASSERT leaves this lambda alone, and the
    // loops go on with the next file.
    const auto read_all = [&](const std::vector<std::uint8_t>& bytes) {
        write_bytes(damaged, bytes);
        ReportReader reader;
        if (!reader.open(damaged)) {
            return;
        }
        for (int entry = 1; entry <= reader.module_count() + 1; ++entry) {
            ASSERT_TRUE(reader.goto_entry(entry));
            int guard = 0;
            while (reader.read()) {
                // The sample holds far fewer records than this, so reaching the bound means that
                // the reader goes round in circles.
                ASSERT_LT(++guard, 1000);
            }
            EXPECT_THAT(reader.peek().kind, ::testing::AnyOf(kind::end_of_file, damaged_kind));
        }
        for (int picture = 1; picture <= reader.picture_count(); ++picture) {
            ASSERT_TRUE(reader.goto_picture(picture));
            // A picture may lead to a damaged record, but not to the end of the file.
            EXPECT_NE(reader.peek().kind, kind::end_of_file);
        }
    };
    for (std::size_t size = 0; size < whole.size(); ++size) {
        read_all(std::vector<std::uint8_t>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size)));
    }
    // QVX_REPORT_MUTATIONS sets the number of mutated files for a longer run.
    const char* asked = std::getenv("QVX_REPORT_MUTATIONS");
    // A value that is no number gives 0 rounds, which leaves the cuts above as the whole test.
    const long rounds = asked ? std::atol(asked) : 3000;
    // The fixed seed makes each run alter the same bytes, so a failure can be repeated.
    std::mt19937 random(40);
    for (long round = 0; round < rounds; ++round) {
        std::vector<std::uint8_t> bytes = whole;
        // One to four changes in a round; two of them may hit the same byte, and a byte may get
        // the value it had.
        const long changes = 1 + round % 4;
        for (long change = 0; change < changes; ++change) {
            bytes[random() % bytes.size()] = static_cast<std::uint8_t>(random());
        }
        read_all(bytes);
    }
}

}  // namespace
