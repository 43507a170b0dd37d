// The module files of an input, and the views of the parsed list: which file holds a line, the parameter
// definitions, the number of program blocks, the merge and the writing of included files.

#include <qvx/qt/file_names.h>
#include <qvx/qt/wide_string.h>
#include <qvx/t/constants.h>
#include <qvx/t/environment.h>
#include <qvx/t/input_lines.h>
#include <qvx/t/string.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProgressBar>
#include <QStatusBar>

#include "job_counter.h"
#include "parser_state.h"

using namespace qvx_t_parser;

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("QVX_T_Parser", text);
}

// How many header lines a module gets: 0 none, 1 the "$ Dat" line, 2 both, 3 both with "=" for their colon.
int job_information_mode() {
    // Without the variable both header lines are written. A value that is no number reads as 0 and
    // so turns them off; one above 3 acts like 2, since only 3 itself changes the colon.
    QString value;
    if (!GetQuorvexEnv(QStringLiteral("PSJOBINFO"), value))
        return 2;
    return value.left(100).trimmed().toInt();
}

// Columns of the date and the time in the header lines.
constexpr int date_column = 64;
constexpr int time_column = 73;
// Longest input name shown in the "$ Dat" line.
constexpr int max_shown_name = 49;

// Pads the line to the column for the date or time; a longer line gets it behind one blank, so that its text
// stays whole.
void pad_to(QVX_T_String& line, int column) {
    line.FillRight(std::max(column, line.GetLength() + 1));
}

// The text must contain a colon, since its position is used unchecked. Only the first is changed,
// the one of the heading: "$ Job : pc:000042" becomes "$ Job = pc:000042".
void mark_colon(QString& text, int mode) {
    if (mode == 3)
        text[text.indexOf(QLatin1Char(':'))] = QLatin1Char('=');
}

// Takes a new job number at each call, so it is called once for a run. The number is filled with
// zeros to six digits, 42 as 000042, and a longer one keeps all its digits. Exceptions from the
// counter pass through to the caller.
QString job_line(int mode) {
    QVX_T_String computer;
    getComputerName(computer);
    QString text = QStringLiteral("$ Job : ") + computer.GetQString() +
                   QStringLiteral(":%1").arg(next_job_number(), 6, 10, QLatin1Char('0'));
    mark_colon(text, mode);
    QVX_T_String line = text;
    pad_to(line, time_column);
    line.InsertTime(line.GetLength());
    return line;
}

// The part of the "$ Dat" line that all modules of a run share. It ends in an empty pair of
// brackets, which dat_line relies on to put in the module's name.
QString dat_template(const QString& input, int mode) {
    // The input's name as it is written, as the modules are named after it.
    const QString shown = qvx_qt_abbreviateName(input, max_shown_name, qvx_qt_as_written);
    QString text = QStringLiteral("$ Dat : ") + shown + QStringLiteral("  ()");
    mark_colon(text, mode);
    return text;
}

QString dat_line(const QString& templ, const QString& moduleName) {
    QVX_T_String line = templ;
    // One before the end is the place between the brackets. The heading, a shown name of 49
    // characters and "  ()" make 61, so a module name of 3 brings the line to 64 and moves the
    // date on to column 65.
    line.Insert(line.GetLength() - 1, qvx_qt_splitFileExt(moduleName, false));
    pad_to(line, date_column);
    line.InsertDate(line.GetLength());
    return line;
}

// Deletes the first word from the third on that begins with "pgr:".
void drop_program_group(QVX_T_String& text) {
    const QString marker = qvx_qt_qstring(c_szPgrParam);
    // Words 1 and 2, the program mark and the program's name, are never looked at. The search ends
    // at the first empty word, which is the end of the text.
    for (int n = 3;; ++n) {
        QVX_T_String each;
        each.GetWord(text, n);
        if (each.IsEmpty())
            return;
        if (each.GetQString().startsWith(marker, Qt::CaseInsensitive)) {
            text.DeleteWord(n);
            text.TrimRight();
            return;
        }
    }
}

}  // namespace

