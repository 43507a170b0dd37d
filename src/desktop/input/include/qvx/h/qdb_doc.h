#pragma once
// The one result database (QDB) that the widgets of a window share: it opens, attaches, flushes and closes
// the database and tells its listeners by signals.

#include <QObject>
#include <QString>
#include <cstdint>
#include <optional>

/// Empty (index 0), owning a database it opened, or attached to one that somebody else owns and closes.
class QVX_H_QDBDoc : public QObject {
    Q_OBJECT

  public:
    QVX_H_QDBDoc();
    QVX_H_QDBDoc(const QVX_H_QDBDoc&) = delete;
    QVX_H_QDBDoc& operator=(const QVX_H_QDBDoc&) = delete;
    /// Closes an owned database.
    ~QVX_H_QDBDoc() override;

    /// Opens an existing file (for reading only when it cannot be written); emits `signalQDBOpened`.
    virtual bool open(const QString& file_name);
    /// As `open`, creating a missing file.
    virtual bool newQDBase(const QString& file_name);
    /// Closes an owned database (after `signalQDBClosing`), forgets an attached one; false when closing failed.
    bool close();
    /// Holds a database that somebody else owns; emits `signalQDBAttached`.
    void attach(int index);
    /// Forgets the database without closing it; emits `signalQDBDetaching` once the index is 0.
    void detach();

    /// The core library's index of the database; 0 when none, and once the database held was closed by another
    /// caller (a file opened under its index since is not this document's, and this document never closes it).
    int index() const;
    /// The negative answer of the last failed open, or 0.
    int getLastError() const;
    /// The database's file name; null when none is held.
    QString getFileName() const;
    /// The file name without folder and last extension; null when none is held.
    QString getProjectName() const;
    /// The text of an open error; codes below -256 concern the scratch file.
    static QString getQDB_Error(int code);

  public slots:
    /// Commits what was written and, when that succeeded, emits `signalQDBFlushed`.
    void slotFlush();

  signals:
    void signalQDBFlushed(QVX_H_QDBDoc* document);
    void signalQDBOpened();
    void signalQDBClosing();
    void signalQDBAttached();
    void signalQDBDetaching();

  protected:
    /// Closes what is held, then opens `file_name`, creating it when missing and `create` is set.
    bool checkQDB(const QString& file_name, bool create);

  private:
    int index_ = 0;
    /// The identity of the database held (`qvx::q::Database::identity`); none for an attach to an index where
    /// nothing was open, which then follows whatever opens there.
    std::optional<std::uint64_t> identity_;
    int last_error_ = 0;
    bool attached_ = false;
};

Q_DECLARE_METATYPE(QVX_H_QDBDoc*)
