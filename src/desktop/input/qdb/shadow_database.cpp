// The shadow database: opening it beside its QDB, registering ranges, reconciling, writing back and its flags.

#include "qvx/h/shadow_database.h"

#include <qvx/qt/file_names.h>
#include <sys/stat.h>

#include <QFile>
#include <algorithm>
#include <cstdlib>

#include "qdb/shadow_data.h"
#include "qvx/h/project_file.h"
#include "qvx/q/c_api.h"

using namespace qvx::h::qdb;

namespace {

const QString shadow_extension = QStringLiteral(".sdb");

// The flag records kept in the shadow itself, under one high key; any other low key n marks n active.
constexpr int flag_kwh = -999;
constexpr int modified_kwl = -999;
constexpr int exported_kwl = -998;
constexpr int open_status_bit = 2;

QString shadowFileName(int qdb) {
    const QString name = QString::fromUtf8(qvx_qdb_getname(qdb));
    return name.isEmpty() ? QString() : qvx_qt_changeExtension(name, shadow_extension, qvx_qt_as_written);
}

// Whether a file is open under `index` (the work database, index 0, is no file).
bool isOpen(int index) {
    return index > 0 && (qvx_qdb_status(index) & open_status_bit) != 0;
}

// Whether the QDB the shadow was opened on is still open under its index.
bool qdbOpen(const QVX_H_ShadowDatabaseData& data) {
    const Database* qdb = openDatabase(data.qdb_index);
    return isOpen(data.qdb_index) && qdb != nullptr && qdb->identity() == data.qdb_identity;
}

bool blocked() {
    return qvx_qdb_isblocked() != 0;
}

std::optional<QVX_H_FilePlace> placeOf(const QString& name) {
    struct stat status {};
    if (name.isEmpty() || ::stat(QFile::encodeName(name).constData(), &status) != 0)
        return std::nullopt;
    return QVX_H_FilePlace{status.st_dev, status.st_ino};
}

// The files the shadow stands on now; none when either cannot be found or read.
std::optional<QVX_H_StampOrigin> stampOrigin(const QVX_H_ShadowDatabaseData& data) {
    const Database* qdb = openDatabase(data.qdb_index);
    const Database* shadow = openDatabase(data.shadow_index);
    const auto qdb_place = placeOf(QString::fromUtf8(qvx_qdb_getname(data.qdb_index)));
    const auto shadow_place = placeOf(data.shadow_file_name);
    if (!qdb || !shadow || !qdb_place || !shadow_place)
        return std::nullopt;
    try {
        return QVX_H_StampOrigin{*qdb_place, *shadow_place, qdb->last_stamp(), shadow->last_stamp()};
    } catch (const qvx::q::StorageError&) {
        return std::nullopt;
    }
}

// Within one file stamps only grow, a removal's negative one included; one that went back tells of another file
// (an older copy, say) put in its place.
bool noStampWentBack(const QVX_H_ShadowDatabaseData& data, const QVX_H_StampOrigin& now) {
    const QVX_H_StampOrigin& before = *data.counters_origin;
    if (now.qdb_last_stamp < before.qdb_last_stamp || now.shadow_last_stamp < before.shadow_last_stamp)
        return false;
    const Database& qdb = *openDatabase(data.qdb_index);
    try {
        return std::all_of(data.update_counters.begin(), data.update_counters.end(), [&](const auto& noted) {
            return std::abs(qdb.stamp(noted.first)) >= std::abs(noted.second);
        });
    } catch (const qvx::q::StorageError&) {
        return false;
    }
}

// Stamps noted from one QDB say nothing of another's keys, nor of what another shadow holds: compared with
// them, a key of the other QDB could look unchanged, stay out of the shadow and then be overwritten or erased in
// the QDB by the write-back. The same files, reached by another name, keep them.
void forgetStampsOfOtherFiles(QVX_H_ShadowDatabaseData& data, bool shadow_created) {
    const auto now = stampOrigin(data);
    const bool same_files = !shadow_created && now && data.counters_origin &&
                            data.counters_origin->qdb == now->qdb && data.counters_origin->shadow == now->shadow &&
                            noStampWentBack(data, *now);
    if (!same_files)
        data.update_counters.clear();
    data.counters_origin = now;
}

// The shadow's own edits since it was opened raise its stamps; an older copy of it put back lowers them again.
void noteShadowStamp(QVX_H_ShadowDatabaseData& data) {
    const Database* shadow = openDatabase(data.shadow_index);
    if (!data.counters_origin || !shadow)
        return;
    try {
        data.counters_origin->shadow_last_stamp = shadow->last_stamp();
    } catch (const qvx::q::StorageError&) {
        data.counters_origin.reset();
    }
}

// Reading the QDB holds its file against the commits of the programs that write it until its transaction ends.
// Where this program has written nothing there since its last flush, the reads end here; its own pending writes
// stay for its flush, and hold the file until then, as any write does.
void letOthersWriteTheQdb(int qdb) {
    Database* database = openDatabase(qdb);
    if (!database)
        return;
    try {
        database->end_reads();
    } catch (const qvx::q::StorageError&) {  // the reads hold the file until the next flush, as before
    }
}

}  // namespace

