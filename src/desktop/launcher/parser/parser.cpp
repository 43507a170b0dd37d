// The parser's state, its lookups along the owner links and the switch between the source and the expanded
// view of the list.

#include <qvx/qt/file_names.h>
#include <qvx/qt/wide_string.h>
#include <qvx/t/constants.h>
#include <qvx/t/environment.h>
#include <qvx/t/input_lines.h>
#include <qvx/t/string.h>

#include "parser_state.h"

using namespace qvx_t_parser;

namespace {

// The task and group markers share the text in front of their word "Task" or "Group".
QString task_marker_prefix() {
    // The four characters cut off in front of the colon are the word "Task" itself, so the prefix
    // that is left fits group lines too.
    const QString marker = qvx_qt_qstring(c_szZPDTask);
    return marker.left(marker.indexOf(QLatin1Char(':')) - 4);
}

// The number after the first colon behind the marker prefix, 0 for none.
int task_number(const QString& text) {
    // Digits must follow the colon directly, after at most one plus sign. Behind the prefix,
    // "Task:+12 x" gives 12, while "Task: 12" gives 0 because the blank ends the digit run at
    // once. A number too large for an int also gives 0, since toInt() fails.
    const QString prefix = task_marker_prefix();
    if (!text.startsWith(prefix))
        return 0;
    const int colon = text.indexOf(QLatin1Char(':'), prefix.size());
    if (colon < 0)
        return 0;
    int position = colon + 1;
    if (position < text.size() && text.at(position) == QLatin1Char('+'))
        ++position;
    int end = position;
    while (end < text.size() && text.at(end).isDigit())
        ++end;
    return text.mid(position, end - position).toInt();
}

bool is_name_parameter(const QString& name) {
    return name.compare(QLatin1String("NAME"), Qt::CaseInsensitive) == 0;
}

bool is_project_parameter(const QString& name) {
    return name.compare(QLatin1String("PROJEKT"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("PROJECT"), Qt::CaseInsensitive) == 0;
}

// Both spellings of the project parameter are one name: a lookup of PROJECT finds a definition of
// PROJEKT and the reverse. Other names must agree apart from case.
bool names_match(const QString& asked, const QString& defined) {
    if (is_project_parameter(asked))
        return is_project_parameter(defined);
    return asked.compare(defined, Qt::CaseInsensitive) == 0;
}

// The base name of a file: a "\\" is a character of it where the name as written names an existing file, as the
// modules and their "$ Dat" line name the input.
QVX_T_String base_name_of(const QString& name) {
    return QVX_T_String(qvx_qt_splitBaseName(name, qvx_qt_backslashOf(name)));
}

// Longest environment value taken into a parameter.
constexpr int max_environment_value = 255;
// Longest parameter name of the 8-bit form.
constexpr int max_parameter_name = 256;

}  // namespace

namespace qvx_t_parser {

InclusionRecord::~InclusionRecord() {
    // Lines still linked into another list belong to its chain; they must not be deleted from here.
    if (list && inserted)
        list->SetDestroyMode(0);
}

// The record owns the branch lines only while they are taken out of the list. Otherwise they are
// linked in the list and must not be deleted here.
BranchRecord::~BranchRecord() {
    if (!removed)
        return;
    for (QVX_T_Zeile* line = first; line;) {
        // The link is read before the delete, as it is gone with the line.
        QVX_T_Zeile* next = line->GetNext();
        delete line;
        line = next;
    }
}

}  // namespace qvx_t_parser

QVX_T_Parser::QVX_T_Parser() : d(std::make_unique<State>()) {}

QVX_T_Parser::~QVX_T_Parser() {
    deleteList();
}

void QVX_T_Parser::init(QVX_T_Liste* list, const QString& name, const QString& project) {
    // The list is set before the name, which falls back to the list's file name, and the name
    // before the project, which falls back to the name.
    d->list = list;
    setParameterName(name);
    setParameterProject(project);
}

void QVX_T_Parser::init(QVX_T_Liste* list, const unsigned short* name, const unsigned short* project) {
    init(list, qvx_qt_qstring(name), qvx_qt_qstring(project));
}

void QVX_T_Parser::setParameterName(const QString& name) {
    const QVX_T_String base = base_name_of(name.isEmpty() && d->list ? d->list->getFileName() : name);
    // A name that yields no base name leaves the former one in place.
    if (!base.IsEmpty())
        d->parameter_name = base;
}

void QVX_T_Parser::setParameterName(const unsigned short* name) {
    setParameterName(qvx_qt_qstring(name));
}

void QVX_T_Parser::setParameterProject(const QString& project) {
    // An empty project takes over the current parameter name. This is a copy made now, so a later
    // change of the name does not carry over to the project.
    if (project.isEmpty()) {
        if (!d->parameter_name.isEmpty())
            d->project_name = d->parameter_name;
        return;
    }
    const QVX_T_String base = base_name_of(project);
    if (!base.IsEmpty())
        d->project_name = base;
}

void QVX_T_Parser::setParameterProject(const unsigned short* project) {
    setParameterProject(qvx_qt_qstring(project));
}

void QVX_T_Parser::setIncludeInScan(bool include) {
    d->include_in_scan = include;
}

QVX_T_Liste* QVX_T_Parser::getList() const {
    return d->list;
}

// Takes the parse results off the list and resets the parser's state. The list and its lines stay,
// and so does the pointer to them.
void QVX_T_Parser::deleteList() {
    if (d->line_count > 0 && d->list) {
        // The source view has to come back first: collapsing works from the records and owner
        // links that clearParseData() removes.
        setParsingEnabled(false);
        clearParseData(this, d->list, nullptr);
    }
    d->line_count = 0;
    d->toggle_count = unlimited_toggles;
    d->expanded = d->norm = d->task = false;
    d->input_language = -1;
    d->error_code = 0;
    d->error_line = nullptr;
    d->task_id = 0;
}

namespace {

bool list_holds(const QVX_T_Liste& list, const QVX_T_Zeile* line) {
    for (QVX_T_Zeile* each = list.GetFirst(); each; each = each->GetNext()) {
        if (each == line)
            return true;
        // The lines of an inserted list are chained into the outer one, so the walk has to end at
        // the list's own last line and not at a null link.
        if (each == list.GetLast())
            break;
    }
    return false;
}

}  // namespace

// Clears from the end of the list back to the stop line, which keeps its annotations; without a
// stop line the whole list is cleared. Included lists are cleared before the record that holds
// them is reset.
void clearParseData(QVX_T_Parser* parser, QVX_T_Liste* list, QVX_T_Zeile* stop) {
    if (!list)
        return;
    for (QVX_T_Zeile* line = list->GetLast(); line && line != stop;) {
        // Checked against the first line because an inserted list's first line still has a
        // predecessor in the outer chain.
        QVX_T_Zeile* previous = line == list->GetFirst() ? nullptr : line->GetPrev();
        auto* inclusion = record_of<InclusionRecord>(line);
        if (inclusion && inclusion->list && stop && list_holds(*inclusion->list, stop)) {
            // The lines before the stop line keep their annotations, and so does everything in front of them.
            clearParseData(parser, inclusion->list.get(), stop);
            return;
        }
        if (inclusion && inclusion->list)
            clearParseData(parser, inclusion->list.get(), nullptr);
        // The line is parsed again, which finds its error again if it still has one.
        if (parser && line == parser->d->error_line)
            parser->setError(0, nullptr);
        line->record.reset();
        line->kind = Plain;
        line->owner = nullptr;
        line = previous;
    }
}

// Searches definitions from the context outwards along the owner links, then the built-in names,
// then the environment. The result is 1 for a definition, 2 for a built-in name, otherwise what
// the environment lookup returns; 0 also stands for a definition without a value or one whose
// substitution fails.
int QVX_T_Parser::getDralixParameter(const QString& name, QVX_T_String& value, QVX_T_Zeile* context) {
    // A plain line defines nothing, so the search starts at its owner. Any other line is itself
    // the first candidate.
    QVX_T_Zeile* line = context && context->kind == Plain ? context->owner : context;
    for (; line; line = line->owner) {
        auto* definition = line->kind == Definition ? record_of<DefinitionRecord>(line) : nullptr;
        if (!definition || !names_match(name, definition->name))
            continue;
        // A definition without a value ends the search, so it hides outer definitions, the
        // built-in names and the environment.
        if (!definition->value) {
            value.Empty();
            return 0;
        }
        QVX_T_String expanded = *definition->value;
        // References inside the value are resolved from the definition's owner, not from the
        // definition. A value that mentions its own name thus gets the earlier definition instead
        // of recursing into itself. On failure the caller's value is left as it was.
        if (substituteAt(expanded, line->owner, line) != 0)
            return 0;
        if (is_name_parameter(name) || is_project_parameter(name))
            value.MaskFileName(expanded, false);
        else
            value = expanded;
        return 1;
    }
    if (is_name_parameter(name)) {
        value = d->parameter_name;
        return 2;
    }
    if (is_project_parameter(name)) {
        value = d->project_name;
        return 2;
    }
    if (name.compare(QLatin1String("HLV"), Qt::CaseInsensitive) == 0) {
        value = QStringLiteral("HLV");
        return 2;
    }
    if (name.compare(QLatin1String("HALVENT"), Qt::CaseInsensitive) == 0) {
        value = QStringLiteral("Halvent");
        return 2;
    }
    QString environment;
    const int found = GetQuorvexEnv(name, environment);
    value = found ? environment.left(max_environment_value) : QString();
    return found;
}

int QVX_T_Parser::getDralixParameter(const char* name, QVX_T_String& value, QVX_T_Zeile* context) {
    // A null name is looked up as an empty one, and a longer name is cut to the limit before the
    // search.
    return getDralixParameter(QString::fromUtf8(name ? name : "").left(max_parameter_name), value, context);
}

// The search includes the start line, so a caller that continues must pass the line after the last
// hit. Flag 1 asks for "+" programs, 2 for "-" programs, 4 for every apply line and system line,
// and 8 together with 1 for "+" apply lines. With 9, for example, "+" programs and "+" apply lines
// are found.
QVX_T_Zeile* QVX_T_Parser::getNextProg(QVX_T_Zeile* from, int flags) {
    // The walk needs the expanded view to reach programs in included lists and to pass over
    // removed branches.
    ViewGuard view(*this);
    for (QVX_T_Zeile* line = from; line; line = line->GetNext()) {
        if (line->kind == Program) {
            const int sign = qvx_t_isProgZeile(line->text());
            if ((sign == '+' && (flags & 1)) || (sign == '-' && (flags & 2)))
                return line;
        } else if (line->kind == Apply) {
            const int sign = qvx_t_isApplyZeile(line->text());
            if ((flags & 4) || (sign == '+' && (flags & 1) && (flags & 8)))
                return line;
            auto* applied = record_of<InclusionRecord>(line);
            // Jumps to the last line inserted for a "-" apply line; the loop step then leaves that
            // list, so its programs are not reported.
            if (sign == '-' && applied && applied->list && applied->inserted && applied->list->GetLast())
                line = applied->list->GetLast();
        } else if (line->kind == System && (flags & 4)) {
            return line;
        }
    }
    return nullptr;
}

int QVX_T_Parser::getFlag(QVX_T_Zeile* line) const {
    return line ? static_cast<int>(line->kind) : 0;
}

void QVX_T_Parser::setError(int code, QVX_T_Zeile* line) {
    // The first error stays until code 0 clears it. A scan-only run also drops the codes below
    // QVX_T_UnsafeSubstitution.
    if (code != 0 && ((d->scan_only && code < QVX_T_UnsafeSubstitution) || d->error_code != 0))
        return;
    d->error_code = code;
    d->error_line = line;
    if (code == 0)
        d->task_id = 0;
    if (d->task)
        noteTaskOf(line);
}

// The nearest task line wins, starting with the line itself. Without one the task id stays
// unchanged.
void QVX_T_Parser::noteTaskOf(QVX_T_Zeile* line) {
    for (; line; line = line->owner)
        if (line->kind == Task) {
            d->task_id = task_number(line->text());
            return;
        }
}

int QVX_T_Parser::getErrorCode() const {
    return d->error_code;
}

QVX_T_Zeile* QVX_T_Parser::getErrorLine() const {
    return d->error_line;
}

int QVX_T_Parser::getTaskId() const {
    return d->task_id;
}

QString QVX_T_Parser::getErrorDetail() const {
    return d->error_detail;
}

bool QVX_T_Parser::isParameterError() const {
    return d->error_code == QVX_T_UndefinedParameter || d->error_code == QVX_T_UnsafeSubstitution;
}

bool QVX_T_Parser::isPlusProgError() const {
    return d->error_code == QVX_T_NoActiveProgram;
}

bool QVX_T_Parser::isWarning() const {
    return d->error_code == QVX_T_MissingEnd;
}

bool QVX_T_Parser::isTaskDat() const {
    return d->task;
}

bool QVX_T_Parser::hasNormSatz() const {
    return d->norm;
}

int QVX_T_Parser::getInputLanguage() const {
    return d->input_language;
}

int QVX_T_Parser::getLineCount() const {
    return d->line_count;
}

// A definition without a value is reported with an empty string, so the caller cannot tell it from
// an empty value.
bool QVX_T_Parser::getDefinition(QVX_T_Zeile* line, QString& name, QString* value) const {
    auto* definition = line && line->kind == Definition ? record_of<DefinitionRecord>(line) : nullptr;
    if (!definition)
        return false;
    name = definition->name;
    if (value)
        *value = definition->value.value_or(QString());
    return true;
}

// Changes only the record, not the text of the line, so the new value is lost when the parse data
// is cleared.
bool QVX_T_Parser::setDefinitionValue(QVX_T_Zeile* line, const QString& value) {
    auto* definition = line && line->kind == Definition ? record_of<DefinitionRecord>(line) : nullptr;
    if (!definition)
        return false;
    definition->value = value;
    return true;
}

bool QVX_T_Parser::isTaskMarker(const QString& text) {
    return text.startsWith(task_marker_prefix());
}

namespace {

// Inserted lines come right after their site, so the same walk reaches sites nested in them. The
// limit counts handled sites, not lines.
int expand_sites(QVX_T_Liste& list, int limit) {
    int handled = 0;
    for (QVX_T_Zeile* line = list.GetFirst(); line && handled < limit; line = line->GetNext()) {
        if (line->kind == Inclusion || line->kind == Apply) {
            auto* inclusion = record_of<InclusionRecord>(line);
            if (!inclusion || !inclusion->list || inclusion->list->IsEmpty() || inclusion->inserted)
                continue;
            list.Insert(inclusion->list.get(), line);
            inclusion->inserted = true;
            ++handled;
        } else if (line->kind == RemovedBranch) {
            auto* branch = record_of<BranchRecord>(line);
            if (!branch || branch->removed || !branch->anchor)
                continue;
            branch->first = list.Take(branch->anchor->GetNext(), branch->last);
            // If nothing could be taken out, the branch counts as present and a later collapse
            // leaves it alone.
            branch->removed = branch->first != nullptr;
            ++handled;
        }
    }
    return handled;
}

// Walks back along the owner links, so a site inside an included list is undone before the site
// that brought the list in.
int collapse_sites(QVX_T_Liste& list, int limit) {
    int handled = 0;
    for (QVX_T_Zeile* line = list.GetLast(); line && handled < limit; line = line->owner) {
        if (line->kind == Inclusion || line->kind == Apply) {
            auto* inclusion = record_of<InclusionRecord>(line);
            if (!inclusion || !inclusion->inserted)
                continue;
            list.Take(inclusion->list->GetFirst(), inclusion->list->GetLast());
            inclusion->list->ResetList();
            inclusion->inserted = false;
            ++handled;
        } else if (line->kind == RemovedBranch) {
            auto* branch = record_of<BranchRecord>(line);
            if (!branch || !branch->removed)
                continue;
            // The tail must be found before the insert; afterwards the chain runs on into the rest
            // of the list.
            QVX_T_Zeile* last = branch->first;
            while (last->GetNext())
                last = last->GetNext();
            list.Insert(branch->first, branch->anchor);
            branch->last = last;
            branch->removed = false;
            ++handled;
        }
    }
    return handled;
}

}  // namespace

int QVX_T_Parser::setParsingEnabled(bool expanded) {
    if (d->toggle_count == 0 || !d->list || d->expanded == expanded)
        return 0;
    d->expanded = expanded;
    // Switching the view is not an edit, so the modified flag is put back after lines were moved.
    const bool modified = d->list->IsModified();
    const int handled = expanded ? expand_sites(*d->list, d->toggle_count) : collapse_sites(*d->list, d->toggle_count);
    d->list->SetModifiedFlag(modified);
    return handled;
}

// Tells whether a switch was accepted, not whether lines moved: a request for the source view
// gives true even if it is already shown.
bool QVX_T_Parser::selectParsing(bool expanded) {
    if (d->toggle_count == 0 || (expanded && d->expanded))
        return false;
    setParsingEnabled(expanded);
    return true;
}

// Guards can be nested: an inner one finds the list expanded and does nothing, so only the guard
// that expanded it collapses it again.
QVX_T_Parser::ViewGuard::ViewGuard(QVX_T_Parser& parser) : parser_(parser) {
    if (parser_.d->toggle_count != 0 && !parser_.d->expanded) {
        parser_.setParsingEnabled(true);
        switched_ = true;
    }
}

QVX_T_Parser::ViewGuard::~ViewGuard() {
    if (switched_ && parser_.d->toggle_count != 0)
        parser_.setParsingEnabled(false);
}
