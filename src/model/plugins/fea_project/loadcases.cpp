// Load cases and design cases. A load case row ties the load case to the import run that brought it
// (`src`, a `db_log` row) and to its design case (`dc`); results refer to load cases by their `id`.

#include <qvx/log/log.h>
#include <qvx/store/records.h>
#include <qvx/store/statement.h>
#include <qvx/store/transaction.h>

#include <cctype>
#include <string>
#include <string_view>

#include "cells.h"
#include "project_service.h"

namespace quorvex::model::fea {
namespace {

// The file name of `path` without its directory and its last extension, by the path rules of the system
// the import sources come from: both '\' and '/' separate directories, and a drive ("C:") belongs to the
// directory part. "C:\data\bridge.dat" gives "bridge"; the extension is all from the last dot on, so
// ".profile" gives "", while "." and ".." stay as they are.
std::string windows_file_stem(std::string_view path) {
    const std::size_t separator = path.find_last_of("\\/");
    std::string_view name = path.substr(separator == std::string_view::npos ? 0 : separator + 1);
    if (separator == std::string_view::npos && name.size() >= 2 && name[1] == ':' &&
        std::isalpha(static_cast<unsigned char>(name[0]))) {
        name.remove_prefix(2);
    }
    if (name == "." || name == "..") {
        return std::string(name);
    }
    const std::size_t dot = name.rfind('.');
    return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}

}  // namespace

void Project_Service_Impl::add_loadcases(AddLoadcasesRequest request, quorvex::GenericReply&) {
    if (request.loadcase_infos.empty()) {
        return;
    }
    const std::int32_t design_case = request.dc == 0 ? 1 : request.dc;
    qvx::store::Transaction transaction(database());
    qvx::store::Statement insert(database(),
                                 "insert into loadcase_info (id, title, lcnum, src, dc) values (?, ?, ?, ?, ?)");
    qvx::store::InsertedRowCheck stored(database(), "loadcase_info");
    for (const LoadcaseInfo& info : request.loadcase_infos) {
        insert.bind(1, info.lc);
        insert.bind(2, info.title);
        insert.bind(3, info.lcnum);
        insert.bind(4, request.src);
        insert.bind(5, design_case);
        insert.run();
        stored.require_stored();
    }
    transaction.commit();
}

void Project_Service_Impl::get_loadcases(GetLoadcaseInfoRequest, LoadcaseInfoReply& result) {
    qvx::store::Statement select(database(), "SELECT id, title, lcnum FROM loadcase_info");
    while (select.step()) {
        require_values(select, 3);
        LoadcaseInfo& info = result.infos.emplace_back();
        info.lc = int32_cell(select, 0, "load case id");
        info.title = select.text(1);
        info.lcnum = int32_cell(select, 2, "load case number");
    }
    QVX_LOG(0) << "loadcase info returned " << result.infos.size() << " records";
}

void Project_Service_Impl::get_loadcases_ext(GetLoadcaseExtInfoRequest request, LoadcaseExtInfoReply& result) {
    std::string sql =
        "SELECT loadcase_info.id, loadcase_info.lcnum, db_log.lc_min, title, db_log.source FROM loadcase_info "
        "JOIN db_log ON db_log.id = loadcase_info.src";
    if (request.lckey > 0) {
        sql += " WHERE loadcase_info.id = " + std::to_string(request.lckey);
    }
    qvx::store::Statement select(database(), sql);
    while (select.step()) {
        require_values(select, 2);
        require_value(select, 3);
        LoadcaseExtInfo& info = result.infos.emplace_back();
        info.lcKey = int32_cell(select, 0, "load case id");
        info.lc = int32_cell(select, 1, "load case number");
        info.title = select.text(3);
        if (info.lc != info.lcKey) {
            require_value(select, 4);
            info.title += " (" + windows_file_stem(select.text(4)) + ")";
        }
    }
    QVX_LOG(0) << "loadcase extended info returned " << result.infos.size() << " records";
}

void Project_Service_Impl::get_designcase(GetDesignCaseInfoRequest request, DesignCaseInfoReply& result) {
    const std::string columns = "SELECT  name, creator, date  FROM designcase_info";
    qvx::store::Statement select(database(), request.id == 0 ? columns : columns + " WHERE id = ?");
    if (request.id != 0) {
        select.bind(1, request.id);
    }
    bool found = false;
    while (select.step()) {
        require_values(select, 3);
        DesignCaseInfo& info = result.dc_infos.emplace_back();
        info.name = select.text(0);
        info.creator = select.text(1);
        info.date = select.text(2);
        found = true;
    }
    // One design case asked for is always answered, blank when it is not stored.
    if (request.id != 0 && !found) {
        result.dc_infos.emplace_back();
    }
}

}  // namespace quorvex::model::fea
