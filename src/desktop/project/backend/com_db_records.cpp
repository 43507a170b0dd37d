// The record operations of the project database object: each turns its arguments into server values,
// makes one server call and turns the answer into its result.

#include <qvx/project/com_db.h>
#include <qvx/project/com_serialization.h>
#include <qvx/project/server/interfaces.h>

#include "guarded_call.h"

using namespace qvx::project::server;
using qvx::project::attempt;

namespace {

// The values of a record, as they go to the server.
template <typename ProjectRecord>
Record values_of(const ProjectRecord& record) {
    QVX_CProjectSerializationCOM stream;
    record.serialize(stream);
    return std::move(*stream.getArray());
}

// Reads `record` from the server's values; true when every value was there.
template <typename ProjectRecord>
bool read_record(Record values, ProjectRecord& record) {
    QVX_CProjectSerializationCOM stream(std::move(values));
    return record.deserialize(stream);
}

// Appends the records of a server list to `target` in order; stops at the first that does not read, the
// ones before it staying in the target.
template <typename ProjectRecord>
bool read_records(RecordList list, std::vector<ProjectRecord>& target) {
    for (Record& values : list) {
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
    while (stream.readString(name)) {
        target.append(name);
    }
}

}  // namespace

bool QVX_CProjectCOMDB::setProjectData(const QVX_CProjectData& record) {
    const Record values = values_of(record);
    return project_ && attempt(false, [&] {
               project_->setProjectData(values);
               return true;
           });
}

bool QVX_CProjectCOMDB::getProjectData(QVX_CProjectData& record) {
    return project_ && attempt(false, [&] {
               Record values;
               return project_->getProjectData(values) != 0 && read_record(std::move(values), record);
           });
}

bool QVX_CProjectCOMDB::getDwgNames(QStringList& names) {
    names.clear();
    return project_ && attempt(false, [&] {
               read_names(project_->getDwgNames(), names);
               return true;
           });
}

bool QVX_CProjectCOMDB::getLayoutHandles(int drawing_id, QStringList& handles) {
    handles.clear();
    return project_ && attempt(false, [&] {
               read_names(project_->getLayoutHandles(drawing_id), handles);
               return true;
           });
}

bool QVX_CProjectCOMDB::setDrawingData(const QVX_CDrawingData& record) {
    const Record values = values_of(record);
    return project_ && attempt(false, [&] {
               project_->setDrawingData(values);
               return true;
           });
}

bool QVX_CProjectCOMDB::getDrawingData(int plan_id, QVX_CDrawingData& record) {
    return project_ && attempt(false, [&] { return read_record(project_->getDrawingData(plan_id), record); });
}

bool QVX_CProjectCOMDB::setIndexData(int plan_id, const QVX_CIndexData& record) {
    const Record values = values_of(record);
    return project_ && attempt(false, [&] {
               project_->setIndexData(plan_id, values);
               return true;
           });
}

bool QVX_CProjectCOMDB::getIndexData(int plan_id, const QString& index, QVX_CIndexData& record) {
    return project_ &&
           attempt(false, [&] { return read_record(project_->getIndexData(plan_id, index), record); });
}

bool QVX_CProjectCOMDB::getAllIndex(int plan_id, QStringList& indices) {
    indices.clear();
    return project_ && attempt(false, [&] {
               read_names(project_->getAllIndex(plan_id), indices);
               return true;
           });
}

bool QVX_CProjectCOMDB::deleteIndizes(int plan_id) {
    return project_ && attempt(false, [&] {
               project_->deleteIndizes(plan_id);
               return true;
           });
}

bool QVX_CProjectCOMDB::getEbtArray(std::vector<QVX_CEbtData>& parts) {
    parts.clear();
    return project_ && attempt(false, [&] { return read_records(project_->getEbtArray(), parts); });
}

bool QVX_CProjectCOMDB::getEbtArray(int plan_id, std::vector<QVX_CEbtData>& parts) {
    parts.clear();
    return project_ && attempt(false, [&] { return read_records(project_->getEbtArray(plan_id), parts); });
}

bool QVX_CProjectCOMDB::getEbtArrayQuant(std::vector<QVX_CEbtData>& parts) {
    parts.clear();
    return project_ && attempt(false, [&] { return read_records(project_->getEbtArrayQuant(), parts); });
}

int QVX_CProjectCOMDB::getDwgId(const QString& key) {
    return project_ ? attempt(-1, [&] { return project_->getDwgId(key); }) : -1;
}

int QVX_CProjectCOMDB::setDwgname(const QString& name) {
    return project_ ? attempt(-1, [&] { return project_->setDwgname(name); }) : -1;
}

bool QVX_CProjectCOMDB::deleteDwg(int drawing_id) {
    return project_ && attempt(false, [&] {
               project_->deleteDwg(drawing_id);
               return true;
           });
}

bool QVX_CProjectCOMDB::deleteDrawings(int drawing_id) {
    return project_ && attempt(false, [&] {
               project_->deleteDrawings(drawing_id);
               return true;
           });
}

int QVX_CProjectCOMDB::getPlanId(int drawing_id, const QString& handle) {
    return project_ ? attempt(-1, [&] { return project_->getPlanId(drawing_id, handle); }) : -1;
}

int QVX_CProjectCOMDB::getIndex(int plan_id, const QString& index) {
    return project_ ? attempt(-1, [&] { return project_->getIndex(plan_id, index); }) : -1;
}

int QVX_CProjectCOMDB::getIndexArray(int plan_id, QStringList& indices) {
    indices.clear();
    return project_ ? attempt(-1, [&] {
        read_names(project_->getIndexArray(plan_id), indices);
        return static_cast<int>(indices.size());
    })
                    : -1;
}

int QVX_CProjectCOMDB::setEbtData(const QVX_CEbtData& record) {
    const Record values = values_of(record);
    return project_ ? attempt(-1, [&] { return project_->setEbtData(values); }) : -1;
}

bool QVX_CProjectCOMDB::setEbtRef(int part_id, int plan_id, const QVX_CEbtData& record) {
    const Record values = values_of(record);
    return project_ && attempt(false, [&] {
               project_->setEbtRef(plan_id, part_id, values);
               return true;
           });
}

void QVX_CProjectCOMDB::updateTbEbt() {
    if (project_) {
        attempt(0, [&] {
            project_->updateTbEbt();
            return 0;
        });
    }
}

bool QVX_CProjectCOMDB::deleteMountParts(int plan_id) {
    return project_ && attempt(false, [&] {
               project_->deleteMountParts(plan_id);
               return true;
           });
}

int QVX_CProjectCOMDB::getEbtId(const QString& position) {
    return project_ ? attempt(-1, [&] { return project_->getEbtId(position); }) : -1;
}

bool QVX_CProjectCOMDB::removeEbt(const QString& position) {
    return project_ && attempt(false, [&] {
               project_->removeEbt(position);
               return true;
           });
}

bool QVX_CProjectCOMDB::removeEbtRefData(int plan_id, int part_id) {
    return project_ && attempt(false, [&] {
               project_->removeEbtRefData(plan_id, part_id);
               return true;
           });
}

bool QVX_CProjectCOMDB::isUsedEbt(const QString& position) {
    return project_ && attempt(false, [&] { return project_->isUsedEbt(position) != 0; });
}

bool QVX_CProjectCOMDB::removeIndexData(int plan_id, const QString& index) {
    return project_ && attempt(false, [&] {
               project_->removeIndexData(plan_id, index);
               return true;
           });
}

bool QVX_CProjectCOMDB::clearUnusedIndexData(int plan_id, const QStringList& kept) {
    return project_ && attempt(false, [&] {
               project_->clearUnusedIndexData(plan_id, kept);
               return true;
           });
}

bool QVX_CProjectCOMDB::clearUnusedEbtRef(int plan_id, const QStringList& kept) {
    return project_ && attempt(false, [&] {
               project_->clearUnusedEbtRef(plan_id, kept);
               return true;
           });
}

int QVX_CProjectCOMDB::setKOLTName(int drawing_id, const QString& name, const QString& text) {
    return project_ ? attempt(-1, [&] { return project_->setKOLTName(drawing_id, name, text); }) : -1;
}

bool QVX_CProjectCOMDB::getKOLTNames(int drawing_id, QStringList& names) {
    names.clear();
    return project_ && attempt(false, [&] {
               read_names(project_->getKOLTNames(drawing_id), names);
               return true;
           });
}

int QVX_CProjectCOMDB::getKOLTID(int drawing_id, const QString& name) {
    return project_ ? attempt(-1, [&] { return project_->getKOLTID(drawing_id, name); }) : -1;
}

bool QVX_CProjectCOMDB::deleteKolt(int steel_list_id) {
    return project_ && attempt(false, [&] {
               project_->deleteKolt(steel_list_id);
               return true;
           });
}

bool QVX_CProjectCOMDB::setRCData(int steel_list_id, const QVX_CRCData& record) {
    const Record values = values_of(record);
    return project_ && attempt(false, [&] {
               project_->setRCData(steel_list_id, values);
               return true;
           });
}

bool QVX_CProjectCOMDB::getRCDataArray(QVX_CRCData::RCtype type, std::vector<QVX_CRCData>& rows) {
    rows.clear();
    return project_ && attempt(false, [&] { return read_records(project_->getRCDataArray(int(type)), rows); });
}

bool QVX_CProjectCOMDB::getRCDataArray(int steel_list_id, QVX_CRCData::RCtype type, std::vector<QVX_CRCData>& rows) {
    rows.clear();
    return project_ &&
           attempt(false, [&] { return read_records(project_->getRCDataArray(steel_list_id, int(type)), rows); });
}

bool QVX_CProjectCOMDB::deleteRCData(int steel_list_id) {
    return project_ && attempt(false, [&] {
               project_->deleteRCData(steel_list_id);
               return true;
           });
}

int QVX_CProjectCOMDB::setConDevData(const QVX_CConDevData& record) {
    const Record values = values_of(record);
    return project_ ? attempt(-1, [&] { return project_->setConDevData(values); }) : -1;
}

bool QVX_CProjectCOMDB::setConDevRev(int steel_list_id, int device_id, int quantity) {
    return project_ && attempt(false, [&] {
               project_->setConDevRev(device_id, steel_list_id, quantity);
               return true;
           });
}

bool QVX_CProjectCOMDB::getConDevRef(int steel_list_id, QVX_CConDevData::ConDevType type,
                                     std::vector<QVX_CConDevData>& devices) {
    devices.clear();
    return project_ &&
           attempt(false, [&] { return read_records(project_->getConDevRef(steel_list_id, int(type)), devices); });
}

bool QVX_CProjectCOMDB::deleteConDevRef(int steel_list_id) {
    return project_ && attempt(false, [&] {
               project_->deleteConDevRef(steel_list_id);
               return true;
           });
}

bool QVX_CProjectCOMDB::getConDevArrayQuant(std::vector<QVX_CConDevData>& devices) {
    devices.clear();
    return project_ && attempt(false, [&] { return read_records(project_->getConDevArrayQuant(), devices); });
}

int QVX_CProjectCOMDB::setDozeData(const QVX_CDozeData& record) {
    const Record values = values_of(record);
    return project_ ? attempt(-1, [&] { return project_->setDozeData(values); }) : -1;
}

int QVX_CProjectCOMDB::isDozeUsed(const QString& name) {
    return project_ ? attempt(0, [&] { return project_->isDozeUsed(name) != 0 ? 1 : 0; }) : 0;
}

int QVX_CProjectCOMDB::getDozeData(const QString& name, QVX_CDozeData& record) {
    return project_ ? attempt(-1, [&] {
        QVX_CProjectSerializationCOM stream;
        const int value = project_->getDozeData(name, *stream.getArray());
        return record.deserialize(stream) ? value : -1;
    })
                    : -1;
}

int QVX_CProjectCOMDB::getDozeNames(QStringList& names) {
    names.clear();
    return project_ ? attempt(0, [&] {
        read_names(project_->getDozeNames(), names);
        return static_cast<int>(names.size());
    })
                    : 0;
}

int QVX_CProjectCOMDB::delDoze(const QString& name) {
    return project_ ? attempt(0, [&] { return project_->delDoze(name) != 0 ? 1 : 0; }) : 0;
}

int QVX_CProjectCOMDB::setDirorDataBar(int mesh_id, const QVX_CDirorBarData& bar, const QString& name) {
    const Record values = values_of(bar);
    return project_ ? attempt(-1, [&] { return project_->setDirorDataBar(mesh_id, values, name) != 0 ? 1 : 0; })
                    : -1;
}

int QVX_CProjectCOMDB::setDirorDataBars(int mesh_id, const std::vector<QVX_CDirorBarData>& bars,
                                        const QString& name) {
    // Every bar is sent, also after one failed; one failure is the answer for all of them.
    int result = 0;
    bool any_failed = false;
    for (const QVX_CDirorBarData& bar : bars) {
        result = setDirorDataBar(mesh_id, bar, name);
        any_failed = any_failed || result == -1;
    }
    return any_failed ? -1 : result;
}

int QVX_CProjectCOMDB::setDirorDataHead(const QString& name, bool* flag, double x, double y, int n,
                                        const QString& text) {
    const short sent_flag = flag && *flag ? 1 : 0;
    return project_ ? attempt(-1, [&] { return project_->setDirorDataHead(name, sent_flag, x, y, n, text); }) : -1;
}

int QVX_CProjectCOMDB::isDirorUsed(const QString& name) {
    return project_ ? attempt(0, [&] { return project_->isDirorUsed(name) != 0 ? 1 : 0; }) : 0;
}

int QVX_CProjectCOMDB::getDirorDataBars(int mesh_id, std::vector<QVX_CDirorBarData>& bars) {
    return project_ ? attempt(0, [&] { return read_records(project_->getDirorDataBars(mesh_id), bars) ? 1 : 0; })
                    : 0;
}

int QVX_CProjectCOMDB::getDirorDataHead(const QString& name, bool& flag, double& x, double& y, int& n,
                                        QString& text) {
    return project_ ? attempt(-1, [&] {
        short read_flag = 0;
        int read_n = 0;
        QString read_text;
        const int value = project_->getDirorDataHead(name, read_flag, x, y, read_n, read_text);
        text = read_text;
        flag = read_flag != 0;
        n = read_n;
        return value;
    })
                    : -1;
}

int QVX_CProjectCOMDB::getDirorNames(QStringList& names) {
    names.clear();
    return project_ ? attempt(0, [&] {
        read_names(project_->getDirorNames(), names);
        return static_cast<int>(names.size());
    })
                    : 0;
}

int QVX_CProjectCOMDB::delDiror(const QString& name) {
    return project_ ? attempt(0, [&] {
        project_->delDiror(name);
        return 1;
    })
                    : 0;
}

int QVX_CProjectCOMDB::getSCPostype(QVX_CSCPostype& record) {
    return project_ ? attempt(0, [&] {
        QVX_CProjectSerializationCOM stream;
        const short flag = project_->getSCPostype(*stream.getArray());
        // The flag widens with its sign: the server's true (-1) stays -1.
        return record.deserialize(stream) ? static_cast<int>(flag) : 0;
    })
                    : 0;
}

int QVX_CProjectCOMDB::setSCPostype(const QVX_CSCPostype& record) {
    const Record values = values_of(record);
    return project_ ? attempt(0, [&] {
        project_->setSCPostype(values);
        return 1;
    })
                    : 0;
}

int QVX_CProjectCOMDB::setSCData(int steel_list_id, const QVX_CSCData& record) {
    const Record values = values_of(record);
    return project_ ? attempt(0, [&] {
        project_->setSCData(steel_list_id, values);
        return 1;
    })
                    : 0;
}

int QVX_CProjectCOMDB::getSCData(int steel_list_id, std::vector<QVX_CSCData>& items) {
    items.clear();
    return project_ ? attempt(0, [&] { return read_records(project_->getSCData(steel_list_id), items) ? 1 : 0; })
                    : 0;
}

int QVX_CProjectCOMDB::setSCBoltData(int steel_list_id, const QVX_CBoltData& record) {
    const Record values = values_of(record);
    return project_ ? attempt(0, [&] {
        project_->setSCBoltData(steel_list_id, values);
        return 1;
    })
                    : 0;
}

int QVX_CProjectCOMDB::getSCBoltData(int steel_list_id, std::vector<QVX_CBoltData>& bolts) {
    bolts.clear();
    return project_
               ? attempt(0, [&] { return read_records(project_->getSCBoltData(steel_list_id), bolts) ? 1 : 0; })
               : 0;
}

int QVX_CProjectCOMDB::deleteSCRecords(int steel_list_id) {
    return project_ ? attempt(0, [&] {
        project_->deleteSCRecords(steel_list_id);
        return 1;
    })
                    : 0;
}

int QVX_CProjectCOMDB::deleteBoltRecords(int steel_list_id) {
    return project_ ? attempt(0, [&] {
        project_->deleteBoltRecords(steel_list_id);
        return 1;
    })
                    : 0;
}

int QVX_CProjectCOMDB::deleteScSumRecords(int steel_list_id) {
    return project_ ? attempt(0, [&] {
        project_->deleteScSumRecords(steel_list_id);
        return 1;
    })
                    : 0;
}

int QVX_CProjectCOMDB::setSCSumData(int steel_list_id, const QVX_CSCSumData& record) {
    const Record values = values_of(record);
    return project_ ? attempt(0, [&] {
        project_->setSCSumData(steel_list_id, values);
        return 1;
    })
                    : 0;
}

int QVX_CProjectCOMDB::getSCSumData(int steel_list_id, QVX_CSCSumData& record) {
    return project_ ? attempt(0, [&] { return read_record(project_->getSCSumData(steel_list_id), record) ? 1 : 0; })
                    : 0;
}
