// The record operations of the project database object: each turns its arguments into server values,
// makes one server call and turns the answer into its result.

#include <qvx/project/com_db.h>
#include <qvx/project/com_serialization.h>
#include <qvx/project/server/interfaces.h>

#include "guarded_call.h"

using namespace qvx::project::server;
using qvx::project::answer;
using qvx::project::completes;

namespace {

// The values of a record, as they go to the server.
template <typename ProjectRecord>
Record values_of(const ProjectRecord& record) {
    // The stream is local to this call, so its array can be moved out instead of copied. The
    // setters call this before they enter the guarded server call, so a record is serialised even
    // when no database is attached.
    QVX_CProjectSerializationCOM stream;
    record.serialize(stream);
    return std::move(*stream.getArray());
}

// Reads `record` from the server's values; true when every value was there.
template <typename ProjectRecord>
bool read_record(Record values, ProjectRecord& record) {
    // The stream takes the values over, which is why they come in by value: a caller hands in a
    // server answer directly or moves its own record, and must not read that record afterwards.
    QVX_CProjectSerializationCOM stream(std::move(values));
    return record.deserialize(stream);
}

// Appends the records of a server list to `target` in order; stops at the first that does not read, the
// ones before it staying in the target.
template <typename ProjectRecord>
bool read_records(RecordList list, std::vector<ProjectRecord>& target) {
    // The list is this function's own copy, so each element can be moved from. An empty list runs
    // no pass and counts as read.
    for (Record& values : list) {
        // A fresh record for each element keeps fields of the previous one from showing through.
        // With three elements of which the second lacks a value, the target gains the first, the
        // third is never looked at and the result is false.
        ProjectRecord record;
        if (!read_record(std::move(values), record)) {
            return false;
        }
        target.push_back(record);
    }
    return true;
}

// Appends the names of a server name list to `target`; a value that is no text throws, the names before
// it staying in the target.
void read_names(Record values, QStringList& target) {
    QVX_CProjectSerializationCOM stream(std::move(values));
    QString name;
    // The end of the values is the normal way out: for two names, two reads append and the third
    // returns false. An empty list therefore appends nothing and is no error.
    while (stream.readString(name)) {
        target.append(name);
    }
}

// Replaces `names` by the names that `call` gets from the server; false with no database or on failure,
// the names read before a failure staying.
template <typename Call>
bool names_from(const std::shared_ptr<ProjectInterface>& project, QStringList& names, Call call) {
    // Clearing comes before the guarded call, so the old names are gone even when no database is
    // attached and the call never runs.
    names.clear();
    // Success means that the server call and the reading ran through without a failure. An empty
    // answer is a success too, so callers tell "no names" from "not read" by the result and not by
    // the list.
    return completes(project, [&](ProjectInterface& server) { read_names(call(server), names); });
}

// Appends the records of the list that `call` gets from the server to `target`; false with no database or
// on failure, the records read before the failure staying.
template <typename ProjectRecord, typename Call>
bool records_from(const std::shared_ptr<ProjectInterface>& project, std::vector<ProjectRecord>& target, Call call) {
    // `answer` is used here and not `completes`, because a record that comes up short makes
    // `read_records` return false without throwing, and that false has to reach the caller.
    return answer(project, false, [&](ProjectInterface& server) { return read_records(call(server), target); });
}

}  // namespace

bool QVX_CProjectCOMDB::setProjectData(const QVX_CProjectData& record) {
    const Record values = values_of(record);
    return completes(project_, [&](ProjectInterface& server) { server.setProjectData(values); });
}

bool QVX_CProjectCOMDB::getProjectData(QVX_CProjectData& record) {
    return answer(project_, false, [&](ProjectInterface& server) {
        Record values;
        // The server's answer is tested first: when it is 0 the values are not read and `record`
        // keeps what it held. The values may be moved only after the server has filled them, which
        // the order of the two operands guarantees.
        return server.getProjectData(values) != 0 && read_record(std::move(values), record);
    });
}

