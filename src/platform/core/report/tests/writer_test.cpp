/*
 * Draws through the GKS C calls onto a report workstation and compares the records in the closed
 * file with what was drawn. The usual path is open, activate, draw, close, then records_of; output
 * reaches the report while the workstation is active, and the file appears under its own name at
 * the close. Further tests look at the folder around the report: what stands there while it is
 * being written, after it is given up, and when a link, pipe or folder already has its name. The
 * last ones check the status codes and the reason kept for a failed write.
 */
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "qvx/q/gks_c_api.h"
#include "qvx/q/testkit/file_size_limit.h"
#include "qvx/q/testkit/gks_recorder.h"
#include "report_fixture.h"

using namespace qvx::report;
using namespace qvx::report::test;
using qvx::q::gks::Item;
namespace code = qvx::q::gks::item_code;
using ::testing::ElementsAre;

namespace {

constexpr int report_workstation = 2;

// Counts files, links, pipes and folders directly inside the folder, so a partial report left
// behind shows up as one entry too many.
std::ptrdiff_t entries_in(const std::filesystem::path& folder) {
    return std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator());
}

// The x of a point is its index, so no two points are equal and the place where a long list was
// split can be told from the points alone. Point 599 is (599, 4).
std::vector<QVX_Point3d> zigzag(int count) {
    std::vector<QVX_Point3d> points;
    for (int index = 0; index < count; ++index) {
        points.push_back({static_cast<float>(index), static_cast<float>(index % 7), 0});
    }
    return points;
}

/// Draws a short line on the report workstation, activated for it and deactivated again.
void draw_a_line() {
    // A failed ASSERT ends this helper but not its caller, which is why the tests call it within
    // ASSERT_NO_FATAL_FAILURE.
    const auto points = zigzag(3);
    const QVX_GksPointList line{3, points.data()};
    ASSERT_EQ(gks_activate_ws(report_workstation), 0);
    gks_polyline(&line);
    ASSERT_EQ(gks_deactivate_ws(report_workstation), 0);
}

/// The picture records of `records` that stand for drawing items: everything between the attributes written
/// at the picture's start and its end.
std::vector<Record> drawn_records(const std::vector<Record>& records, std::size_t attributes) {
    // The skipping starts anew at every picture start. The caller passes the number of attributes
    // because it depends on the state of the layer when the picture begins; records outside a
    // picture, such as a clear, are passed over.
    std::vector<Record> drawn;
    bool in_picture = false;
    std::size_t skip = 0;
    for (const Record& record : records) {
        if (record.kind == kind::picture_start) {
            in_picture = true;
            skip = attributes + 1;  // the window and the attributes
        } else if (record.kind == kind::picture_end) {
            in_picture = false;
        } else if (in_picture && skip > 0) {
            --skip;
        } else if (in_picture) {
            drawn.push_back(record);
        }
    }
    return drawn;
}

class ReportWriting : public ReportFiles {};

