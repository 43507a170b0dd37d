#include "project_service.h"

#include <qvx/log/log.h>
#include <qvx/rpc3/calls.h>
#include <qvx/store/raw_query.h>
#include <qvx/store/stopped_query_answer.h>
#include <qvx/store/records.h>
#include <qvx/store/statement.h>
#include <qvx/store/transaction.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <iomanip>
#include <locale>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "project_schema.h"

namespace quorvex::model::fea {
namespace {

// The current local time as "Tue, 03.09.2024 14:05:09", with English day names whatever the process's
// locale.
std::string local_time_stamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << std::put_time(&local, "%a, %d.%m.%Y %H:%M:%S");
    return text.str();
}

// Adds a design case, dated now, within the caller's transaction; its id.
std::int32_t inserted_designcase(sqlite3* database, const std::string& name, const std::string& creator) {
    qvx::store::Statement insert(database, "INSERT INTO designcase_info (name, creator, date) VALUES (?, ?, ?)");
    insert.bind(1, name);
    insert.bind(2, creator);
    insert.bind(3, local_time_stamp());
    insert.run();
    return qvx::store::inserted_id(database, "designcase_info");
}

// The row deletions of `clear`, by flag. Results go first: they refer to the entities.
void delete_rows(sqlite3* database, const ClearProjectRequest& request) {
    if (request.clear_results) {
        qvx::store::remove_rows(database, "node_result", "true");
        qvx::store::remove_rows(database, "beam_reinf_result", "true");
        qvx::store::remove_rows(database, "beam_result", "true");
    }
    if (request.clear_structure) {
        qvx::store::remove_rows(database, "entity", "true");
    }
    if (request.clear_finite_elements) {
        qvx::store::remove_rows(database, "node", "true");
        qvx::store::remove_rows(database, "beam", "true");
        qvx::store::remove_rows(database, "quad", "true");
    }
    if (request.clear_access_infos) {
        qvx::store::remove_rows(database, "access_title", "true");
        qvx::store::remove_rows(database, "access_info", "true");
    }
}

// What `clear` does, within the transaction the caller holds open.
void clear_within(sqlite3* database, const ClearProjectRequest& request) {
    if (request.reset_schema) {
        replace_project_tables(database);
        if (inserted_designcase(database, "default", "system") != 1) {
            throw std::runtime_error("Creation of default design case failed");
        }
    } else {
        delete_rows(database, request);
    }
    make_project_views(database);
}

// `file_name`, once the service's start is logged: the line comes before the file is opened, or fails to be.
const std::string& logging_start(const std::string& file_name) {
    QVX_LOG(0) << "Project_Service_Impl";
    return file_name;
}

}  // namespace

Project_Service_Impl::Project_Service_Impl(const std::string& identifier, const std::string& file_name)
    : SyncService(identifier),
      file_(logging_start(file_name)),
      project_name_(std::filesystem::path(file_name).stem().string()) {
    QVX_LOG(0) << file_name << ": exists=" << (file_.existed() ? 1 : 0);
    file_.make_tables_if_new([this] { clear_within(database(), ClearProjectRequest{}); });
    qvx::store::execute(database(), "PRAGMA foreign_keys = true");
    serve_methods();
}

Project_Service_Impl::~Project_Service_Impl() {
    stop_serving();
}

void Project_Service_Impl::serve_methods() {
    auto methods = Project::methods(*this);
    methods.at("add_result") = qvx::rpc3::method_of_payload(*this, &Project_Service_Impl::add_result_request);
    methods.at("add_finite_elements") =
        qvx::rpc3::method_of_payload(*this, &Project_Service_Impl::add_finite_elements_request);
    // Each cell is written as it is read, and a query whose answer could never be sent stops there.
    methods.at("query_table") = [this](std::span<const std::uint8_t> request) {
        return qvx::store::telling_a_stopped_query([&] {
            return qvx::store::marshalled_table(database(),
                                                qvx::rpc3::from_payload<quorvex::model::table::GET_TABLE>(request),
                                                qvx::rpc3::answer_room(), bond::comm::largest_frame_bytes);
        });
    };
    serve(Project::service_name, std::move(methods));
}

void Project_Service_Impl::clear(ClearProjectRequest request, quorvex::GenericReply&) {
    // One transaction: a server stopped on the way leaves the file as it was, never tables without their views
    // or the default design case.
    qvx::store::Transaction transaction(database());
    clear_within(database(), request);
    transaction.commit();
}

void Project_Service_Impl::add_designcase(AddDesignCaseInfoRequest request, AddDesignCaseInfoReply& result) {
    qvx::store::Transaction transaction(database());
    result.id = inserted_designcase(database(), request.name, request.creator);
    transaction.commit();
}

}  // namespace quorvex::model::fea
