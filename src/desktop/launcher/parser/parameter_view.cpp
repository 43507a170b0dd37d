// The parameter definitions of an input file, walked and rewritten for the parameter editors.

#include <qvx/qt/wide_string.h>
#include <qvx/t/input_lines.h>
#include <qvx/t/parameter_view.h>
#include <qvx/t/string.h>
#include <qvx/t/text_list.h>

#include <algorithm>

namespace {

// Scans an input list once, keeps its definition lines in list order, and answers lookups and
// edits from that stored vector. The constructor parses and collects; walking, reading and
// resetting then work on the collected lines without parsing again. An edit changes both the
// line's text and the parser's record of it, and nothing reaches a file until the final write.
constexpr std::uint32_t definition_kind = 14;

bool starts_define(const QString& text) {
    return qvx_t_word1cmpi("#DEFINE", text.utf16()) == 0;
}

bool starts_undefine(const QString& text) {
    return qvx_t_word1cmpi("#UNDEF", text.utf16()) == 0;
}

// The definitions of all lines, included files' lines in their place.
std::vector<QVX_T_Zeile*> definition_lines(QVX_T_Parser& parser, QVX_T_Liste& list) {
    std::vector<QVX_T_Zeile*> lines;
    // A parse ends with parsing disabled, so the expanded view has to be switched on for this walk
    // and off again afterwards.
    parser.setParsingEnabled(true);
    for (QVX_T_Zeile* line = list.GetFirst(); line; line = line->GetNext())
        if (parser.getFlag(line) == static_cast<int>(definition_kind))
            lines.push_back(line);
    parser.setParsingEnabled(false);
    return lines;
}

// The lists that hold the definitions, for writing.
int modified_lists(QVX_T_Parser& parser, QVX_T_Liste& list, const std::vector<QVX_T_Zeile*>& lines) {
    std::vector<QVX_T_Liste*> modified;
    if (list.IsModified())
        modified.push_back(&list);
    for (QVX_T_Zeile* line : lines) {
        QVX_T_Liste* holder = parser.getTL(line);
        // Many definitions can share one included file, so each holder is counted once.
        if (holder->IsModified() && std::find(modified.begin(), modified.end(), holder) == modified.end())
            modified.push_back(holder);
    }
    return static_cast<int>(modified.size());
}

}  // namespace

QVX_T_Parameter::QVX_T_Parameter(QVX_T_Liste* list) : list_(list) {
    // Without a list the vector stays empty: lookups give null and writing returns 0.
    if (!list_)
        return;
    parser_.init(list_);
    // Must precede the parse, since a scan reads included files only with this set. The scan
    // leaves #IF sections whole, so definitions from every branch are collected.
    parser_.setIncludeInScan(true);
    parser_.parse(nullptr, nullptr, true, false, nullptr, nullptr);
    definitions_ = definition_lines(parser_, *list_);
}

QVX_T_Zeile* QVX_T_Parameter::GetFirst() const {
    return definitions_.empty() ? nullptr : definitions_.front();
}

QVX_T_Zeile* QVX_T_Parameter::GetNext(QVX_T_Zeile* line) const {
    const auto found = std::find(definitions_.begin(), definitions_.end(), line);
    return found == definitions_.end() || found + 1 == definitions_.end() ? nullptr : *(found + 1);
}

QString QVX_T_Parameter::nameOf(QVX_T_Zeile* line) const {
    const QString& text = line->text();
    if (starts_define(text)) {
        QVX_T_String name;
        // Read from the line as written, whereas the parse builds its record after substitution.
        // "#DEFINE A=5" gives "A".
        name.GetWord(qvx_qt_qstring(qvx_t_wordstr(text.utf16(), 2)), 1, QLatin1Char('='));
        name.StripDralixKommentar();
        name.TrimRight();
        return name;
    }
    QString name;
    parser_.getDefinition(line, name, nullptr);
    return name;
}

int QVX_T_Parameter::GetParameter(QVX_T_String& name, QVX_T_String& value, QVX_T_Zeile* line) const {
    name.Empty();
    value.Empty();
    if (!line)
        return 0;
    name = nameOf(line);
    QString defined_name;
    QString defined_value;
    // On failure the name stays filled and only the value is empty.
    if (!parser_.getDefinition(line, defined_name, &defined_value))
        return 0;
    value = defined_value;
    return starts_undefine(line->text()) ? 0 : 1;
}

namespace {

// The text of a definition with the new value in place of the old one; empty when it has no "=".
QString with_value(const QString& text, const QString& name, const QString& value) {
    const int comment = qvx_t_getDralixKommentar(text);
    const QString body = comment >= 0 ? text.left(comment) : text;
    QString changed;
    // Searched before the comment only, so a "=" inside a comment is never taken for the
    // assignment.
    const int equal = body.indexOf(QLatin1Char('='));
    if (equal >= 0) {
        int start = equal + 1;
        while (start < body.size() && (body.at(start) == QLatin1Char(' ') || body.at(start) == QLatin1Char('\t')))
            ++start;
        changed = body.left(start) + value;
    } else if (starts_define(text) || starts_undefine(text)) {
        // "#UNDEF A" with value 5 becomes "#DEFINE A = 5", in the caller's spelling of the name.
        changed = QStringLiteral("#DEFINE ") + name + QStringLiteral(" = ") + value;
    } else {
        return QString();
    }
    if (comment < 0)
        return changed;
    // Keeps the comment in its column if the value fits. With the comment at 8, "A = 12" is padded
    // from 6 to 8; "A = 12345" has 9 characters and gets one blank, moving the comment to 10.
    changed = changed.size() < comment ? changed.leftJustified(comment) : changed + QLatin1Char(' ');
    return changed + text.mid(comment);
}

}  // namespace

QVX_T_Zeile* QVX_T_Parameter::ResetParameter(const unsigned short* name, const unsigned short* value,
                                             QVX_T_Zeile* line) {
    const QString wanted = qvx_qt_qstring(name);
    auto each = std::find(definitions_.begin(), definitions_.end(), line);
    if (!line)
        each = definitions_.begin();
    // The search includes the given line itself and stops at the first match; a line outside the
    // vector finds nothing.
    for (; each != definitions_.end(); ++each) {
        if (nameOf(*each).compare(wanted, Qt::CaseInsensitive) != 0)
            continue;
        const QString changed = with_value((*each)->text(), wanted, qvx_qt_qstring(value));
        if (changed.isEmpty())
            return nullptr;
        // No new parse follows, so the record needs the value too, or GetParameter would still
        // read the old one.
        parser_.setDefinitionValue(*each, qvx_qt_qstring(value));
        return parser_.resetStr(*each, changed);
    }
    return nullptr;
}

int QVX_T_Parameter::WriteFile() {
    if (!list_)
        return 0;
    const int modified = modified_lists(parser_, *list_, definitions_);
    // Succeeds only if as many files were written as lists were counted as modified beforehand.
    return parser_.writeModifiedFiles(true) == modified ? 1 : 0;
}
