#pragma once
// A shadow database: a QDB file beside a QDB ("pier.qdb" gives "pier.sdb") holding copies of chosen key ranges,
// so that dialogs edit the copies and the QDB changes only when an edit is accepted. Syncers name the ranges;
// the shadow copies them from the QDB, takes in what changed there since, and writes them back into the QDB,
// into another database or into the pages of a project file (docs/project-file.md).

#include <QString>
#include <memory>

#include "qvx/h/qdb_doc.h"

class QVX_H_ProjectFile;
class QVX_H_ShadowDatabase;
namespace qvx::q {
class Database;
struct Key;
}  // namespace qvx::q
struct QVX_H_ShadowDatabaseData;

/// One range of keys of a shadow database: the low keys `firstKwl` to `lastKwl` of the high key `kwh`, or every
/// low key when `lastKwl` is below `firstKwl`. With `single` only the first record of each key is copied.
class QVX_H_ShadowSyncer {
  public:
    QVX_H_ShadowSyncer(int kwh, int first_kwl, int last_kwl, bool single);
    QVX_H_ShadowSyncer(const QVX_H_ShadowSyncer&) = default;
    QVX_H_ShadowSyncer& operator=(const QVX_H_ShadowSyncer&) = default;
    virtual ~QVX_H_ShadowSyncer();

    /// Copies the range from the database `source` into `target`.
    virtual bool qdb2shadow(int source, int target) = 0;
    /// Makes the range of `target` what it is in `source`.
    virtual bool shadow2qdb(int source, int target) = 0;
    /// Takes into the shadow what changed in the QDB; whether anything did.
    virtual bool update(int qdb, int shadow) = 0;
    /// Makes the range of `target` what it is in `source`; this class does nothing and answers true.
    virtual bool save(int source, int target);
    /// Writes the range into pages of the project file, all or nothing; whether it did. This class does nothing
    /// and answers true.
    virtual bool save(int source, QVX_H_ProjectFile* project);

    int kwh() const { return kwh_; }
    int firstKwl() const { return first_kwl_; }
    int lastKwl() const { return last_kwl_; }
    bool single() const { return single_; }
    bool allKwh() const { return last_kwl_ < first_kwl_; }

  private:
    int kwh_;
    int first_kwl_;
    int last_kwl_;
    bool single_;
};

/// A syncer that copies whole keys and notes each key's update stamp in the shadow's data (none without data).
class QVX_H_ShadowSyncerBasic : public QVX_H_ShadowSyncer {
  public:
    QVX_H_ShadowSyncerBasic(QVX_H_ShadowDatabase* shadow, int kwh, int first_kwl, int last_kwl, bool single);
    QVX_H_ShadowSyncerBasic(QVX_H_ShadowDatabaseData* data, int kwh, int first_kwl, int last_kwl, bool single);

    /// Copies every key of the range that holds records and notes its stamp in `source`; false when the range
    /// could not be listed (nothing is copied) or a key could not be copied (that key is left as it was, the
    /// others are copied).
    bool qdb2shadow(int source, int target) override;
    /// Makes every key of the range of `target` what it is in `source`, key by key all or nothing; notes the
    /// stamps of `target` when it is the shadow's QDB. False when a key could not be copied, or when the range
    /// could not be listed in either database (nothing is written then).
    bool shadow2qdb(int source, int target) override;
    bool update(int qdb, int shadow) override;
    /// As `shadow2qdb`, noting no stamps.
    bool save(int source, int target) override;
    /// Replaces the range's pages in the project file's QDB section.
    bool save(int source, QVX_H_ProjectFile* project) override;
    /// Copies one key and notes its stamp in `source`.
    virtual bool qdb2shadow(int source, int kwh, int kwl, int target);

    /// Empties every key of the range in `database`.
    static void remove(int database, int kwh);
    static void remove(int database, int kwh, int first_kwl, int last_kwl);

  protected:
    /// Brings the keys that changed in `qdb` since their noted stamps into `shadow`; whether any had.
    bool CheckForChanged(int shadow, int qdb, int kwh);
    bool CheckForChanged(int shadow, int qdb, int kwh, int kwl);
    bool CheckForChanged(int shadow, int qdb, int kwh, int first_kwl, int last_kwl);
    /// Notes the stamp of the key in `database`.
    void updateUpdateData(int database, int kwh, int kwl);

  private:
    /// Copies the key into the shadow when its stamp in the QDB is newer than the one noted; whether it did.
    bool takeChangedKey(const qvx::q::Database& qdb, qvx::q::Database& shadow, qvx::q::Key key);

    QVX_H_ShadowDatabaseData* data_;
};

/// The shadow of one QDB. Its own index is the shadow file's; the QDB's is given to `open`.
class QVX_H_ShadowDatabase : public QVX_H_QDBDoc {
    Q_OBJECT

  public:
    QVX_H_ShadowDatabase();
    ~QVX_H_ShadowDatabase() override;

