// Materials, views and cross sections: whole records with their searchable columns, and identifiers made
// for records that arrive without one.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <regex>

#include "model_server.h"

namespace {

using namespace quorvex::model::fea;
using fea_store_test::sqlite3_output;

// The third group must start with 4, the version, and the fourth with 8, 9, a or b, the variant.
// Upper-case digits do not match.
const std::regex version_4_uuid("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");

// With the default empty uid the service has to make one. The Poisson column mue is left unset on
// purpose, so that a test can see it stored as NULL.
Material concrete(const std::string& uid = "") {
    Material material;
    material.uid = uid;
    material.name = "C30/37";
    material.fam = kConcrete;
    material.matcl = 2;
    material.matno = 7;
    material.emod = 33000;
    material.gamma = 25;
    material.extprops.values["fck"] = 30;
    return material;
}

// The guid is left unset, so a section made here gets its identifier from the service. The
// property h has no column in the table and shows whether the extra properties are read.
CrossSection section(std::int32_t number, const std::string& name) {
    CrossSection made;
    made.number = number;
    made.name = name;
    made.type = "I";
    made.area = 0.0078;
    made.extprops.values["h"] = 0.2;
    return made;
}

class Materials : public testing::Test {
  protected:
    // The server must be declared before the client that talks to it: construction follows this
    // order and destruction reverses it.
    fea_store_test::ModelServer server;
    std::filesystem::path file =
        fea_store_test::fresh_folder(testing::UnitTest::GetInstance()->current_test_info()->name()) / "p.db";
    ProjectComm::SyncClient project = fea_store_test::open_project(file.string());
};

TEST_F(Materials, AMaterialGetsAnIdentifierAndItsColumns) {
    Material sent = concrete();
    // The id sent is ignored: the first row gets 1, not 99.
    sent.id = 99;
    const MaterialRef made = project.create_material(sent);
    ASSERT_FALSE(made.uid.is_nothing());
    EXPECT_TRUE(std::regex_match(made.uid.value(), version_4_uuid)) << made.uid.value();
    EXPECT_EQ(made.id.value(), 1);
    // The family kConcrete is stored as the integer 1, and the 1 before the last value is the
    // answer to "mue is null".
    EXPECT_EQ(sqlite3_output(file, "select id, number, name, family, class, emod, mue is null, gamma from material"),
              "1|7|C30/37|1|2|33000.0|1|25.0\n");

    const std::vector<Material> listed = project.list_materials({}).data;
    EXPECT_TRUE(fea_store_test::server_logged("list_t_impl: tbl_id=material"));
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].id, 1);
    EXPECT_EQ(listed[0].uid, made.uid.value());
    // The material table has no column for fck, so this value shows that the whole record comes
    // back and not just the searchable columns.
    EXPECT_EQ(listed[0].extprops.values.at("fck"), 30);
}

TEST_F(Materials, AnUpdateKeepsNumberAndUidAndAMissingRowIsNoError) {
    project.create_material(concrete("m-1"));
    // The row is found by its id. The uid "other" and the number 8 are sent only to show that they
    // are not taken over, while name and mue are.
    Material changed = concrete("other");
    changed.id = 1;
    changed.matno = 8;
    changed.name = "C35/45";
    changed.mue = 0.2;
    project.update_material(changed);
    EXPECT_EQ(sqlite3_output(file, "select number, uid, name, mue from material"), "7|m-1|C35/45|0.2\n");
    // No row has id 5: the update reports no error and must not add a row either.
    changed.id = 5;
    EXPECT_NO_THROW(project.update_material(changed));
    EXPECT_EQ(sqlite3_output(file, "select count(*) from material"), "1\n");
}

TEST_F(Materials, ASecondMaterialWithTheSameUidFailsAndStoresNothing) {
    project.create_material(concrete("m-1"));
    // The uid column is UNIQUE, so the second insert fails and the count stays at 1.
    EXPECT_THROW(project.create_material(concrete("m-1")), std::runtime_error);
    EXPECT_EQ(sqlite3_output(file, "select count(*) from material"), "1\n");
    // A reference may name the row by uid alone. One with neither id nor uid, as in the last call
    // of this test, is an error.
    MaterialRef by_uid;
    by_uid.uid = "m-1";
    project.delete_material(by_uid);
    EXPECT_EQ(sqlite3_output(file, "select count(*) from material"), "0\n");
    EXPECT_THROW(project.delete_material(MaterialRef()), std::runtime_error);
}

