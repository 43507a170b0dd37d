// The BVBS export of a CAD project through the real model server: which bars and meshes, in which order,
// into which file, and what happens when something is missing.

#include "quorvex/bvbs/export.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <numbers>
#include <sstream>

#include "bar_shapes.h"
#include "bvbs_services.h"
#include "database_services.h"
#include "failure_of.h"
#include "fea_services_services.h"
#include "model_server.h"

namespace quorvex::model::cad {
namespace {

using namespace test;
using testing::ElementsAre;
using testing::IsEmpty;

std::string file_text(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The "p" field of every line of a BVBS text, with the line's kind.
std::vector<std::string> marks(const std::string& bvbs) {
    std::vector<std::string> found;
    for (std::size_t start = 0; start < bvbs.size(); start = bvbs.find("\r\n", start) + 2) {
        const std::size_t mark = bvbs.find("@p", start) + 2;
        found.push_back(bvbs.substr(start, 4) + " " + bvbs.substr(mark, bvbs.find('@', mark) - mark));
    }
    return found;
}

// The identifier of the project service that serves the file.
std::string open_project_file(const std::filesystem::path& file) {
    quorvex::model::OpenProjectRequest open;
    open.filename = file.string();
    return ProjectManagerComm::SyncClient().open(open).id;
}

// Opens `file` as an FEA project of the server, whose store then holds it open.
void open_fea_project(const std::filesystem::path& file) {
    quorvex::model::OpenProjectRequest open;
    open.filename = file.string();
    quorvex::model::fea::ProjectManagerComm::SyncClient().open(open);
}

// One project of the real server, with the sheet "S1", and what a test adds to it.
class BvbsExport : public testing::Test {
  protected:
    BvbsExport() {
        UpdateProject update;
        update.item.properties = {{"name", text("Demo")}, {"number", text("P-7")}};
        project.update_project(update);
        Sheet sheet;
        sheet.properties["number"] = text("S1");
        sheet_id = project.create_sheet(sheet).id.value();
        steel.identity.name = "B500B";
        steel.physical.density = 7850;
        steel.id = project.create_material(steel).id.value();
    }

    std::int32_t new_revision() {
        Revision revision;
        revision.sheet_id = sheet_id;
        return project.create_revision(revision).id.value();
    }

    std::int32_t new_material(const std::string& name) {
        Material material;
        material.identity.name = name;
        return project.create_material(material).id.value();
    }

    // Ten bars of 12 mm, 1 m long, bent at a right angle: legs of 0.4 m and 0.6 m.
    Rebar bar(std::int32_t revision, const std::string& mark, std::int32_t material) const {
        Rebar bar;
        bar.rev_id = revision;
        bar.mark = mark;
        bar.material_id = material;
        bar.total_bars = 10;
        bar.total_length = 1.0;
        bar.bar_diameter = 0.012;
        bar.standard_bend_diameter = 0.048;
        bar.bar_type_name = "B500B";
        bar.geometry.objects = {line(0.4), kink(std::numbers::pi / 2), line(0.6)};
        return bar;
    }

    void add_bars(std::vector<Rebar> bars) { project.add_rebar(quorvex::Batch<Rebar>{std::move(bars)}); }

    FabricType new_fabric_type(const std::string& name) {
        FabricType type;
        type.type_name = name;
        type.material = steel;
        type.id = project.create_fabric_type(type).id.value();
        return type;
    }

    Fabric mesh(std::int32_t revision, const std::string& mark, const FabricType& type) const {
        Fabric mesh;
        mesh.rev_id = revision;
        mesh.mark = mark;
        mesh.total_fabrics = 1;
        mesh.length = 5;
        mesh.width = 2.15;
        mesh.type_name = type.type_name;
        mesh.fabric_type = type;
        return mesh;
    }

    CreateBvbs request(const std::filesystem::path& output) const {
        CreateBvbs request;
        request.project_id = project_id;
        request.sheet_id = sheet_id;
        request.parameters["output"] = text(output.string());
        return request;
    }

    // What the service writes for the request.
    std::string exported(const CreateBvbs& request) {
        BvbsComm::SyncClient().create(request);
        return file_text(request.parameters.at("output").value_string.value());
    }

    cad_store_test::ModelServer server;
    std::filesystem::path folder = cad_store_test::fresh_folder(
        "bvbs_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::string project_id = open_project_file(folder / "p.db");
    ProjectComm::SyncClient project{project_id};
    std::int32_t sheet_id = -1;
    Material steel;
};

TEST_F(BvbsExport, WritesEachBarPositionAsOneRecord) {
    add_bars({bar(new_revision(), "1", steel.id)});
    EXPECT_EQ(exported(request(folder / "demo.bvbs")),
              "BF2D@HjDemo@rS1@p1@l1000@n10@e8.878141@d12@gB500B@s48@v@Gl400@w90@l600@C72@\r\n");
}

TEST_F(BvbsExport, CutsHalfMillimetreLegsHooksAndRadiiAsWritten) {
    // Each of these lies a hair below its half millimetre in binary once converted.
    Rebar bent = bar(new_revision(), "1", steel.id);
    bent.total_length = 1.001;
    bent.start_hook = hook(1.0005, std::numbers::pi / 2);
    bent.geometry.objects = {line(0.0215), arc(0.0255, std::numbers::pi / 2), kink(0), line(2.0355)};
    add_bars({bent});
    const std::string written = exported(request(folder / "half.bvbs"));
    EXPECT_THAT(written, testing::HasSubstr("@p1@l1001@n10@"));
    EXPECT_THAT(written, testing::HasSubstr("@v@Gl1001@w90@l22@r26@w90@l2036@C"));
}

TEST_F(BvbsExport, GroupsBarsByMaterialInRevisionOrder) {
    const std::int32_t first = new_revision();
    const std::int32_t second = new_revision();
    const std::int32_t material_2 = new_material("B500A");
    const std::int32_t material_3 = new_material("S235");
    add_bars({bar(first, "a", material_3), bar(first, "b", steel.id), bar(first, "c", material_3)});
    add_bars({bar(second, "d", material_2), bar(second, "e", material_3)});

    CreateBvbs all = request(folder / "all.bvbs");
    EXPECT_THAT(marks(exported(all)), ElementsAre("BF2D b", "BF2D d", "BF2D a", "BF2D c", "BF2D e"));
    CreateBvbs one = all;
    one.rev_id = first;
    EXPECT_THAT(marks(exported(one)), ElementsAre("BF2D b", "BF2D a", "BF2D c"));
    one.all_revisions = true;
    EXPECT_THAT(marks(exported(one)), ElementsAre("BF2D b", "BF2D d", "BF2D a", "BF2D c", "BF2D e"));
}

TEST_F(BvbsExport, WritesMeshesByFabricTypeAfterAllBars) {
    const std::int32_t revision = new_revision();
    const FabricType type_a = new_fabric_type("Q188A");
    const FabricType type_b = new_fabric_type("Q257A");
    project.add_fabric(quorvex::Batch<Fabric>{
        {mesh(revision, "M1", type_a), mesh(revision, "M2", type_b), mesh(revision, "M3", type_a)}});
    add_bars({bar(revision, "1", steel.id)});
    const std::string bvbs = exported(request(folder / "meshes.bvbs"));
    EXPECT_THAT(marks(bvbs), ElementsAre("BF2D 1", "BFMA M1", "BFMA M3", "BFMA M2"));
    EXPECT_THAT(bvbs, testing::HasSubstr("BFMA@HjP-7@rS1@pM1@l5000@n1@e0.000000@gB500B@s0@mQ188A@b2150@v@C"));
}

TEST_F(BvbsExport, WritesAnEmptyFileForASheetWithoutBars) {
    EXPECT_EQ(exported(request(folder / "no-revisions.bvbs")), "");
    CreateBvbs empty_revision = request(folder / "empty.bvbs");
    empty_revision.rev_id = new_revision();
    empty_revision.sheet_id = -1;
    EXPECT_EQ(exported(empty_revision), "") << "no group, so no sheet is read";
    EXPECT_TRUE(std::filesystem::exists(folder / "empty.bvbs"));
}

// One revision's bars and meshes are those of its own sheet, whose number the records carry.
TEST_F(BvbsExport, NamesTheDrawingOfOneRevisionByItsOwnSheet) {
    Sheet other;
    other.properties["number"] = text("S2");
    Revision of_other;
    of_other.sheet_id = project.create_sheet(other).id.value();
    const std::int32_t revision = project.create_revision(of_other).id.value();
    add_bars({bar(revision, "1", steel.id)});
    const FabricType type = new_fabric_type("Q188A");
    project.add_fabric(quorvex::Batch<Fabric>{{mesh(revision, "M1", type)}});

    CreateBvbs without_sheet = request(folder / "x.bvbs");
    without_sheet.rev_id = revision;
    without_sheet.sheet_id = -1;
    const std::string written = exported(without_sheet);
    EXPECT_THAT(written, testing::StartsWith("BF2D@HjDemo@rS2@p1@"));
    EXPECT_THAT(written, testing::HasSubstr("BFMA@HjP-7@rS2@pM1@"));

    CreateBvbs another_sheet = request(folder / "y.bvbs");
    another_sheet.rev_id = revision;
    const std::string refusal = "The revision " + std::to_string(revision) + " is of sheet " +
                                std::to_string(of_other.sheet_id) + ", not of sheet " + std::to_string(sheet_id);
    EXPECT_EQ(failure_of<std::runtime_error>([&] { BvbsComm::SyncClient().create(another_sheet); }), refusal);
    another_sheet.all_revisions = true;
    EXPECT_EQ(exported(another_sheet), "") << "every revision of the sheet asked for, and it has none with bars";
}

// Beside the project's service, in the server, the export tells the store's reason; out of it, where to find it.
TEST_F(BvbsExport, PointsAtTheServersLogOutOfTheServer) {
    CreateBvbs missing_revision = request(folder / "x.bvbs");
    missing_revision.rev_id = 9999;
    EXPECT_THAT(
        failure_of<std::runtime_error>([&] { create_bvbs_file(missing_revision); }),
        testing::StartsWith("failed to get_revision of revision 9999: the model server gave no reason; its log "));
    EXPECT_FALSE(std::filesystem::exists(folder / "x.bvbs"));
}

// Each record the export could not read is named with the store's own reason, as the server logged it.
TEST_F(BvbsExport, NamesTheRecordAndTheStoresReasonWhereTheProjectCannotBeRead) {
    const std::int32_t revision = new_revision();
    add_bars({bar(revision, "1", steel.id)});
    const std::filesystem::path file = folder / "p.db";
    const auto output = folder / "kept.bvbs";
    std::ofstream(output) << "old";
    CreateBvbs missing_revision = request(output);
    missing_revision.rev_id = 9999;
    EXPECT_EQ(failure_of<std::runtime_error>([&] { BvbsComm::SyncClient().create(missing_revision); }),
              "failed to get_revision of revision 9999: the project holds none");
    const std::string bars = "failed to get_all_rebars_for_revision of revision " + std::to_string(revision) + ": ";
    // Each damage fails a read that comes before the one that the damage above it failed.
    const struct {
        std::string damage;
        std::string failure;
    } cases[] = {
        {"update sheet set raw = x'deadbeef'", "failed to get_sheet of sheet " + std::to_string(sheet_id) + ": "},
        {"PRAGMA foreign_keys = off; delete from material",
         "failed to get_material of material " + std::to_string(steel.id) + ": the project holds none"},
        {"PRAGMA foreign_keys = off; drop table rebar", bars + "no such table: rebar"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        cad_store_test::sqlite3_output(file, c.damage);
        const std::string failure =
            failure_of<std::runtime_error>([&] { BvbsComm::SyncClient().create(request(output)); });
        EXPECT_THAT(failure, testing::StartsWith(c.failure));
        ASSERT_NE(failure.find(": "), std::string::npos) << failure;
        const std::string reason = failure.substr(failure.find(": ") + 2);
        EXPECT_NE(reason, "");
        if (reason != "the project holds none") {
            EXPECT_TRUE(cad_store_test::server_logged_error(reason)) << reason;
        }
        EXPECT_EQ(file_text(output), "old");
    }
}

TEST_F(BvbsExport, FailsWithoutOutputAfterReadingAndWritesNothing) {
    add_bars({bar(new_revision(), "1", steel.id)});
    CreateBvbs without_output = request(folder / "x.bvbs");
    without_output.parameters.clear();
    EXPECT_EQ(failure_of<std::out_of_range>([&] { create_bvbs_file(without_output); }), "invalid map<K, T> key");
    EXPECT_EQ(failure_of<std::runtime_error>([&] { BvbsComm::SyncClient().create(without_output); }),
              "invalid map<K, T> key")
        << "the client is told what failed";
    EXPECT_THAT(std::vector(std::filesystem::directory_iterator(folder), {}), ElementsAre(folder / "p.db"));
}

TEST_F(BvbsExport, KeepsTheOldFileWhenTheExportFails) {
    const std::int32_t revision = new_revision();
    add_bars({bar(revision, "1", steel.id)});
    const auto output = folder / "kept.bvbs";
    std::ofstream(output) << "old";
    Rebar no_angle = bar(revision, "2", steel.id);
    no_angle.geometry.objects[1].angle.reset();
    add_bars({no_angle});
    EXPECT_EQ(failure_of<std::runtime_error>([&] { BvbsComm::SyncClient().create(request(output)); }),
              "No value for angle!");
    EXPECT_EQ(file_text(output), "old");
}

// A bar record that another program or a damaged file left ending early, with bytes after its end. Read as far as
// its end, it was written to the file as a bar without some of its values: of no diameter, length or number of
// bars, or straight where it is bent.
TEST_F(BvbsExport, FailsOnABarRecordWithBytesAfterItsEndAndKeepsTheOldFile) {
    const std::int32_t revision = new_revision();
    add_bars({bar(revision, "1", steel.id), bar(revision, "2", steel.id)});
    const std::filesystem::path file = folder / "p.db";
    const std::string sound = cad_store_test::sqlite3_output(file, "select hex(raw) from rebar where mark = '2'");
    const std::string bytes = "x'" + sound.substr(0, sound.size() - 1) + "'";
    std::vector<std::string> damaged = {bytes + " || x'07'", "x'00ff00'"};
    // An end of record put at each place in it, with the rest of its bytes after it.
    for (std::size_t end = 0; end < sound.size() / 2; ++end)
        damaged.push_back("substr(" + bytes + ", 1, " + std::to_string(end) + ") || x'00' || substr(" + bytes + ", " +
                          std::to_string(end + 1) + ")");
    const auto output = folder / "kept.bvbs";
    for (const std::string& raw : damaged) {
        SCOPED_TRACE(raw);
        std::ofstream(output) << "old";
        cad_store_test::sqlite3_output(file, "update rebar set raw = " + raw + " where mark = '2'");
        // Where the bytes after the end decode as a record of their own, it is one without a material.
        const std::string failure =
            failure_of<std::runtime_error>([&] { BvbsComm::SyncClient().create(request(output)); });
        EXPECT_THAT(failure, testing::AnyOf(testing::StartsWith("failed to get_all_rebars_for_revision of revision " +
                                                                std::to_string(revision) + ": "),
                                            testing::StartsWith("failed to get_material of material 0: ")));
        ASSERT_NE(failure.find(": "), std::string::npos) << failure;
        EXPECT_TRUE(cad_store_test::server_logged_error(failure.substr(failure.find(": ") + 2))) << failure;
        EXPECT_EQ(file_text(output), "old");
    }
    cad_store_test::sqlite3_output(file, "update rebar set raw = " + bytes + " where mark = '2'");
    EXPECT_THAT(marks(exported(request(output))), ElementsAre("BF2D 1", "BF2D 2"));
}

// A bar row keeps most fields of its record in columns too. A record of nothing but defaults, another bar's record,
// or a column that another program changed beside its record, was written to the file from the record alone: a bar
// of zeros, or a second copy of bar 1, for the bending machine.
TEST_F(BvbsExport, FailsOnABarRowWhoseColumnsSayOtherwiseThanItsRecordAndKeepsTheOldFile) {
    const std::int32_t revision = new_revision();
    add_bars({bar(revision, "1", steel.id), bar(revision, "2", steel.id)});
    const std::filesystem::path file = folder / "p.db";
    Material other;
    other.identity.name = "S other";
    const std::int32_t other_steel = project.create_material(other).id.value();
    const auto output = folder / "kept.bvbs";
    const std::string damaged = "The stored bar '2' is damaged: its column ";
    const std::pair<std::string, std::string> cases[] = {
        {"raw = x'00'", "mark holds '2' where its record holds ''."},
        {"raw = (select raw from rebar where mark = '1')", "mark holds '2' where its record holds '1'."},
        {"total_bars = total_bars + 1", "total_bars holds"},
        {"bar_diameter = 0.016", "bar_diameter holds 0.016 where its record holds"},
        // A material whose id moved on: the bars went to the file under whichever material had taken the old id.
        {"material_id = " + std::to_string(other_steel),
         "material_id holds " + std::to_string(other_steel) + " where its record holds " + std::to_string(steel.id)},
    };
    for (const auto& [assignment, reason] : cases) {
        SCOPED_TRACE(assignment);
        std::ofstream(output) << "old";
        cad_store_test::sqlite3_output(file, "update rebar set " + assignment + " where mark = '2'");
        EXPECT_THAT(failure_of<std::runtime_error>([&] { BvbsComm::SyncClient().create(request(output)); }),
                    testing::AllOf(testing::StartsWith("failed to get_all_rebars_for_revision of revision " +
                                                       std::to_string(revision) + ": " + damaged),
                                   testing::HasSubstr(reason)));
        EXPECT_TRUE(cad_store_test::server_logged_error(damaged + reason));
        EXPECT_EQ(file_text(output), "old");
        cad_store_test::sqlite3_output(file, "delete from rebar where mark = '2'");
        add_bars({bar(revision, "2", steel.id)});
    }
    EXPECT_THAT(marks(exported(request(output))), ElementsAre("BF2D 1", "BF2D 2"));
}

// The same for a mesh: a mesh record of defaults was written as a mesh of no size.
TEST_F(BvbsExport, FailsOnAMeshRowWhoseColumnsSayOtherwiseThanItsRecordAndKeepsTheOldFile) {
    const std::int32_t revision = new_revision();
    const FabricType type = new_fabric_type("Q188A");
    project.add_fabric(quorvex::Batch<Fabric>{{mesh(revision, "M1", type)}});
    const std::filesystem::path file = folder / "p.db";
    const auto output = folder / "kept.bvbs";
    for (const std::string assignment : {"raw = x'00'", "total_fabrics = 2", "width = 2.5"}) {
        SCOPED_TRACE(assignment);
        std::ofstream(output) << "old";
        cad_store_test::sqlite3_output(file, "update fabric set " + assignment);
        EXPECT_THAT(failure_of<std::runtime_error>([&] { BvbsComm::SyncClient().create(request(output)); }),
                    testing::StartsWith("failed to get_all_fabrics_for_revision of revision " +
                                        std::to_string(revision) + ": The stored fabric 'M1' is damaged: its column "));
        EXPECT_TRUE(cad_store_test::server_logged_error("The stored fabric 'M1' is damaged: its column "));
        EXPECT_EQ(file_text(output), "old");
        cad_store_test::sqlite3_output(file, "delete from fabric");
        project.add_fabric(quorvex::Batch<Fabric>{{mesh(revision, "M1", type)}});
    }
    EXPECT_THAT(marks(exported(request(output))), ElementsAre("BFMA M1"));
}

// A relative output would be written in the server's own working folder, which is no client's: it is refused, and
// nothing is made there. The server runs in the test's working folder.
TEST_F(BvbsExport, RefusesARelativeOutput) {
    add_bars({bar(new_revision(), "1", steel.id)});
    const std::filesystem::path working = std::filesystem::current_path();
    for (const std::string output : {"x.bvbs", "./x.bvbs", "sub\\x.bvbs", "../x.bvbs"}) {
        SCOPED_TRACE(output);
        std::string shown = output;
        std::replace(shown.begin(), shown.end(), '\\', '/');
        EXPECT_EQ(failure_of<std::runtime_error>([&] { BvbsComm::SyncClient().create(request(output)); }),
                  "The output " + shown + " is relative; a file is named to the server by its full path");
    }
    EXPECT_FALSE(std::filesystem::exists(working / "x.bvbs"));
    EXPECT_FALSE(std::filesystem::exists(working.parent_path() / "x.bvbs"));
}

TEST_F(BvbsExport, ReportsAnOutputThatCannotBeWritten) {
    add_bars({bar(new_revision(), "1", steel.id)});
    EXPECT_THROW(create_bvbs_file(request(folder / "missing" / "x.bvbs")), std::system_error);
    EXPECT_THAT(
        failure_of<std::runtime_error>([&] { BvbsComm::SyncClient().create(request(folder / "missing" / "x.bvbs")); }),
        testing::HasSubstr((folder / "missing").string()));
    std::filesystem::create_directory(folder / "folder.bvbs");
    EXPECT_THAT(failure_of<std::runtime_error>([&] { BvbsComm::SyncClient().create(request(folder / "folder.bvbs")); }),
                testing::HasSubstr((folder / "folder.bvbs").string()));
}

TEST_F(BvbsExport, RefusesAnOutputNameHoldingANulAndWritesNothing) {
    add_bars({bar(new_revision(), "1", steel.id)});
    std::ofstream(folder / "kept.bvbs") << "old";
    using namespace std::string_literals;
    // The system would read each name only up to its NUL, and so write the file named by the part before it.
    for (const std::string& name : {"kept.bvbs\0.new"s, "made.bvbs\0"s, "sub\0/x.bvbs"s}) {
        SCOPED_TRACE(name.size());
        CreateBvbs holding_nul = request(folder);
        holding_nul.parameters["output"] = text((folder / "").string() + name);
        EXPECT_THAT(failure_of<std::runtime_error>([&] { BvbsComm::SyncClient().create(holding_nul); }),
                    testing::HasSubstr("the name holds a NUL character"));
    }
    EXPECT_EQ(file_text(folder / "kept.bvbs"), "old");
    EXPECT_FALSE(std::filesystem::exists(folder / "made.bvbs"));
    EXPECT_FALSE(std::filesystem::exists(folder / "sub"));
}

TEST_F(BvbsExport, TakesBackslashesBetweenFoldersAndSkipsWhatIsNoUtf8) {
    add_bars({bar(new_revision(), "1", steel.id)});
    std::filesystem::create_directory(folder / "sub");
    std::string windows_style = (folder / "sub" / "x\xff.bvbs").string();
    std::replace(windows_style.begin(), windows_style.end(), '/', '\\');
    CreateBvbs backslashes = request(folder);
    backslashes.parameters["output"] = text(windows_style);
    BvbsComm::SyncClient().create(backslashes);
    EXPECT_THAT(file_text(folder / "sub" / "x.bvbs"), testing::StartsWith("BF2D@HjDemo@"));
}

TEST_F(BvbsExport, WritesTheFileALinkNamesThoughItIsNotYetMade) {
    add_bars({bar(new_revision(), "1", steel.id)});
    std::filesystem::create_directory(folder / "machine");
    std::filesystem::create_symlink("machine/S1.bvbs", folder / "current.bvbs");
    BvbsComm::SyncClient().create(request(folder / "current.bvbs"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "current.bvbs"));
    EXPECT_THAT(file_text(folder / "machine" / "S1.bvbs"), testing::StartsWith("BF2D@HjDemo@"));
}

TEST_F(BvbsExport, GivesUpSoonOnAProjectThatIsNotOpenAndServesOn) {
    add_bars({bar(new_revision(), "1", steel.id)});
    CreateBvbs unknown = request(folder / "x.bvbs");
    unknown.project_id = "quorvex.model.cad.Project:99";
    const auto start = std::chrono::steady_clock::now();
    BvbsComm::SyncClient service;
    EXPECT_EQ(failure_of<std::runtime_error>([&] { service.create(unknown); }),
              "No service is announced as \"quorvex.model.cad.Project:99\".");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    EXPECT_THAT(exported(request(folder / "y.bvbs")), testing::StartsWith("BF2D@"));
}

// The services answer one request at a time: one reading its project from itself, or from another service busy
// with a request that names the first, would wait for good.
TEST_F(BvbsExport, RefusesAServiceThatIsNoProjectAndServesOn) {
    add_bars({bar(new_revision(), "1", steel.id)});
    for (const std::string& service :
         {BvbsComm::Metadata::GlobalInstanceID, ProjectManagerComm::Metadata::GlobalInstanceID,
          std::string("quorvex.model.cad.Schedule")}) {
        SCOPED_TRACE(service);
        CreateBvbs named = request(folder / "x.bvbs");
        named.project_id = service;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(failure_of<std::runtime_error>([&] { BvbsComm::SyncClient().create(named); }),
                  "The project " + service + " named is no open project but another service");
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
        EXPECT_FALSE(std::filesystem::exists(folder / "x.bvbs"));
    }
    EXPECT_THAT(exported(request(folder / "y.bvbs")), testing::StartsWith("BF2D@"));
}

TEST_F(BvbsExport, RefusesToWriteOverTheFileOfAnOpenProject) {
    add_bars({bar(new_revision(), "1", steel.id)});
    const std::filesystem::path other = folder / "other.db";
    open_project_file(other);
    std::filesystem::create_directory(folder / "sub");
    std::filesystem::create_symlink(folder / "p.db", folder / "link.bvbs");
    const struct {
        const char* what;
        std::filesystem::path output;
        std::filesystem::path project;
    } cases[] = {
        {"the project's own file", folder / "p.db", folder / "p.db"},
        {"another spelling of it", folder / "sub" / ".." / "p.db", folder / "p.db"},
        {"a link to it", folder / "link.bvbs", folder / "p.db"},
        {"another open project", other, other},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(failure_of<std::runtime_error>([&] { BvbsComm::SyncClient().create(request(c.output)); }),
                  "The output " + c.output.string() + " is the file of the open project " + c.project.string());
    }
    add_bars({bar(new_revision(), "2", steel.id)});
    EXPECT_EQ(cad_store_test::sqlite3_output(folder / "p.db", "select count(*) from rebar"), "2\n");
    EXPECT_EQ(cad_store_test::sqlite3_output(other, "select count(*) from rebar"), "0\n");
}

// A project opened through a link goes on serving the file the link led to once the link is put elsewhere or
// removed: that file stays refused as an output, and the link, naming another file now, is written.
TEST_F(BvbsExport, RefusesTheFileALinkLedToOnceTheLinkIsPutElsewhere) {
    add_bars({bar(new_revision(), "1", steel.id)});
    const std::filesystem::path moved = folder / "moved.db";
    const std::filesystem::path removed = folder / "removed.db";
    std::filesystem::create_symlink(moved, folder / "moved_link.db");
    std::filesystem::create_symlink(removed, folder / "removed_link.db");
    open_project_file(folder / "moved_link.db");
    open_project_file(folder / "removed_link.db");
    std::filesystem::remove(folder / "moved_link.db");
    std::filesystem::create_symlink(folder / "elsewhere.bvbs", folder / "moved_link.db");
    std::filesystem::remove(folder / "removed_link.db");
    for (const std::filesystem::path& file : {moved, removed}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(failure_of<std::runtime_error>([&] { BvbsComm::SyncClient().create(request(file)); }),
                  "The output " + file.string() + " is the file of the open project " + file.string());
        EXPECT_EQ(cad_store_test::sqlite3_output(file, "select count(*) from rebar"), "0\n");
    }
    BvbsComm::SyncClient().create(request(folder / "moved_link.db"));
    EXPECT_THAT(file_text(folder / "elsewhere.bvbs"), testing::StartsWith("BF2D@"));
}

// Every store of the server keeps its files open under whatever name they bear later, and an export written over one
// of them put a text in place of a database the store went on writing to unseen: an FEA project, a table store
// database, and a CAD project whose folder was renamed or whose chain of links was put elsewhere are refused as
// outputs however they are named, and each file stays the database it was.
TEST_F(BvbsExport, RefusesTheFileOfAnyOpenStoreUnderAnyName) {
    add_bars({bar(new_revision(), "1", steel.id)});
    const std::filesystem::path fea = folder / "fea.db";
    open_fea_project(fea);
    const std::filesystem::path tables = folder / "tables.db";
    quorvex::model::db::Open table_request;
    table_request.uri = tables.string();
    quorvex::model::db::DatabaseComm::SyncClient().open(table_request);
    std::filesystem::create_directory(folder / "old");
    open_project_file(folder / "old" / "cad.db");
    std::filesystem::rename(folder / "old", folder / "new");
    const std::filesystem::path chained = folder / "chained.db";
    std::filesystem::create_symlink(chained, folder / "second_link");
    std::filesystem::create_symlink(folder / "second_link", folder / "first_link.db");
    open_project_file(folder / "first_link.db");
    std::filesystem::remove(folder / "second_link");
    std::filesystem::create_symlink(folder / "elsewhere.bvbs", folder / "second_link");
    std::filesystem::create_hard_link(fea, folder / "fea_hard.bvbs");
    std::filesystem::create_symlink(tables, folder / "tables_link.bvbs");
    const struct {
        const char* what;
        std::filesystem::path output;
        std::filesystem::path database;
    } cases[] = {
        {"an open FEA project", fea, fea},
        {"a hard link to it", folder / "fea_hard.bvbs", fea},
        {"an open table store database", tables, tables},
        {"a link to it", folder / "tables_link.bvbs", tables},
        {"a CAD project in a renamed folder", folder / "new" / "cad.db", folder / "new" / "cad.db"},
        {"the end of a chain of links put elsewhere", chained, chained},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THAT(failure_of<std::runtime_error>([&] { BvbsComm::SyncClient().create(request(c.output)); }),
                    testing::StartsWith("The output " + c.output.string() + " is the file of the open project "));
        EXPECT_THAT(file_text(c.database), testing::StartsWith(std::string("SQLite format 3\0", 16)));
    }
    BvbsComm::SyncClient().create(request(folder / "first_link.db"));
    EXPECT_THAT(file_text(folder / "elsewhere.bvbs"), testing::StartsWith("BF2D@"));
}

// SQLite takes a file under a project's name with "-journal" for the journal of an unfinished write, and its next
// reader deletes it: an export there, also beside an FEA project, the name SQLite still holds a renamed project by, or
// through a link to the folder, beside a table store's database, or through links that lead to such a name, is refused
// and nothing is made. A link's name with "-journal" is no journal.
TEST_F(BvbsExport, RefusesTheNameOfAJournalOfAnOpenProject) {
    add_bars({bar(new_revision(), "1", steel.id)});
    const std::filesystem::path fea = folder / "fea.db";
    open_fea_project(fea);
    std::filesystem::rename(fea, folder / "fea_renamed.db");
    std::filesystem::create_directory_symlink(folder, folder / "same_folder");
    std::filesystem::create_symlink(folder / "p.db", folder / "linked.db");
    const std::filesystem::path tables = folder / "tables.db";
    quorvex::model::db::Open table_request;
    table_request.uri = tables.string();
    quorvex::model::db::DatabaseComm::SyncClient().open(table_request);
    std::filesystem::create_symlink(folder / "p.db-journal", folder / "to_journal.bvbs");
    std::filesystem::create_symlink(folder / "tables.db-wal", folder / "to_wal.bvbs");
    std::filesystem::create_symlink(folder / "to_wal.bvbs", folder / "to_link.bvbs");
    const struct {
        std::filesystem::path output;
        std::filesystem::path project;
    } cases[] = {
        {folder / "p.db-journal", folder / "p.db"},
        {folder / "p.db-wal", folder / "p.db"},
        {folder / "p.db-shm", folder / "p.db"},
        {folder / "fea.db-journal", fea},
        {folder / "same_folder" / "p.db-journal", folder / "p.db"},
        {folder / "tables.db-journal", tables},
        {folder / "to_journal.bvbs", folder / "p.db"},
        {folder / "to_link.bvbs", tables},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        EXPECT_EQ(failure_of<std::runtime_error>([&] { BvbsComm::SyncClient().create(request(c.output)); }),
                  "The output " + c.output.string() + " is the name of a journal of the open project " +
                      c.project.string() + "; nothing was written");
        EXPECT_FALSE(std::filesystem::exists(c.output));
    }
    EXPECT_THAT(exported(request(folder / "linked.db-journal")), testing::StartsWith("BF2D@"));
}

// Another user's link in a folder that every user may write could name any file of the server's user: an export
// through it, or through a chain of links passing it, writes nothing, and the file it names stays as it was; a link
// of the user's own there is followed as ever. Giving a link to another user needs root.
TEST_F(BvbsExport, RefusesAnOutputThroughAnotherUsersLinkInASharedFolder) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a link to another user needs root";
    add_bars({bar(new_revision(), "1", steel.id)});
    const std::filesystem::path shared = folder / "shared";
    std::filesystem::create_directory(shared);
    std::filesystem::permissions(shared, std::filesystem::perms::all | std::filesystem::perms::sticky_bit);
    const std::filesystem::path kept = folder / "kept.txt";
    std::ofstream(kept) << "kept";
    const auto foreign_link = [&](const std::filesystem::path& target, const std::string& name) {
        std::filesystem::create_symlink(target, shared / name);
        ASSERT_EQ(::lchown((shared / name).c_str(), 4001, 4001), 0);
    };
    foreign_link(kept, "to_kept.bvbs");
    foreign_link(folder / "made.bvbs", "dangling.bvbs");
    std::filesystem::create_directory(folder / "inner");
    foreign_link(folder / "inner", "to_folder");
    std::filesystem::create_symlink(shared / "to_kept.bvbs", folder / "chain.bvbs");
    const std::filesystem::path outputs[] = {shared / "to_kept.bvbs", shared / "dangling.bvbs", folder / "chain.bvbs",
                                             shared / "to_folder" / "made.bvbs",
                                             shared / "." / "to_folder" / "made.bvbs"};
    for (const std::filesystem::path& output : outputs) {
        SCOPED_TRACE(output);
        EXPECT_EQ(failure_of<std::runtime_error>([&] { BvbsComm::SyncClient().create(request(output)); }),
                  "The output " + output.string() +
                      " leads through another user's link in a shared folder; nothing was written");
    }
    EXPECT_EQ(file_text(kept), "kept");
    EXPECT_FALSE(std::filesystem::exists(folder / "made.bvbs"));
    EXPECT_FALSE(std::filesystem::exists(folder / "inner" / "made.bvbs"));
    std::filesystem::create_symlink(folder / "own.bvbs", shared / "own.bvbs");
    BvbsComm::SyncClient().create(request(shared / "own.bvbs"));
    EXPECT_THAT(file_text(folder / "own.bvbs"), testing::StartsWith("BF2D@"));
}

}  // namespace
}  // namespace quorvex::model::cad
