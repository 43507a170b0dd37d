// The control, schedule, BVBS and database services through their generated classes: each request
// reaches the implementation as sent, and each answer, empty or not, reaches the client.

#include <bond/bond.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "bvbs_services.h"
#include "database_services.h"
#include "model_server_services.h"
#include "schedule_services.h"

namespace {

namespace cad = quorvex::model::cad;
namespace db = quorvex::model::db;

// Runs each service as a fake inside the test process and calls it through its generated client. A
// fake starts serving in its constructor body, when its members already exist, and stops in its
// destructor body, before they go. Its handlers either keep the request for the test to inspect or
// build an answer from it. Each test declares the server before the client, so the client is
// destroyed first. Recorded requests are read only after the call that delivered them has
// returned.
class ModelServerFake : public quorvex::model::ModelServerComm::SyncService {
  public:
    ModelServerFake() { start_serving(); }
    ~ModelServerFake() override { stop_serving(); }
    void stop(quorvex::model::StopModelServer) override { ++stops; }
    // Atomic, so that the handler may count on another thread than the one on which the test
    // reads.
    std::atomic<int> stops{0};
};

TEST(InterfaceServices, StopIsAnsweredEachTimeItIsAsked) {
    ModelServerFake server;
    quorvex::model::ModelServerComm::SyncClient client;
    client.stop({});
    client.stop({});
    EXPECT_EQ(server.stops, 2);
}

class ScheduleFake : public cad::ScheduleComm::SyncService {
  public:
    ScheduleFake() { start_serving(); }
    ~ScheduleFake() override { stop_serving(); }
    // The check comes before the assignment, so a refused request leaves the last accepted one in
    // received.
    void create(cad::CreateSchedule request) override {
        if (!request.parameters.contains("output"))
            throw std::runtime_error("Missing parameter: output");
        received = request;
    }
    // Adds one image for each rebar, in order, with the bytes of its mark as data. The media type
    // is left alone, so the client sees the record's default. No rebars means no images.
    void create_images(cad::CreateImages request, cad::Images& result) override {
        for (const cad::Rebar& rebar : request.rebars)
            result.images.emplace_back().data = bond::blob(rebar.mark.data(), static_cast<uint32_t>(rebar.mark.size()));
    }
    cad::CreateSchedule received;
};

TEST(InterfaceServices, ScheduleRequestsArriveWithTheirDefaultsAndSetValues) {
    ScheduleFake server;
    cad::ScheduleComm::SyncClient client;

    cad::CreateSchedule schedule;
    schedule.rev_id = 0;
    // The fake refuses a schedule without this key. Indexing the map creates the entry before its
    // string is set.
    schedule.parameters["output"].value_string = "/tmp/schedule.docx";
    schedule.unit_options.formats[qvx::units::GEO_LENGTH].proxy_unit = qvx::units::MM;
    client.create(schedule);
    EXPECT_EQ(server.received, schedule);
    // Neither sheet_id nor format was set above, so these two values come from the record's
    // defaults, whereas revision 0 below was set and must not turn into null.
    EXPECT_EQ(server.received.sheet_id, -1);
    EXPECT_EQ(server.received.format, "csv");
    EXPECT_EQ(server.received.rev_id.value(), 0);
    // An empty request has no "output" parameter: the handler throws, and the failure comes out of
    // the client's call as a std::runtime_error.
    EXPECT_THROW(client.create({}), std::runtime_error);

    cad::CreateImages images;
    images.rebars.resize(2);
    // Only the first bar gets a mark, so the two images hold one byte and no bytes: an empty mark
    // still yields an image.
    images.rebars[0].mark = "1";
    const auto answer = client.create_images(images);
    ASSERT_EQ(answer.images.size(), 2u);
    EXPECT_EQ(answer.images[0].mime_type, "application/png");
    EXPECT_EQ(answer.images[0].data.size(), 1u);
    EXPECT_TRUE(client.create_images({}).images.empty());
}

class BvbsFake : public cad::BvbsComm::SyncService {
  public:
    BvbsFake() { start_serving(); }
    ~BvbsFake() override { stop_serving(); }
    void create(cad::CreateBvbs request) override { received.push_back(request); }
    std::vector<cad::CreateBvbs> received;
};

TEST(InterfaceServices, BvbsRequestKeepsANullRevisionApartFromRevisionZero) {
    BvbsFake server;
    cad::BvbsComm::SyncClient client;
    // The default request is sent first, so received[0] is the one with the null revision and
    // received[1] the one with revision 0.
    client.create({});
    cad::CreateBvbs revision_zero;
    revision_zero.rev_id = 0;
    revision_zero.all_revisions = true;
    client.create(revision_zero);

    ASSERT_EQ(server.received.size(), 2u);
    EXPECT_EQ(server.received[0].sheet_id, -1);
    EXPECT_FALSE(server.received[0].rev_id.has_value());
    EXPECT_EQ(server.received[1], revision_zero);
}

class DatabaseFake : public db::DatabaseComm::SyncService {
  public:
    DatabaseFake() { start_serving(); }
    ~DatabaseFake() override { stop_serving(); }
    void open(db::Open request, db::DatabaseRef& result) override { result.db_id = "db:" + request.uri; }
    void create_table(db::CreateTable request, db::TableRef& result) override {
        schema = request.schema;
        result.db_id = request.db_id;
        // The table is named after the root struct of the schema that was sent, found by its index
        // among the structs; at() throws if the index is out of range.
        result.table_id = request.schema.structs.at(request.schema.root.struct_def).metadata.name;
    }
    // Replaces whatever an earlier insert left, so list_all answers with the records of the last
    // insert only, for whichever table it is asked.
    void insert(db::Insert request) override {
        table = request.table_ref;
        records = request.records;
    }
    void list_all(db::TableRef, db::QueryResult& result) override { result.records = records; }
    // Leaves the result untouched, so the client must receive a default QueryResult with no
    // records.
    void query(db::Query, db::QueryResult&) override {}