QVX_H_ShadowSyncer* QVX_H_ShadowDatabaseData::registerSyncer(std::unique_ptr<QVX_H_ShadowSyncer> syncer) {
    const auto first =
        std::find_if(syncers.begin(), syncers.end(), [&](const auto& known) { return known->kwh() == syncer->kwh(); });
    if (first != syncers.end() && ((*first)->allKwh() || ((*first)->firstKwl() == syncer->firstKwl() &&
                                                          (*first)->lastKwl() == syncer->lastKwl())))
        return first->get();
    syncers.push_back(std::move(syncer));
    return syncers.back().get();
}

QVX_H_ShadowDatabase::QVX_H_ShadowDatabase() : data_(std::make_unique<QVX_H_ShadowDatabaseData>()) {}

QVX_H_ShadowDatabase::~QVX_H_ShadowDatabase() {
    close();
}

int QVX_H_ShadowDatabase::open(int qdb) {
    const QString name = shadowFileName(qdb);
    data_->shadow_file_name = name;
    if (name.isEmpty())
        return 0;
    const QByteArray utf8 = name.toUtf8();
    qvx_q_prepare_shadow_file(utf8.constData());
    if (qvx_qdb_use(qdb, 1) != 0)
        return 0;
    const bool existed = qvx_q_shadow_file_exists(utf8.constData()) > 0;
    checkQDB(name, !existed);
    qvx_qdb_use(qdb, -1);
    if (index() <= 0)
        return 0;
    data_->qdb_index = qdb;
    const Database* opened_qdb = openDatabase(qdb);
    data_->qdb_identity = opened_qdb != nullptr ? opened_qdb->identity() : 0;
    data_->shadow_index = index();
    forgetStampsOfOtherFiles(*data_, !existed);
    return existed ? 1 : 2;
}

int QVX_H_ShadowDatabase::reopen(int qdb) {
    if (open(qdb) == 0)
        return 0;
    data_->update_counters.clear();
    bool copied = true;
    for (const auto& syncer : data_->syncers)
        copied = syncer->qdb2shadow(data_->qdb_index, data_->shadow_index) && copied;
    letOthersWriteTheQdb(data_->qdb_index);
    return copied ? 1 : 0;
}

bool QVX_H_ShadowDatabase::close() {
    if (index() > 0) {
        noteShadowStamp(*data_);
        QVX_H_QDBDoc::close();
        qvx_q_prepare_shadow_file(data_->shadow_file_name.toUtf8().constData());
    }
    return true;
}

bool QVX_H_ShadowDatabase::exists(int qdb) {
    const QByteArray name = shadowFileName(qdb).toUtf8();
    qvx_q_prepare_shadow_file(name.constData());
    return !name.isEmpty() && qvx_q_shadow_file_exists(name.constData()) > 0;
}

bool QVX_H_ShadowDatabase::isa(int index) {
    return QString::fromUtf8(qvx_qdb_getname(index)).endsWith(shadow_extension);
}

QString QVX_H_ShadowDatabase::realName(int index) {
    return isa(index) ? qvx_qt_changeExtension(QString::fromUtf8(qvx_qdb_getname(index)), shadow_extension, qvx_qt_as_written) : QString();
}

bool QVX_H_ShadowDatabase::registerSync(QVX_H_ShadowSyncer* syncer) {
    return data_->registerSyncer(std::unique_ptr<QVX_H_ShadowSyncer>(syncer)) == syncer;
}

void QVX_H_ShadowDatabase::addSaveKwh(int kwh) {
    addSaveKwh(kwh, 0, -1);
}

void QVX_H_ShadowDatabase::addSaveKwh(int kwh, int kwl) {
    addSaveKwh(kwh, kwl, kwl);
}

void QVX_H_ShadowDatabase::addSaveKwh(int kwh, int first_kwl, int last_kwl) {
    registerSync(new QVX_H_ShadowSyncerBasic(data_.get(), kwh, first_kwl, last_kwl, false));
}

bool QVX_H_ShadowDatabase::qdb2shadow(int kwh, bool single) {
    return qdb2shadow(kwh, 0, -1, single);
}

bool QVX_H_ShadowDatabase::qdb2shadow(int kwh, int kwl, bool single) {
    return qdb2shadow(kwh, kwl, kwl, single);
}