// Generates a module for each program block from `start` on, or from the first line where it is
// null. Modules are written to files one by one, or gathered in one list while d->collect is set.
// Returns the number of modules begun, less one that could not be written; 0 where there is no
// list, no active program or no job number.
int QVX_T_Parser::parseAllModuls(QVX_T_Zeile* start, QStatusBar* bar, QProgressBar* progress) {
    if (!d->list)
        return 0;
    ViewGuard view(*this);
    d->error_code = 0;
    d->error_line = nullptr;
    d->task_id = 0;
    QVX_T_Zeile* module = getNextProg(start ? start : d->list->GetFirst(), 1);
    if (!module) {
        QVX_T_Zeile* any = d->list->GetNextProg(d->list->GetFirst(), 3);
        if (!d->scan_only && d->error_code == 0)
            setError(QVX_T_NoActiveProgram, any);
        return 0;
    }
    const int mode = job_information_mode();
    const QString input = d->list->getFileName();
    const QString dat = dat_template(input, mode);
    // The modules lie beside the input, in the folder the parse made current where its name has a folder part.
    const QString folder = folder_made_current_for(input);
    QString job;
    try {
        // Taken before the first module is generated, so that a counter failure leaves no module
        // behind. The number is counted up even where the mode writes no header lines, and all
        // modules of the run share this line with its number and time.
        job = job_line(mode);
    } catch (const JobCounterLocked& locked) {
        d->error_detail = locked.lock_file();
        setError(QVX_T_JobCounterLocked, nullptr);
        return 0;
    } catch (const JobCounterNotStored& unsaved) {
        d->error_detail = unsaved.settings_file();
        setError(QVX_T_JobCounterNotStored, nullptr);
        return 0;
    }
    auto output = std::make_unique<QVX_T_Liste>();
    bool warned = false;
    int begun = 0;
    int total = 0;
    while (module) {
        ++begun;
        const QString name = qvx_t_makeTempModulName(input, begun);
        if (bar)
            bar->showMessage(tr("Generate file (%1): %2 ...").arg(begun).arg(QFileInfo(name).fileName()));
        // While collecting, an empty line parts a module from the one before. It is added before
        // previous_last is read, so that it does not pass for the module's first line.
        if (d->collect && begun > 1)
            output->Append();
        QVX_T_Zeile* previous_last = output->GetLast();
        const int result = parseModul(output.get(), module);
        // A missing END does not stop the run: the module is kept and the error is set after the
        // loop. Any other error ends the run at once.
        if (result == QVX_T_MissingEnd)
            warned = true;
        else if (result != 0)
            break;
        // The list may still hold earlier modules, so this module begins behind the line that was
        // last before it.
        QVX_T_Zeile* first = previous_last ? previous_last->GetNext() : output->GetFirst();
        total += output->GetCount();
        if (progress) {
            progress->setMaximum(d->line_count);
            progress->setValue(total);
        }
        // Both header lines go directly behind the module's first line, so the one added last
        // stands first: the job line is added before the "$ Dat" line to get program, "$ Dat", "$
        // Job".
        if (first && mode > 1)
            output->Append(first, job);
        if (first && mode > 0)
            output->Append(first, dat_line(dat, name));
        if (!d->collect) {
            output->SetFileName(folder.isEmpty() ? name : QDir(folder).filePath(QFileInfo(name).fileName()));
            output->SetEncoding(QVX_T_WriteUtf8);
            const bool written = output->WriteTxtFile(nullptr) == 1;
            // Emptied whether or not the file was written, so that the next module starts with no
            // lines of this one.
            output->ClearList();
            if (!written) {
                --begun;
                d->error_detail = name;
                setError(QVX_T_ModuleNotWritten, module);
                break;
            }
        }
        QVX_T_Zeile* next = getNextProg(module->GetNext(), 9);
        // When writing files, the run ends at the first line found that is no program line; when
        // collecting, it goes on with whatever is found.
        module = next && (next->kind == Program || d->collect) ? next : nullptr;
    }
    if (d->collect)
        d->collected = std::move(output);
    if (bar)
        bar->clearMessage();
    if (progress)
        progress->setValue(d->line_count);
    if (warned)
        setError(QVX_T_MissingEnd, d->error_line);
    return begun;
}

