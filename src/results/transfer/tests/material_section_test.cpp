// Materials and cross sections of a QDB into the project, read back from the project file.

#include <gmock/gmock.h>
#include <pwd.h>
#include <qvx/q/testkit/record_builder.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "agent_fixture.h"

namespace agent_test {
namespace {

namespace records = qvx::results::records;
namespace fea = quorvex::model::fea;
using qvx::q::testkit::RecordBuilder;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Pair;

// Word 0 holds the record's kind and the text starts at word 3, in a field of the given number of
// characters: 32 for the materials here, 255 for the sections.
void add_name(MapQdb& database, int kwh, int kwl, int kind, const std::string& name, std::size_t characters) {
    add(database, kwh, kwl, RecordBuilder().integer(0, kind).text(3, characters, name).record());
}

/// A data record of `kind` whose word at byte b (from 12 on) holds b, so that each value shows its offset.
Words material_data(int kind, int material_class, float shift = 0) {
    RecordBuilder record(35);
    record.integer(0, records::material_kind::data).integer(1, kind).integer(2, material_class);
    // Word 3 holds 12 and word 34, the last, 136. A shift of 1000 makes them 1012 and 1136, which
    // tells two records under one key apart.
    for (std::size_t word = 3; word < 35; ++word) {
        record.real(word, static_cast<float>(4 * word) + shift);
    }
    return record.record();
}

// A missing number fails the test but returns a default material, so the checks after it still
// run.
fea::Material stored(const std::vector<fea::Material>& materials, int number) {
    for (const fea::Material& material : materials) {
        if (material.matno == number) {
            return material;
        }
    }
    ADD_FAILURE() << "no material " << number;
    return {};
}

TEST_F(AgentTest, MaterialsTakeTheirFieldsByKindAndKeepTheRestAsProperties) {
    add_name(*qdb, 1, 1, records::material_kind::name, "WATER", 32);
    add(*qdb, 1, 1, material_data(850, 3));
    add_name(*qdb, 1, 2, records::material_kind::name, "C30/37", 32);
    add(*qdb, 1, 2, material_data(1500, 2));
    // Material 2 gets a second data record: its typed fields must show the shifted values, its
    // properties those without the shift.
    add(*qdb, 1, 2, material_data(1500, 4, 1000));
    add(*qdb, 1, 3, material_data(2500, 1));
    // Kind 500 has no family of its own: the material is copied, but neither its class 9 nor its
    // emod comes along.
    add(*qdb, 1, 4, material_data(500, 9));
    ASSERT_TRUE(attach(qdb));
    std::ostringstream progress;
    agent.set_verbose(&progress);

    ASSERT_TRUE(agent.copy_materials({}));
    // Materials are counted by number, not by record: seven records make four. Materials 3 and 4
    // are copied though they have no name record.
    EXPECT_EQ(progress.str(), "4 of 4 materials copied\n");
    const auto materials = quorvex::model::list_project_materials(*agent.project);
    ASSERT_EQ(materials.size(), 4u);

    const fea::Material fluid = stored(materials, 1);
    EXPECT_EQ(fluid.name, "WATER");
    EXPECT_EQ(fluid.fam, fea::kFluid);
    EXPECT_EQ(fluid.matcl, 3);
    EXPECT_TRUE(fluid.mue.is_nothing());
    // The order of the fields depends on the kind: a fluid has rho in word 7 (28) and gamma in
    // word 8 (32), while concrete has gamma before rho, as its 1028 and 1032 below show. Word 4,
    // the 16, becomes the property nue here but the field mue for concrete.
    EXPECT_EQ(std::tuple(fluid.emod, fluid.gmod, fluid.kmod, fluid.gamma, fluid.rho, fluid.alpha),
              std::tuple(12.0, 20.0, 24.0, 32.0, 28.0, 36.0));
    EXPECT_THAT(fluid.extprops.values, ElementsAre(Pair("nue", 16.0)));

    const fea::Material concrete = stored(materials, 2);
    EXPECT_EQ(concrete.fam, fea::kConcrete);
    EXPECT_EQ(concrete.matcl, 4) << "the typed fields take the second record";
    EXPECT_EQ(concrete.mue.value(), 1016.0);
    EXPECT_EQ(std::tuple(concrete.gamma, concrete.rho), std::tuple(1028.0, 1032.0));
    // Words 10 to 34, bytes 40 to 136, give 25 properties; steel has 23, as two of its words are
    // passed over.
    EXPECT_EQ(concrete.extprops.values.size(), 25u);
    EXPECT_EQ(concrete.extprops.values.at("E90"), 40.0) << "the properties keep the first record's";
    EXPECT_EQ(concrete.extprops.values.at("scmc"), 136.0);

    const fea::Material steel = stored(materials, 3);
    EXPECT_EQ(steel.fam, fea::kSteel);
    EXPECT_EQ(steel.extprops.values.size(), 23u);
    EXPECT_EQ(steel.extprops.values.at("BC"), 116.0);
    EXPECT_EQ(steel.extprops.values.at("scms"), 128.0) << "the words at 120 and 124 are passed over";

    const fea::Material unknown = stored(materials, 4);
    EXPECT_EQ(std::tuple(unknown.fam, unknown.matcl, unknown.emod), std::tuple(fea::kIndefinite, 0, 0.0));
}

TEST_F(AgentTest, MaterialsTheProjectHoldsAreNotAddedAgain) {
    add_name(*qdb, 1, 1, records::material_kind::name, "C30/37", 32);
    add(*qdb, 1, 1, material_data(1500, 2));
    add_name(*qdb, 1, 2, records::material_kind::name, "S355", 32);
    add(*qdb, 1, 2, material_data(2500, 1));
    // A name record alone is enough for a material to be copied.
    add_name(*qdb, 1, 3, records::material_kind::name, "C40", 32);
    ASSERT_TRUE(attach(qdb));
    std::ostringstream progress;
    agent.set_verbose(&progress);

    // The filter lets 1 and 3 through, and the total stays 3 since it counts what the QDB holds.
    // The second call, without a filter, finds those two in the project and adds only 2, which
    // therefore has the last id.
    ASSERT_TRUE(agent.copy_materials([](int number) { return number != 2; }));
    ASSERT_TRUE(agent.copy_materials({}));
    EXPECT_EQ(progress.str(), "2 of 3 materials copied\n1 of 3 materials copied\n");
    EXPECT_EQ(sqlite3_output(file, "select number, name from material order by id"), "1|C30/37\n3|C40\n2|S355\n");
}

TEST_F(AgentTest, AStoredNameWithTrailingBlanksIsTheSameMaterial) {
    // Name, fam and matcl are those that material 1 of the QDB will have, but for the blanks: kind
    // 1500 is concrete and its class is 2. If the blanks counted, the material would be added a
    // second time.
    fea::Material padded;
    padded.name = "C30/37    ";
    padded.fam = fea::kConcrete;
    padded.matcl = 2;
    agent.project->create_material(padded);
    add_name(*qdb, 1, 1, records::material_kind::name, "C30/37", 32);
    add(*qdb, 1, 1, material_data(1500, 2));
    ASSERT_TRUE(attach(qdb));
    std::ostringstream progress;
    agent.set_verbose(&progress);

    ASSERT_TRUE(agent.copy_materials({}));
    EXPECT_EQ(progress.str(), "0 of 1 materials copied\n");
}

TEST_F(AgentTest, AQdbWithoutMaterialsCopiesNone) {
    ASSERT_TRUE(attach(qdb));
    std::ostringstream progress;
    agent.set_verbose(&progress);
    // Nothing to copy is a success, and the progress line is still written.
    ASSERT_TRUE(agent.copy_materials({}));
    EXPECT_EQ(progress.str(), "0 of 0 materials copied\n");
}

// The head's integers fill the first words and each later word holds its own byte offset, so a
// value read back names the word it came from: after a head of three, word 3 holds 12.
Words numbered_words(std::initializer_list<int> head, std::size_t words) {
    RecordBuilder record(words);
    std::size_t index = 0;
    for (const int value : head) {
        record.integer(index++, value);
    }
    for (; index < words; ++index) {
        record.real(index, static_cast<float>(4 * index));
    }
    return record.record();
}

TEST_F(AgentTest, CrossSectionsTakeTheirValuesNameAndShape) {
    // Words 3 to 13 are eleven values. Seven become typed fields (word 3 and words 6 to 11), and
    // the other four, words 4, 5, 12 and 13, become properties; the T-beam's words 3 to 28 add 26
    // more.
    add(*qdb, 9, 1, numbered_words({records::section_kind::values, 0, 0}, 14));
    add_name(*qdb, 9, 1, records::section_kind::name, "Rect 30/60", 255);
    add(*qdb, 9, 1, numbered_words({records::section_kind::t_beam, 0, 0}, 29));
    add(*qdb, 9, 2, numbered_words({records::section_kind::round, records::round_section::annular, 0}, 13));
    add(*qdb, 9, 3, numbered_words({records::section_kind::round, records::round_section::tube, 0}, 5));
    // The type is put together from the shape and the two texts, in words 4 and 5 and in word 6.
    // The record ends with word 15, and GAM, which lies beyond it, reads 0.
    add(*qdb, 9, 4,
        RecordBuilder(16)
            .integer(0, records::section_kind::round)
            .integer(1, records::round_section::cable)
            .real(3, 0.03f)
            .text(4, 8, "ST")
            .text(6, 4, "1")
            .real(7, 28)
            .record());
    // Words are integers, so the area is given by its bit pattern.
    add(*qdb, 9, 5, {records::section_kind::values, 0, 0, std::bit_cast<std::int32_t>(0.25f)});
    ASSERT_TRUE(attach(qdb));
    std::ostringstream progress;
    agent.set_verbose(&progress);

    ASSERT_TRUE(agent.copy_cross_sections());
    EXPECT_EQ(progress.str(),
              "cross section 1 copied\ncross section 2 copied\ncross section 3 copied\ncross section 4 copied\n"
              "cross section 5 copied\n");
    fea::GetCrossSectionRequest request;
    request.with_extprops = true;
    const auto sections = agent.project->get_cross_section(request).cross_sections;
    ASSERT_EQ(sections.size(), 5u);

    const fea::CrossSection& beam = sections[0];
    EXPECT_EQ(std::tuple(beam.number, beam.name, beam.type), std::tuple(1, "Rect 30/60", "Rectangular T-Beam"));
    EXPECT_EQ(std::tuple(beam.area, beam.it, beam.iy, beam.iz, beam.iyz, beam.ys, beam.zs),
              std::tuple(12.0, 24.0, 28.0, 32.0, 36.0, 40.0, 44.0));
    EXPECT_EQ(beam.extprops.values.size(), 4u + 26u);
    EXPECT_EQ(beam.extprops.values.at("zsc"), 52.0);
    EXPECT_EQ(beam.extprops.values.at("hmax"), 112.0);
    EXPECT_EQ(beam.extprops.values.at("H"), 12.0);

    EXPECT_EQ(sections[1].type, "Annular");
    EXPECT_EQ(sections[1].extprops.values.at("hmax"), 48.0);
    EXPECT_EQ(sections[1].name, "") << "no name record";
    EXPECT_EQ(sections[1].area, 0.0) << "no values record";
    EXPECT_EQ(sections[2].type, "Tube");
    EXPECT_THAT(sections[2].extprops.values, ElementsAre(Pair("D", 12.0), Pair("T", 16.0)));
    EXPECT_EQ(sections[3].type, "Cable, ST, 1");
    // 0.03f is about 0.0299999993 as a double, so an exact comparison with 0.03 would fail.
    EXPECT_NEAR(sections[3].extprops.values.at("D"), 0.03, 1e-9);
    EXPECT_EQ(sections[3].extprops.values.at("Nli"), 28.0);
    EXPECT_EQ(sections[3].extprops.values.at("GAM"), 0.0) << "past the record's end";

    EXPECT_EQ(sections[4].area, 0.25) << "a record that ends after the area";
    EXPECT_EQ(sections[4].it, 0.0);
}

// A value of the QDB that is not a number reaches the project as it was, in a section as in a material, though
// the project file stores it as NULL.
TEST_F(AgentTest, NumbersThatAreNotFiniteAreCopiedAsTheyWere) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    add(*qdb, 9, 1,
        RecordBuilder(12)
            .integer(0, records::section_kind::values)
            .real(3, nan)
            .real(6, inf)
            .real(7, -inf)
            .real(8, nan)
            .real(9, 1)
            .real(10, nan)
            .real(11, 2)
            .record());
    // Even words become NaN and odd ones minus infinity, so emod from word 3 and kmod from word 6
    // come out differently.
    RecordBuilder material(35);
    material.integer(0, records::material_kind::data).integer(1, 850).integer(2, 3);
    for (std::size_t word = 3; word < 35; ++word) {
        material.real(word, word % 2 == 0 ? nan : -inf);
    }
    add(*qdb, 1, 1, material.record());
    ASSERT_TRUE(attach(qdb));
    ASSERT_TRUE(agent.copy_cross_sections());
    ASSERT_TRUE(agent.copy_materials({}));
    // SQLite stores a NaN as NULL but keeps infinities, so three of the seven columns are asked
    // for with is null.
    EXPECT_EQ(sqlite3_output(file, "select area is null, it, iy, iz is null, iyz, ys is null, zs from cross_section"),
              "1|Inf|-Inf|1|1.0|1|2.0\n");