bool QVX_CProjectCOMDB::getDwgNames(QStringList& names) {
    return names_from(project_, names, [](ProjectInterface& server) { return server.getDwgNames(); });
}

bool QVX_CProjectCOMDB::getLayoutHandles(int drawing_id, QStringList& handles) {
    return names_from(project_, handles, [&](ProjectInterface& server) { return server.getLayoutHandles(drawing_id); });
}

bool QVX_CProjectCOMDB::setDrawingData(const QVX_CDrawingData& record) {
    const Record values = values_of(record);
    return completes(project_, [&](ProjectInterface& server) { server.setDrawingData(values); });
}

bool QVX_CProjectCOMDB::getDrawingData(int plan_id, QVX_CDrawingData& record) {
    // The server gives no separate found flag here. The result rests on whether the returned
    // values suffice for the record, so an answer with too few values gives false just as a failed
    // call does.
    return answer(project_, false,
                  [&](ProjectInterface& server) { return read_record(server.getDrawingData(plan_id), record); });
}

bool QVX_CProjectCOMDB::setIndexData(int plan_id, const QVX_CIndexData& record) {
    const Record values = values_of(record);
    return completes(project_, [&](ProjectInterface& server) { server.setIndexData(plan_id, values); });
}

bool QVX_CProjectCOMDB::getIndexData(int plan_id, const QString& index, QVX_CIndexData& record) {
    return answer(project_, false,
                  [&](ProjectInterface& server) { return read_record(server.getIndexData(plan_id, index), record); });
}

bool QVX_CProjectCOMDB::getAllIndex(int plan_id, QStringList& indices) {
    return names_from(project_, indices, [&](ProjectInterface& server) { return server.getAllIndex(plan_id); });
}

bool QVX_CProjectCOMDB::deleteIndizes(int plan_id) {
    return completes(project_, [&](ProjectInterface& server) { server.deleteIndizes(plan_id); });
}

bool QVX_CProjectCOMDB::getEbtArray(std::vector<QVX_CEbtData>& parts) {
    // `records_from` appends, so the vector is emptied first. Doing it ahead of the call also
    // means that no rows of an earlier query survive when there is no database; after a failure
    // midway the vector holds just the records read before it.
    parts.clear();
    return records_from(project_, parts, [](ProjectInterface& server) { return server.getEbtArray(); });
}

bool QVX_CProjectCOMDB::getEbtArray(int plan_id, std::vector<QVX_CEbtData>& parts) {
    parts.clear();
    return records_from(project_, parts, [&](ProjectInterface& server) { return server.getEbtArray(plan_id); });
}

bool QVX_CProjectCOMDB::getEbtArrayQuant(std::vector<QVX_CEbtData>& parts) {
    parts.clear();
    return records_from(project_, parts, [](ProjectInterface& server) { return server.getEbtArrayQuant(); });
}

int QVX_CProjectCOMDB::getDwgId(const QString& key) {
    // -1 stands for no database or a failed call; any other value is the server's own answer,
    // passed on unchanged. The other methods here that return an id follow the same rule, so
    // callers must test for -1 before they use the number.
    return answer(project_, -1, [&](ProjectInterface& server) { return server.getDwgId(key); });
}

int QVX_CProjectCOMDB::setDwgname(const QString& name) {
    return answer(project_, -1, [&](ProjectInterface& server) { return server.setDwgname(name); });
}

bool QVX_CProjectCOMDB::deleteDwg(int drawing_id) {
    return completes(project_, [&](ProjectInterface& server) { server.deleteDwg(drawing_id); });
}

bool QVX_CProjectCOMDB::deleteDrawings(int drawing_id) {
    return completes(project_, [&](ProjectInterface& server) { server.deleteDrawings(drawing_id); });
}

int QVX_CProjectCOMDB::getPlanId(int drawing_id, const QString& handle) {
    return answer(project_, -1, [&](ProjectInterface& server) { return server.getPlanId(drawing_id, handle); });
}

