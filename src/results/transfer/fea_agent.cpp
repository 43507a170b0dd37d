// The agent's connection to the project store: the singleton, opening the project, the db_log entry, the
// placeholder entity, the group-to-area answers and the project's materials.

#include "fea_agent.h"

#include <qvx/log/logged_request_failure.h>
#include <qvx/log/model_server_log.h>
#include <qvx/os/paths.h>

#include <filesystem>
#include <iostream>
#include <stdexcept>

#include "qdb_records.h"

namespace quorvex::model {

// The exception's own text wins; only when it is empty is the server's log searched, and a fixed
// text is the last resort. Without `log_start` the log is not searched at all.
std::string failure_reason(const std::exception& error, std::optional<std::uintmax_t> log_start,
                           std::string_view mention) {
    const std::string reason = error.what();
    if (!reason.empty())
        return reason;
    const std::optional<std::string> logged =
        log_start ? qvx::log::logged_request_failure(*log_start, mention) : std::nullopt;
    return logged.value_or(qvx::log::model_server_gave_no_reason());
}

void report_error(const std::exception& error, std::optional<std::uintmax_t> log_start, std::string_view mention) {
    std::cerr << "ERROR: " << failure_reason(error, log_start, mention) << '\n';
}

std::string FeaAgent::served_by() const {
    return project_identifier.empty() ? std::string() : qvx::log::logged_by(project_identifier);
}

// The agent is created on the first call and lives until the program ends, so all callers share
// one project, one QDB and one set of tables.
IFeaAgent& IFeaAgent::Instance() {
    static const std::unique_ptr<FeaAgent> agent = std::make_unique<FeaAgent>();
    return *agent;
}

FeaAgent::FeaAgent() = default;

// The QDB came from createOnly, which keeps no reference: dropping ours closes it.
FeaAgent::~FeaAgent() = default;

bool FeaAgent::open_project(const std::string& path) {
    // The store names the file it could not open by its full name, normalised.
    const std::string named = path.empty() ? path : qvx::os::normalise_path(std::filesystem::absolute(path).string());
    return run_reporting_failure(named, [&] {
        // The old connection is dropped before anything can fail, so a failed open leaves the
        // agent closed rather than on the previous project. project_identifier is kept, for the
        // comparison further down.
        opened = false;
        project.reset();
        manager.reset();
        OpenProjectRequest request;
        // A relative name is the caller's, from its own current folder; the server refuses it, being elsewhere.
        request.filename = path.empty() ? path : std::filesystem::absolute(path).string();
        manager =
            std::make_unique<fea::ProjectManagerComm::SyncClient>(fea::ProjectManagerComm::Metadata::GlobalInstanceID);
        const OpenProjectResponse response = manager->open(request);
        // A refusal in the response is printed here with the path as the caller gave it; an
        // exception is printed by run_reporting_failure instead. Both end in false.
        if (response.error.has_value()) {
            std::cerr << "Could not open database: " << path << '\n';
            return false;
        }
        project = std::make_unique<fea::ProjectComm::SyncClient>(response.id, qvx::rpc3::named_service_wait);
        opened = true;
        // Must be worked out before the next line overwrites the identifier it compares with.
        const bool another_project = response.id != project_identifier;
        project_identifier = response.id;
        fea::CountRequest count;
        count.table = "db_log";
        const fea::CountReply logged = project->count(count);
        // Joined is the project's own: one opened after a joined project holds no run of that one.
        joined = !logged.error.has_value() && logged.count > 0;
        // The same project opened again goes on with the run it holds, unless another program emptied it since.
        if (another_project || !holds_own_log_entry()) {
            take_up_project();
        }
        return opened;
    });
}

// With no entry written there is nothing to have lost, hence true. A count that fails is treated
// like a missing row, which makes open_project start afresh.
bool FeaAgent::holds_own_log_entry() {
    if (log_entry_id == 0) {
        return true;
    }
    fea::CountRequest count;
    count.table = "db_log";
    count.where_clause = "id = " + std::to_string(log_entry_id);
    const fea::CountReply found = project->count(count);
    return !found.error.has_value() && found.count > 0;
}

// A null stream turns progress lines off again, because progress() then returns null although
// progress_on stays set.
void FeaAgent::set_verbose(std::ostream* stream) {
    progress_stream = stream;
    progress_on = true;
}

void FeaAgent::write_db_log(const std::string& impact) {
    // Cleared first, so that neither the exception below nor a failed write leaves the id of an
    // earlier run in place.
    log_entry_id = 0;
    if (!opened || qdb_path.empty()) {
        // Thrown outside run_reporting_failure, so it reaches the caller, whereas a failure of the
        // store is printed and gives id 0.
        throw std::runtime_error("Database not opened");
    }
    log_entry_id = run_reporting_failure(served_by(), [&] {
        fea::AddDBLog entry;
        entry.impact = impact;
        entry.lc_0 = lc_offset;
        entry.node_0 = node_offset;
        entry.beam_0 = beam_offset;
        entry.quad_0 = quad_offset;
        entry.source = qdb_path;
        project->add_db_log(entry);
        // The id is read back as the largest one in db_log, which takes the row just added to have
        // the highest id.
        return query_max("id", "db_log");
    });
}

int FeaAgent::add_nil_entity() {
    if (!opened) {
        return 0;
    }
    // Adding and finding the id are reported separately, so that a failure of the second does not
    // look like an entity that was never added.
    const bool added = run_reporting_failure(served_by(), [&] {
        fea::Entity entity;
        entity.guid = nil_guid;
        entity.type = -1;
        entity.no = 0;
        fea::CREATE create;
        create.entities.push_back(entity);
        project->add_object(create);
        return true;
    });
    if (!added) {
        return 0;
    }
    // Set before the id is sought: if the listing fails, the entity is still known to exist and
    // only its id stays 0.
    nil_entity_made = true;
    nil_entity_id = run_reporting_failure(served_by(), [&] {
        const fea::ALL_ENTITIES_ID all = project->get_objects_id(fea::GET_ALL_ENTITIES_ID{});
        // The new entity is taken to be the last one the store lists.
        return all.entities.empty() ? 0 : all.entities.back().id;
    });
    return nil_entity_id;
}

std::optional<int> FeaAgent::group_area(int group) {
    namespace records = qvx::results::records;
    if (group_areas.empty()) {
        // Not cached, since the answer changes once areas have been copied.
        return 0;
    }
    if (const auto cached = group_area_cache.find(group); cached != group_area_cache.end()) {
        return cached->second;
    }
    if (!qdb || !qdb->hasKey(records::key_high::group_list, group)) {
        return std::nullopt;
    }
    std::optional<int> area;
    // Starting with the group itself keeps it from being chosen as its own area when the record
    // lists it.
    std::set<int> visited{group};
    for_each_record(*qdb, records::key_high::group_list, group, 0, [&](const QdbRecord& record) {
        if (record.length < sizeof(std::int32_t) || record.type() != records::group_list_kind) {
            return true;
        }
        // The integers after the record type are the candidates, and an incomplete one at the end
        // is not read: with length 14, offsets 4 and 8 are used and 12 is not. For group 5,
        // candidates 5, 8, 12 and copied area 12, the first two are passed over and 12 is the
        // answer.
        for (std::size_t offset = sizeof(std::int32_t); offset + sizeof(std::int32_t) <= record.length;
             offset += sizeof(std::int32_t)) {
            const int candidate = record.integer(offset);
            if (visited.insert(candidate).second && group_areas.contains(candidate)) {
                area = candidate;
                break;
            }
        }
        return false;
    });
    // A group without a copied area is cached as its own answer, so group 5 then gives 5 without
    // another read.
    return group_area_cache[group] = area.value_or(group);
}

std::vector<fea::Material> list_project_materials(fea::ProjectComm::SyncClient& project) {
    auto listed = project.list_materials(fea::ListMaterials{});
    // A member of a local is not moved on return by itself; without std::move the whole list would
    // be copied.
    return std::move(listed.data);
}

}  // namespace quorvex::model
