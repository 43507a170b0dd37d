/*
 * Serves one open project file: each request method passes the file's database to a function that
 * reads or writes the rows, and the exceptions thrown here carry the reason a request is refused.
 * The constructor opens the file, makes the tables if it is new, switches foreign keys on and only
 * then starts serving; the destructor stops serving before the file goes. For add_rebar,
 * get_rebars and query_table the server calls handlers that work on marshalled bytes, put in place
 * of the generated ones by serve_methods().
 */
#include "project_service.h"

#include <bond/comm/server.h>
#include <qvx/assert/smart_assert.h>
#include <qvx/log/log.h>
#include <qvx/rpc3/calls.h>
#include <qvx/store/raw_query.h>
#include <qvx/store/records.h>
#include <qvx/store/statement.h>
#include <qvx/store/stopped_query_answer.h>
#include <qvx/store/transaction.h>

#include <stdexcept>
#include <utility>

#include "project_schema.h"
#include "reference_records.h"
#include "reinforcement_rows.h"
#include "revision_contents.h"

namespace quorvex::model::cad {
namespace {

// For the get_ methods, where a record that is not found is an error. The table name completes the
// message: "sheet" gives "failed to get_sheet".
template <typename Record, typename Reference>
void get_or_fail(sqlite3* database, const std::string& table, const Reference& reference, Record& result) {
    if (!qvx::store::get_record(database, table, reference, result)) {
        throw std::runtime_error("failed to get_" + table);
    }
}

// For the try_get_ methods: a record that is not found is no error and leaves result.item as it
// was. Reading into a local record first means the item is set only once the read has succeeded.
template <typename Record, typename Reference>
void try_get(sqlite3* database, const std::string& table, const Reference& reference,
             quorvex::OptionalValue<Record>& result) {
    Record record;
    if (qvx::store::get_record(database, table, reference, record)) {
        result.item = std::move(record);
    }
}

// Record follows from the type of result alone, and the compiler cannot check it against the table
// name, so each caller must pair the two correctly.
template <typename Record>
void list(sqlite3* database, const std::string& table, quorvex::Batch<Record>& result) {
    QVX_LOG(0) << "list_t_impl: tbl_id=" << table;
    qvx::store::list_records(database, table, result.data);
}

// Takes the whole message from the caller because each one names its own method. Only an id that
// is left out is refused; a number that belongs to no revision passes on to the query.
std::int32_t required_id(const RevisionRef& reference, const std::string& failure) {
    if (reference.id.is_nothing()) {
        throw std::runtime_error(failure);
    }
    return reference.id.value();
}

}  // namespace

// The order of the steps matters: a request may come in as soon as the methods are served, and by
// then the tables must exist and the references be enforced.
Project_Service_Impl::Project_Service_Impl(const std::string& identifier, const std::string& file_name)
    : SyncService(identifier), file_(file_name) {
    QVX_LOG(0) << file_name << ": exists=" << (file_.existed() ? 1 : 0);
    // Uses the variant that works inside the caller's transaction, as the tables are made while
    // the store holds one open.
    file_.make_tables_if_new([this] { replace_project_tables(database()); });
    // SQLite keeps this setting per connection, not in the file, and ignores the statement inside
    // a transaction, so it has to run on every opening and after the tables are made. Without it,
    // deleting a sheet would leave its revisions behind.
    qvx::store::execute(database(), "PRAGMA foreign_keys = true");
    serve_methods();
}

// The handlers use this object and its file, and members are destroyed only after this body has
// run, so serving has to end here.
Project_Service_Impl::~Project_Service_Impl() {
    stop_serving();
}

// Without reset_schema the request changes nothing.
void Project_Service_Impl::clear(ClearProjectRequest request, quorvex::GenericReply&) {
    if (request.reset_schema) {
        // Every record goes with its table, and ids count from 1 again, because SQLite forgets a
        // table's AUTOINCREMENT counter when the table is dropped.
        reset_project_tables(database());
    }
}

void Project_Service_Impl::create_material(Material request, MaterialRef& result) {
    // The cad:: is needed here and in the methods like it: inside the class the plain name finds
    // the member function, which hides the free one.
    result = cad::create_material(database(), request);
}

void Project_Service_Impl::update_material(Material request, quorvex::GenericReply&) {
    cad::update_material(database(), request);
}

void Project_Service_Impl::delete_material(MaterialRef request, quorvex::GenericReply&) {
    qvx::store::delete_record(database(), "material", request);
}

void Project_Service_Impl::get_material(MaterialRef request, Material& result) {
    get_or_fail(database(), "material", request, result);
}

void Project_Service_Impl::try_get_material(MaterialRef request, quorvex::OptionalValue<Material>& result) {
    try_get(database(), "material", request, result);
}

void Project_Service_Impl::list_materials(ListMaterials, quorvex::Batch<Material>& result) {
    list(database(), "material", result);
}

void Project_Service_Impl::create_fabric_type(FabricType request, FabricTypeRef& result) {
    result = cad::create_fabric_type(database(), request);
}

void Project_Service_Impl::update_fabric_type(FabricType request, quorvex::GenericReply&) {
    cad::update_fabric_type(database(), request);
}

void Project_Service_Impl::delete_fabric_type(FabricTypeRef request, quorvex::GenericReply&) {
    qvx::store::delete_record(database(), "fabric_type", request);
}

void Project_Service_Impl::get_fabric_type(FabricTypeRef request, FabricType& result) {
    get_or_fail(database(), "fabric_type", request, result);
}

void Project_Service_Impl::try_get_fabric_type(FabricTypeRef request, quorvex::OptionalValue<FabricType>& result) {
    try_get(database(), "fabric_type", request, result);
}

void Project_Service_Impl::list_fabric_type(ListFabricType, quorvex::Batch<FabricType>& result) {
    list(database(), "fabric_type", result);
}

void Project_Service_Impl::create_sheet(Sheet request, SheetRef& result) {
    result = cad::create_sheet(database(), request);
}

void Project_Service_Impl::update_sheet(Sheet request, quorvex::GenericReply&) {
    cad::update_sheet(database(), request);
}

// The foreign keys carry the deletion on: if sheet 4 has revisions 7 and 8, both go, and with them
// the rebars and fabrics whose rev_id is 7 or 8.
void Project_Service_Impl::delete_sheet(SheetRef request, quorvex::GenericReply&) {
    qvx::store::delete_record(database(), "sheet", request);
}

void Project_Service_Impl::get_sheet(SheetRef request, Sheet& result) {
    get_or_fail(database(), "sheet", request, result);
}

void Project_Service_Impl::try_get_sheet(SheetRef request, quorvex::OptionalValue<Sheet>& result) {
    try_get(database(), "sheet", request, result);
}

void Project_Service_Impl::list_sheets(ListSheets, quorvex::Batch<Sheet>& result) {
    list(database(), "sheet", result);
}

void Project_Service_Impl::create_revision(Revision request, RevisionRef& result) {
    result = cad::create_revision(database(), request);
}

void Project_Service_Impl::update_revision(Revision request, quorvex::GenericReply&) {
    cad::update_revision(database(), request);
}

// The revision's rebars and fabrics go with it through their foreign keys; its sheet stays.
void Project_Service_Impl::delete_revision(RevisionRef request, quorvex::GenericReply&) {
    qvx::store::delete_record(database(), "revision", request);
}

// Revisions are read by a function of their own instead of get_or_fail(), so the message is
// spelled out here in the same form.
void Project_Service_Impl::get_revision(RevisionRef request, Revision& result) {
    if (!cad::get_revision(database(), request, result)) {
        throw std::runtime_error("failed to get_revision");
    }
}

void Project_Service_Impl::try_get_revision(RevisionRef request, quorvex::OptionalValue<Revision>& result) {
    Revision revision;
    if (cad::get_revision(database(), request, revision)) {
        result.item = std::move(revision);
    }
}

void Project_Service_Impl::list_revisions(ListRevisions, quorvex::Batch<Revision>& result) {
    // The condition "true" holds for every row, so no revision is left out.
    result.data = read_revisions(database(), "true");
}

void Project_Service_Impl::get_project(GetProject, ProjectData& result) {
    result = read_project(database());
}

void Project_Service_Impl::update_project(UpdateProject request, quorvex::GenericReply&) {
    cad::update_project(database(), request.item);
}

void Project_Service_Impl::get_all_rebars_for_revision(RevisionRef request, Rebars& result) {
    const auto id = required_id(request, "get_all_rebars_for_revision requires RevisionRef.id to be set.");
    result.rebars = rebars_of_revision(database(), id);
}

// The id is checked before anything is deleted, so a request without one fails and leaves the rows
// alone.
void Project_Service_Impl::clear_for_revision(RevisionRef request, quorvex::GenericReply&) {
    clear_revision(database(), required_id(request, "clear_for_revision requires RevisionRef.id to be set."));
}

void Project_Service_Impl::get_all_revisions_for_sheetid(SheetRef request, Revisions& result) {
    if (request.id.is_nothing()) {
        throw std::runtime_error("get_all_revisions_for_sheet() expects SheetRef.id to be set!");
    }
    result.revisions = revisions_of_sheet(database(), request.id.value());
}

// Goes by the rev_id of the reference, not by a fabric's id. A negative one, such as -1, raises an
// assertion; where that lets the call go on, the client gets an answer with no fabrics added.
void Project_Service_Impl::get_all_fabrics_for_revision(FabricRef request, Fabrics& result) {
    if (request.rev_id < 0) {
        qvx::smartassert::SmartAssert("request.rev_id >= 0")
            .setFileContext("Project", 283)  // the place an assertion filter names it by, not this build's path
            .debug("invalid revision id");
        return;
    }
    result.fabrics = fabrics_of_revision(database(), request.rev_id);
}

void Project_Service_Impl::add_fabric(quorvex::Batch<Fabric> request, quorvex::GenericReply&) {
    add_fabrics(database(), request.data);
}

void Project_Service_Impl::add_rebar(quorvex::Batch<Rebar> request, quorvex::GenericReply&) {
    add_rebars(database(), request.data);
}

// Receives the batch as the bytes the client sent and hands them on without building the Rebar
// records here first.
void Project_Service_Impl::add_rebar_request(std::span<const std::uint8_t> request, quorvex::GenericReply&) {
    add_rebars(database(), request);
}

// Starts from the generated table of handlers and replaces three of them. at() throws for a name
// the table lacks, so a method renamed in the interface fails when the project is opened instead
// of leaving a handler nobody calls. The replacements must be in place before the table is moved
// into serve().
void Project_Service_Impl::serve_methods() {
    auto methods = Project::methods(*this);
    methods.at("add_rebar") = qvx::rpc3::method_of_payload(*this, &Project_Service_Impl::add_rebar_request);
    // Returns the marshalled answer directly, so the bars need not be gathered in a Batch first;
    // answer_room() tells the reader how much room the answer has.
    methods.at("get_rebars") = [this](std::span<const std::uint8_t> request) {
        return get_rebars_answer(qvx::rpc3::from_payload<RevisionRef>(request));
    };
    // The request is decoded inside the wrapper too, so the wrapper covers the whole call. The
    // table is marshalled straight from the query, within both the room left for answers and the
    // largest frame the transport carries.
    methods.at("query_table") = [this](std::span<const std::uint8_t> request) {
        return qvx::store::telling_a_stopped_query([&] {
            return qvx::store::marshalled_table(database(),
                                                qvx::rpc3::from_payload<quorvex::model::table::GET_TABLE>(request),
                                                qvx::rpc3::answer_room(), bond::comm::largest_frame_bytes);
        });
    };
    serve(Project::service_name, std::move(methods));
}

// The typed form of the method, which the interface asks for; clients are answered by
// get_rebars_answer(). Both refuse a missing id with the same message, so a change to one belongs
// in the other.
void Project_Service_Impl::get_rebars(RevisionRef request, quorvex::Batch<Rebar>& result) {
    const auto id = required_id(request, "get_rebars requires RevisionRef.id to be set.");
    QVX_LOG(0) << this->id() << ": get_rebars rev_id=" << id;
    result.data = rebars_of_revision(database(), id);
}

bond::blob Project_Service_Impl::get_rebars_answer(const RevisionRef& request) {
    const auto id = required_id(request, "get_rebars requires RevisionRef.id to be set.");
    // this-> is needed because the local id, the revision's, hides the service's own id().
    QVX_LOG(0) << this->id() << ": get_rebars rev_id=" << id;
    return marshalled_rebars_of_revision(database(), id, qvx::rpc3::answer_room());
}

void Project_Service_Impl::add_barspacer(quorvex::Batch<BarSpacer> request, quorvex::GenericReply&) {
    add_barspacers(database(), request.data);
}

// The stored rebars read back exactly as they were sent, so the answer is the batch itself.
void Project_Service_Impl::addget_rebar(quorvex::Batch<Rebar> request, quorvex::Batch<Rebar>& result) {
    add_rebars(database(), request.data);
    // Moving empties the request, so this has to come after the bars are stored; if storing
    // throws, no bars are returned.
    result = std::move(request);
}

// The typed form, without the size limits that the handler in serve_methods() passes along for
// clients.
void Project_Service_Impl::query_table(quorvex::model::table::GET_TABLE request, quorvex::model::table::TABLE& result) {
    qvx::store::query_table(database(), request, result);
}

// Evaluates nothing: clients read values through query_table.
void Project_Service_Impl::query_value(quorvex::model::table::GET_TABLE, quorvex::Variant&) {}

}  // namespace quorvex::model::cad