TEST_F(ReportWriting, GivesBackADiagramItemForItemWithLongPolylinesSplitAtSharedPoints) {
    const std::string file = path("diagram.rpq");
    ASSERT_EQ(gks_open_ws(report_workstation, file.c_str(), metafile_output), 0);
    ASSERT_EQ(gks_activate_ws(report_workstation), 0);
    // Nothing has been drawn yet, so this update leaves no record and the clear below becomes the
    // first one in the file.
    gks_update_ws(report_workstation, 1);
    gks_clear_ws(report_workstation, 1);
    gks_select_xform(2);
    gks_set_window(2, 0, 600, -10, 10);
    gks_set_viewport(2, 0, 1, 0, 0.5f);
    gks_set_ws_window(report_workstation, 0, 0.21f, 0, 0.105f);
    gks_set_ws_viewport(report_workstation, 0, 0.21f, 0, 0.105f);
    gks_select_xform(2);
    const std::size_t attributes = qvx::q::gks::layer().attribute_items().size();

    // Made after the transformations are set, so that those calls are not among the recorded
    // items. They belong to the attributes at the picture's start, counted above.
    qvx::q::testkit::GksRecorder recorder;
    gks_set_line_width(2.0f);
    gks_set_line_colour(3);
    const auto long_line = zigzag(600);
    const QVX_GksPointList line{600, long_line.data()};
    gks_polyline(&line);
    const float up[2] = {0.5f, 0.866f};
    gks_set_char_up(up);
    gks_set_char_height(3.5f);
    const int alignment[2] = {2, 3};
    gks_set_text_align(alignment);
    gks_text_xy(10, 5, "Mₓ ä");
    const QVX_Point3d at{20, -5, 0};
    gks_text(&at, "Feld 1");
    const auto area = zigzag(4);
    const QVX_GksPointList fill{4, area.data()};
    // Attributes set after the first output are records within the picture and must keep their
    // place between the drawing items.
    gks_set_fill_style(1);
    gks_fill_area(&fill);
    gks_marker(&fill);
    gks_escape(-13, 0, nullptr);
    // Attribute changes before the first output reach the file as the picture's starting attributes.
    std::vector<Item> drawn = recorder.items();
    // The two items removed are the line width and the line colour.
    drawn.erase(drawn.begin(), drawn.begin() + 2);
    gks_update_ws(report_workstation, 1);
    ASSERT_EQ(gks_deactivate_ws(report_workstation), 0);
    ASSERT_EQ(gks_close_ws(report_workstation), 0);
    EXPECT_EQ(entries_in(folder.path()), 1) << "the report alone stands in its folder";

    const std::vector<Record> records = records_of(file);
    ASSERT_GE(records.size(), 3u);
    EXPECT_EQ(records[0].kind, kind::clear);
    // Sizes are stored as whole thousandths: 0.21 becomes 210 and 0.105 becomes 105. The window in
    // the next record is scaled the same way, so 600 is stored as 600000.
    EXPECT_EQ(records[1], (Record{kind::picture_start, 0, {0, 210, 0, 105}, {}, {}, {}}));
    EXPECT_EQ(records[2], (Record{code::window, 0, {0, 600000, -10000, 10000}, {}, {}, {}}));

    std::vector<Record> expected;
    for (const Item& item : drawn) {
        if (item.code != code::polyline) {
            expected.push_back(record_of(item));
            continue;
        }
        // The pieces hold 256, 256 and 90 points. Each starts at the last point of the one before,
        // 255 and then 510, so that the line has no gap where it was split; 600 points are
        // therefore stored as 602.
        for (const auto& [first, last] : {std::pair{0, 256}, {255, 511}, {510, 600}}) {
            Record piece = record_of(item);
            piece.points.assign(item.points.begin() + first, item.points.begin() + last);
            expected.push_back(piece);
        }
    }
    EXPECT_EQ(drawn_records(records, attributes), expected);
    EXPECT_EQ(records.back().kind, kind::picture_end);
}

TEST_F(ReportWriting, WritesCaptionsAsOneByteAnIntegerAndStartsAPictureForThem) {
    const std::string file = path("captions.rpq");
    ASSERT_EQ(gks_open_ws(report_workstation, file.c_str(), metafile_output), 0);
    ASSERT_EQ(gks_activate_ws(report_workstation), 0);
    // The last argument tells whether the text completes the caption: with 0 it is stored as a
    // caption part, with 1 as the caption itself.
    EXPECT_EQ(qvx_report_caption(report_workstation, "ä", 0), 0);
    EXPECT_EQ(qvx_report_caption(report_workstation, "C", 1), 0);
    // No workstation is open under this id, which is answered with 4.
    EXPECT_EQ(qvx_report_caption(report_workstation + 1, "C", 1), 4);
    // The workstation is still active here; closing it also ends the open picture, so picture_end
    // is the last of the four records expected at least.
    ASSERT_EQ(gks_close_ws(report_workstation), 0);

    const std::vector<Record> records = records_of(file);
    ASSERT_GE(records.size(), 4u);
    EXPECT_EQ(records.front().kind, kind::picture_start);
    const auto caption = std::find_if(records.begin(), records.end(),
                                      [](const Record& record) { return record.kind == kind::caption_part; });
    ASSERT_NE(caption, records.end());
    // The two UTF-8 bytes of the letter are stored as unsigned values, 195 and 164, and not as
    // negative ones.
    EXPECT_THAT(caption->integers, ElementsAre(0xC3, 0xA4));
    EXPECT_EQ((caption + 1)->kind, kind::caption);
    EXPECT_EQ((caption + 2)->kind, kind::picture_end);
}

