// The bookkeeping of an analysis: design cases, the access information of the programs that wrote the QDB,
// and its load cases, numbered clear of the project's own.

#include <cstddef>
#include <iostream>
#include <set>
#include <stdexcept>

#include "fea_agent.h"
#include "qdb_records.h"

namespace quorvex::model {
namespace {

namespace records = qvx::results::records;

// Works on a padded record, so fields that a short record lacks read 0.
fea::AccessInfo access_info_of(const QdbRecord& record) {
    const auto values = record.as<records::AccessInfoRecord>();
    fea::AccessInfo info;
    info.acce = values.acce;
    info.vers = values.vers;
    info.nerr = values.nerr;
    info.nwarn = values.nwarn;
    // The program name is packed text, so it is read from the record's words by byte offset; the
    // size of the field bounds its characters.
    info.prg = record.packed_text(offsetof(records::AccessInfoRecord, program), sizeof values.program);
    info.relvers = values.relvers;
    return info;
}

}  // namespace

// Needs only an open project, no attached QDB. The id it returns is the design case that
// copy_loadcase_infos expects.
int FeaAgent::add_designcase(const std::string& name, const std::string& creator) {
    if (!opened || !project) {
        return 0;
    }
    return run_reporting_failure(served_by(), [&] {
        fea::AddDesignCaseInfoRequest request;
        request.name = name;
        request.creator = creator;
        const int id = project->add_designcase(request).id;
        if (std::ostream* out = progress()) {
            *out << "design case " << id << " added" << std::endl;
        }
        return id;
    });
}

bool FeaAgent::copy_access_infos() {
    // The number offsets are not asked for, since nothing copied here is shifted by them.
    if (!opened || !project || !qdb) {
        return false;
    }
    return run_reporting_failure(served_by(), [&] {
        fea::AddAccessInfosRequest request;
        // This length is the least each record is padded to, not a limit.
        constexpr std::size_t longest = sizeof(records::AccessInfoRecord);
        for_each_record(*qdb, records::key_high::access_log, records::access_log_low, longest,
                        [&](const QdbRecord& record) {
                            // Both kinds of record lie under the same key, and the first word
                            // tells them apart; other types are skipped.
                            if (record.type() == records::access_kind::info) {
                                request.access_infos.push_back(access_info_of(record));
                            } else if (record.type() == records::access_kind::title) {
                                fea::AccessTitle& added = request.access_titles.emplace_back();
                                added.info_id = record.as<records::AccessTitleRecord>().info_id;
                                added.head = record.packed_text(offsetof(records::AccessTitleRecord, head),
                                                                sizeof(records::AccessTitleRecord::head));
                            }
                            return true;
                        });
        const GenericReply reply = project->add_access_infos(request);
        if (std::ostream* out = progress()) {
            *out << request.access_infos.size() << " access infos added" << std::endl;
        }
        // The store can report an error in its reply without throwing, so the reply decides the
        // result.
        return !reply.error.has_value();
    });
}

bool FeaAgent::copy_loadcase_infos(NumberFilter filter, int designcase) {
    if (!ready_for_numbered_copies()) {
        return false;
    }
    return run_reporting_failure(served_by(), [&] {
        fea::AddLoadcasesRequest request;
        // One request carries the load cases of the whole call, all under this design case.
        request.dc = designcase;
        std::set<int> loadcases;
        // A set, so each load case number comes once and in ascending order.
        qdb->getKwls(records::key_high::loadcase, loadcases);
        for (const int loadcase : loadcases) {
            if (filter && !filter(loadcase)) {
                continue;
            }
            // Tested after the filter, so a call whose filter takes no load case writes no log
            // entry. An id already there is reused, also by later load cases of this loop.
            if (log_entry_id == 0) {
                write_db_log("System");
            }
            request.src = log_entry_id;
            // Padding up to the end of the title lets a record with a shorter title be read with
            // zeros behind it. Characters past the transfer length are left out.
            constexpr std::size_t title_end =
                offsetof(records::LoadcaseRecord, rtex) + records::loadcase_transfer_title_characters;
            for_each_record(*qdb, records::key_high::loadcase, loadcase, title_end, [&](const QdbRecord& record) {
                // Only types from 0 to the last load case kind give an info; other records of the
                // key are passed over.
                if (record.type() >= 0 && record.type() <= records::last_loadcase_kind) {
                    fea::LoadcaseInfo& added = request.loadcase_infos.emplace_back();
                    // The shifted number must use the same offset as the node and beam results,
                    // which refer to it; lcnum keeps the number of the QDB.
                    added.lc = joined_number(loadcase, lc_offset, "load case");
                    added.lcnum = loadcase;
                    added.title = record.packed_text(offsetof(records::LoadcaseRecord, rtex),
                                                     records::loadcase_transfer_title_characters);
                }
                return true;
            });
        }
        // With nothing to add, no request is sent and the copy still succeeds.
        if (!request.loadcase_infos.empty()) {
            project->add_loadcases(request);
        }
        if (std::ostream* out = progress()) {
            *out << request.loadcase_infos.size() << " loadcase infos copied" << std::endl;
        }
        return true;
    });
}

}  // namespace quorvex::model
