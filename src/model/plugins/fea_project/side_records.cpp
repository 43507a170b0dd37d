// The project's smaller records: the flows clients keep whole, the access information of copied result
// databases, the log of import runs, and lines that clients write into the service's log.

#include <qvx/log/log.h>
#include <qvx/store/records.h>
#include <qvx/store/statement.h>
#include <qvx/store/transaction.h>

#include <algorithm>
#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/string_generator.hpp>
#include <boost/uuid/uuid_io.hpp>
#include <chrono>
#include <stdexcept>

#include "cells.h"
#include "project_service.h"

namespace quorvex::model::fea {
namespace {

using qvx::store::Statement;

// The identifier as the `flow` table keeps it: 36 lowercase characters with hyphens.
std::string uuid_text(const bond::uuid& id) {
    // The bytes are copied in their stored order, with none swapped, and Boost writes them as
    // lowercase hex in groups of 8-4-4-4-12. Writing and looking up flows both go through this
    // function, so the plain text comparison on the `id` column matches.
    boost::uuids::uuid made;
    std::ranges::copy(id.bytes, made.begin());
    return boost::uuids::to_string(made);
}

// The reverse of the copy in uuid_text(): the same byte order, so an identifier taken through both
// comes back unchanged.
bond::uuid bond_uuid(const boost::uuids::uuid& made) {
    bond::uuid id;
    std::ranges::copy(made, id.bytes.begin());
    return id;
}

// Throws std::runtime_error for a text that is no identifier in the table's own spelling: another spelling
// (capitals, braces, no hyphens) names no flow that get_flow and put_flow find, as they look for that one.
bond::uuid parse_uuid(const std::string& text) {
    // Boost's parser throws std::runtime_error itself for text it cannot read, but it accepts
    // capitals and braces. Formatting the parsed value again and comparing catches those:
    // "{0A...}" parses, comes back as "0a..." and is refused.
    const bond::uuid id = bond_uuid(boost::uuids::string_generator()(text));
    if (uuid_text(id) != text) {
        throw std::runtime_error("the flow id \"" + text + "\" is not written as the flow table writes its ids");
    }
    return id;
}

// Version 4, from a generator seeded from the system's random source.
bond::uuid random_uuid() {
    return bond_uuid(boost::uuids::random_generator()());
}

// Opens no transaction of its own; put_flow() holds the one that covers it, also when
// update_flow() falls through to here.
void insert_flow(sqlite3* database, const std::string& service, const std::string& id, const std::string& name,
                 const bond::blob& raw) {
    QVX_LOG(0) << service << ": insert flow";
    Statement insert(database, "insert into flow (id, display_name, raw) values (?, ?, ?)");
    insert.bind(1, id);
    insert.bind(2, name);
    insert.bind_blob(3, raw.span());
    insert.run();
    qvx::store::require_row_inserted(database, "flow");
}

// Replaces the flow stored under `id`, or adds it under that id when none is.
void update_flow(sqlite3* database, const std::string& service, const std::string& id, const std::string& name,
                 const bond::blob& raw) {
    QVX_LOG(0) << service << ": update flow";
    // The placeholders stand in another order than in insert_flow(): here the blob is 1 and the id
    // is 3.
    Statement update(database, "update flow set raw=?, display_name=? where id = ?");
    update.bind_blob(1, raw.span());
    update.bind(2, name);
    update.bind(3, id);
    update.run();
    qvx::store::require_update_stored(database, "flow", id, "id");
    // SQLite counts a matched row as changed even when the new values equal the old, so 0 means
    // that no row has this id, and storing an identical flow again does not lead to a second
    // insert.
    if (qvx::store::changed_rows(database) == 0) {
        insert_flow(database, service, id, name, raw);
    }
}

// A UTC date and the second within it, split as the `db_log` columns take them: month and day
// count from 1, `seconds_of_day` runs from 0 to 86399.
struct CalendarTime {
    std::int32_t year;
    std::int32_t month;
    std::int32_t day;
    std::int32_t seconds_of_day;
};

// The clock is read once and both parts come from that reading, so a call around midnight cannot
// pair one day's date with the other day's seconds. For 13:45:10 on 5 March 2024 it gives 2024, 3,
// 5 and 13 * 3600 + 45 * 60 + 10 = 49510.
CalendarTime utc_now() {
    using namespace std::chrono;
    const auto now = floor<seconds>(system_clock::now());
    const auto midnight = floor<days>(now);
    const year_month_day date(midnight);
    return {static_cast<std::int32_t>(static_cast<int>(date.year())),
            static_cast<std::int32_t>(static_cast<unsigned>(date.month())),
            static_cast<std::int32_t>(static_cast<unsigned>(date.day())),
            static_cast<std::int32_t>((now - midnight).count())};
}

}  // namespace

void Project_Service_Impl::put_flow(quorvex::dataflow::PutFlow request, quorvex::dataflow::PutFlowResult& result) {
    // Spans the update and the insert that may follow it, so a failure in either leaves the table
    // as it was.
    qvx::store::Transaction transaction(database());
    const bond::blob raw = qvx::store::to_blob(request.flow);
    const quorvex::dataflow::FlowMetaInfo& meta = request.flow.meta;
    if (meta.id.has_value()) {
        // An id the client chose is kept even when no flow has it yet: the update then finds no
        // row and the flow is added under that id.
        update_flow(database(), id(), uuid_text(*meta.id), meta.display_name, raw);
        result.id = *meta.id;
    } else {
        // A new flow's blob carries no id: reading supplies it from the row.
        const bond::uuid made = random_uuid();
        insert_flow(database(), id(), uuid_text(made), meta.display_name, raw);
        result.id = made;
    }
    transaction.commit();
    QVX_LOG(0) << id() << ": created/updated flow";
}

void Project_Service_Impl::get_flow(quorvex::dataflow::GetFlow request, quorvex::dataflow::GetFlowResult& result) {
    QVX_LOG(0) << id() << ": get_flow()";
    Statement select(database(), "select raw from flow where id=?");
    select.bind(1, uuid_text(request.id));
    // An unknown id is no error: the reply keeps the flow it came with, and its id is not filled
    // in.
    if (!select.step()) {
        return;
    }
    result.flow = qvx::store::from_blob<quorvex::dataflow::Flow>(select.blob(0));
    // Applies to flows that were first stored without an id. An id already inside the blob is left
    // as it is, not compared with the row's.
    if (!result.flow.meta.id.has_value()) {
        QVX_LOG(0) << id() << ": applying fix - setting flow.meta.id";
        result.flow.meta.id = request.id;
    }
}

void Project_Service_Impl::list_flows(quorvex::dataflow::ListFlows, quorvex::dataflow::ListFlowsResult& result) {
    // Lists from the columns alone, without decoding any `raw`, which is why put_flow() writes the
    // display name beside the blob. No order is asked for, so callers cannot rely on one.
    Statement select(database(), "select id, display_name, typeof(id) = 'text' from flow");
    while (select.step()) {
        // An id stored as a blob reads as its text here but is never equal to the text get_flow looks for.
        if (select.integer(2) != 1) {
            throw std::runtime_error("the flow id \"" + select.text(0) + "\" is not stored as a text");
        }
        quorvex::dataflow::FlowMetaInfo& meta = result.flows.emplace_back();
        // One id in another spelling fails the whole listing instead of being skipped.
        meta.id = parse_uuid(select.text(0));
        meta.display_name = select.text(1);
    }
}

void Project_Service_Impl::add_access_infos(AddAccessInfosRequest request, quorvex::GenericReply&) {
    // One transaction: a failed call leaves none of its rows, so that it can be sent again.
    qvx::store::Transaction transaction(database());
    // Prepared once and run again for each record; every pass binds all six parameters, so no
    // value carries over from the record before.
    Statement insert_info(database(),
                          "insert into access_info (id, vers, nerr, nwarn, prg, relvers) values (?, ?, ?, ?, ?, ?)");
    qvx::store::InsertedRowCheck info_stored(database(), "access_info");
    for (const AccessInfo& info : request.access_infos) {
        insert_info.bind(1, info.acce);
        insert_info.bind(2, info.vers);
        insert_info.bind(3, info.nerr);
        insert_info.bind(4, info.nwarn);
        insert_info.bind(5, info.prg);
        insert_info.bind(6, info.relvers);
        insert_info.run();
        info_stored.require_stored();
    }
    Statement insert_title(database(), "insert into access_title (info_id, head) values (?, ?)");
    qvx::store::InsertedRowCheck title_stored(database(), "access_title");
    for (const AccessTitle& title : request.access_titles) {
        insert_title.bind(1, title.info_id);
        insert_title.bind(2, title.head);
        insert_title.run();
        title_stored.require_stored();
    }
    // The left join keeps an entry without titles as one row with a NULL `head`, while an entry
    // with three titles gives three rows. A file that already has the view keeps its old
    // definition, so a change to this text does not reach it. SQLite rolls back a view's creation
    // like any other write, so a failed call leaves no view behind either.
    qvx::store::execute(database(),
                        "CREATE VIEW IF NOT EXISTS access_infos_demo AS SELECT prg,nerr,nwarn,access_title.head FROM "
                        "access_info LEFT JOIN access_title ON access_info.id = access_title.info_id");
    transaction.commit();
    QVX_LOG(0) << id() << ": imported " << request.access_infos.size() << " access_info";
    QVX_LOG(0) << id() << ": imported " << request.access_titles.size() << " access_title";
}

void Project_Service_Impl::add_db_log(AddDBLog request, quorvex::GenericReply&) {
    // The time comes from the service's clock, not from the request, and is taken before the
    // transaction begins.
    const CalendarTime now = utc_now();
    qvx::store::Transaction transaction(database());
    Statement insert(database(),
                     "INSERT INTO db_log (yyyy, mm, dd, sec, impact, lc_min, node_min, beam_min, quad_min, source, "
                     "remark) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    insert.bind(1, now.year);
    insert.bind(2, now.month);
    insert.bind(3, now.day);
    insert.bind(4, now.seconds_of_day);
    insert.bind(5, request.impact);
    insert.bind(6, request.lc_0);
    insert.bind(7, request.node_0);
    insert.bind(8, request.beam_0);
    insert.bind(9, request.quad_0);
    insert.bind(10, request.source);
    insert.bind(11, request.remark);
    insert.run();
    qvx::store::require_row_inserted(database(), "db_log");
    transaction.commit();
}

void Project_Service_Impl::get_db_log(GetDBLog, DBLogReply& result) {
    QVX_LOG(0) << id() << ": get_db_log";
    // `source` is stored by add_db_log() but not read back here. Rows come without a requested
    // order.
    Statement select(database(),
                     "SELECT yyyy, mm, dd, sec, impact, lc_min, node_min, beam_min, quad_min, remark FROM db_log");
    while (select.step()) {
        // The 10 is the number of columns selected above, and the cell indexes below follow their
        // order; all three change together. The check precedes the new entry, so a row it refuses
        // adds none.
        require_values(select, 10);
        DBLog& entry = result.log_entries.emplace_back();
        entry.yyyy = int32_cell(select, 0, "run log yyyy");
        entry.mm = int32_cell(select, 1, "run log mm");
        entry.dd = int32_cell(select, 2, "run log dd");
        entry.sec = int32_cell(select, 3, "run log sec");
        entry.impact = select.text(4);
        entry.lc_0 = int32_cell(select, 5, "run log lc_min");
        entry.node_0 = int32_cell(select, 6, "run log node_min");
        entry.beam_0 = int32_cell(select, 7, "run log beam_min");
        entry.quad_0 = int32_cell(select, 8, "run log quad_min");
        entry.remark = select.text(9);
    }
}

void Project_Service_Impl::log(LogEntry request, quorvex::GenericReply&) {
    // The client's level is only printed, as a number; the line itself is always logged at 0, and
    // nothing is written to the project file.
    QVX_LOG(0) << id() << ": " << static_cast<int>(request.level) << ": " << request.text;
}

}  // namespace quorvex::model::fea