/// The texts of the name parts ('g') of each picture of `records`, in order.
std::vector<std::vector<std::string>> picture_names(const std::vector<Record>& records) {
    // A picture without name parts gives an empty list, so the result has one entry for each
    // picture. Every integer is one byte of the name and is put back into a string as such.
    std::vector<std::vector<std::string>> names;
    for (const Record& record : records) {
        if (record.kind == kind::picture_start) {
            names.emplace_back();
        } else if (record.kind == kind::caption_part && !names.empty()) {
            names.back().emplace_back(record.integers.begin(), record.integers.end());
        }
    }
    return names;
}

// A program names a picture as the steel list does: the name in the line printer's temporary line, then the
// escape. The escape stays in the picture; a blank temporary line names nothing.
TEST_F(ReportWriting, NamesAPictureByTheNameEscapeWithTheTemporaryLine) {
    const std::string file = path("named.rpq");
    ASSERT_EQ(gks_open_ws(report_workstation, file.c_str(), metafile_output), 0);
    ASSERT_EQ(gks_activate_ws(report_workstation), 0);
    const QVX_Point3d at{1, 1, 0};
    for (const char* name : {"Bending schedule B500 \xC3\xBC ", "  ", "Mesh list"}) {
        gks_clear_ws(report_workstation, 1);
        gks_text(&at, "first text");
        // The temporary line is emptied before the name is set, as new text would be added to what
        // it holds. It is emptied again right after the escape, so the name must have been taken
        // by then.
        qvx_prt_temp_clear();
        qvx_prt_temp_text(0, name, 0, 0, 0);
        gks_escape(picture_name_escape, 0, nullptr);
        qvx_prt_temp_clear();
        gks_text(&at, "second text");
    }
    ASSERT_EQ(gks_close_ws(report_workstation), 0);

    const std::vector<Record> records = records_of(file);
    // The blank after the first name is kept. The second picture has two blanks in the temporary
    // line and stays without a name, though its escape is written like the others.
    EXPECT_THAT(picture_names(records),
                ElementsAre(ElementsAre("Bending schedule B500 \xC3\xBC "), ElementsAre(), ElementsAre("Mesh list")));
    const auto escapes = std::count_if(records.begin(), records.end(), [](const Record& record) {
        return record.kind == code::escape && record.value == picture_name_escape;
    });
    EXPECT_EQ(escapes, 3);
}

TEST_F(ReportWriting, SplitsLongFillAreasAndMarkersIntoPiecesOfAtMost256Points) {
    const std::string file = path("areas.rpq");
    ASSERT_EQ(gks_open_ws(report_workstation, file.c_str(), metafile_output), 0);
    ASSERT_EQ(gks_activate_ws(report_workstation), 0);
    const auto outline = zigzag(600);
    const QVX_GksPointList list{600, outline.data()};
    gks_fill_area(&list);
    gks_marker(&list);
    ASSERT_EQ(gks_close_ws(report_workstation), 0);

    std::vector<std::size_t> area_sizes;
    std::vector<VDI_Koord> area_points;
    std::size_t marker_points = 0;
    for (const Record& record : records_of(file)) {
        if (record.kind == code::fill_area) {
            area_sizes.push_back(record.points.size());
            EXPECT_EQ(record.points.front(), (VDI_Koord{0, 0, 0}));
            // The first point of a piece is the centre of the fan and is left out here, so the
            // outline can be followed from one piece to the next.
            area_points.insert(area_points.end(), record.points.begin() + 1, record.points.end());
        } else if (record.kind == code::polymarker) {
            EXPECT_LE(record.points.size(), 256u);
            marker_points += record.points.size();
        }
    }
    // A fan around the first point: each piece starts at the last point of the one before.
    EXPECT_THAT(area_sizes, ElementsAre(256, 256, 92));
    // The first piece adds the points 1 to 255 at the places 0 to 254, and the second goes on with
    // 255 again. Its 256 points are the centre and 255 to 509; the third has the centre and 509 to
    // 599, which makes 92.
    EXPECT_EQ(area_points[254], area_points[255]);
    EXPECT_EQ(area_points.back(), (VDI_Koord{599, 599 % 7, 0}));
    // Markers share no point between pieces, as a shared one would be drawn twice.
    EXPECT_EQ(marker_points, 600u);
}