    /// Opens the shadow of the QDB `qdb`, creating it when missing: 1 opened, 2 created, 0 failed (no file name,
    /// the QDB could not be made current, or the shadow could not be opened: see `getLastError`).
    using QVX_H_QDBDoc::open;
    int open(int qdb);
    /// `open`, then copies every registered range afresh: 1, or 0 when opening or a copy failed.
    int reopen(int qdb);
    /// Closes the shadow file; true.
    bool close();
    /// Whether the shadow file of the QDB `qdb` exists.
    static bool exists(int qdb);
    /// Whether the database `index` is a shadow (its file name ends in ".sdb").
    static bool isa(int index);
    /// The file name of the shadow `index`; null for an index that is no shadow.
    static QString realName(int index);

    /// Registers `syncer`, which the shadow then owns: false when an equivalent one was registered before, and
    /// `syncer` is deleted. Only the first syncer of a high key is compared: an equivalent one covers every low
    /// key or has the same range.
    bool registerSync(QVX_H_ShadowSyncer* syncer);
    /// Register ranges (every low key; one key; first to last) without copying.
    void addSaveKwh(int kwh);
    void addSaveKwh(int kwh, int kwl);
    void addSaveKwh(int kwh, int first_kwl, int last_kwl);
    /// Register a range and copy it from the QDB; false when the shadow or its QDB is not open (the range stays
    /// registered).
    bool qdb2shadow(int kwh, bool single);
    bool qdb2shadow(int kwh, int kwl, bool single);
    bool qdb2shadow(int kwh, int first_kwl, int last_kwl, bool single);

    /// Takes into the shadow what changed in the QDB since it was copied: whether anything did. False when the
    /// database system is blocked or either database is not open, the QDB being the one `open` was given, not a file
    /// opened under its index since.
    bool abgleich();
    /// Writes every range back into the QDB, unless the database system is blocked; false when a read or a write
    /// failed, the shadow is not open, or the QDB `open` was given is closed (a file opened under its index since
    /// is left alone).
    bool save();
    /// As `save`, into the database `index`.
    bool saveTo(int index);
    /// Replaces the project file's QDB pages by the ranges and drops the pages of no range: false when nothing was
    /// written (no project, the shadow not open, the system blocked, a range unreadable) or a range failed part
    /// way. A range that failed keeps its pages, the ranges written before it hold their new pages, and the pages
    /// of no range stay.
    bool save(QVX_H_ProjectFile* project);
    /// Whether a registered range holds the key.
    bool isInShadow(int kwh, int kwl) const;

    /// The flags kept in the shadow itself; a shadow that is not open has none and keeps none.
    bool isModified();
    bool isExported();
    bool isActive(int n);
    void setModified(bool modified);
    void setExported(bool exported);
    void setActive(bool active, int n);

  private:
    bool writeBack(int target);
    bool flag(int kwl);
    void setFlag(int kwl, bool set);

    std::unique_ptr<QVX_H_ShadowDatabaseData> data_;
    friend class QVX_H_ShadowSyncerBasic;
};

/// Holds one shadow database for its life and forwards to it. Not to be copied.
class QVX_H_ShadowDatabaseProxy {
  public:
    QVX_H_ShadowDatabaseProxy();
    QVX_H_ShadowDatabaseProxy(const QVX_H_ShadowDatabaseProxy&) = delete;
    QVX_H_ShadowDatabaseProxy& operator=(const QVX_H_ShadowDatabaseProxy&) = delete;
    ~QVX_H_ShadowDatabaseProxy();

    bool abgleich() { return shadow_->abgleich(); }
    bool qdb2shadow(int kwh, bool single) { return shadow_->qdb2shadow(kwh, single); }
    bool qdb2shadow(int kwh, int kwl, bool single) { return shadow_->qdb2shadow(kwh, kwl, single); }
    bool qdb2shadow(int kwh, int first_kwl, int last_kwl, bool single) {
        return shadow_->qdb2shadow(kwh, first_kwl, last_kwl, single);
    }
    bool close() { return shadow_->close(); }
    static bool exists(int qdb) { return QVX_H_ShadowDatabase::exists(qdb); }
    int index() const { return shadow_->index(); }
    bool isActive(int n) { return shadow_->isActive(n); }
    bool isExported() { return shadow_->isExported(); }
    bool isModified() { return shadow_->isModified(); }
    int open(int qdb) { return shadow_->open(qdb); }
    int reopen(int qdb) { return shadow_->reopen(qdb); }
    bool save() { return shadow_->save(); }
    bool saveTo(int index) { return shadow_->saveTo(index); }
    void setActive(bool active, int n) { shadow_->setActive(active, n); }
    void setExported(bool exported) { shadow_->setExported(exported); }
    void setModified(bool modified) { shadow_->setModified(modified); }
    QVX_H_ShadowDatabase* getShadowDatabase() const { return shadow_.get(); }

  private:
    std::unique_ptr<QVX_H_ShadowDatabase> shadow_;
};