TEST_F(Materials, TheReadersOfOneMaterialOrViewAreNotAnswered) {
    MaterialRef material;
    material.id = 1;
    EXPECT_THROW(project.get_material(material), std::runtime_error);
    // The try_ variants fail in the same way as the plain ones, so a caller cannot use them to
    // probe for a row.
    EXPECT_THROW(project.try_get_material(material), std::runtime_error);
    ViewRef view;
    view.id = 1;
    EXPECT_THROW(project.get_view(view), std::runtime_error);
    EXPECT_THROW(project.try_get_view(view), std::runtime_error);
}

TEST_F(Materials, AViewKeepsItsUidInItsColumnOnly) {
    View view;
    view.name = "front";
    view.camera.position.x = 10;
    const ViewRef made = project.create_view(view);
    EXPECT_TRUE(std::regex_match(made.uid.value(), version_4_uuid));
    EXPECT_EQ(sqlite3_output(file, "select id, name from view"), "1|front\n");

    // The copy carries the camera along, since an update replaces the whole record. The row is
    // found by the id from the reply, and the uid "ignored" must not replace the one made at
    // creation.
    View changed = view;
    changed.id = made.id.value();
    changed.uid = "ignored";
    changed.name = "back";
    project.update_view(changed);
    const std::vector<View> listed = project.list_views({}).data;
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].uid, made.uid.value());
    EXPECT_EQ(listed[0].name, "back");
    EXPECT_EQ(listed[0].camera.position.x, 10);

    ViewRef by_id;
    by_id.id = made.id.value();
    project.delete_view(by_id);
    EXPECT_TRUE(project.list_views({}).data.empty());
}

TEST_F(Materials, CrossSectionsAreReadUnderACondition) {
    EXPECT_EQ(project.create_cross_section({section(3, "HEB 200")}).id, 1);
    EXPECT_EQ(project.create_cross_section({section(4, "IPE 300")}).id, 2);
    GetCrossSectionRequest request;
    // The text is used as an SQL condition on the columns of cross_section, so it names the column
    // number and not a field of the request.
    request.where_clause = "number = 4";
    const CrossSectionReply reply = project.get_cross_section(request);
    ASSERT_EQ(reply.cross_sections.size(), 1u);
    EXPECT_EQ(reply.cross_sections[0].name, "IPE 300");
    EXPECT_TRUE(std::regex_match(reply.cross_sections[0].guid, version_4_uuid));
    // The section was created with the property h, but extra properties are left out unless
    // with_extprops is set.
    EXPECT_TRUE(reply.cross_sections[0].extprops.values.empty());

    request.with_extprops = true;
    // An empty condition selects every section, so both come back, and index 1 is the second one
    // created.
    request.where_clause.clear();
    const CrossSectionReply whole = project.get_cross_section(request);
    ASSERT_EQ(whole.cross_sections.size(), 2u);
    EXPECT_EQ(whole.cross_sections[1].extprops.values.at("h"), 0.2);
}

// Read in a second query under the same condition, the extra properties of a condition ordered by random() went to
// the sections in another order.
TEST_F(Materials, CrossSectionsKeepTheirOwnPropertiesUnderAnyCondition) {
    for (int number = 1; number <= 8; ++number) {
        CrossSection made = section(number, "S" + std::to_string(number));
        // Each section carries its own number as a property too, so a property handed to the wrong
        // section shows up as a difference between the two.
        made.extprops.values["number"] = number;
        project.create_cross_section({made});
    }
    // The constant 1 is true for every row, and the ORDER BY behind it shuffles all eight. The
    // second condition leaves the numbers 3 to 8 and returns four of them, chosen anew each time
    // the query runs, so a second run could even select other sections.
    for (const char* condition : {"1 ORDER BY random()", "number > 2 ORDER BY random() LIMIT 4"}) {
        SCOPED_TRACE(condition);
        GetCrossSectionRequest request;
        request.with_extprops = true;
        request.where_clause = condition;
        const CrossSectionReply reply = project.get_cross_section(request);
        EXPECT_FALSE(reply.cross_sections.empty());
        for (const CrossSection& read : reply.cross_sections) {
            EXPECT_EQ(read.extprops.values.at("number"), read.number) << read.name;
        }
    }
}