// Copies one program block to `output` with its parameters substituted, up to and including its
// END line, and returns 0 then. Otherwise it returns an error code, and the lines copied so far
// stay in `output`.
int QVX_T_Parser::parseModul(QVX_T_Liste* output, QVX_T_Zeile* programLine) {
    if (!programLine) {
        if (!d->scan_only && d->error_code == 0)
            setError(QVX_T_NoActiveProgram, nullptr);
        return QVX_T_NoActiveProgram;
    }
    ViewGuard view(*this);
    QVX_T_Zeile* end = getNextProg(programLine->GetNext(), 11);
    for (QVX_T_Zeile* line = programLine; line && line != end; line = line->GetNext()) {
        const std::uint32_t kind = line->kind;
        // Lines that only steer the parser are left out, but the program's own line is copied
        // although its kind is Program. A missing file is an error only here, when the module that
        // includes it is generated.
        if (line != programLine && (kind == Program || kind == System || kind > Norm)) {
            if (kind == MissingInclude)
                return reportMissingInclude(line);
            auto* block = kind == Block ? record_of<BlockRecord>(line) : nullptr;
            // Jumps to the end of a block's definition, and the loop then steps past it, so the
            // block's lines are not copied where they are defined. A block without an end loses
            // just its first line.
            if (block && block->end)
                line = block->end;
            continue;
        }
        QVX_T_String text = line->text();
        const int failed = substituteAt(text, line->GetPrev(), line);
        if (failed != 0)
            return failed;
        if (line == programLine)
            drop_program_group(text);
        output->Append(output->GetLast(), text);
        if (kind == End)
            return 0;
    }
    // Reached without an END line. Only the first such program is noted, as error_line is set just
    // once; parseAllModuls reports it when all modules are done.
    if (!d->error_line) {
        d->error_line = programLine;
        if (d->task)
            noteTaskOf(programLine);
    }
    return d->error_code != 0 ? d->error_code : QVX_T_MissingEnd;
}

int QVX_T_Parser::reportMissingInclude(QVX_T_Zeile* line) {
    QVX_T_String text = line->text();
    // The comment goes first, so that nothing in it is substituted or taken for part of the name.
    // The name may hold parameters, so they are replaced before it is read; an error in that is
    // returned instead of the missing file.
    text.StripDralixKommentar();
    const int failed = substituteAt(text, line->GetPrev(), line);
    if (failed != 0)
        return failed;
    d->error_detail = included_file_name(text);
    setError(QVX_T_IncludeMissing, line);
    return QVX_T_IncludeMissing;
}

// Collects all modules in one list, which the caller then owns and must delete. The result is null
// where parseAllModuls returned before it made its output; after an error during generation it
// holds what was collected until then.
QVX_T_Liste* QVX_T_Parser::getParsedTL(QStatusBar* bar, QProgressBar* progress) {
    d->collect = true;
    d->collected.reset();
    parseAllModuls(nullptr, bar, progress);
    d->collect = false;
    return d->collected.release();
}

namespace {

// The line behind which the end marker of a merged file goes: behind its last line, or, where that line includes a
// block or another file, behind the last line of what it includes, so that the markers nest as the files do.
QVX_T_Zeile* merged_end(QVX_T_Zeile* line, QVX_T_Liste& included) {
    QVX_T_Zeile* last = included.GetLast();
    if (!last)
        return line;
    // Follows inclusions that stand at the end of each other: where file A ends by including B,
    // and B by including C, the answer for A is the last line of C. It stops at an inclusion that
    // was not inserted or is empty.
    for (auto* inclusion = record_of<InclusionRecord>(last);
         inclusion && last->kind == Inclusion && inclusion->list && inclusion->inserted && inclusion->list->GetLast();
         inclusion = record_of<InclusionRecord>(last))
        last = inclusion->list->GetLast();
    return last;
}

// The last line of the block copy that `line` begins, inclusions at its end with it; null where `line` includes no
// block. A block's lines stand in no file: a file they include is merged nowhere, since the block's definition
// still includes it.
QVX_T_Zeile* block_copy_end(QVX_T_Zeile* line) {
    auto* inclusion = line->kind == Inclusion ? record_of<InclusionRecord>(line) : nullptr;
    if (!inclusion || inclusion->source != InclusionRecord::FromBlock || !inclusion->list || !inclusion->inserted)
        return nullptr;
    QVX_T_Zeile* end = merged_end(line, *inclusion->list);
    return end == line ? nullptr : end;
}

}  // namespace