TEST_F(ReportWriting, KeepsTheReportUnderAPartialNameUntilClosed) {
    const std::string file = path("inactive.rpq");
    ASSERT_EQ(gks_open_ws(report_workstation, file.c_str(), metafile_output), 0);
    EXPECT_EQ(entries_in(folder.path()), 1) << "the partial report";
    EXPECT_FALSE(std::filesystem::exists(file));
    const auto points = zigzag(3);
    const QVX_GksPointList line{3, points.data()};
    // Output while the workstation is not active does not reach the report, here before the
    // activation and again after the deactivation.
    gks_polyline(&line);
    ASSERT_EQ(gks_activate_ws(report_workstation), 0);
    // An attribute change alone starts no picture, so the closed report holds no record.
    gks_set_line_colour(5);
    ASSERT_EQ(gks_deactivate_ws(report_workstation), 0);
    gks_polyline(&line);
    ASSERT_EQ(gks_close_ws(report_workstation), 0);
    EXPECT_TRUE(records_of(file).empty());
}

// A report given up amid its output leaves the report that stood under its name, and the id free.
TEST_F(ReportWriting, AReportGivenUpLeavesTheOneWrittenBefore) {
    const std::string file = path("given-up.rpq");
    ASSERT_EQ(gks_open_ws(report_workstation, file.c_str(), metafile_output), 0);
    // This first report is closed without any output. The one given up below does get a line, so
    // its records or its size would show if it had taken the place of the first.
    ASSERT_EQ(gks_close_ws(report_workstation), 0);
    const auto before = records_of(file);
    const auto size = std::filesystem::file_size(file);
    auto& stations = qvx::report::workstations();
    ASSERT_EQ(gks_open_ws(report_workstation, file.c_str(), metafile_output), 0);
    ASSERT_EQ(gks_activate_ws(report_workstation), 0);
    const auto points = zigzag(3);
    const QVX_GksPointList line{3, points.data()};
    gks_polyline(&line);
    // Giving up removes the partial file and frees the id in one step: there is no writer under it
    // afterwards, and a second attempt finds nothing open.
    EXPECT_EQ(stations.discard(report_workstation), qvx::report::WorkstationStatus::done);
    EXPECT_EQ(entries_in(folder.path()), 1) << "the report written before alone";
    EXPECT_EQ(std::filesystem::file_size(file), size);
    EXPECT_EQ(records_of(file), before);
    EXPECT_EQ(stations.writer(report_workstation), nullptr);
    EXPECT_EQ(stations.discard(report_workstation), qvx::report::WorkstationStatus::not_open);
}

