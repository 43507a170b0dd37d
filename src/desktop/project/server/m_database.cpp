// The generic database object: any SQLite file, its tables listed and deleted.

#include "m_objects.h"

namespace qvx::project::server {

namespace {

constexpr int read_only_mode = 1;
// Shared by the count, the listing and the deletion, so that they agree on what a table is. The
// underscore is escaped because LIKE takes a bare one for any character, which would also hide a
// table named "sqlites".
constexpr const char* user_tables = "FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'";

}  // namespace

// The order of the tests decides where a declaration holds several of the words: "FLOATING POINT"
// is an integer, as "INT" is looked for first. "DATETIME" gives a date; "VARCHAR(20)" or an empty
// declaration gives text.
ColumnKind column_kind(const QString& declared) {
    const QString type = declared.toUpper();
    if (type.contains(QLatin1String("INT"))) {
        return ColumnKind::integer;
    }
    if (type.contains(QLatin1String("REAL")) || type.contains(QLatin1String("DOUBLE")) ||
        type.contains(QLatin1String("FLOAT"))) {
        return ColumnKind::real;
    }
    if (type.contains(QLatin1String("DATE"))) {
        return ColumnKind::date;
    }
    return ColumnKind::text;
}

DatabaseFile& MDatabase::file() {
    if (!file_) {
        throw ServerError(not_open, QStringLiteral("No database file is open."));
    }
    return *file_;
}

int MDatabase::openDb(const QString& name, int mode) {
    // A file opened before is let go only once the new one is open; if opening throws, it stays in
    // use. Every mode but 1 opens for writing.
    file_ = std::make_unique<DatabaseFile>(name, mode == read_only_mode ? OpenMode::read_only : OpenMode::read_write);
    return 0;
}

int MDatabase::createDb(const QString& name) {
    file_ = DatabaseFile::create(name);
    return 0;
}

int MDatabase::getNumberOfTables() {
    return guarded([&] {
        StatementUse query = file().statement(std::string("SELECT count(*) ") + user_tables);
        query->step();
        return static_cast<int>(query->integer(0));
    });
}

QString MDatabase::getNameOfTable(int index) {
    return guarded([&] {
        // Sorting by name fixes the numbering, but a deletion shifts it: of A, B and C, index 1 is
        // B, and C once A is gone.
        StatementUse query = file().statement(std::string("SELECT name ") + user_tables + " ORDER BY name LIMIT 1 OFFSET ?");
        query->bind(1, static_cast<std::int32_t>(index));
        // SQLite takes a negative OFFSET as 0, so -1 would otherwise answer the first table.
        if (index < 0 || !query->step()) {
            throw ServerError(invalid_argument, QStringLiteral("There is no table %1.").arg(index));
        }
        return text_cell(*query, 0);
    });
}

int MDatabase::deleteTable(const QString& name) {
    return guarded([&] {
        {
            // Finished before the drop: a statement still reading would lock the table.
            StatementUse query =
                file().statement(std::string("SELECT 1 ") + user_tables + " AND name = ? COLLATE NOCASE");
            query->bind(1, utf8(name));
            if (!query->step()) {
                throw ServerError(invalid_argument, QStringLiteral("There is no table \"%1\".").arg(name));
            }
        }
        WriteScope transaction(file());
        // A table name cannot be bound as a parameter, so it goes into the text quoted.
        store::execute(file().handle(), "DROP TABLE " + quoted(name));
        transaction.commit();
        return 0;
    });
}

}  // namespace qvx::project::server
