// The shared QDB document.

#include "qvx/h/qdb_doc.h"

#include <QFileInfo>
#include <algorithm>
#include <cstdint>
#include <optional>

#include "qvx/q/c_api.h"
#include "qvx/q/databases.h"

namespace {

constexpr int read_write_mode = 99;
constexpr int read_only_mode = 95;
constexpr int scratch_file_offset = 256;

struct ErrorText {
    int code;
    const char* text;
};

// The texts are only marked for translation here; getQDB_Error() passes them to tr(), so the
// context string in each row has to stay the class name.
constexpr ErrorText error_texts[] = {
    {-1, QT_TRANSLATE_NOOP("QVX_H_QDBDoc", "QDBase Index is false")},
    {-2, QT_TRANSLATE_NOOP("QVX_H_QDBDoc", "QDBase Index already open")},
    {-3, QT_TRANSLATE_NOOP("QVX_H_QDBDoc", "All QDB Indices are used")},
    {-4, QT_TRANSLATE_NOOP("QVX_H_QDBDoc", "No memory available")},
    {-5, QT_TRANSLATE_NOOP("QVX_H_QDBDoc", "Share option not installed")},
    {-6, QT_TRANSLATE_NOOP("QVX_H_QDBDoc", "QDBase is single-user, but the server wants multi-user")},
    {-17, QT_TRANSLATE_NOOP("QVX_H_QDBDoc", "Path not found")},
    {-18, QT_TRANSLATE_NOOP("QVX_H_QDBDoc", "Name is not valid (using special characters?)")},
    {-27, QT_TRANSLATE_NOOP("QVX_H_QDBDoc", "File not found")},
    {-28, QT_TRANSLATE_NOOP("QVX_H_QDBDoc", "Not sufficient permissions to create a file")},
    {-37, QT_TRANSLATE_NOOP("QVX_H_QDBDoc", "Too many open files")},
    {-38, QT_TRANSLATE_NOOP("QVX_H_QDBDoc", "Cannot open the file. You have no write permission")},
    {-47, QT_TRANSLATE_NOOP("QVX_H_QDBDoc", "Wrong QDBase version")},
    {-48, QT_TRANSLATE_NOOP("QVX_H_QDBDoc", "File is not a QDBase file")},
};

// The identity of the database open under `index`; none where no database is open there.
std::optional<std::uint64_t> identityAt(int index) {
    const qvx::q::Database* database = index > 0 ? qvx::q::databases().find(index) : nullptr;
    return database != nullptr ? std::optional(database->identity()) : std::nullopt;
}

// Registers the pointer type with Qt's meta-type system during static initialization. The
// constructor names the constant so that it counts as used.
const bool pointer_type_registered = [] {
    qRegisterMetaType<QVX_H_QDBDoc*>();
    return true;
}();

}  // namespace

QVX_H_QDBDoc::QVX_H_QDBDoc() {
    Q_UNUSED(pointer_type_registered);
}

QVX_H_QDBDoc::~QVX_H_QDBDoc() {
    close();
}

bool QVX_H_QDBDoc::open(const QString& file_name) {
    if (!checkQDB(file_name, false))
        return false;
    emit signalQDBOpened();
    return true;
}

bool QVX_H_QDBDoc::newQDBase(const QString& file_name) {
    if (!checkQDB(file_name, true))
        return false;
    emit signalQDBOpened();
    return true;
}

// Replaces the current database with `file_name`. The old one is closed first, so a failed open
// leaves the document with index 0 instead of its former database. A missing file with `create`
// false leaves the answer at 0, which fails with last error 0.
bool QVX_H_QDBDoc::checkQDB(const QString& file_name, bool create) {
    if (!close())
        return false;
    const QByteArray name = file_name.toUtf8();
    int answer = 0;
    if (QFileInfo::exists(file_name)) {
        answer = qvx_qdb_init(name.constData(), read_write_mode);
        // Any negative answer leads to a second try in read-only mode, so when both tries fail the
        // last error is that of the second.
        if (answer < 0)
            answer = qvx_qdb_init(name.constData(), read_only_mode);
    } else if (create) {
        answer = qvx_qdb_init(name.constData(), read_write_mode);
    }
    if (answer > 0) {
        index_ = answer;
        identity_ = identityAt(answer);
        attached_ = false;
        last_error_ = 0;
        return true;
    }
    last_error_ = answer;
    index_ = 0;
    return false;
}

// Closes only a database the document opened itself; an attached one stays open for its owner. The
// fields are reset even when closing fails, so the document never keeps a stale index.
bool QVX_H_QDBDoc::close() {
    bool closed = true;
    if (index() > 0 && !attached_) {
        // Sent before the close, while listeners can still reach the database through index().
        emit signalQDBClosing();
        closed = qvx_qdb_close(index_) == 0;
    }
    index_ = 0;
    identity_.reset();
    attached_ = false;
    return closed;
}

// Takes over an index opened elsewhere. The attached mark is set after close(), which clears it,
// and keeps a later close() or the destructor from closing that database.
void QVX_H_QDBDoc::attach(int index) {
    close();
    index_ = index;
    identity_ = identityAt(index);
    attached_ = true;
    emit signalQDBAttached();
}

// Lets go of the database without closing it; listeners of the signal already see index 0.
void QVX_H_QDBDoc::detach() {
    index_ = 0;
    identity_.reset();
    attached_ = false;
    emit signalQDBDetaching();
}

// Once the database is closed behind the document's back, its index may hold another file, which is not this
// document's to write, flush or close.
int QVX_H_QDBDoc::index() const {
    // Without a noted identity the stored index is returned unchecked, as after attaching an index
    // where nothing was open.
    return identity_ && identityAt(index_) != identity_ ? 0 : index_;
}

int QVX_H_QDBDoc::getLastError() const {
    return last_error_;
}

QString QVX_H_QDBDoc::getFileName() const {
    if (index() < 1)
        return {};
    return QString::fromUtf8(qvx_qdb_getname(index_));
}

QString QVX_H_QDBDoc::getProjectName() const {
    if (index() <= 0)
        return {};
    // Drops only the last suffix: "a/b.c.qdb" gives "b.c".
    return QFileInfo(getFileName()).completeBaseName();
}

// Codes below -256 carry a plain code shifted down by 256: -283 becomes -27 and gives "File not
// found - concerning scratch file". -256 itself is not shifted, and a code without a row gives
// "Unspecified Error".
QString QVX_H_QDBDoc::getQDB_Error(int code) {
    const bool scratch = code < -scratch_file_offset;
    const int plain = scratch ? code + scratch_file_offset : code;
    const auto row = std::ranges::find(error_texts, plain, &ErrorText::code);
    QString message = tr(row != std::end(error_texts) ? row->text : "Unspecified Error");
    if (scratch)
        message += tr(" - concerning scratch file");
    return message;
}

void QVX_H_QDBDoc::slotFlush() {
    if (index() <= 0)
        return;
    // A commit that failed has been reported; listeners take the signal for writes that are in the file.
    if (qvx_qdb_flush(index_) == 0)
        emit signalQDBFlushed(this);
}
