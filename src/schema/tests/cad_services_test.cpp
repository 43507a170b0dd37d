// The CAD project services through their generated classes: a project and a project manager served
// under identifiers of their own and called by clients that find them in the registry.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "cad_services_services.h"
#include "qvx/rpc3/registry.h"

namespace {

namespace cad = quorvex::model::cad;
using quorvex::Batch;
using quorvex::GenericReply;
using quorvex::OptionalValue;
using quorvex::model::table::GET_TABLE;
using quorvex::model::table::TABLE;

// A project that keeps one sheet, fails on get_sheet and answers the other methods with what they
// were sent, where that shows the request arrived whole.
class ProjectFake : public cad::ProjectComm::SyncService {
  public:
    // Serving starts in the constructor body, once the base and sheet_ exist, and the destructor
    // stops it before sheet_ is destroyed. A handler therefore finds the sheet alive as long as
    // the service is registered.
    explicit ProjectFake(const std::string& identifier) : SyncService(identifier) { start_serving(); }
    ~ProjectFake() override { stop_serving(); }

    // Sets an error only when reset_schema arrives as false. A default request leaves the reply
    // untouched, which the tests read as success.
    void clear(cad::ClearProjectRequest request, GenericReply& result) override {
        if (!request.reset_schema)
            result.error = "kept the schema";
    }
    void create_material(cad::Material, cad::MaterialRef&) override {}
    void update_material(cad::Material, GenericReply&) override {}
    void delete_material(cad::MaterialRef, GenericReply&) override {}
    void get_material(cad::MaterialRef, cad::Material&) override {}
    void try_get_material(cad::MaterialRef, OptionalValue<cad::Material>&) override {}
    void list_materials(cad::ListMaterials, Batch<cad::Material>&) override {}
    void create_fabric_type(cad::FabricType, cad::FabricTypeRef&) override {}
    void update_fabric_type(cad::FabricType, GenericReply&) override {}
    void delete_fabric_type(cad::FabricTypeRef, GenericReply&) override {}
    void get_fabric_type(cad::FabricTypeRef, cad::FabricType&) override {}
    void try_get_fabric_type(cad::FabricTypeRef, OptionalValue<cad::FabricType>&) override {}
    void list_fabric_type(cad::ListFabricType, Batch<cad::FabricType>&) override {}
    // Keeps the request as the one sheet and gives it id 1, whatever id was sent. A second call
    // replaces the first sheet. The answer is built from the stored copy, so the uid in it is the
    // one that arrived with the request.
    void create_sheet(cad::Sheet request, cad::SheetRef& result) override {
        sheet_ = request;
        sheet_.id = 1;
        result.id = sheet_.id;
        result.uid = sheet_.uid;
    }
    void update_sheet(cad::Sheet, GenericReply&) override {}
    void delete_sheet(cad::SheetRef, GenericReply&) override {}
    // Throws on each call, whether or not a sheet was created, so a test needs no setup to see how
    // a failure in a handler reaches the client.
    void get_sheet(cad::SheetRef, cad::Sheet&) override { throw std::runtime_error("a reason that stays here"); }
    // A miss is reported by leaving result.item unset, not by an error. The id is tested for
    // nothing before value() reads it, so a reference without an id is a miss too.
    void try_get_sheet(cad::SheetRef request, OptionalValue<cad::Sheet>& result) override {
        if (!request.id.is_nothing() && request.id.value() == sheet_.id)
            result.item = sheet_;
    }
    // Answers with exactly one element, even before create_sheet was called; that element is then
    // a default sheet.
    void list_sheets(cad::ListSheets, Batch<cad::Sheet>& result) override { result.data = {sheet_}; }
    void create_revision(cad::Revision, cad::RevisionRef&) override {}
    void update_revision(cad::Revision, GenericReply&) override {}
    void delete_revision(cad::RevisionRef, GenericReply&) override {}
    void get_revision(cad::RevisionRef, cad::Revision&) override {}
    void try_get_revision(cad::RevisionRef, OptionalValue<cad::Revision>&) override {}
    void list_revisions(cad::ListRevisions, Batch<cad::Revision>&) override {}
    void get_project(cad::GetProject, cad::ProjectData&) override {}
    void update_project(cad::UpdateProject, GenericReply&) override {}
    void get_all_rebars_for_revision(cad::RevisionRef, cad::Rebars&) override {}
    void clear_for_revision(cad::RevisionRef, GenericReply&) override {}
    void get_all_revisions_for_sheetid(cad::SheetRef, cad::Revisions&) override {}
    // Puts the rev_id of the request into a single new fabric, so the value has to survive both
    // directions of the call to be seen by the client.
    void get_all_fabrics_for_revision(cad::FabricRef request, cad::Fabrics& result) override {
        result.fabrics.emplace_back().rev_id = request.rev_id;
    }
    void add_fabric(Batch<cad::Fabric>, GenericReply&) override {}
    void add_rebar(Batch<cad::Rebar>, GenericReply&) override {}
    void get_rebars(cad::RevisionRef, Batch<cad::Rebar>&) override {}
    void add_barspacer(Batch<cad::BarSpacer>, GenericReply&) override {}
    // Sends the batch back unchanged, which lets a test compare the whole of it with what it sent.
    void addget_rebar(Batch<cad::Rebar> request, Batch<cad::Rebar>& result) override { result = request; }
    // Returns the text of the parameter named "query" as the name of the only column. at() throws
    // when that parameter is missing, and the request's own query field is not read.
    void query_table(GET_TABLE request, TABLE& result) override {
        result.tbl.column_specs.emplace_back().name = request.parameters.at("query").value_string.value();
    }
    void query_value(GET_TABLE, quorvex::Variant& result) override { result.value_int32 = 42; }

