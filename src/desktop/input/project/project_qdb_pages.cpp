// Copies of QDB records in a project file: the pages of its QDB section and of its tasks' dialogs "qdbase".

#include <QStringList>
#include <map>
#include <optional>

#include "project_data.h"
#include "project_messages.h"
#include "qdb/qdb_pages.h"
#include "qvx/h/project_dialog.h"
#include "qvx/h/project_file.h"
#include "qvx/h/project_task.h"

using namespace qvx::h::qdb;

namespace {

const QString task_pages_dialog = QStringLiteral("qdbase");

QString highPrefix(int high) {
    return QString::number(high) + '/';
}

// Adds a page for each key and fills it with the key's records.
void addKeyPages(std::int32_t high, const RangeRecords& keys, const QVX_H_ProjectDialog& pages) {
    for (const auto& [low, records] : keys) {
        QVX_H_ProjectDialogPage page = pages.addDialogPage(pageName({high, low}));
        appendRecordsToPage(records, page);
    }
}

// Replaces the first page of the key by the key's records, with no page when it holds none; false, with the page
// kept, when the key cannot be read.
bool replaceKeyPage(const Database& database, Key key, QVX_H_ProjectDialog& pages) {
    const std::optional<std::vector<Record>> records = keyRecords(database, key);
    if (!records)
        return false;
    const QString name = pageName(key);
    pages.deletePage(name);
    if (records->empty())
        return true;
    QVX_H_ProjectDialogPage page = pages.getDialogPage(name);
    appendRecordsToPage(*records, page);
    return true;
}

// Says which pages were not written and why, so that the user learns of them; nothing when all were.
void reportPagesNotWritten(const QStringList& without_key, const QStringList& repeated_key) {
    QStringList text;
    if (!without_key.isEmpty())
        text << translated("These QDB pages name no QDB key and were not written: %1")
                    .arg(without_key.join(QStringLiteral(", ")));
    if (!repeated_key.isEmpty())
        text << translated("These QDB pages name a key that another page names too and were not written: %1")
                    .arg(repeated_key.join(QStringLiteral(", ")));
    if (!text.isEmpty())
        showProjectError(text.join('\n'));
}

// The page of `pages` written into each key: the one named as this system names the key ("5/3"), else the first.
// Written too, another page of the key ("+5/3", "05/3", "5" beside "5/0") would replace the records of the first.
std::map<Key, std::size_t> pageOfEachKey(const std::vector<QVX_H_ProjectDialogPage>& pages) {
    std::map<Key, std::size_t> chosen;
    for (std::size_t index = 0; index < pages.size(); ++index) {
        const QString name = pages[index].getName();
        if (const std::optional<Key> key = pageKey(name)) {
            const auto [place, first] = chosen.try_emplace(*key, index);
            if (!first && name == pageName(*key) && pages[place->second].getName() != name)
                place->second = index;
        }
    }
    return chosen;
}

// Writes the pages whose keys `wanted` accepts into their keys, one page for each key. A page that names no key,
// or a key another page is written into, is passed over, and reported when its name begins with `concerned` or
// its key is wanted. False when any write failed or a page was reported.
template <typename Wanted>
bool writePages(const QVX_H_ProjectDialog& pages, Database& database, const QString& concerned, Wanted&& wanted) {
    std::vector<QVX_H_ProjectDialogPage> list;
    pages.getDialogPagesLike(QString(), list);
    const std::map<Key, std::size_t> chosen = pageOfEachKey(list);
    bool written = true;
    QStringList without_key;
    QStringList repeated_key;
    for (std::size_t index = 0; index < list.size(); ++index) {
        const QString name = list[index].getName();
        const std::optional<Key> key = pageKey(name);
        if (!key) {
            if (name.startsWith(concerned))
                without_key << '"' + name + '"';
        } else if (wanted(*key)) {
            if (chosen.at(*key) == index)
                written = writePageToKey(list[index], database, *key) && written;
            else
                repeated_key << QStringLiteral("\"%1\" (%2)").arg(name, pageName(*key));
        }
    }
    reportPagesNotWritten(without_key, repeated_key);
    return written && without_key.isEmpty() && repeated_key.isEmpty();
}

bool writeKeyPage(const QVX_H_ProjectDialog& pages, Database& database, Key key) {
    return writePageToKey(pages.getDialogPage(pageName(key)), database, key);
}

}  // namespace

// The project file's QDB section.

bool QVX_H_ProjectFile::qdb2xml(int qdb, int high) {
    const Database* database = openDatabase(qdb);
    if (database == nullptr || d->qdbase.isNull())
        return false;
    const std::optional<RangeRecords> keys = rangeRecords(*database, {high});
    if (!keys)
        return false;
    deleteQdbaseEntries(high);
    addKeyPages(high, *keys, QVX_H_ProjectDialog(d, d->qdbase));
    return true;
}