int QVX_CProjectCOMDB::getIndex(int plan_id, const QString& index) {
    return answer(project_, -1, [&](ProjectInterface& server) { return server.getIndex(plan_id, index); });
}

int QVX_CProjectCOMDB::getIndexArray(int plan_id, QStringList& indices) {
    // The count is taken from the list after reading, so 0 means that the server had no entries
    // and -1 that the reading failed. On -1 the list may still hold the names read before the
    // failure.
    const bool read =
        names_from(project_, indices, [&](ProjectInterface& server) { return server.getIndexArray(plan_id); });
    return read ? static_cast<int>(indices.size()) : -1;
}

int QVX_CProjectCOMDB::setEbtData(const QVX_CEbtData& record) {
    const Record values = values_of(record);
    return answer(project_, -1, [&](ProjectInterface& server) { return server.setEbtData(values); });
}

bool QVX_CProjectCOMDB::setEbtRef(int part_id, int plan_id, const QVX_CEbtData& record) {
    const Record values = values_of(record);
    // The server takes the plan before the part, the reverse of this method's own parameters. Both
    // are plain integers, so the compiler would not notice if the two were swapped.
    return completes(project_, [&](ProjectInterface& server) { server.setEbtRef(plan_id, part_id, values); });
}

void QVX_CProjectCOMDB::updateTbEbt() {
    // The method returns nothing, so the outcome of the guarded call is dropped and a failure
    // leaves no sign for the caller.
    completes(project_, [](ProjectInterface& server) { server.updateTbEbt(); });
}

bool QVX_CProjectCOMDB::deleteMountParts(int plan_id) {
    return completes(project_, [&](ProjectInterface& server) { server.deleteMountParts(plan_id); });
}

int QVX_CProjectCOMDB::getEbtId(const QString& position) {
    return answer(project_, -1, [&](ProjectInterface& server) { return server.getEbtId(position); });
}

bool QVX_CProjectCOMDB::removeEbt(const QString& position) {
    return completes(project_, [&](ProjectInterface& server) { server.removeEbt(position); });
}

bool QVX_CProjectCOMDB::removeEbtRefData(int plan_id, int part_id) {
    return completes(project_, [&](ProjectInterface& server) { server.removeEbtRefData(plan_id, part_id); });
}

bool QVX_CProjectCOMDB::isUsedEbt(const QString& position) {
    // False covers both the server's 0 and the case that it could not be asked, so a caller cannot
    // tell an unused position from a missing database by this result alone.
    return answer(project_, false, [&](ProjectInterface& server) { return server.isUsedEbt(position) != 0; });
}

bool QVX_CProjectCOMDB::removeIndexData(int plan_id, const QString& index) {
    return completes(project_, [&](ProjectInterface& server) { server.removeIndexData(plan_id, index); });
}

bool QVX_CProjectCOMDB::clearUnusedIndexData(int plan_id, const QStringList& kept) {
    // `kept` goes to the server as it is. An empty list is no special case here: the call is still
    // made.
    return completes(project_, [&](ProjectInterface& server) { server.clearUnusedIndexData(plan_id, kept); });
}

bool QVX_CProjectCOMDB::clearUnusedEbtRef(int plan_id, const QStringList& kept) {
    return completes(project_, [&](ProjectInterface& server) { server.clearUnusedEbtRef(plan_id, kept); });
}

int QVX_CProjectCOMDB::setKOLTName(int drawing_id, const QString& name, const QString& text) {
    return answer(project_, -1, [&](ProjectInterface& server) { return server.setKOLTName(drawing_id, name, text); });
}

bool QVX_CProjectCOMDB::getKOLTNames(int drawing_id, QStringList& names) {
    return names_from(project_, names, [&](ProjectInterface& server) { return server.getKOLTNames(drawing_id); });
}

int QVX_CProjectCOMDB::getKOLTID(int drawing_id, const QString& name) {
    return answer(project_, -1, [&](ProjectInterface& server) { return server.getKOLTID(drawing_id, name); });
}

