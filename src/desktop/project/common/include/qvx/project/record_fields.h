#pragma once
// The field lists of the project records.
//
// Each record names its fields once, in stored order, as a macro FIELDS(X) that calls X once a field:
//
//     X(Text, Name, limit)           a text; its setter keeps the first `limit` characters (0: no limit)
//     X(List, Name, entries)         a list of texts, `entries` empty texts when new, reached by index;
//                                    its setters keep the first 255 characters of a text
//     X(Int, Name, initial)          an int
//     X(Real, Name, initial)         a double
//     X(Flag, Name, initial)         a bool
//     X(Enum, Name, Type, initial)   an enumeration of the record, travelling and stored as an int
//
// The members, the accessors, the value sequence of serialize and deserialize, the copying through the
// setters and the database's columns are all made from that one list (QVX_PROJECT_RECORD).

#include <QString>
#include <QStringList>
#include <cstring>
#include <vector>

#include "qvx/t/utf16_cut.h"

namespace qvx::project {

/// How a field travels and is stored. Enumerations travel as integers.
enum class FieldKind { text, text_list, integer, real, flag };

/// One field of a record, as the database lays out its column.
struct FieldSpec {
    const char* name;
    FieldKind kind;
};

/// The longest text that an entry of a record's text list keeps.
inline constexpr int list_entry_limit = 255;

/// `text` cut to its first `limit` characters; a limit of 0 keeps it whole. A character written as two
/// halves (beyond the basic plane) that the limit would split is left out whole.
inline QString cut(const QString& text, int limit) {
    if (limit <= 0) {
        return text;
    }
    return text.left(static_cast<int>(qvx_t_wholeUtf16Units(text, limit)));
}

/// A list of `count` empty texts.
QStringList blank_list(int count);

/// Throws std::invalid_argument unless `index` names an entry of `list`.
void check_index(const QStringList& list, int index);

/// Copies entries 0 to `count` - 1 of `source` into `target`, each cut to 255 characters; entries of the
/// target beyond them stay. Throws std::invalid_argument, copying nothing, when either list is shorter.
void copy_entries(QStringList& target, const QStringList& source, int count);

/// Collects the name and kind of each field of a record, in order.
struct FieldSpecCollector {
    std::vector<FieldSpec> specs;
    void text(const char* name, const QString&, int) { specs.push_back({name, FieldKind::text}); }
    void list(const char* name, const QStringList&, int) { specs.push_back({name, FieldKind::text_list}); }
    void integer(const char* name, int) { specs.push_back({name, FieldKind::integer}); }
    void real(const char* name, double) { specs.push_back({name, FieldKind::real}); }
    void flag(const char* name, bool) { specs.push_back({name, FieldKind::flag}); }
    template <typename Enumeration>
    void enumeration(const char* name, Enumeration) {
        specs.push_back({name, FieldKind::integer});
    }
};

/// The fields of `Record` in their stored order: the sequence that serialize writes.
template <typename Record>
std::vector<FieldSpec> field_specs() {
    const Record record;
    FieldSpecCollector collector;
    record.visitFields(collector);
    return collector.specs;
}

}  // namespace qvx::project

// The member of one field.
#define QVX_RECORD_MEMBER(kind, ...) QVX_RECORD_MEMBER_##kind(__VA_ARGS__)
#define QVX_RECORD_MEMBER_Text(name, limit) QString m_##name;
#define QVX_RECORD_MEMBER_List(name, entries) QStringList m_##name = ::qvx::project::blank_list(entries);
#define QVX_RECORD_MEMBER_Int(name, initial) int m_##name = initial;
#define QVX_RECORD_MEMBER_Real(name, initial) double m_##name = initial;
#define QVX_RECORD_MEMBER_Flag(name, initial) bool m_##name = initial;
#define QVX_RECORD_MEMBER_Enum(name, type, initial) type m_##name = initial;