bool QVX_H_ProjectFile::qdb2xml(int qdb, int high, int low) {
    const Database* database = openDatabase(qdb);
    if (database == nullptr || d->qdbase.isNull())
        return false;
    QVX_H_ProjectDialog pages(d, d->qdbase);
    return replaceKeyPage(*database, {high, low}, pages);
}

bool QVX_H_ProjectFile::qdb2xml(int qdb, int high, int lowest, int highest) {
    const Database* database = openDatabase(qdb);
    if (database == nullptr || d->qdbase.isNull())
        return false;
    if (highest < lowest)
        return true;
    const KeyRange range{high, lowest, highest};
    const std::optional<RangeRecords> keys = rangeRecords(*database, range);
    if (!keys)
        return false;
    QVX_H_ProjectDialog pages(d, d->qdbase);
    const QString prefix = highPrefix(high);
    pages.deletePagesWhere([&](const QString& name) {
        const std::optional<Key> key = pageKey(name);
        return name.startsWith(prefix) && key && range.holds(*key);
    });
    addKeyPages(high, *keys, pages);
    return true;
}

bool QVX_H_ProjectFile::xml2qdb(int qdb) {
    Database* database = openDatabase(qdb);
    if (database == nullptr || d->qdbase.isNull())
        return false;
    return writePages(QVX_H_ProjectDialog(d, d->qdbase), *database, QString(), [](Key) { return true; });
}

bool QVX_H_ProjectFile::xml2qdb(int qdb, int high, int low) {
    Database* database = openDatabase(qdb);
    if (database == nullptr || d->qdbase.isNull())
        return false;
    return writeKeyPage(QVX_H_ProjectDialog(d, d->qdbase), *database, {high, low});
}

bool QVX_H_ProjectFile::xml2qdb(int, int) {
    return false;
}

bool QVX_H_ProjectFile::xml2qdb(int, int, int, int) {
    return false;
}

void QVX_H_ProjectFile::deleteQdbaseEntries() {
    QVX_H_ProjectDialog(d, d->qdbase).deletePages();
}

void QVX_H_ProjectFile::deleteQdbaseEntries(int high) {
    QVX_H_ProjectDialog(d, d->qdbase).deletePagesLike(highPrefix(high));
}

void QVX_H_ProjectFile::deleteQdbaseEntriesExcept(const std::function<bool(int high, int low)>& kept) {
    QVX_H_ProjectDialog(d, d->qdbase).deletePagesWhere([&](const QString& name) {
        const std::optional<Key> key = pageKey(name);
        return !key || !kept(key->high, key->low);
    });
}

// A task's dialog "qdbase".

bool QVX_H_ProjectTask::qdb2xml(int qdb, int high) {
    const Database* database = openDatabase(qdb);
    if (database == nullptr || !d)
        return false;
    const std::optional<RangeRecords> keys = rangeRecords(*database, {high});
    if (!keys)
        return false;
    const QVX_H_ProjectDialog pages = getDialog(task_pages_dialog);
    std::vector<QVX_H_ProjectDialogPage> list;
    pages.getDialogPagesLike(highPrefix(high), list);
    std::map<QString, QVX_H_ProjectDialogPage> existing;
    for (const QVX_H_ProjectDialogPage& page : list)
        existing.try_emplace(page.getName(), page);
    for (const auto& [low, records] : *keys) {
        const QString name = pageName({high, low});
        const auto found = existing.find(name);
        QVX_H_ProjectDialogPage page = found != existing.end() ? found->second : pages.addDialogPage(name);
        appendRecordsToPage(records, page);
    }
    return true;
}

bool QVX_H_ProjectTask::qdb2xml(int qdb, int high, int low) {
    const Database* database = openDatabase(qdb);
    if (database == nullptr || !d)
        return false;
    QVX_H_ProjectDialog pages = getDialog(task_pages_dialog);
    return replaceKeyPage(*database, {high, low}, pages);
}

bool QVX_H_ProjectTask::xml2qdb(int qdb) {
    Database* database = openDatabase(qdb);
    if (database == nullptr || !d)
        return false;
    return writePages(getDialog(task_pages_dialog), *database, QString(), [](Key) { return true; });
}

bool QVX_H_ProjectTask::xml2qdb(int qdb, int high) {
    Database* database = openDatabase(qdb);
    if (database == nullptr || !d)
        return false;
    return writePages(getDialog(task_pages_dialog), *database, highPrefix(high),
                      [high](Key key) { return key.high == high; });
}

bool QVX_H_ProjectTask::xml2qdb(int qdb, int high, int low) {
    Database* database = openDatabase(qdb);
    if (database == nullptr || !d)
        return false;
    return writeKeyPage(getDialog(task_pages_dialog), *database, {high, low});
}

bool QVX_H_ProjectTask::qdb2xml(int, int, int, int) {
    return false;
}

bool QVX_H_ProjectTask::xml2qdb(int, int, int, int) {
    return false;
}

void QVX_H_ProjectTask::deleteQdbaseEntries() {
    deleteDialog(task_pages_dialog);
}