bool QVX_H_ShadowDatabase::qdb2shadow(int kwh, int first_kwl, int last_kwl, bool single) {
    QVX_H_ShadowSyncer* syncer =
        data_->registerSyncer(std::make_unique<QVX_H_ShadowSyncerBasic>(data_.get(), kwh, first_kwl, last_kwl, single));
    if (!isOpen(index()) || !qdbOpen(*data_))
        return false;
    const bool copied = syncer->qdb2shadow(data_->qdb_index, data_->shadow_index);
    letOthersWriteTheQdb(data_->qdb_index);
    return copied;
}

bool QVX_H_ShadowDatabase::abgleich() {
    if (blocked() || !qdbOpen(*data_) || !isOpen(index()))
        return false;
    qvx_qdb_flush(data_->qdb_index);
    bool changed = false;
    for (const auto& syncer : data_->syncers)
        changed = syncer->update(data_->qdb_index, data_->shadow_index) || changed;
    letOthersWriteTheQdb(data_->qdb_index);
    return changed;
}

bool QVX_H_ShadowDatabase::save() {
    // A file opened under the QDB's index after the QDB was closed would take the shadow's ranges.
    if (!blocked() && !qdbOpen(*data_))
        return false;
    return writeBack(data_->qdb_index);
}

bool QVX_H_ShadowDatabase::saveTo(int index) {
    return writeBack(index);
}

bool QVX_H_ShadowDatabase::writeBack(int target) {
    if (blocked())
        return true;
    // Once the shadow is closed its index may name another file, and before it opens index 0 is the work
    // database: either would overwrite the target's ranges with records that are not the shadow's.
    if (!isOpen(index()))
        return false;
    bool written = true;
    for (const auto& syncer : data_->syncers)
        written = syncer->shadow2qdb(data_->shadow_index, target) && written;
    return written;
}

bool QVX_H_ShadowDatabase::save(QVX_H_ProjectFile* project) {
    if (project == nullptr || !isOpen(index()) || blocked())
        return false;
    // A range that cannot be read even once changes no page at all.
    const Database* shadow = openDatabase(index());
    for (const auto& syncer : data_->syncers)
        if (!shadow || !rangeRecords(*shadow, {syncer->kwh(), syncer->firstKwl(), syncer->lastKwl()}))
            return false;
    // Each range replaces its own pages whole; the pages of no range go only once every range was written.
    bool written = true;
    for (const auto& syncer : data_->syncers)
        written = syncer->save(index(), project) && written;
    if (written)
        project->deleteQdbaseEntriesExcept([this](int high, int low) { return isInShadow(high, low); });
    return written;
}

bool QVX_H_ShadowDatabase::isInShadow(int kwh, int kwl) const {
    return std::any_of(data_->syncers.begin(), data_->syncers.end(), [&](const auto& syncer) {
        return syncer->kwh() == kwh && (syncer->allKwh() || (syncer->firstKwl() <= kwl && kwl <= syncer->lastKwl()));
    });
}

bool QVX_H_ShadowDatabase::flag(int kwl) {
    if (!isOpen(index()))
        return false;
    qvx_qdb_flush(index());
    const Database* shadow = openDatabase(index());
    return shadow != nullptr && !readKey(*shadow, {flag_kwh, kwl}).empty();
}

// The flags belong to the shadow file: a closed shadow keeps none (index 0 would be the work database).
void QVX_H_ShadowDatabase::setFlag(int kwl, bool set) {
    if (!isOpen(index()))
        return;
    if (Database* shadow = openDatabase(index())) {
        const Record set_record{0};
        replaceKey(*shadow, {flag_kwh, kwl}, set ? std::span<const Record>(&set_record, 1) : std::span<const Record>());
        shadow->release({flag_kwh, kwl});
    }
}

bool QVX_H_ShadowDatabase::isModified() {
    return flag(modified_kwl);
}

bool QVX_H_ShadowDatabase::isExported() {
    return flag(exported_kwl);
}

bool QVX_H_ShadowDatabase::isActive(int n) {
    return flag(n);
}

void QVX_H_ShadowDatabase::setModified(bool modified) {
    setFlag(modified_kwl, modified);
}

void QVX_H_ShadowDatabase::setExported(bool exported) {
    setFlag(exported_kwl, exported);
}

void QVX_H_ShadowDatabase::setActive(bool active, int n) {
    setFlag(n, active);
}

QVX_H_ShadowDatabaseProxy::QVX_H_ShadowDatabaseProxy() : shadow_(std::make_unique<QVX_H_ShadowDatabase>()) {}

QVX_H_ShadowDatabaseProxy::~QVX_H_ShadowDatabaseProxy() = default;
