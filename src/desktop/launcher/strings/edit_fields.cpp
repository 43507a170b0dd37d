/*
 * Finds the edit fields in a line of markup, reads their descriptions, and reads or rewrites the
 * values between their tags. fieldsOf scans the line for tag pairs, describe turns the begin tag's
 * text into a name, items and flags, and valueFor or displayValue converts the value accordingly.
 * No state is kept between calls: each call scans the line anew, so positions taken before a
 * change of the line do not hold after it. Columns and positions count the characters of the raw
 * line, tags included.
 */
#include "qvx/t/edit_fields.h"

#include <QRegularExpression>
#include <QStringList>
#include <optional>
#include <vector>

#include "qvx/t/markup.h"

namespace {

/// Where one edit field lies in its line.
struct Field {
    // The value is the half-open range from valueStart to valueEnd, the whole field that from
    // begin to end.
    int begin = 0;       ///< the "<" of the begin tag
    int valueStart = 0;  ///< after the begin tag
    int valueEnd = 0;    ///< the "<" of the end tag, or the line's end
    int end = 0;         ///< after the end tag
};

/// What a field's description says.
struct Description {
    QString name;
    QStringList items;
    QString format;
    int flags = EditFieldFlag::freeValue;
};

// Fields do not nest: a begin tag inside an open field is skipped and so is an end tag without an
// open field. The result is in line order, which changeFields and qvx_t_editPos rely on.
std::vector<Field> fieldsOf(const QString& line) {
    std::vector<Field> fields;
    std::optional<Field> open;
    for (int at = 0; at < line.size();) {
        const int length = qvx_t_tagLen(line, at);
        if (length <= 0) {
            // A doubled "<" is a literal bracket and is passed as a pair; otherwise its second
            // half could be taken for the start of a tag.
            at += line[at] == QLatin1Char('<') && at + 1 < line.size() && line[at + 1] == QLatin1Char('<') ? 2 : 1;
            continue;
        }
        const int id = qvx_t_tagId(line, at, length);
        if (id == MarkupTag::editField && !open) {
            // Both ends stay 0 until the end tag, or the end of the line, supplies them.
            open = Field{at, at + length, 0, 0};
        } else if (id == -MarkupTag::editField && open) {
            open->valueEnd = at;
            open->end = at + length;
            fields.push_back(*open);
            open.reset();
        }
        at += length;
    }
    // A field without an end tag takes the rest of the line as its value.
    if (open) {
        open->valueEnd = open->end = line.size();
        fields.push_back(*open);
    }
    return fields;
}

// A column on either tag belongs to the field as well, not just one on the value. The column right
// behind the end tag does not.
std::optional<Field> fieldAt(const QString& line, int column) {
    for (const Field& field : fieldsOf(line))
        if (column >= field.begin && column < field.end) return field;
    return std::nullopt;
}

// An empty value is not a no, so "UPDATE=" switches the flag on.
bool startsNo(const QString& value) {
    return value.startsWith(QLatin1Char('0')) || value.startsWith(QLatin1Char('N'), Qt::CaseInsensitive);
}

void addItem(Description& description, const QString& item) {
    if (!item.isEmpty()) description.items << item;
}

/// Reads one "KEY=value" option; false for a word without "=".
bool readOption(Description& description, const QString& word) {
    const int equals = word.indexOf(QLatin1Char('='));
    if (equals < 0) return false;
    // Keys match in any case. An unknown key still returns true, so the caller does not take the
    // word for an item.
    const QString key = word.left(equals).toUpper();
    const QString value = word.mid(equals + 1);
    if (key == QLatin1String("LIST")) {
        description.flags = (description.flags & ~EditFieldFlag::freeValue) | EditFieldFlag::list;
        // Only the first item stands behind the "=". In "LIST=a,b,c" the words b and c arrive
        // separately, and describe adds them as plain words.
        addItem(description, value);
    } else if (key == QLatin1String("ENUM")) {
        description.flags = (description.flags & ~EditFieldFlag::freeValue) | EditFieldFlag::enumeration;
        addItem(description, value);
    } else if (key == QLatin1String("QDBLIST")) {
        // The value is kept as an item too, whether or not it is one of the two that set a flag.
        description.flags &= ~EditFieldFlag::freeValue;
        if (value.compare(QLatin1String("MATE"), Qt::CaseInsensitive) == 0) description.flags |= EditFieldFlag::materials;
        if (value.compare(QLatin1String("QUER"), Qt::CaseInsensitive) == 0)
            description.flags |= EditFieldFlag::crossSections;
        addItem(description, value);
    } else if (key == QLatin1String("UPDATE")) {
        if (!startsNo(value)) description.flags |= EditFieldFlag::update;
    } else if (key == QLatin1String("FORMAT")) {
        description.format = value;
    }
    return true;
}

// What follows the first colon is split at commas. "Size,ENUM=small,very_large" gives the name
// Size, the items small and very_large and the enumeration flag; "Size,10,20" gives a list of 10
// and 20. Without a colon the description has no name and accepts a free value.
Description describe(const QString& line, const Field& field) {
    // Leaves out the two brackets: the begin tag is valueStart - begin characters long.
    const QString tag = line.mid(field.begin + 1, field.valueStart - field.begin - 2);
    const int colon = tag.indexOf(QLatin1Char(':'));
    const QStringList words = colon < 0 ? QStringList() : tag.mid(colon + 1).split(QLatin1Char(','));
    Description description;
    if (words.isEmpty()) return description;
    description.name = words.front().trimmed();
    for (int at = 1; at < words.size(); ++at)
        if (!readOption(description, words[at])) addItem(description, words[at].trimmed());
    // Plain words alone make a list to choose from.
    if (!description.items.isEmpty() && (description.flags & EditFieldFlag::freeValue))
        description.flags = (description.flags & ~EditFieldFlag::freeValue) | EditFieldFlag::list;
    return description;
}

// A tag cannot contain a blank, since qvx_t_tagLen rejects it, so items carry underscores that
// turn into blanks for display.
QString shownItem(const QString& item) { return QString(item).replace(QLatin1Char('_'), QLatin1Char(' ')).trimmed(); }

/// The index of `value` among the items, or of a value that is already an index; -1 for none.
int enumIndex(const Description& description, const QString& value) {
    const QString wanted = value.trimmed();
    // Item texts are tried before numbers. With the items 5, 1 and 0 the value "1" therefore gives
    // index 1 by its text, and "0" gives 2, not 0.
    for (int at = 0; at < description.items.size(); ++at)
        if (shownItem(description.items[at]).compare(wanted, Qt::CaseInsensitive) == 0) return at;
    bool number = false;
    const int index = wanted.toInt(&number);
    return number && index >= 0 && index < description.items.size() ? index : -1;
}

/// A printf format of one floating-point conversion, the only kind applied.
bool isNumberFormat(const QString& format) {
    // This check must precede asprintf, which gets exactly one double. A second conversion, "%%",
    // a "*" width or an integer or string conversion would not fit that argument or pattern and is
    // refused. An empty format fails too.
    static const QRegularExpression pattern(QStringLiteral("^[^%]*%[-+ 0#]*[0-9]{0,2}(\\.[0-9]{1,2})?[eEfgG][^%]*$"));
    return pattern.match(format).hasMatch();
}

// An enumeration turns a valid index into its item; other fields apply their format, so "3.14159"
// with "%.2f" shows as "3.14". A value that is no number, or an index out of range, comes back
// unchanged.
QString displayValue(const Description& description, const QString& value) {
    if (description.flags & EditFieldFlag::enumeration) {
        bool number = false;
        const int index = value.trimmed().toInt(&number);
        if (number && index >= 0 && index < description.items.size()) return shownItem(description.items[index]);
        return value;
    }
    bool number = false;
    const double x = value.trimmed().toDouble(&number);
    if (!number || !isNumberFormat(description.format)) return value;
    // The format's own text is read back as UTF-8.
    return QString::asprintf(description.format.toUtf8().constData(), x);
}

// For an enumeration the index mode wins over the display mode when both are set. A value that
// matches no item is kept rather than lost.
QString valueFor(const Description& description, const QString& value, int mode) {
    if ((mode & EditFieldMode::enumIndex) && (description.flags & EditFieldFlag::enumeration)) {
        const int index = enumIndex(description, value);
        return index < 0 ? value : QString::number(index);
    }
    if (mode & EditFieldMode::displayValue) return displayValue(description, value);
    return value;
}

/// Gives every field of the line the value `change` makes of it.
template <typename Change>
int changeFields(QString& line, Change change) {
    int changed = 0;
    const std::vector<Field> fields = fieldsOf(line);
    // Going from right to left keeps the positions of the fields still to come valid, although a
    // new value may differ in length from the old.
    for (auto field = fields.rbegin(); field != fields.rend(); ++field) {
        const QString old = line.mid(field->valueStart, field->valueEnd - field->valueStart);
        if (const std::optional<QString> value = change(describe(line, *field), old)) {
            line.replace(field->valueStart, field->valueEnd - field->valueStart, *value);
            // Counts each replacement, even one by an equal text; only nullopt leaves a field
            // uncounted.
            ++changed;
        }
    }
    return changed;
}

}  // namespace

