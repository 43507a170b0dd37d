#include "qdb/qdb_pages.h"

#include <limits>

#include "qvx/h/project_dialog.h"

namespace qvx::h::qdb {

namespace {

// The key whose page keeps only its first record, with its ninth word cleared.
constexpr Key single_record_key{0, 99};
constexpr std::size_t cleared_word = 8;

// The number at the start of a field: blanks, an optional sign, decimal digits; 0 when there is none or it
// does not fit 32 bits.
qvx::q::Word fieldValue(QStringView field) {
    qsizetype at = 0;
    while (at < field.size() && (field[at] == ' ' || field[at] == '\t'))
        ++at;
    const bool negative = at < field.size() && field[at] == '-';
    if (at < field.size() && (field[at] == '-' || field[at] == '+'))
        ++at;
    std::int64_t value = 0;
    for (; at < field.size() && field[at].isDigit() && field[at].unicode() < 128; ++at) {
        value = value * 10 + (field[at].unicode() - '0');
        if (value > std::int64_t{std::numeric_limits<qvx::q::Word>::max()} + 1)
            return 0;
    }
    value = negative ? -value : value;
    if (value > std::numeric_limits<qvx::q::Word>::max())
        return 0;
    return static_cast<qvx::q::Word>(value);
}

// A part of a page name, "12" or "-4": decimal, none when it is no number of 32 bits.
std::optional<std::int32_t> pageNumber(QStringView text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<std::int32_t>(value) : std::nullopt;
}

}  // namespace

QString pageName(Key key) {
    return QStringLiteral("%1/%2").arg(key.high).arg(key.low);
}

std::optional<Key> pageKey(const QString& name) {
    const qsizetype slash = name.indexOf('/');
    const auto high = pageNumber(slash < 0 ? QStringView(name) : QStringView(name).left(slash));
    const auto low = slash < 0 ? std::optional<std::int32_t>(0) : pageNumber(QStringView(name).mid(slash + 1));
    if (!high || !low)
        return std::nullopt;
    return Key{*high, *low};
}

QString recordText(std::span<const qvx::q::Word> record) {
    QString text;
    text.reserve(static_cast<qsizetype>(record.size()) * 6);
    for (const qvx::q::Word word : record) {
        text += QString::number(word);
        text += '|';
    }
    return text;
}

Record recordFromText(const QString& text) {
    Record record;
    qsizetype start = 0;
    for (qsizetype bar = text.indexOf('|'); bar >= 0; bar = text.indexOf('|', start)) {
        record.push_back(fieldValue(QStringView(text).mid(start, bar - start)));
        start = bar + 1;
    }
    return record;
}

void appendRecordsToPage(std::span<const Record> records, QVX_H_ProjectDialogPage& page) {
    for (std::size_t number = 0; number < records.size(); ++number)
        page.addEntry(QString::number(number), recordText(records[number]));
}

bool writePageToKey(const QVX_H_ProjectDialogPage& page, Database& database, Key key) {
    std::vector<QString> values;
    page.getEntrysLike(QString(), values);
    std::vector<Record> records;
    for (const QString& value : values) {
        // An empty record is stored as an empty entry, and it ends the key's records.
        if (value.isEmpty())
            break;
        records.push_back(recordFromText(value));
        if (key == single_record_key) {
            if (records.back().size() > cleared_word)
                records.back()[cleared_word] = 0;
            break;
        }
    }
    return replaceKey(database, key, records);
}

}  // namespace qvx::h::qdb