    bond::SchemaDef schema;
    db::TableRef table;
    std::vector<bond::blob> records;
};

TEST(InterfaceServices, DatabaseTakesARuntimeSchemaAndMarshalledRecords) {
    DatabaseFake server;
    db::DatabaseComm::SyncClient client;

    db::Open open;
    open.uri = "store.sqlite";
    const auto database = client.open(open);
    EXPECT_EQ(database.db_id, "db:store.sqlite");

    db::CreateTable create;
    create.db_id = database.db_id;
    // The schema travels as ordinary data in the request, so the service can learn the table's
    // layout without being compiled against the record type.
    create.schema = bond::schema_of<db::BondTableSchema>();
    const auto table = client.create_table(create);
    EXPECT_EQ(table.table_id, "BondTableSchema");
    EXPECT_EQ(server.schema, create.schema);

    db::Insert insert;
    insert.table_ref = table;
    // One marshalled record and one blob of no bytes: the comparison with list_all below shows
    // that the empty one is neither dropped nor moved.
    insert.records = {bond::marshal(db::TableRef{"a", "b"}), bond::blob()};
    client.insert(insert);
    EXPECT_EQ(server.table, table);
    EXPECT_EQ(client.list_all(table).records, insert.records);
    EXPECT_TRUE(client.query({}).records.empty());
}

TEST(InterfaceServices, TableSchemaRecordCarriesTheStoreAttributes) {
    const auto schema = bond::schema_of<db::BondTableSchema>();
    const bond::StructDef& root = schema.structs.at(schema.root.struct_def);
    // The outer parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(root.metadata.attributes, (bond::Attributes{{"DbStoreBlobInColumn", "raw"}}));
    ASSERT_EQ(root.fields.size(), 2u);
    EXPECT_EQ(root.fields[0].metadata.name, "id");
    EXPECT_EQ(root.fields[0].metadata.attributes, (bond::Attributes{{"DbOptions", "UNIQUE"}, {"DbPrimaryKey", ""}}));
    EXPECT_EQ(root.fields[1].metadata.name, "schema");
    EXPECT_EQ(root.fields[1].metadata.attributes, (bond::Attributes{{"DbIgnore", ""}}));
}

}  // namespace