// Turns each included file into ordinary lines of the parsed list, set between two comment lines,
// and returns how many were merged. Lines copied from a block are passed over.
int QVX_T_Parser::insertIncludedFiles() {
    if (!d->list)
        return 0;
    ViewGuard view(*this);
    int merged = 0;
    QVX_T_Zeile* block_end = nullptr;
    for (QVX_T_Zeile* line = d->list->GetFirst(); line; line = line->GetNext()) {
        // Skips the lines of a block copy, its last line included; the search for inclusions goes
        // on behind it.
        if (block_end) {
            if (line == block_end)
                block_end = nullptr;
            continue;
        }
        block_end = block_copy_end(line);
        auto* inclusion = line->kind == Inclusion ? record_of<InclusionRecord>(line) : nullptr;
        if (!inclusion || inclusion->source != InclusionRecord::File || !inclusion->list)
            continue;
        QVX_T_Liste& included = *inclusion->list;
        included.SetDestroyMode(0);
        // Files are handled from the outside in, while the inner records still exist for
        // merged_end to follow. If A ends by including B, both end markers go behind the same
        // line; B's is added later and so stands before A's, as the nesting needs.
        QVX_T_Zeile* after = inclusion->inserted ? merged_end(line, included) : line;
        QVX_T_String comment = QStringLiteral("! ") + line->text();
        resetStr(line, comment.GetQString());
        line->kind = MergedMarker;
        // The second word is the directive, behind the "!": "! #include a.dat" at the start is
        // matched by "! #incend a.dat" at the end.
        comment.ReplaceWord(QStringLiteral("#incend"), 2);
        QVX_T_Zeile* marker = d->list->Append(after, comment);
        marker->kind = MergedMarker;
        marker->owner = after;
        // Must come last: the record holds the inclusion and its list, which `inclusion` and
        // `included` point into until here.
        line->record.reset();
        ++merged;
    }
    return merged;
}

namespace {

// Calls `action` with every inclusion from a file that has a list, along the owner links from the last line.
template <class Action>
void for_each_included_file(QVX_T_Liste& list, Action action) {
    // Runs backwards, so the file included last comes first. Blocks and Apply lines are passed
    // over.
    for (QVX_T_Zeile* line = list.GetLast(); line; line = line->owner) {
        auto* inclusion = line->kind == Inclusion ? record_of<InclusionRecord>(line) : nullptr;
        if (inclusion && inclusion->source == InclusionRecord::File && inclusion->list)
            action(*inclusion->list);
    }
}

}  // namespace

// Writes the included files that were changed and returns how many were written. A file that fails
// is not counted and does not stop the others.
int QVX_T_Parser::writeIncludedFiles() {
    if (!d->list)
        return 0;
    setParsingEnabled(false);
    int written = 0;
    for_each_included_file(*d->list, [&](QVX_T_Liste& included) {
        if (included.IsModified() && included.WriteTxtFile(nullptr) == 1)
            ++written;
    });
    return written;
}

// Included files are written before the input itself. Two changed included files and a changed
// input give 3 if all are written.
int QVX_T_Parser::writeModifiedFiles(bool includedFiles) {
    int written = includedFiles ? writeIncludedFiles() : 0;
    if (d->list && d->list->IsModified() && d->list->WriteTxtFile(nullptr) == 1)
        ++written;
    return written;
}

int QVX_T_Parser::writeModifiedFiles() {
    return writeModifiedFiles(true);
}