// After a cross section that another program entered at the largest id a reply holds, a new one is refused and
// stores nothing, instead of being answered with its id wrapped to a negative number.
TEST_F(Materials, NoCrossSectionIsAddedPastTheLargestIdAReplyCanHold) {
    // With AUTOINCREMENT the next id is one more than the largest used: 2147483647 + 1 =
    // 2147483648, which no longer fits a signed 32-bit integer.
    sqlite3_output(file, "insert into cross_section (id, name) values (2147483647, 'top')");
    EXPECT_THROW(project.create_cross_section({section(3, "HEB 200")}), std::runtime_error);
    EXPECT_TRUE(fea_store_test::server_logged(
        "create_cross_section failed: the id 2147483648 of the new row of cross_section is beyond 2147483647"));
    // Only the row 'top' is left, so the row refused for its id is not in the table.
    EXPECT_EQ(sqlite3_output(file, "select count(*) from cross_section"), "1\n");
}

// An update to a row's own values, an outline or flow written twice and a clear of empty tables are answered as done,
// and the second write replaces the first rather than adding a row.
TEST_F(Materials, AnswersHonestUpdatesAndClearsAsDone) {
    View view;
    view.name = "front";
    view.id = project.create_view(view).id.value();
    // The values equal those stored, yet the update still matches its row. Success therefore has
    // to be judged by the row reached and not by a changed value.
    project.update_view(view);
    project.update_view(view);
    project.create_cross_section({section(3, "HEB 200")});
    PutObject<CrossSectionGeometry> outline;
    // An outline is addressed by the number of the section, here 3, and not by its row id, which
    // is 1.
    outline.id = 3;
    outline.obj.number = 3;
    project.upsert_cross_section_geometry(outline);
    project.upsert_cross_section_geometry(outline);
    quorvex::dataflow::Flow flow;
    flow.meta.display_name = "first";
    // The id from the reply goes into the flow before the second write. Without it the service
    // could not tell that the same flow is meant.
    flow.meta.id = *project.put_flow({flow}).id;
    project.put_flow({flow});
    ClearProjectRequest clear;
    // Without a schema reset only the tables behind the flags are emptied. View, cross section and
    // flow belong to none of the four, so their rows are still there for the query below.
    clear.reset_schema = false;
    clear.clear_results = true;
    clear.clear_structure = true;
    clear.clear_finite_elements = true;
    clear.clear_access_infos = true;
    project.clear(clear);
    project.clear(clear);
    EXPECT_EQ(sqlite3_output(file, "select name from view; select count(*), max(name) from cross_section;"
                                   "select count(*), max(display_name) from flow"),
              "front\n1|HEB 200\n1|first\n");
}

