#include "defaults/sections.h"

#include <qvx/t/text_list.h>

namespace qvx::t::defaults {

namespace {

// The text of the line from its first character that is neither a blank nor a tab.
QStringView content(const QVX_T_Zeile* line) {
    const QString& text = line->text();
    int start = 0;
    while (start < text.size() && (text.at(start) == QLatin1Char(' ') || text.at(start) == QLatin1Char('\t'))) ++start;
    return QStringView(text).mid(start);
}

// Whether `text` begins with `name` (any case) directly followed by `closing`.
bool begins_with_name(QStringView text, const QString& name, QChar closing) {
    return text.size() > name.size() && text.left(name.size()).compare(name, Qt::CaseInsensitive) == 0 &&
           text.at(name.size()) == closing;
}

// Walks the lines from `line` up to the next header (or the end); answers the key line, or null with
// `stop` set to the header that ended the walk (null at the end of the file).
QVX_T_Zeile* find_key_in_run(QVX_T_Zeile* line, const QString& key, QVX_T_Zeile*& stop) {
    stop = nullptr;
    for (; line; line = line->GetNext()) {
        if (is_header(line)) {
            stop = line;
            return nullptr;
        }
        if (is_key_line(line, key)) return line;
    }
    return nullptr;
}

QVX_T_Zeile* find_header(const QVX_T_Liste& list, const QString& section) {
    for (QVX_T_Zeile* line = list.GetFirst(); line; line = line->GetNext())
        if (is_header_of(line, section)) return line;
    return nullptr;
}

// Sets or deletes the key in the run of lines that starts at `first`.
void change_in_run(QVX_T_Liste& list, QVX_T_Zeile* first, const QString& key, const QString& value) {
    QVX_T_Zeile* stop = nullptr;
    QVX_T_Zeile* found = first ? find_key_in_run(first, key, stop) : nullptr;
    const QString new_line = key + QLatin1Char('=') + value;
    // Without a following header the run ends the file, and a new key goes to its end.
    if (found) {
        if (value.isEmpty())
            list.Delete(found);
        else
            list.ResetStr(found, new_line);
    } else if (!value.isEmpty()) {
        list.Append(stop ? stop->GetPrev() : list.GetLast(), new_line);
    }
}

void delete_section(QVX_T_Liste& list, QVX_T_Zeile* header) {
    int count = 1;
    for (QVX_T_Zeile* line = header->GetNext(); line && !is_header(line); line = line->GetNext()) ++count;
    list.Delete(header, count);
}

}  // namespace

bool is_leading_section(const QString& section) {
    return section.isEmpty() || section.compare(QLatin1String("Quorvex"), Qt::CaseInsensitive) == 0;
}

bool is_header(const QVX_T_Zeile* line) {
    return content(line).startsWith(QLatin1Char('['));
}

bool is_header_of(const QVX_T_Zeile* line, const QString& section) {
    const QStringView text = content(line);
    return text.startsWith(QLatin1Char('[')) && begins_with_name(text.mid(1), section, QLatin1Char(']'));
}

bool is_key_line(const QVX_T_Zeile* line, const QString& key, QString* value) {
    const QStringView text = content(line);
    if (key.isEmpty() || !begins_with_name(text, key, QLatin1Char('='))) return false;
    if (value) *value = text.mid(key.size() + 1).toString();
    return true;
}

bool find_value(const QVX_T_Liste& list, const QString& section, const QString& key, QString& value) {
    const auto search_run = [&](QVX_T_Zeile* first) {
        for (QVX_T_Zeile* line = first; line && !is_header(line); line = line->GetNext())
            if (is_key_line(line, key, &value)) return true;
        return false;
    };
    QVX_T_Zeile* first = list.GetFirst();
    if (is_leading_section(section)) {
        const bool has_leading_lines = first && !is_header(first);
        if (key.isEmpty() && has_leading_lines) return true;
        if (!key.isEmpty() && has_leading_lines && search_run(first)) return true;
        if (section.isEmpty()) return false;
    }
    // Only the first header of the section opens it, as for writing.
    const QVX_T_Zeile* header = find_header(list, section);
    return header && (key.isEmpty() || search_run(header->GetNext()));
}

void change_value(QVX_T_Liste& list, const QString& section, const QString& key, const QString& value) {
    QVX_T_Zeile* first = list.GetFirst();
    const bool starts_with_header = first && is_header(first);
    if (is_leading_section(section) && first && !starts_with_header) {
        if (!key.isEmpty()) change_in_run(list, first, key, value);
        return;
    }
    if (section.isEmpty() && starts_with_header) {
        if (!key.isEmpty() && !value.isEmpty()) list.Append(nullptr, key + QLatin1Char('=') + value);
        return;
    }
    if (QVX_T_Zeile* header = section.isEmpty() ? nullptr : find_header(list, section)) {
        if (key.isEmpty())
            delete_section(list, header);
        else
            change_in_run(list, header->GetNext(), key, value);
        return;
    }
    if (key.isEmpty() || value.isEmpty()) return;
    const QString new_line = key + QLatin1Char('=') + value;
    if (section.compare(QLatin1String("Quorvex"), Qt::CaseInsensitive) == 0) {
        QVX_T_Zeile* header = list.Append(nullptr, QStringLiteral("[Quorvex]"));
        list.Append(header, new_line);
        return;
    }
    QVX_T_Zeile* last = list.GetLast();
    if (!section.isEmpty()) last = list.Append(last, QLatin1Char('[') + section + QLatin1Char(']'));
    list.Append(last, new_line);
}

}  // namespace qvx::t::defaults