// A report under a link is written where the link leads, which keeps its permissions, and the link stays one.
TEST_F(ReportWriting, AReportUnderALinkReplacesTheReportItLeadsToWithItsPermissions) {
    namespace fs = std::filesystem;
    fs::create_directory(path("shared"));
    const std::string report = path("shared/pier.rpq");
    const std::string link = path("pier.rpq");
    ASSERT_EQ(gks_open_ws(report_workstation, report.c_str(), metafile_output), 0);
    ASSERT_EQ(gks_close_ws(report_workstation), 0);
    const auto kept = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(report, kept);
    // The target is relative and is resolved from the folder of the link, not from the working
    // directory.
    fs::create_symlink("shared/pier.rpq", link);

    ASSERT_EQ(gks_open_ws(report_workstation, link.c_str(), metafile_output), 0);
    ASSERT_NO_FATAL_FAILURE(draw_a_line());
    ASSERT_EQ(gks_close_ws(report_workstation), 0);
    EXPECT_TRUE(fs::is_symlink(link));
    // The report written first had no records, so records found here prove that the line went to
    // the file behind the link.
    EXPECT_FALSE(records_of(report).empty()) << "the report the link leads to is written anew";
    EXPECT_EQ(fs::status(report).permissions(), kept);
    // A partial file left beside the real report would make this two.
    EXPECT_EQ(entries_in(path("shared")), 1);
}

// Only a file is replaced by a report: a named pipe or folder under its name, also through a link, stays.
TEST_F(ReportWriting, NeverPutsAReportInPlaceOfAPipeOrFolder) {
    namespace fs = std::filesystem;
    ASSERT_EQ(mkfifo(path("pipe.rpq").c_str(), 0600), 0);
    fs::create_directory(path("folder.rpq"));
    fs::create_symlink("pipe.rpq", path("link.rpq"));
    const std::pair<const char*, fs::file_type> targets[] = {
        {"pipe.rpq", fs::file_type::fifo}, {"folder.rpq", fs::file_type::directory}, {"link.rpq", fs::file_type::fifo}};
    for (const auto& [name, type] : targets) {
        SCOPED_TRACE(name);
        const std::string file = path(name);
        // The refusal may come at the open or at the close. If the open succeeds, the close has to
        // fail, or the caller would take the report for written.
        if (gks_open_ws(report_workstation, file.c_str(), metafile_output) == 0) {
            ASSERT_NO_FATAL_FAILURE(draw_a_line());
            EXPECT_NE(gks_close_ws(report_workstation), 0) << "the report was answered as written";
        }
        // The status follows links, so for link.rpq this is the type of the pipe behind it.
        EXPECT_EQ(fs::status(file).type(), type);
    }
    // The pipe, the folder and the link, and no partial report left from the attempts.
    EXPECT_EQ(entries_in(folder.path()), 3);
}

// A report that could not be written said only that it failed; its caller could tell the user nothing more.
TEST_F(ReportWriting, SaysInTheSystemsWordsWhyAReportCouldNotBeWritten) {
    std::filesystem::create_directory(path("folder.rpq"));
    ASSERT_EQ(mkfifo(path("pipe.rpq").c_str(), 0600), 0);
    const std::pair<const char*, const char*> opened[] = {{"folder.rpq", "Is a directory"},
                                                          {"pipe.rpq", "no regular file"},
                                                          {"missing/x.rpq", "No such file or directory"}};
    for (const auto& [name, reason] : opened) {
        SCOPED_TRACE(name);
        EXPECT_EQ(workstations().open(report_workstation, path(name), metafile_output), WorkstationStatus::failed);
        // The reason is read right after the call that failed, as the next call on the
        // workstations replaces it.
        EXPECT_EQ(workstations().writer_failure(), reason);
    }
    ASSERT_EQ(workstations().open(report_workstation, path("full.rpq"), metafile_output), WorkstationStatus::done);
    {
        // Held to its size, a file fails its writes as on a full disk.
        const qvx::q::testkit::FileSizeLimit full(64);
        // Drawing, activating and deactivating go on succeeding although the file can take no more
        // than 64 bytes; the failed write is reported by the close. The close must stay within
        // this scope, because the limit ends with it.
        for (int line = 0; line < 2000; ++line)
            ASSERT_NO_FATAL_FAILURE(draw_a_line());
        EXPECT_EQ(workstations().close(report_workstation), WorkstationStatus::failed);
    }
    EXPECT_EQ(workstations().writer_failure(), "File too large");
    // A report that failed at its close must not appear under its name, not even in part.
    EXPECT_FALSE(std::filesystem::exists(path("full.rpq")));
    // A call that fails otherwise gives no reason of an earlier one.
    ASSERT_EQ(workstations().open(report_workstation, path("a.rpq"), metafile_output), WorkstationStatus::done);
    // The id still belongs to a.rpq. This refusal has nothing to do with writing, so the text
    // about the full file must be gone.
    EXPECT_EQ(workstations().open(report_workstation, path("b.rpq"), metafile_output), WorkstationStatus::in_use);
    EXPECT_EQ(workstations().writer_failure(), "");
}