    const auto sections = agent.project->get_cross_section({}).cross_sections;
    ASSERT_EQ(sections.size(), 1u);
    const fea::CrossSection& section = sections[0];
    // NaN equals nothing, itself included, so these three need isnan and stay out of the tuple
    // comparison.
    EXPECT_TRUE(std::isnan(section.area) && std::isnan(section.iz) && std::isnan(section.ys));
    EXPECT_EQ(std::tuple(section.it, section.iy, section.iyz, section.zs), std::tuple(inf, -inf, 1.0, 2.0));
    const fea::Material fluid = stored(quorvex::model::list_project_materials(*agent.project), 1);
    EXPECT_EQ(fluid.emod, -inf) << "word 3";
    EXPECT_TRUE(std::isnan(fluid.kmod)) << "word 6";
}

// The message names the reason the server logged, or, where another user's entry holds the log's name in a shared
// TEMP (the server then logs into a new file beside it), sends the user beside that entry, which holds nothing of
// the server's.
TEST_F(AgentTest, ACopyTheServerFailsWithoutAReasonNamesTheReasonItLogged) {
    add(*qdb, 9, 1, numbered_words({records::section_kind::values, 0, 0}, 14));
    ASSERT_TRUE(attach(qdb));
    // A view in place of the table makes the store fail the call.
    sqlite3_output(file, "drop table cross_section; create view cross_section as select 1 as id");
    const std::filesystem::path log = qvx::testing::log_file("quorvex.model.server_26_x64");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(agent.copy_cross_sections());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ERROR: Service quorvex.model.fea.Project:0: create_cross_section failed: cannot modify cross_section "
              "because it is a view\n");
    // Giving an entry to another user needs root; the logged reason has been checked before this
    // point in any case.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs to make an entry of another user";
    }
    // The server's own log is set aside while another user's link holds its name, and put back after.
    const std::filesystem::path aside = log.string() + ".aside";
    std::filesystem::rename(log, aside);
    std::filesystem::create_symlink(aside, log);
    const passwd* other = ::getpwnam("u4001");
    const uid_t other_user = other != nullptr ? other->pw_uid : 65534;
    // lchown changes the owner of the link itself; chown would follow it to the server's real log
    // and leave the link with this user.
    ASSERT_EQ(::lchown(log.c_str(), other_user, other_user), 0);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(agent.copy_cross_sections());
    const std::string message = testing::internal::GetCapturedStderr();
    // remove takes away the link and not the file it points to, so the log can go back under its
    // name.
    std::filesystem::remove(log);
    std::filesystem::rename(aside, log);
    // The link leads to a log that holds the first failure's reason, yet the message must not
    // quote it, because the link is another user's.
    EXPECT_EQ(message, "ERROR: the model server gave no reason; its log is a file beside " + log.string() +
                           ", which is another user's\n");
}

}  // namespace
}  // namespace agent_test