void QVX_T_Parser::resetIncludedFileTime() {
    if (!d->list)
        return;
    for_each_included_file(*d->list, [](QVX_T_Liste& included) { included.ResetFileTime(); });
}

// Finds the list that holds `line`, needed since the lines of included lists are linked into the
// parsed list. The owners are tried from the nearest outwards, so a line of a nested file is found
// in that file and not in the one around it. A null line, or one found in no included list, gives
// the main list. The parser keeps the result.
QVX_T_Liste* QVX_T_Parser::getTL(QVX_T_Zeile* line) {
    if (!line)
        return d->list;
    for (QVX_T_Zeile* owner = line->owner; owner; owner = owner->owner) {
        if (owner->kind != Inclusion && owner->kind != Apply)
            continue;
        auto* inclusion = record_of<InclusionRecord>(owner);
        if (!inclusion || !inclusion->list)
            continue;
        for (QVX_T_Zeile* each = inclusion->list->GetFirst(); each; each = each->GetNext()) {
            if (each == line)
                return inclusion->list.get();
            // The last line's next one already belongs to the text around the inclusion, so the
            // walk has to stop here and not at null.
            if (each == inclusion->list->GetLast())
                break;
        }
    }
    return d->list;
}

// Changes the text through the list that holds the line, so that an included file's change is made
// in its own list and not in the input's. Null where nothing is parsed.
QVX_T_Zeile* QVX_T_Parser::resetStr(QVX_T_Zeile* line, const QString& text) {
    QVX_T_Liste* holder = getTL(line);
    return holder ? holder->ResetStr(line, text) : nullptr;
}

QVX_T_Zeile* QVX_T_Parser::resetStr(QVX_T_Zeile* line, const unsigned short* text) {
    return resetStr(line, qvx_qt_qstring(text));
}

QStringList QVX_T_Parser::getParameterList(int type, QVX_T_Zeile* line) {
    QStringList result;
    if (!d->list)
        return result;
    ViewGuard view(*this);
    // Starts at `line` itself, or at the last line for null, and goes back by owner. Putting each
    // result in front restores the order of the input. A name defined twice appears twice.
    for (QVX_T_Zeile* each = line ? line : d->list->GetLast(); each; each = each->owner) {
        auto* definition = each->kind == Definition ? record_of<DefinitionRecord>(each) : nullptr;
        if (!definition)
            continue;
        // A definition without a value gives an empty text instead of being left out, so that the
        // names of type 1 and the values of type 2 match by position.
        const QString value = definition->value.value_or(QString());
        switch (type) {
            case 1:
                result.prepend(definition->name);
                break;
            case 2:
                result.prepend(value);
                break;
            case 3:
                result.prepend(definition->name + QStringLiteral(" = ") + value);
                break;
            default:
                result.prepend(each->text());
                break;
        }
    }
    return result;
}

// Flag 1 counts the program lines with "+", flag 2 those with "-", and 3 both; 0 counts none.
int QVX_T_Parser::getProgCount(int flags) {
    if (!d->list)
        return 0;
    ViewGuard view(*this);
    int count = 0;
    for (QVX_T_Zeile* line = d->list->GetLast(); line; line = line->owner) {
        if (line->kind != Program)
            continue;
        const int sign = qvx_t_isProgZeile(line->text());
        if ((sign == '+' && (flags & 1)) || (sign == '-' && (flags & 2)))
            ++count;
    }
    return count;
}

bool QVX_T_Parser::isInsideApply(QVX_T_Zeile* line, QVX_T_Zeile* applyLine) {
    // The answer is false where applyLine is null, of another kind or without a list, and also for
    // a null line.
    auto* applied = applyLine && applyLine->kind == Apply ? record_of<InclusionRecord>(applyLine) : nullptr;
    if (!applied || !applied->list || !line)
        return false;
    for (QVX_T_Zeile* each = applied->list->GetFirst(); each && each != applied->list->GetLast();
         each = each->GetNext())
        if (each == line)
            return true;
    return false;
}