  private:
    cad::Sheet sheet_;
};

// Remembers the file name of the latest open call and repeats it in list_, so open has to come
// first for the listing to show a file. Opening creates no project service: the test has to start
// a ProjectFake itself under the identifier that open answers with.
class ProjectManagerFake : public cad::ProjectManagerComm::SyncService {
  public:
    ProjectManagerFake() { start_serving(); }
    ~ProjectManagerFake() override { stop_serving(); }

    void open(quorvex::model::OpenProjectRequest request, quorvex::model::OpenProjectResponse& result) override {
        opened_ = request.filename;
        // Joins the generated identifier of the project service with ":0". The first test compares
        // the result with a literal, so a change to the generated identifier shows up there.
        result.id = cad::ProjectComm::Metadata::GlobalInstanceID + ":0";
    }
    void list_(quorvex::model::ListProjectRequest, quorvex::model::ProjectList& result) override {
        // The id is a literal here, while open derives its own from the metadata; the two agree as
        // long as that metadata stays the same.
        result.projects.push_back({"quorvex.model.cad.Project:0", opened_, "cad"});
    }

  private:
    std::string opened_;
};

// Builds a reference with only the id set, which is all that try_get_sheet looks at.
cad::SheetRef sheet_ref(int32_t id) {
    cad::SheetRef ref;
    ref.id = id;
    return ref;
}

// Follows the path of a real client: ask the manager to open a file, take the identifier from the
// answer, then talk to the project under it.
TEST(CadServices, ClientOpensAProjectAndReachesItsServiceByTheAnsweredIdentifier) {
    const ProjectManagerFake manager;
    // Has to carry the identifier that the manager fake answers with, or the project client below
    // would find no service. The other tests use the suffixes 1 to 4, so no two of them share an
    // identifier.
    const ProjectFake project("quorvex.model.cad.Project:0");

    cad::ProjectManagerComm::SyncClient manager_client;
    quorvex::model::OpenProjectRequest open;
    open.filename = "/projects/bridge.qcad";
    const auto opened = manager_client.open(open);
    ASSERT_EQ(opened.id, "quorvex.model.cad.Project:0");
    const auto listed = manager_client.list_({});
    ASSERT_EQ(listed.projects.size(), 1u);
    EXPECT_EQ(listed.projects[0].filename, "/projects/bridge.qcad");

    // Uses the answered identifier instead of a literal, so the lookup depends on what open
    // returned.
    cad::ProjectComm::SyncClient client(opened.id);
    cad::Sheet sheet;
    sheet.uid = "S-1";
    sheet.name = "Deck";
    const auto created = client.create_sheet(sheet);
    EXPECT_EQ(created.id.value(), 1);
    EXPECT_EQ(created.uid.value(), "S-1");
    // The name is not part of the create_sheet answer, so finding "Deck" here shows that the
    // service stored the whole sheet.
    EXPECT_EQ(client.try_get_sheet(sheet_ref(1)).item.value().name, "Deck");
    EXPECT_EQ(client.list_sheets({}).data.size(), 1u);
}

TEST(CadServices, MissingRecordIsAnOrdinaryAnswerAndAFailureThrowsWithoutItsReason) {
    const ProjectFake project("quorvex.model.cad.Project:1");
    cad::ProjectComm::SyncClient client("quorvex.model.cad.Project:1");

    // No sheet was created in this service, so id 5 matches nothing and the call returns normally
    // with an unset item.
    EXPECT_TRUE(client.try_get_sheet(sheet_ref(5)).item.is_nothing());
    // The matcher checks both the exception type and its exact message, so the text thrown inside
    // get_sheet would fail the test if it came through.
    EXPECT_THAT([&] { client.get_sheet(sheet_ref(1)); },
                testing::ThrowsMessage<std::runtime_error>(testing::StrEq("")));
    // The connection stays usable after an error answer.
    EXPECT_FALSE(client.clear({}).error.has_value());
}

TEST(CadServices, RequestsAndAnswersArriveWhole) {
    const ProjectFake project("quorvex.model.cad.Project:2");
    cad::ProjectComm::SyncClient client("quorvex.model.cad.Project:2");

    cad::ClearProjectRequest keep;
    // Only a false that really arrives makes the fake set its error; if the field were lost and
    // fell back to its default, the reply would hold none.
    keep.reset_schema = false;
    EXPECT_EQ(client.clear(keep).error.value(), "kept the schema");

    Batch<cad::Rebar> rebars;
    // The first of the two elements stays at its defaults and only the second gets values, so the
    // comparison covers both kinds.
    rebars.data.resize(2);
    rebars.data[1].mark = "12";
    rebars.data[1].material_id = 0;
    EXPECT_EQ(client.addget_rebar(rebars), rebars);
    EXPECT_FALSE(client.add_rebar(rebars).error.has_value());

    cad::FabricRef fabrics_of;
    fabrics_of.rev_id = 3;
    EXPECT_EQ(client.get_all_fabrics_for_revision(fabrics_of).fabrics.at(0).rev_id, 3);

    GET_TABLE query;
    query.query = "sql:raw";
    // The operator[] creates the parameter entry that the fake later reads with at().
    query.parameters["query"].value_string = "SELECT id FROM rebar";
    EXPECT_EQ(client.query_table(query).tbl.column_specs.at(0).name, "SELECT id FROM rebar");
    EXPECT_EQ(client.query_value(query).value_int32, 42);
}

TEST(CadServices, OpenProjectsAreIndependentAndEachWithdrawsOnlyItsOwnValue) {
    // Held by pointer so that this service can be destroyed in the middle of the test while the
    // second one keeps running.
    auto first = std::make_unique<ProjectFake>("quorvex.model.cad.Project:3");
    const ProjectFake second("quorvex.model.cad.Project:4");
    cad::ProjectComm::SyncClient first_client("quorvex.model.cad.Project:3");
    cad::ProjectComm::SyncClient second_client("quorvex.model.cad.Project:4");

    cad::Sheet sheet;
    sheet.name = "only in the first";
    first_client.create_sheet(sheet);
    EXPECT_EQ(first_client.list_sheets({}).data.at(0).name, "only in the first");
    // Each fake has a sheet_ of its own, so the sheet created through the first client must not
    // appear here.
    EXPECT_EQ(second_client.list_sheets({}).data.at(0).name, "");

    // Runs the destructor and with it stop_serving, so the registry checks below see the state
    // after the first service has gone.
    first.reset();
    EXPECT_EQ(qvx::rpc3::registry_read_string("quorvex.model.cad.Project:3"), "");
    EXPECT_NE(qvx::rpc3::registry_read_string("quorvex.model.cad.Project:4"), "");
    // Goes beyond the registry entry: the second service still has to answer a call. It never
    // received a sheet, so id 1 is a miss.
    EXPECT_TRUE(second_client.try_get_sheet(sheet_ref(1)).item.is_nothing());
}

}  // namespace