// Triggers that another program put on the tables may keep an update or a delete out without an error: none is
// answered as done, an outline or flow kept out is not added as a second row beside the one it was to replace, and
// the rows stay as they were.
TEST_F(Materials, NoUpdateOrDeleteIsAnsweredDoneWhereATriggerKeptItOut) {
    View view;
    view.name = "front";
    const ViewRef made = project.create_view(view);
    project.create_cross_section({section(3, "HEB 200")});
    quorvex::dataflow::Flow flow;
    flow.meta.display_name = "first";
    const bond::uuid flow_id = *project.put_flow({flow}).id;
    Material material = concrete();
    material.id = project.create_material(material).id.value();
    // In SQLite raise(ignore) drops the change to the row without an error, so the statement seems
    // to succeed and only the count of changed rows tells. The node row is needed because a row
    // trigger does not fire on an empty table.
    sqlite3_output(file, "insert into node (number) values (1);"
                         "create trigger material_kept before update on material begin select raise(ignore); end;"
                         "create trigger view_kept before update on view begin select raise(ignore); end;"
                         "create trigger section_kept before update on cross_section begin select raise(ignore); end;"
                         "create trigger flow_kept before update on flow begin select raise(ignore); end;"
                         "create trigger node_kept before delete on node begin select raise(ignore); end");
    material.name = "C50/60";
    EXPECT_THROW(project.update_material(material), std::runtime_error);
    view.id = made.id.value();
    view.name = "back";
    EXPECT_THROW(project.update_view(view), std::runtime_error);
    PutObject<CrossSectionGeometry> outline;
    outline.id = 3;
    outline.obj.number = 3;
    EXPECT_THROW(project.upsert_cross_section_geometry(outline), std::runtime_error);
    // With the stored id this is an update of the first flow, which the trigger flow_kept holds
    // back.
    flow.meta.id = flow_id;
    flow.meta.display_name = "renamed";
    EXPECT_THROW(project.put_flow({flow}), std::runtime_error);
    ClearProjectRequest clear;
    clear.reset_schema = false;
    // The finite elements include the table node, whose only row the trigger node_kept protects.
    clear.clear_finite_elements = true;
    EXPECT_THROW(project.clear(clear), std::runtime_error);
    EXPECT_TRUE(fea_store_test::server_logged("update_material failed: the row 1 of material was not stored"));
    EXPECT_TRUE(fea_store_test::server_logged("update_view failed: the row 1 of view was not stored"));
    // For an outline the row is named by the section number 3, while the two messages above name
    // the row id 1.
    EXPECT_TRUE(fea_store_test::server_logged("failed: the row 3 of cross_section was not stored"));
    EXPECT_TRUE(fea_store_test::server_logged("clear failed: rows of node were not removed"));
    EXPECT_EQ(sqlite3_output(file, "select name from view; select count(*), max(name) from cross_section;"
                                   "select count(*), max(display_name) from flow; select count(*) from node;"
                                   "select name from material"),
              "front\n1|HEB 200\n1|first\n1\nC30/37\n");
}

// Every section of a number takes the outline: one that a trigger kept out of the update fails the call, and the
// outline goes into none of them.
TEST_F(Materials, AnOutlineKeptOutOfOneSectionOfItsNumberIsAnsweredNotStored) {
    project.create_cross_section({section(3, "HEB 200")});
    // Both sections have number 3, and the trigger protects only the second. The first would take
    // the outline without trouble, so the failed call has to undo a change that had already gone
    // through.
    const std::int32_t kept = project.create_cross_section({section(3, "HEB 300")}).id;
    // The blobs are compared as hexadecimal text, because the sqlite3 program prints rows as text
    // and raw holds binary data.
    const std::string raw_before = sqlite3_output(file, "select hex(raw) from cross_section order by id");
    sqlite3_output(file, "create trigger one_kept before update on cross_section when old.id = " +
                             std::to_string(kept) + " begin select raise(ignore); end");
    PutObject<CrossSectionGeometry> outline;
    outline.id = 3;
    outline.obj.number = 3;
    // The points make the new blob differ from the stored one. With an empty outline a write that
    // slipped through could go unnoticed.
    outline.obj.boundary.points = {{0, 0, 0}, {0, 1, 0}, {0, 1, 1}};
    EXPECT_THROW(project.upsert_cross_section_geometry(outline), std::runtime_error);
    EXPECT_EQ(sqlite3_output(file, "select hex(raw) from cross_section order by id"), raw_before);
}