// Whatever stands beside a report under a name of the writer's own (a pipe, a link to another file) is no part
// of the report: the report is written as a file of its own, and the other stays as it was.
TEST_F(ReportWriting, WritesAReportWhateverStandsBesideItUnderAPartialName) {
    namespace fs = std::filesystem;
    const std::string pipe = path("pipe.rpq");
    ASSERT_EQ(mkfifo((pipe + ".part").c_str(), 0600), 0);
    // Held open for reading, so that a writer opening the pipe does not wait for a reader.
    const int reader = ::open((pipe + ".part").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const std::string linked = path("linked.rpq");
    const std::string other = path("other.txt");
    // The stream is a temporary and is closed at the end of the statement, so the text is in the
    // file before the link to it is made.
    std::ofstream(other) << "kept";
    fs::create_symlink("other.txt", linked + ".part");
    for (const std::string& file : {pipe, linked}) {
        SCOPED_TRACE(file);
        ASSERT_EQ(gks_open_ws(report_workstation, file.c_str(), metafile_output), 0);
        // Writing through the link at linked.rpq.part would overwrite other.txt, and writing into
        // the pipe would leave no regular file under the report's name.
        ASSERT_NO_FATAL_FAILURE(draw_a_line());
        ASSERT_EQ(gks_close_ws(report_workstation), 0);
        // symlink_status does not follow links, so the report itself must be a regular file and
        // not a link to one.
        ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
        EXPECT_FALSE(records_of(file).empty());
    }
    ::close(reader);
    // Both neighbours must still be what they were: neither removed as leftovers nor replaced by
    // the writer's own partial file.
    EXPECT_EQ(fs::symlink_status(pipe + ".part").type(), fs::file_type::fifo);
    EXPECT_TRUE(fs::is_symlink(linked + ".part"));
    std::ifstream kept(other);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept");
}

TEST_F(ReportWriting, RefusesBadIdsTypesAndReusedIdsAndLeavesAFailedIdFree) {
    const std::string file = path("ids.rpq");
    // The codes are 1 for an id that is not positive, 2 for an unknown type, 5 for a file that
    // cannot be opened, 3 for an id in use and 4 for one that is not open.
    EXPECT_EQ(gks_open_ws(0, file.c_str(), metafile_output), 1);
    EXPECT_EQ(gks_open_ws(-4, file.c_str(), metafile_output), 1);
    EXPECT_EQ(gks_open_ws(3, file.c_str(), 7), 2);
    EXPECT_EQ(gks_open_ws(3, nullptr, metafile_output), 5);
    EXPECT_EQ(gks_open_ws(3, path("missing/folder.rpq").c_str(), metafile_output), 5);
    EXPECT_EQ(gks_open_ws(3, path("absent.rpq").c_str(), metafile_input), 5);
    // Id 3 has failed four times above, by its type, a null name, a missing folder and an absent
    // input, and must still be free for this open.
    EXPECT_EQ(gks_open_ws(3, file.c_str(), metafile_output), 0);
    EXPECT_EQ(gks_open_ws(3, file.c_str(), metafile_output), 3);
    EXPECT_EQ(gks_activate_ws(4), 4);
    EXPECT_EQ(gks_close_ws(3), 0);
    EXPECT_EQ(gks_close_ws(3), 4);
}

}  // namespace