bool QVX_CProjectCOMDB::deleteKolt(int steel_list_id) {
    return completes(project_, [&](ProjectInterface& server) { server.deleteKolt(steel_list_id); });
}

bool QVX_CProjectCOMDB::setRCData(int steel_list_id, const QVX_CRCData& record) {
    const Record values = values_of(record);
    return completes(project_, [&](ProjectInterface& server) { server.setRCData(steel_list_id, values); });
}

bool QVX_CProjectCOMDB::getRCDataArray(QVX_CRCData::RCtype type, std::vector<QVX_CRCData>& rows) {
    rows.clear();
    // The server interface takes the type as a plain integer, so the numeric values of the
    // enumeration are part of what both sides agree on; renumbering them would change which rows
    // are asked for.
    return records_from(project_, rows, [&](ProjectInterface& server) { return server.getRCDataArray(int(type)); });
}

bool QVX_CProjectCOMDB::getRCDataArray(int steel_list_id, QVX_CRCData::RCtype type, std::vector<QVX_CRCData>& rows) {
    rows.clear();
    return records_from(project_, rows,
                        [&](ProjectInterface& server) { return server.getRCDataArray(steel_list_id, int(type)); });
}

bool QVX_CProjectCOMDB::deleteRCData(int steel_list_id) {
    return completes(project_, [&](ProjectInterface& server) { server.deleteRCData(steel_list_id); });
}

int QVX_CProjectCOMDB::setConDevData(const QVX_CConDevData& record) {
    const Record values = values_of(record);
    return answer(project_, -1, [&](ProjectInterface& server) { return server.setConDevData(values); });
}

bool QVX_CProjectCOMDB::setConDevRev(int steel_list_id, int device_id, int quantity) {
    // The server expects the device before the steel list, while this method takes the steel list
    // first. Keep the exchange when editing, since all three arguments are integers and a mix-up
    // would still compile.
    return completes(project_,
                     [&](ProjectInterface& server) { server.setConDevRev(device_id, steel_list_id, quantity); });
}

bool QVX_CProjectCOMDB::getConDevRef(int steel_list_id, QVX_CConDevData::ConDevType type,
                                     std::vector<QVX_CConDevData>& devices) {
    devices.clear();
    return records_from(project_, devices,
                        [&](ProjectInterface& server) { return server.getConDevRef(steel_list_id, int(type)); });
}

bool QVX_CProjectCOMDB::deleteConDevRef(int steel_list_id) {
    return completes(project_, [&](ProjectInterface& server) { server.deleteConDevRef(steel_list_id); });
}

bool QVX_CProjectCOMDB::getConDevArrayQuant(std::vector<QVX_CConDevData>& devices) {
    devices.clear();
    return records_from(project_, devices, [](ProjectInterface& server) { return server.getConDevArrayQuant(); });
}

int QVX_CProjectCOMDB::setDozeData(const QVX_CDozeData& record) {
    const Record values = values_of(record);
    return answer(project_, -1, [&](ProjectInterface& server) { return server.setDozeData(values); });
}

int QVX_CProjectCOMDB::isDozeUsed(const QString& name) {
    // The server's answer is reduced to 1 or 0, so a true that arrives as -1 becomes 1 and callers
    // may compare with 1. No database and a failed call give 0 as well.
    return answer(project_, 0, [&](ProjectInterface& server) { return server.isDozeUsed(name) != 0 ? 1 : 0; });
}

int QVX_CProjectCOMDB::getDozeData(const QString& name, QVX_CDozeData& record) {
    return answer(project_, -1, [&](ProjectInterface& server) {
        // The server writes into the stream's own array, and the record is then read from that
        // same stream. The call must therefore come before `deserialize`, which would otherwise
        // find no values.
        QVX_CProjectSerializationCOM stream;
        const int value = server.getDozeData(name, *stream.getArray());
        // The server's number counts only when the record could be read as well; with values
        // missing, the result is -1 whatever the server returned.
        return record.deserialize(stream) ? value : -1;
    });
}