// SQLite stores a NaN as NULL: a section's property read back is the value it was created with, as a material's
// is, the infinities and NaN included.
TEST_F(Materials, ASectionReadsBackTheNumbersItWasCreatedWith) {
    // The column alone cannot give a NaN back, since it reads as NULL, so the value has to be
    // recovered in some other way than by reading NULL as 0. Infinities do survive in a DOUBLE
    // column.
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    CrossSection created = section(3, "HEB 200");
    created.area = nan;
    created.zs = inf;
    created.ys = -inf;
    created.iy = 1e308;
    created.iz = nan;
    // This is the smallest positive double. The sqlite3 program prints it as
    // 4.94065645841247e-324, which is the same number.
    created.iyz = 5e-324;
    created.it = nan;
    project.create_cross_section({created});
    EXPECT_EQ(sqlite3_output(file, "select area is null, zs, ys, iy, iz is null, iyz, it is null from cross_section"),
              "1|Inf|-Inf|1.0e+308|1|4.94065645841247e-324|1\n");

    const std::vector<CrossSection> read = project.get_cross_section({}).cross_sections;
    ASSERT_EQ(read.size(), 1u);
    // The two arrays must list the fields in the same order, since the loop compares them by
    // index.
    const double fields[] = {read[0].area, read[0].zs, read[0].ys, read[0].iy, read[0].iz, read[0].iyz, read[0].it};
    const double sent[] = {created.area, created.zs, created.ys, created.iy, created.iz, created.iyz, created.it};
    for (std::size_t n = 0; n < std::size(sent); ++n) {
        SCOPED_TRACE(n);
        // A NaN is not equal to itself, so EXPECT_EQ would fail even where the value came back
        // correctly.
        if (std::isnan(sent[n])) {
            EXPECT_TRUE(std::isnan(fields[n]));
        } else {
            EXPECT_EQ(fields[n], sent[n]);
        }
    }

    Material material = concrete();
    material.emod = nan;
    material.kmod = inf;
    project.create_material(material);
    const Material listed = project.list_materials({}).data.at(0);
    EXPECT_TRUE(std::isnan(listed.emod));
    EXPECT_EQ(listed.kmod, inf);
}

TEST_F(Materials, AConditionMustBeOneReadingStatement) {
    project.create_cross_section({section(3, "HEB 200")});
    // The first and last condition would end the query and start a second statement. The middle
    // one is not complete SQL. All three must fail before anything is carried out.
    for (const char* condition : {"1; drop table node", "number >", "1; delete from cross_section"}) {
        SCOPED_TRACE(condition);
        GetCrossSectionRequest request;
        request.where_clause = condition;
        EXPECT_THROW(project.get_cross_section(request), std::runtime_error);
    }
    // The count of node also shows that the table still exists, since a dropped table would make
    // the query fail instead of giving 0.
    EXPECT_EQ(sqlite3_output(file, "select count(*) from cross_section; select count(*) from node"), "1\n0\n");
}

TEST_F(Materials, AnOutlineReplacesTheBlobOrMakesARowOfItsOwn) {
    project.create_cross_section({section(3, "HEB 200")});
    PutObject<CrossSectionGeometry> outline;
    outline.id = 3;
    outline.obj.number = 3;
    outline.obj.boundary.points = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    project.upsert_cross_section_geometry(outline);
    // No section has number 9, so the update reaches no row and an insert follows. The object
    // inside still says 3, yet the new row gets 9: the id of the request decides.
    outline.id = 9;
    project.upsert_cross_section_geometry(outline);
    // The second column tells whether the name is NULL: 0 for the section created with a name, 1
    // for the row that has only an outline.
    EXPECT_EQ(sqlite3_output(file, "select number, name is null, length(raw) > 0 from cross_section"),
              "3|0|1\n9|1|1\n");
    // The log is read only after its last expected record has arrived. Otherwise the list below
    // could be compared too early.
    ASSERT_TRUE(fea_store_test::server_logged("trying insert"));
    EXPECT_THAT(fea_store_test::server_log(": upsert_cross_section_geometry"),
                testing::ElementsAre("quorvex.model.fea.Project:0: upsert_cross_section_geometry update",
                                     "quorvex.model.fea.Project:0: upsert_cross_section_geometry update",
                                     "quorvex.model.fea.Project:0: upsert_cross_section_geometry updated failed -> "
                                     "trying insert"));

    // The row that only the outline made reads with an empty name, and the project still exports.
    GetCrossSectionRequest request;
    request.with_extprops = true;
    const CrossSectionReply reply = project.get_cross_section(request);
    ASSERT_EQ(reply.cross_sections.size(), 2u);
    EXPECT_EQ(reply.cross_sections[1].number, 9);
    EXPECT_EQ(reply.cross_sections[1].name, "");
    EXPECT_EQ(reply.cross_sections[1].area, 0);
    const DralixFiles files = project.export_dralix({});
    // The NULL name is exported as an empty title instead of stopping the export.
    EXPECT_THAT(files.files.at(0).contents, testing::HasSubstr("sect 9 titl ''\n"));
}

}  // namespace
