// The project database's file, project head, drawings with their plans, and revision index entries.

#include "project_database.h"

#include "record_columns.h"
#include "schema.h"

#include <qvx/project/server/drawing_key.h>

#include <qvx/project/records.h>
#include <qvx/store/records.h>

#include <QFileInfo>
#include <filesystem>
#include <limits>
#include <stdexcept>

namespace qvx::project::server {

namespace {

// The three layouts used here belong to the tables project, plan and index_entry. Column lists,
// placeholders, binding and reading are all taken from the same object, so a value's position in a
// record and its column stay in step.
const RecordColumns& head_columns() { return columns_of<QVX_CProjectData>(); }
const RecordColumns& plan_columns() { return columns_of<QVX_CDrawingData>(); }
const RecordColumns& index_columns() { return columns_of<QVX_CIndexData>(); }

// Needs a record that has passed check(): the index is looked up in `columns` and then used on
// `record` without a range test, and std::get throws when the value is not a text.
QString text_of(const Record& record, const RecordColumns& columns, const char* field) {
    return std::get<QString>(record[columns.index_of(field)]);
}

// `path` made absolute from the working folder. Not through QFileInfo, which takes a name that starts with ":",
// such as ":memory:", for one of the program's built-in resources.
QString absolute_path(const QString& path) {
    return QString::fromStdString(std::filesystem::absolute(file_path(path)).string());
}

}  // namespace

// A null `file` stands for a foreign file. The path is kept even then, though GetDBName() gives it
// out only while the file is open.
ProjectDatabase::ProjectDatabase(QString path, std::unique_ptr<DatabaseFile> file)
    : path_(std::move(path)), file_(std::move(file)) {}

std::shared_ptr<ProjectDatabase> ProjectDatabase::open(const QString& path) {
    const QString absolute = absolute_path(path);  // a path with a NUL names another file than the one asked for
    // Tested before the mark is read, so that a missing path or a folder is answered as a bad
    // argument, with the path as the caller wrote it.
    if (!QFileInfo(absolute).isFile()) {
        throw ServerError(invalid_argument, QStringLiteral("There is no file \"%1\".").arg(path));
    }
    const FileMark mark = read_file_mark(absolute);
    // The application id is settled before the schema version is looked at, because the version
    // number of a foreign file says nothing about this layout.
    if (!mark.sqlite || mark.application_id != project_application_id) {
        return std::shared_ptr<ProjectDatabase>(new ProjectDatabase(absolute, nullptr));
    }
    // Only a newer layout is refused here; an equal or lower version number goes on to be opened
    // for reading and writing.
    if (mark.schema_version > project_schema_version) {
        throw ServerError(failed_call, QStringLiteral("\"%1\" was written by a later version.").arg(path));
    }
    auto file = std::make_unique<DatabaseFile>(absolute, OpenMode::read_write);
    return std::shared_ptr<ProjectDatabase>(new ProjectDatabase(absolute, std::move(file)));
}

std::shared_ptr<ProjectDatabase> ProjectDatabase::create(const QString& path) {
    const QString absolute = absolute_path(path);  // a path with a NUL names another file than the one asked for
    std::unique_ptr<DatabaseFile> file = DatabaseFile::create(absolute, [](DatabaseFile& made) {
        // The schema runs in one transaction, so a statement that fails partway leaves no
        // half-made set of tables behind.
        WriteScope transaction(made);
        store::execute(made.handle(), project_schema());
        // Has to come before the journal mode is set: SQLite cannot switch to WAL inside a
        // transaction.
        transaction.commit();
        // Writes commit without waiting for the disk; a crash loses at most the last calls.
        store::execute(made.handle(), "PRAGMA journal_mode = WAL");
    });
    return std::shared_ptr<ProjectDatabase>(new ProjectDatabase(absolute, std::move(file)));
}

// The gate to the database for the record calls. It covers both states without a usable file, the
// null pointer of a foreign file and a file that was closed, so callers need no test of their own.
DatabaseFile& ProjectDatabase::file() {
    if (!file_ || !file_->is_open()) {
        throw ServerError(not_open, QStringLiteral("No project database of this system is open."));
    }
    return *file_;
}

// The table name becomes part of the SQL text, so pass only fixed names from the code; the id is
// bound as a value. Lets a caller tell an unknown owner from one that merely has no rows.
void ProjectDatabase::require(const char* table, int id) {
    StatementUse query = statement(std::string("SELECT 1 FROM ") + table + " WHERE id = ?");
    query->bind(1, static_cast<std::int32_t>(id));
    if (!query->step()) {
        // Underscores become spaces for the reader: "index_entry" with 7 gives "There is no index
        // entry with the id 7."
        throw ServerError(invalid_argument, QStringLiteral("There is no %1 with the id %2.")
                                                .arg(QString::fromLatin1(table).replace('_', ' '))
                                                .arg(id));
    }
}

// SQLite row ids have 64 bits, the callers' ids are int. 2147483647 passes, while 2147483648
// throws, where a plain cast would turn it negative.
int ProjectDatabase::id_of(std::int64_t rowid) {
    if (rowid > std::numeric_limits<int>::max()) {
        throw ServerError(failed_call, QStringLiteral("The id %1 is beyond the largest id a caller can hold, %2.")
                                           .arg(rowid)
                                           .arg(std::numeric_limits<int>::max()));
    }
    return static_cast<int>(rowid);
}

// The query must select the id as its first column. The -1 can be handed straight to
// store_record(), which inserts a new row for an id that is not positive.
int ProjectDatabase::id_or_none(store::Statement& statement) {
    return statement.step() ? id_of(statement.integer(0)) : -1;
}

// Gives an empty record when there are no rows, so a method that must report an unknown owner
// calls require() first.
Record ProjectDatabase::texts_of(store::Statement& statement) {
    Record texts;
    while (statement.step()) {
        texts.emplace_back(text_cell(statement, 0));
    }
    return texts;
}

// Call it directly after the insert, with no other write between, since it asks about the row the
// connection inserted last.
int ProjectDatabase::inserted_id(const char* table) {
    StatementUse select = statement(store::inserted_row_query(table, file().row_number_name(table)));
    return store::inserted_id(file().handle(), *select, table);
}

int ProjectDatabase::updated_id(const char* table, int id) {
    StatementUse select = statement(store::updated_row_query(table));
    return store::updated_id(file().handle(), *select, table, id);
}

void ProjectDatabase::require_written(const char* table) { store::require_one_row_written(file().handle(), table); }

int ProjectDatabase::drawing_made(const QString& key) {
    // Naming `key` as the conflict target needs a unique index on that column, or SQLite rejects
    // the statement. A key that is already there leaves its row and id as they were.
    StatementUse add = statement("INSERT INTO drawing (key) VALUES (?) ON CONFLICT (key) DO NOTHING");
    add->bind(1, utf8(key));
    add->run();
    // The insert may have done nothing, so the id is read back by key instead of through
    // inserted_id(). Asking twice for the same key gives the same id.
    StatementUse find = statement("SELECT id FROM drawing WHERE key = ?");
    find->bind(1, utf8(key));
    const int drawing_id = id_or_none(*find);
    if (drawing_id < 0) {
        throw std::runtime_error("the new row of drawing was not stored");
    }
    return drawing_id;
}

int ProjectDatabase::store_record(const char* table, const RecordColumns& columns, int id, const Record& record,
                                  const char* owner_column, int owner_id) {
    // The update leaves the owner column alone: `owner_column` and `owner_id` count only for a new
    // row.
    if (id > 0) {
        StatementUse update =
            statement(std::string("UPDATE ") + table + " SET " + columns.assignments() + " WHERE id = ?");
        columns.bind(*update, 1, record);
        // The id follows the record's values: with 5 columns they take placeholders 1 to 5 and the
        // id takes 6.
        update->bind(static_cast<int>(columns.size()) + 1, static_cast<std::int32_t>(id));
        update->run();
        return updated_id(table, id);
    }
    // With an owner the insert reads like "INSERT INTO plan (drawing_id,A,B) VALUES (?,?,?)". The
    // owner takes placeholder 1 and the record starts at 2; without an owner the record starts at
    // 1.
    const std::string owner = owner_column ? std::string(owner_column) + "," : std::string();
    const std::string owner_value = owner_column ? "?," : "";
    StatementUse insert = statement(std::string("INSERT INTO ") + table + " (" + owner + columns.names() +
                                    ") VALUES (" + owner_value + columns.placeholders() + ")");
    if (owner_column) {
        insert->bind(1, static_cast<std::int32_t>(owner_id));
    }
    columns.bind(*insert, owner_column ? 2 : 1, record);
    insert->run();
    return inserted_id(table);
}

// Table and column names go into the SQL text and must be constants of the code; only the owner's
// id is bound.
void ProjectDatabase::delete_owned(const char* table, const char* owner_column, int owner_id) {
    remove_rows(table, std::string(owner_column) + " = ?",
                [owner_id](store::Statement& remove) { remove.bind(1, static_cast<std::int32_t>(owner_id)); });
}

std::int64_t ProjectDatabase::remove_rows(const std::string& table, const std::string& condition,
                                          const std::function<void(store::Statement&)>& bind) {
    return store::remove_rows(file().handle(), table, condition, bind);
}

// An owner without rows, or one that does not exist, gives an empty list and no error.
RecordList ProjectDatabase::owned_records(const char* table, const RecordColumns& columns, const char* owner_column,
                                          int owner_id) {
    StatementUse query = statement("SELECT " + columns.names() + " FROM " + table + " WHERE " + owner_column +
                                   " = ? ORDER BY id");
    query->bind(1, static_cast<std::int32_t>(owner_id));
    return records_of(*query, columns);
}

// The query has to select columns.names() first and in that order, because the values are read by
// position.
RecordList ProjectDatabase::records_of(store::Statement& query, const RecordColumns& columns) {
    RecordList records;
    while (query.step()) {
        records.push_back(columns.read(query, 0));
    }
    return records;
}

// Goes through file(), so closing a foreign or already closed database is answered with an error,
// not silently accepted.
void ProjectDatabase::Close() {
    guarded([&] { file().close(); });
}

void ProjectDatabase::BeginTransaction() { file().begin(); }

void ProjectDatabase::CommitTransaction() { file().commit(); }

void ProjectDatabase::RollbackTransaction() { file().rollback(); }

// Rows that refer to others go before the rows they refer to, and the list of tables ends with a
// null pointer. All deletes share one transaction, so a failure in a later table brings back the
// rows of the earlier ones. The tables themselves remain.
void ProjectDatabase::Clear() {
    write([&] {
        for (const char* const* table = project_tables_children_first(); *table; ++table) {
            remove_rows(*table, "true");
        }
    });
}

// Answers 0 for a foreign or closed file instead of throwing, so it can be asked in any state.
short ProjectDatabase::CheckIsQvxiMDB() { return file_ && file_->is_open() ? flag_true : 0; }

short ProjectDatabase::isValid() { return CheckIsQvxiMDB(); }

// Gives the absolute path worked out on opening, not the caller's spelling.
QString ProjectDatabase::GetDBName() {
    file();  // throws for a closed or foreign file, which has no name to give
    return path_;
}

// The table keeps its one head in the row with id 1. Where none was stored yet the answer is 0 and
// `head` keeps what it held.
short ProjectDatabase::getProjectData(Record& head) {
    return guarded([&]() -> short {
        StatementUse query = statement("SELECT " + head_columns().names() + " FROM project WHERE id = 1");
        if (!query->step()) {
            return 0;
        }
        head = head_columns().read(*query, 0);
        return flag_true;
    });
}

void ProjectDatabase::setProjectData(const Record& head) {
    // Done before the transaction starts; bind() relies on the record having the right length and
    // kinds.
    head_columns().check(head);
    write([&] {
        // The fixed id 1 makes a second call replace the first head. REPLACE deletes the old row
        // and inserts a new one, so a column that is not named here would fall back to its
        // default.
        StatementUse insert = statement("INSERT OR REPLACE INTO project (id," + head_columns().names() +
                                        ") VALUES (1," + head_columns().placeholders() + ")");
        head_columns().bind(*insert, 1, head);
        insert->run();
        require_written("project");
    });
}

Record ProjectDatabase::getDwgNames() {
    return guarded([&] {
        StatementUse query = statement("SELECT key FROM drawing ORDER BY id");
        return texts_of(*query);
    });
}

Record ProjectDatabase::getLayoutHandles(int drawing_id) {
    return guarded([&] {
        // An unknown drawing is an error, while a drawing without plans gives an empty record.
        require("drawing", drawing_id);
        StatementUse query = statement("SELECT \"Handle\" FROM plan WHERE drawing_id = ? ORDER BY id");
        query->bind(1, static_cast<std::int32_t>(drawing_id));
        return texts_of(*query);
    });
}

// Takes the id of a plan, as getPlanId() gives it, not the id of a drawing.
Record ProjectDatabase::getDrawingData(int plan_id) {
    return guarded([&] {
        StatementUse query = statement("SELECT " + plan_columns().names() + " FROM plan WHERE id = ?");
        query->bind(1, static_cast<std::int32_t>(plan_id));
        if (!query->step()) {
            throw ServerError(invalid_argument, QStringLiteral("There is no plan with the id %1.").arg(plan_id));
        }
        return plan_columns().read(*query, 0);
    });
}

// A plan is identified by its drawing and its handle. The same pair again overwrites the row and
// keeps its id; a new handle adds a plan to the drawing.
void ProjectDatabase::setDrawingData(const Record& drawing) {
    // Comes first because text_of() below reads the record without checking it.
    plan_columns().check(drawing);
    // Only the drawing row gets this key; the plan row keeps DwgFilename as it came in the record.
    const QString key = drawing_key(text_of(drawing, plan_columns(), "DwgFilename"), path_);
    const QString handle = text_of(drawing, plan_columns(), "Handle");
    write([&] {
        // Runs in the same transaction as the plan's write, so a drawing made here is undone again
        // if the plan cannot be stored.
        const int drawing_id = drawing_made(key);

        StatementUse plan = statement("SELECT id FROM plan WHERE drawing_id = ? AND \"Handle\" = ?");
        plan->bind(1, static_cast<std::int32_t>(drawing_id));
        plan->bind(2, utf8(handle));
        const int plan_id = id_or_none(*plan);
        store_record("plan", plan_columns(), plan_id, drawing, "drawing_id", drawing_id);
    });
}

// The key is looked up as given, without the drawing_key() step of setDrawingData(), so pass it in
// the form that getDwgNames() returns.
int ProjectDatabase::getDwgId(const QString& key) {
    return guarded([&] {
        StatementUse query = statement("SELECT id FROM drawing WHERE key = ?");
        query->bind(1, utf8(key));
        return id_or_none(*query);
    });
}

// Answers 0 and not the id; getDwgId() gives that. A name that already exists changes nothing.
int ProjectDatabase::setDwgname(const QString& name) {
    write([&] {
        drawing_made(name);  // also refuses a new drawing whose id no caller could hold
    });
    return 0;
}

void ProjectDatabase::deleteDwg(int drawing_id) {
    write([&] {
        remove_rows("drawing", "id = ?",
                    [drawing_id](store::Statement& remove) { remove.bind(1, static_cast<std::int32_t>(drawing_id)); });
    });
}

// Deletes the plans of the drawing; the drawing's own row and id stay, unlike with deleteDwg().
void ProjectDatabase::deleteDrawings(int drawing_id) {
    write([&] { delete_owned("plan", "drawing_id", drawing_id); });
}

// Uses the same pair as setDrawingData(), so -1 means that storing this handle would add a row. An
// unknown drawing gives -1 too.
int ProjectDatabase::getPlanId(int drawing_id, const QString& handle) {
    return guarded([&] {
        StatementUse query = statement("SELECT id FROM plan WHERE drawing_id = ? AND \"Handle\" = ?");
        query->bind(1, static_cast<std::int32_t>(drawing_id));
        query->bind(2, utf8(handle));
        return id_or_none(*query);
    });
}

// A missing entry is an error here, whereas getIndex() answers -1 and suits a test for presence.
Record ProjectDatabase::getIndexData(int plan_id, const QString& index) {
    return guarded([&] {
        StatementUse query = statement("SELECT " + index_columns().names() +
                                       " FROM index_entry WHERE plan_id = ? AND \"Index\" = ?");
        query->bind(1, static_cast<std::int32_t>(plan_id));
        query->bind(2, utf8(index));
        if (!query->step()) {
            throw ServerError(invalid_argument, QStringLiteral("The plan has no index entry \"%1\".").arg(index));
        }
        return index_columns().read(*query, 0);
    });
}

// The entry's own "Index" text decides which row is written. Storing "a" and later the same record
// with "b" leaves two entries, since this call does not rename.
void ProjectDatabase::setIndexData(int plan_id, const Record& entry) {
    index_columns().check(entry);
    write([&] {
        StatementUse find = statement("SELECT id FROM index_entry WHERE plan_id = ? AND \"Index\" = ?");
        find->bind(1, static_cast<std::int32_t>(plan_id));
        find->bind(2, utf8(text_of(entry, index_columns(), "Index")));
        const int entry_id = id_or_none(*find);
        store_record("index_entry", index_columns(), entry_id, entry, "plan_id", plan_id);
    });
}

Record ProjectDatabase::getAllIndex(int plan_id) {
    return guarded([&] {
        // Keeps an unknown plan apart from a plan that has no entries yet.
        require("plan", plan_id);
        StatementUse query = statement("SELECT \"Index\" FROM index_entry WHERE plan_id = ? ORDER BY id");
        query->bind(1, static_cast<std::int32_t>(plan_id));
        return texts_of(*query);
    });
}

Record ProjectDatabase::getIndexArray(int plan_id) { return getAllIndex(plan_id); }

void ProjectDatabase::deleteIndizes(int plan_id) {
    write([&] { delete_owned("index_entry", "plan_id", plan_id); });
}

void ProjectDatabase::removeIndexData(int plan_id, const QString& index) {
    write([&] {
        remove_rows("index_entry", "plan_id = ? AND \"Index\" = ?", [&](store::Statement& remove) {
            remove.bind(1, static_cast<std::int32_t>(plan_id));
            remove.bind(2, utf8(index));
        });
    });
}

// The kept names travel as one JSON array in a single placeholder, so the SQL is the same for any
// number of them. With entries a, b, c and kept a, b, only c goes. An empty list keeps nothing:
// NOT IN over no rows is true, and the plan loses all its entries.
void ProjectDatabase::clearUnusedIndexData(int plan_id, const QStringList& kept) {
    write([&] {
        remove_rows("index_entry", "plan_id = ? AND \"Index\" NOT IN (SELECT value FROM json_each(?))",
                    [&](store::Statement& remove) {
                        remove.bind(1, static_cast<std::int32_t>(plan_id));
                        remove.bind(2, json_list(kept));
                    });
    });
}

int ProjectDatabase::getIndex(int plan_id, const QString& index) {
    return guarded([&] {
        StatementUse query = statement("SELECT id FROM index_entry WHERE plan_id = ? AND \"Index\" = ?");
        query->bind(1, static_cast<std::int32_t>(plan_id));
        query->bind(2, utf8(index));
        return id_or_none(*query);
    });
}

}  // namespace qvx::project::server