int QVX_CProjectCOMDB::getDozeNames(QStringList& names) {
    const bool read = names_from(project_, names, [](ProjectInterface& server) { return server.getDozeNames(); });
    // Unlike `getIndexArray`, a failure gives 0 here, the same as an empty list. If reading fails
    // after two names, the list holds those two while the result is 0, so the result and the size
    // of the list can differ.
    return read ? static_cast<int>(names.size()) : 0;
}

int QVX_CProjectCOMDB::delDoze(const QString& name) {
    // The result carries the server's own answer: 1 when it reports a nonzero value, 0 when it
    // reports 0 or could not be asked.
    return answer(project_, 0, [&](ProjectInterface& server) { return server.delDoze(name) != 0 ? 1 : 0; });
}

int QVX_CProjectCOMDB::setDirorDataBar(int mesh_id, const QVX_CDirorBarData& bar, const QString& name) {
    const Record values = values_of(bar);
    // There are three outcomes: 1 or 0 for the server's yes or no, and -1 when the call did not go
    // through. `setDirorDataBars` recognises a failure by this -1, so the fallback must stay
    // distinct from both answers.
    return answer(project_, -1,
                  [&](ProjectInterface& server) { return server.setDirorDataBar(mesh_id, values, name) != 0 ? 1 : 0; });
}

int QVX_CProjectCOMDB::setDirorDataBars(int mesh_id, const std::vector<QVX_CDirorBarData>& bars, const QString& name) {
    // Every bar is sent, also after one failed; one failure is the answer for all of them.
    int result = 0;
    // The failure is remembered apart from `result`, which each pass overwrites. For the answers
    // 1, -1, 1 the last result is 1, yet the method returns -1.
    bool any_failed = false;
    for (const QVX_CDirorBarData& bar : bars) {
        result = setDirorDataBar(mesh_id, bar, name);
        any_failed = any_failed || result == -1;
    }
    // Without a failure the answer for the last bar stands for the whole list: 1 then 0 gives 0,
    // and 0 then 1 gives 1. An empty list sends nothing and returns 0.
    return any_failed ? -1 : result;
}

int QVX_CProjectCOMDB::setDirorDataHead(const QString& name, bool* flag, double x, double y, int n,
                                        const QString& text) {
    // The flag is optional: a null pointer is sent as 0, like a false one, and is never
    // dereferenced because the pointer is tested first. The server takes the flag as a short, not
    // as a bool.
    const short sent_flag = flag && *flag ? 1 : 0;
    return answer(project_, -1,
                  [&](ProjectInterface& server) { return server.setDirorDataHead(name, sent_flag, x, y, n, text); });
}

int QVX_CProjectCOMDB::isDirorUsed(const QString& name) {
    return answer(project_, 0, [&](ProjectInterface& server) { return server.isDirorUsed(name) != 0 ? 1 : 0; });
}

int QVX_CProjectCOMDB::getDirorDataBars(int mesh_id, std::vector<QVX_CDirorBarData>& bars) {
    return records_from(project_, bars, [&](ProjectInterface& server) { return server.getDirorDataBars(mesh_id); }) ? 1
                                                                                                                    : 0;
}

int QVX_CProjectCOMDB::getDirorDataHead(const QString& name, bool& flag, double& x, double& y, int& n, QString& text) {
    return answer(project_, -1, [&](ProjectInterface& server) {
        // The flag, the number and the text are received in locals and handed over after the call
        // returns. If it throws, the caller's `flag`, `n` and `text` keep their old values and the
        // result is -1; `x` and `y` are passed to the server directly.
        short read_flag = 0;
        int read_n = 0;
        QString read_text;
        const int value = server.getDirorDataHead(name, read_flag, x, y, read_n, read_text);
        text = read_text;
        // Any nonzero short counts as true, so 1 and -1 both set the flag.
        flag = read_flag != 0;
        n = read_n;
        return value;
    });
}