// The getter and setter of one field; lists have indexed accessors written by their record.
#define QVX_RECORD_ACCESSORS(kind, ...) QVX_RECORD_ACCESSORS_##kind(__VA_ARGS__)
#define QVX_RECORD_ACCESSORS_Text(name, limit)                                                                 \
    const QString& get##name() const { return m_##name; }                                                     \
    void set##name(const QString& value) { m_##name = ::qvx::project::cut(value, limit); }
#define QVX_RECORD_ACCESSORS_List(name, entries)
#define QVX_RECORD_ACCESSORS_Int(name, initial)                                                                \
    int get##name() const { return m_##name; }                                                                \
    void set##name(int value) { m_##name = value; }
#define QVX_RECORD_ACCESSORS_Real(name, initial)                                                               \
    double get##name() const { return m_##name; }                                                             \
    void set##name(double value) { m_##name = value; }
#define QVX_RECORD_ACCESSORS_Flag(name, initial)                                                               \
    bool get##name() const { return m_##name; }                                                               \
    void set##name(bool value) { m_##name = value; }
#define QVX_RECORD_ACCESSORS_Enum(name, type, initial)                                                         \
    type get##name() const { return m_##name; }                                                               \
    void set##name(type value) { m_##name = value; }

// One field handed to a visitor.
#define QVX_RECORD_VISIT(kind, ...) QVX_RECORD_VISIT_##kind(__VA_ARGS__)
#define QVX_RECORD_VISIT_Text(name, limit) visitor.text(#name, m_##name, limit);
#define QVX_RECORD_VISIT_List(name, entries) visitor.list(#name, m_##name, entries);
#define QVX_RECORD_VISIT_Int(name, initial) visitor.integer(#name, m_##name);
#define QVX_RECORD_VISIT_Real(name, initial) visitor.real(#name, m_##name);
#define QVX_RECORD_VISIT_Flag(name, initial) visitor.flag(#name, m_##name);
#define QVX_RECORD_VISIT_Enum(name, type, initial) visitor.enumeration(#name, m_##name);

// One field copied from `other` through its setter's limit, unless it is the field named `skipped`.
#define QVX_RECORD_COPY(kind, ...) QVX_RECORD_COPY_##kind(__VA_ARGS__)
#define QVX_RECORD_COPY_Text(name, limit)                                                                      \
    if (std::strcmp(#name, skipped) != 0) m_##name = ::qvx::project::cut(other.m_##name, limit);
#define QVX_RECORD_COPY_List(name, entries)                                                                    \
    if (std::strcmp(#name, skipped) != 0) ::qvx::project::copy_entries(m_##name, other.m_##name, entries);
#define QVX_RECORD_COPY_Int(name, initial) m_##name = other.m_##name;
#define QVX_RECORD_COPY_Real(name, initial) m_##name = other.m_##name;
#define QVX_RECORD_COPY_Flag(name, initial) m_##name = other.m_##name;
#define QVX_RECORD_COPY_Enum(name, type, initial) m_##name = other.m_##name;

// What every record with accessors holds: the accessors, the field visits, the copy through the setters,
// the comparison and the members, all from the record's field list.
#define QVX_PROJECT_RECORD(Class, FIELDS)                                                                      \
  public:                                                                                                      \
    FIELDS(QVX_RECORD_ACCESSORS)                                                                               \
    /** Hands every field, in stored order, to visitor.text/list/integer/real/flag/enumeration. */             \
    template <typename Visitor>                                                                                \
    void visitFields(Visitor& visitor) {                                                                       \
        FIELDS(QVX_RECORD_VISIT)                                                                               \
    }                                                                                                          \
    template <typename Visitor>                                                                                \
    void visitFields(Visitor& visitor) const {                                                                 \
        FIELDS(QVX_RECORD_VISIT)                                                                               \
    }                                                                                                          \
    /** Whether every field holds the same value. */                                                           \
    bool operator==(const Class& other) const = default;                                                       \
                                                                                                               \
  private:                                                                                                     \
    /* Copies every field but `skipped` from `other`, texts and list entries through their limits. */          \
    void assignLimited(const Class& other, const char* skipped) { FIELDS(QVX_RECORD_COPY) }                    \
    FIELDS(QVX_RECORD_MEMBER)