// Without a field at the column it returns 0 and leaves `description` and `value` as they were.
// The items are appended as written in the tag, underscores included.
int qvx_t_editTag(const QString& line, int column, QString& description, QString& value, int mode) {
    const std::optional<Field> field = fieldAt(line, column);
    if (!field) return 0;
    const Description described = describe(line, *field);
    description = described.name;
    if (!(mode & EditFieldMode::nameOnly))
        for (const QString& item : described.items) description += QLatin1Char(',') + item;
    value = valueFor(described, line.mid(field->valueStart, field->valueEnd - field->valueStart), mode);
    return described.flags;
}

// `k` counts from 1; the result is the position of the begin tag's "<", or -1 when there is no
// such field.
int qvx_t_editPos(const QString& line, int k) {
    const std::vector<Field> fields = fieldsOf(line);
    return k >= 1 && k <= static_cast<int>(fields.size()) ? fields[k - 1].begin : -1;
}

bool qvx_t_replaceEditValue(QString& line, int column, const QString& value) {
    const std::optional<Field> field = fieldAt(line, column);
    if (!field) return false;
    // The value goes in as it stands, without doubling any brackets, and both tags remain.
    line.replace(field->valueStart, field->valueEnd - field->valueStart, value);
    return true;
}

int qvx_t_setEnumValues(QString& line) {
    return changeFields(line, [](const Description& description, const QString& value) -> std::optional<QString> {
        // Returning nullopt keeps fields of other kinds out of the count.
        if (!(description.flags & EditFieldFlag::enumeration)) return std::nullopt;
        return valueFor(description, value, EditFieldMode::enumIndex);
    });
}

QString qvx_t_formatEditTags(const QString& line) {
    QString formatted = line;
    changeFields(formatted, [](const Description& description, const QString& value) -> std::optional<QString> {
        return displayValue(description, value);
    });
    return formatted;
}