int QVX_CProjectCOMDB::getDirorNames(QStringList& names) {
    const bool read = names_from(project_, names, [](ProjectInterface& server) { return server.getDirorNames(); });
    return read ? static_cast<int>(names.size()) : 0;
}

int QVX_CProjectCOMDB::delDiror(const QString& name) {
    // Here 1 says that the call went through, not that a record of this name existed; `delDoze`
    // differs in that it reports what the server answered.
    return completes(project_, [&](ProjectInterface& server) { server.delDiror(name); }) ? 1 : 0;
}

int QVX_CProjectCOMDB::getSCPostype(QVX_CSCPostype& record) {
    return answer(project_, 0, [&](ProjectInterface& server) {
        QVX_CProjectSerializationCOM stream;
        const short flag = server.getSCPostype(*stream.getArray());
        // The flag widens with its sign: the server's true (-1) stays -1.
        return record.deserialize(stream) ? static_cast<int>(flag) : 0;
    });
}

int QVX_CProjectCOMDB::setSCPostype(const QVX_CSCPostype& record) {
    const Record values = values_of(record);
    return completes(project_, [&](ProjectInterface& server) { server.setSCPostype(values); }) ? 1 : 0;
}

int QVX_CProjectCOMDB::setSCData(int steel_list_id, const QVX_CSCData& record) {
    const Record values = values_of(record);
    return completes(project_, [&](ProjectInterface& server) { server.setSCData(steel_list_id, values); }) ? 1 : 0;
}

int QVX_CProjectCOMDB::getSCData(int steel_list_id, std::vector<QVX_CSCData>& items) {
    // Emptied first because the rows are appended. A result of 0 can still leave the items read
    // before the failure in the vector.
    items.clear();
    return records_from(project_, items, [&](ProjectInterface& server) { return server.getSCData(steel_list_id); }) ? 1
                                                                                                                    : 0;
}

int QVX_CProjectCOMDB::setSCBoltData(int steel_list_id, const QVX_CBoltData& record) {
    const Record values = values_of(record);
    return completes(project_, [&](ProjectInterface& server) { server.setSCBoltData(steel_list_id, values); }) ? 1 : 0;
}

int QVX_CProjectCOMDB::getSCBoltData(int steel_list_id, std::vector<QVX_CBoltData>& bolts) {
    bolts.clear();
    return records_from(project_, bolts, [&](ProjectInterface& server) { return server.getSCBoltData(steel_list_id); })
               ? 1
               : 0;
}

int QVX_CProjectCOMDB::deleteSCRecords(int steel_list_id) {
    return completes(project_, [&](ProjectInterface& server) { server.deleteSCRecords(steel_list_id); }) ? 1 : 0;
}

int QVX_CProjectCOMDB::deleteBoltRecords(int steel_list_id) {
    return completes(project_, [&](ProjectInterface& server) { server.deleteBoltRecords(steel_list_id); }) ? 1 : 0;
}

int QVX_CProjectCOMDB::deleteScSumRecords(int steel_list_id) {
    return completes(project_, [&](ProjectInterface& server) { server.deleteScSumRecords(steel_list_id); }) ? 1 : 0;
}

int QVX_CProjectCOMDB::setSCSumData(int steel_list_id, const QVX_CSCSumData& record) {
    const Record values = values_of(record);
    return completes(project_, [&](ProjectInterface& server) { server.setSCSumData(steel_list_id, values); }) ? 1 : 0;
}

int QVX_CProjectCOMDB::getSCSumData(int steel_list_id, QVX_CSCSumData& record) {
    return answer(project_, 0, [&](ProjectInterface& server) {
        // The inner 1 or 0 tells whether the values filled the record; the outer 0 stands in when
        // there is no database or the call fails, so the caller sees one and the same 0 for all of
        // these.
        return read_record(server.getSCSumData(steel_list_id), record) ? 1 : 0;
    });
}
