/*
 * Turns a list of field specifications into the pieces of SQL that name, define and fill a table's
 * columns, and moves records between memory and statements. Everything follows the order of the
 * fields: value n of a record belongs to field n, to its placeholder and to its result column. A
 * record from a caller goes through check() before bind(), which does not test length or kinds
 * itself. Reading goes the other way and rebuilds each value by the kind of its field.
 */
#include "record_columns.h"

#include "database_file.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <cstring>

namespace qvx::project::server {

namespace {

const char* declared_type(FieldKind kind) {
    switch (kind) {
        case FieldKind::text:
            return "TEXT NOT NULL DEFAULT ''";
        case FieldKind::text_list:
            // The default is an empty JSON array and not an empty text, because list_of() rejects
            // a text that is no array as damaged.
            return "TEXT NOT NULL DEFAULT '[]'";
        case FieldKind::integer:
        case FieldKind::flag:
            return "INTEGER NOT NULL DEFAULT 0";
        case FieldKind::real:
            return "REAL NOT NULL DEFAULT 0";
    }
    return "";
}

bool fits(FieldKind kind, const Value& value) {
    switch (kind) {
        case FieldKind::text:
            return std::holds_alternative<QString>(value);
        case FieldKind::text_list:
            return std::holds_alternative<QStringList>(value);
        case FieldKind::integer:
        case FieldKind::flag:
            return std::holds_alternative<int>(value);
        case FieldKind::real:
            // A whole number is accepted for a real field; bind() widens it to double.
            return std::holds_alternative<double>(value) || std::holds_alternative<int>(value);
    }
    return false;
}

// Text that is not valid JSON yields a document that is no array, so it ends in the same error as
// JSON of another shape.
QStringList list_of(const std::string& text) {
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(text));
    if (!document.isArray()) {
        throw ServerError(failed_call, QStringLiteral("A stored list is damaged."));
    }
    QStringList list;
    for (const QJsonValue& entry : document.array()) {
        // An element that is not a string becomes an empty text, so the list keeps its length.
        list.append(entry.toString());
    }
    return list;
}

}  // namespace

// names_ is built by joined(), which reads fields_, so fields_ must be initialised first. Quoting
// aside, fields A and B give the names "A,B", the placeholders "?,?" and the assignments
// "A=?,B=?".
RecordColumns::RecordColumns(std::vector<FieldSpec> fields) : fields_(std::move(fields)), names_(joined({})) {
    for (const FieldSpec& field : fields_) {
        placeholders_ += placeholders_.empty() ? "?" : ",?";
        assignments_ += (assignments_.empty() ? "" : ",") + quoted(QString::fromLatin1(field.name)) + "=?";
    }
}

// Compares names exactly, including case. An unknown name throws a logic_error, as field names are
// written in the code and do not come from callers.
std::size_t RecordColumns::index_of(const char* name) const {
    for (std::size_t index = 0; index < fields_.size(); ++index) {
        if (std::strcmp(fields_[index].name, name) == 0) {
            return index;
        }
    }
    throw std::logic_error(std::string("no record field ") + name);
}

std::string RecordColumns::definitions() const {
    std::string text;
    for (const FieldSpec& field : fields_) {
        text += (text.empty() ? "" : ", ") + quoted(QString::fromLatin1(field.name)) + " " +
                declared_type(field.kind);
    }
    return text;
}

// Without a table the list prepared in the constructor is returned; with one, each column gets the
// table's name in front, which keeps equal names apart in a join.
std::string RecordColumns::names(const std::string& table) const { return table.empty() ? names_ : joined(table); }

std::string RecordColumns::joined(const std::string& table) const {
    std::string text;
    for (const FieldSpec& field : fields_) {
        text += (text.empty() ? "" : ",") + (table.empty() ? "" : table + ".") + quoted(QString::fromLatin1(field.name));
    }
    return text;
}

void RecordColumns::check(const Record& record) const {
    // The length is tested first because the loop below indexes the record by the number of
    // fields.
    if (record.size() != fields_.size()) {
        throw ServerError(invalid_argument, QStringLiteral("A record of %1 values came where %2 belong.")
                                                .arg(record.size())
                                                .arg(fields_.size()));
    }
    for (std::size_t index = 0; index < fields_.size(); ++index) {
        if (!fits(fields_[index].kind, record[index])) {
            throw ServerError(invalid_argument,
                              QStringLiteral("Value %1 (%2) of a record has the wrong kind.")
                                  .arg(index + 1)
                                  .arg(QString::fromLatin1(fields_[index].name)));
        }
        // SQLite stores a NaN as NULL, which a NOT NULL column would refuse. An int in a real
        // field is finite anyway and skips this test.
        if (const auto* real = std::get_if<double>(&record[index])) {
            require_finite(*real, fields_[index].name);
        }
    }
}

void RecordColumns::bind(store::Statement& statement, int first, const Record& record) const {
    for (std::size_t index = 0; index < fields_.size(); ++index) {
        // Placeholders count from 1: with `first` 2, as after an owner's id, field 0 goes to
        // placeholder 2 and field 1 to 3.
        const int placeholder = first + static_cast<int>(index);
        const Value& value = record[index];
        if (const auto* text = std::get_if<QString>(&value)) {
            statement.bind(placeholder, utf8(*text));
        } else if (const auto* list = std::get_if<QStringList>(&value)) {
            statement.bind(placeholder, json_list(*list));
        } else if (const auto* integer = std::get_if<int>(&value)) {
            // The only case where the field's kind matters and not just the type held: 3 for a
            // real field is bound as 3.0.
            if (fields_[index].kind == FieldKind::real) {
                statement.bind(placeholder, static_cast<double>(*integer));
            } else {
                statement.bind(placeholder, static_cast<std::int32_t>(*integer));
            }
        } else {
            statement.bind(placeholder, std::get<double>(value));
        }
    }
}

// Result columns count from 0, unlike the placeholders of bind(). The query must select the
// columns in the order of names(), starting at `first`.
Record RecordColumns::read(const store::Statement& statement, int first) const {
    Record record;
    record.reserve(fields_.size());
    for (std::size_t index = 0; index < fields_.size(); ++index) {
        const int column = first + static_cast<int>(index);
        switch (fields_[index].kind) {
            case FieldKind::text:
                record.emplace_back(text_cell(statement, column));
                break;
            case FieldKind::text_list:
                record.emplace_back(list_of(statement.text(column)));
                break;
            case FieldKind::integer:
            case FieldKind::flag:
                record.emplace_back(int_cell(statement, column));
                break;
            case FieldKind::real:
                record.emplace_back(real_cell(statement, column));
                break;
        }
    }
    return record;
}

}  // namespace qvx::project::server
