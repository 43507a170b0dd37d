// The parse pass: one visit of every line in order, which classifies it, reads inclusions into the list and
// takes the inactive branches of #IF sections out.

#include <qvx/qt/file_names.h>
#include <qvx/qt/plain_file.h>
#include <qvx/qt/wide_string.h>
#include <qvx/t/constants.h>
#include <qvx/t/input_lines.h>
#include <qvx/t/string.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QStatusBar>
#include <map>
#include <optional>
#include <vector>

#include "parser_state.h"

using namespace qvx_t_parser;

namespace {

// The parser's texts, translated under the context "QVX_T_Parser", which the catalogue's tools read from here.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(QVX_T_Parser)
};

QString word(const QString& text, int n) {
    QVX_T_String result;
    result.GetWord(text, n);
    return result;
}

bool word_is(const QString& word, qvx_t_text keyword) {
    return word.compare(qvx_qt_qstring(keyword), Qt::CaseInsensitive) == 0;
}

QString stripped(const QString& text) {
    QVX_T_String copy = text;
    copy.StripDralixKommentar();
    return copy;
}

// The text from word n to the end, without trailing blanks.
QString words_from(const QString& text, int n) {
    QString rest = qvx_qt_qstring(qvx_t_wordstr(text.utf16(), n));
    while (!rest.isEmpty() && (rest.back() == QLatin1Char(' ') || rest.back() == QLatin1Char('\t')))
        rest.chop(1);
    return rest;
}

// An assignment: the part before the first "=" is one word that begins with a letter or "_".
bool is_assignment(const QString& text) {
    const int equal = text.indexOf(QLatin1Char('='));
    if (equal < 0)
        return false;
    const QString name = text.left(equal).trimmed();
    if (name.isEmpty() || name.contains(QLatin1Char(' ')) || name.contains(QLatin1Char('\t')))
        return false;
    const QChar first = name.at(0).toUpper();
    return (first >= QLatin1Char('A') && first <= QLatin1Char('Z')) || first == QLatin1Char('_');
}

// A first word that begins with a head keyword ("KOPF", "HEAD") whose fifth character is the end of the word
// or a digit 1 to 6.
bool is_head(const QString& first, const char* keyword) {
    if (!first.startsWith(QLatin1String(keyword), Qt::CaseInsensitive))
        return false;
    return first.size() == 4 || (first.at(4) >= QLatin1Char('1') && first.at(4) <= QLatin1Char('6'));
}

// Whether the first word of the text is followed by a blank or a tab.
bool first_word_has_more(const QString& text) {
    const QString rest = qvx_qt_qstring(qvx_t_word1str(text.utf16()));
    int end = 0;
    while (end < rest.size() && rest.at(end) != QLatin1Char(' ') && rest.at(end) != QLatin1Char('\t'))
        ++end;
    return end < rest.size();
}

// Percent steps of the status text.
constexpr int status_interval = 100;

// Lines that the inclusions of one parse may add. Files and blocks that include others twice double the input at
// each level, so that a hundred lines would stand for more lines than memory holds; a real input stays far below.
constexpr int largest_included_lines = 1'000'000;

// Releases the annotations of the first line of a partial parse, in the source view as those of the later lines
// are: the file it included goes with them and is read afresh (released in the expanded view, its lines would
// stay linked into the list), and its error, which the pass finds again if it is still there.
void release_first_line(QVX_T_Parser& parser, QVX_T_Zeile* from) {
    if (auto* inclusion = record_of<InclusionRecord>(from); inclusion && inclusion->list)
        clearParseData(&parser, inclusion->list.get(), nullptr);
    if (from == parser.getErrorLine())
        parser.setError(0, nullptr);
    from->record.reset();
    from->kind = Plain;
}

// The input whose folder a parse made the working one last, by its name, and that folder.
struct FolderMadeCurrent {
    QString name;
    QString folder;
};

FolderMadeCurrent& folder_made_current() {
    static FolderMadeCurrent last;
    return last;
}

void make_current(const QString& name, const QString& folder) {
    QDir::setCurrent(folder);
    folder_made_current() = {name, folder};
}

}  // namespace

namespace qvx_t_parser {

QString folder_made_current_for(const QString& name) {
    const FolderMadeCurrent& last = folder_made_current();
    return !name.isEmpty() && name == last.name ? last.folder : QString();
}

QString included_file_name(const QString& text, QVX_QT_Backslash backslash) {
    const int name_word = word_is(word(text, 1), c_szKwBlock) ? 3 : 2;
    const QString words = words_from(text, name_word);
    if (backslash == qvx_qt_as_written)
        return QString(words).remove(QLatin1Char('"'));
    QVX_T_String masked;
    masked.MaskFileName(words, false);
    return masked;
}

}  // namespace qvx_t_parser

/// One run of the parse pass over the parser's list.
class QVX_T_Parser::Pass {
  public:
    Pass(QVX_T_Parser& parser, QVX_T_Zeile* to, bool readApplied, QStatusBar* bar, QProgressBar* progress)
        : parser_(parser),
          d_(*parser.d),
          list_(*parser.d->list),
          to_(to),
          read_applied_(readApplied),
          bar_(bar),
          progress_(progress) {}

    void setUp(QVX_T_Zeile* from);
    void run();
    void finish();

  private:
    // What the visit of a line tells the loop.
    enum class Next { Line, Stop };

    struct OpenInclusion {
        QString name;
        QVX_T_Zeile* after;  // the first line behind the inclusion's lines
    };

    Next visit(QVX_T_Zeile* line);
    // Annotates a chapter or task marker line ("!" first); false for another line.
    bool annotateMarker(QVX_T_Zeile* line);
    // Annotates a head or NORM line of a program block; false for another line.
    bool annotateHeadOrNorm(QVX_T_Zeile* line, const QString& first, const QString& working);
    Next visitDirective(QVX_T_Zeile* line, const QString& text);
    Next include(QVX_T_Zeile* line, const QString& text, bool apply);
    Next includeBlock(QVX_T_Zeile* line, QVX_T_Zeile* definition, const QString& name);
    Next define(QVX_T_Zeile* line, const QString& text);
    Next blockMarker(QVX_T_Zeile* line, const QString& text);
    // The lines of an #IF section that matter to it, up to its #ENDIF (null when it has none).
    struct Section {
        QVX_T_Zeile* taken = nullptr;      // the #ELSEIF whose condition holds
        QVX_T_Zeile* else_line = nullptr;  // where the else part begins: the #ELSE, or an #ELSEIF after the kept part
        QVX_T_Zeile* exit_line = nullptr;  // the #EXIT whose condition holds in the active part
        QVX_T_Zeile* endif = nullptr;
    };

    Next conditional(QVX_T_Zeile* line, const QString& text);
    Section scanSection(QVX_T_Zeile* ifLine, bool holds);
    // Takes the inactive lines out around the branch that stays; that branch's line.
    QVX_T_Zeile* keepActiveBranch(QVX_T_Zeile* ifLine, bool holds, const Section& section);
    // Takes the lines from `tail` through the #ENDIF out behind the kept branch; without a tail both lines are
    // handled directives.
    void cutTail(QVX_T_Zeile* kept, QVX_T_Zeile* tail, QVX_T_Zeile* endif);
    Next stop(int code, QVX_T_Zeile* line);

    void makeOwner(QVX_T_Zeile* line, std::uint32_t kind);
    void defineParameter(QVX_T_Zeile* line, const QString& name, std::optional<QString> value);
    void recordBlock(QVX_T_Zeile* line, QVX_T_Zeile* end);
    // Inserts the lines of an inclusion after its line; false, with the error recorded, where they would make the
    // input too long.
    bool insertList(QVX_T_Zeile* line, std::unique_ptr<QVX_T_Liste> read, InclusionRecord::Source source,
                    std::uint32_t kind, const QString& name, const QString& given);
    void revertEndAfterInsertion();
    bool isOpenInclusion(const QString& name) const;
    void noteUnreadInclude(QVX_T_Zeile* line, const QString& name);
    // The lines of the file `name` as read, read once a pass; null where it cannot be read.
    std::unique_ptr<QVX_T_Liste> readIncludedFile(const QString& name);
    // The file `name` as read once a pass, and what its open met where it was not.
    struct ReadFile {
        std::unique_ptr<QVX_T_Liste> list;
        std::optional<UnreadIncludeRecord::What> unread;  // nothing where the file is missing, or was read
    };
    const ReadFile& readFile(const QString& name);
    QString includedFile(const QString& text, const QString& given) const;
    void removeBranch(QVX_T_Zeile* holder, QVX_T_Zeile* anchor, QVX_T_Zeile* from, QVX_T_Zeile* to);
    void skipRange(QVX_T_Zeile* from, QVX_T_Zeile* to);
    bool isBlockEnd(QVX_T_Zeile* line);
    QVX_T_Zeile* findEnddef(QVX_T_Zeile* line) const;
    bool evaluateBranch(QVX_T_Zeile* line, QVX_T_Zeile* ifLine);
    void showProgress();

    QVX_T_Parser& parser_;
    State& d_;
    QVX_T_Liste& list_;
    QVX_T_Zeile* to_;
    bool read_applied_;
    QStatusBar* bar_;
    QProgressBar* progress_;
    QVX_T_Zeile* from_ = nullptr;
    QVX_T_Zeile* owner_ = nullptr;
    QVX_T_Zeile* block_search_ = nullptr;
    QVX_T_Zeile* current_ = nullptr;  // the line that the pass visits next
    bool in_program_ = false;
    QString program_name_;
    QVX_T_Zeile* last_end_ = nullptr;
    bool modified_ = false;
    int total_ = 0;
    int included_lines_ = 0;
    int visited_ = 0;
    QString main_folder_;
    std::vector<OpenInclusion> open_;
    // The files read so far by the name they were read under, as read, null for one that could not be read: files
    // that include others more than once would otherwise be read again at each inclusion, as many times as the lines
    // they add.
    std::map<QString, ReadFile> read_files_;
    // The END of the block as the list showed it last; found once a block, again after the list changed.
    QVX_T_Zeile* block_end_ = nullptr;
    bool block_end_known_ = false;
};

void QVX_T_Parser::Pass::setUp(QVX_T_Zeile* from) {
    if (from && from != list_.GetFirst()) {
        owner_ = block_search_ = from->owner;
        if (d_.line_count > 0) {
            parser_.setParsingEnabled(false);
            clearParseData(&parser_, &list_, from);
            release_first_line(parser_, from);
            parser_.setParsingEnabled(true);
        }
    } else {
        parser_.deleteList();
        from = list_.GetFirst();
    }
    from_ = from;
    d_.expanded = true;
    d_.toggle_count = 0;
    modified_ = list_.IsModified();
    total_ = list_.GetCount();
    if (bar_)
        bar_->showMessage(Texts::tr("DRALIX - parsing ..."));
    if (progress_)
        progress_->setMaximum(total_);
    const QString name = list_.getFileName();
    const QString made_current = folder_made_current_for(name);
    main_folder_ = made_current.isEmpty() ? QFileInfo(name).absolutePath() : made_current;
    if (name.contains(QLatin1Char('/')))
        make_current(name, main_folder_);
    for (QVX_T_Zeile* line = from; line; line = line->GetNext()) {
        line->kind = Plain;
        line->record.reset();
    }
}

void QVX_T_Parser::Pass::run() {
    for (current_ = from_; current_;) {
        QVX_T_Zeile* line = current_;
        while (!open_.empty() && open_.back().after == line)
            open_.pop_back();
        if (++visited_ % status_interval == 0)
            showProgress();
        if (line == to_) {
            for (; line; line = line->GetNext())
                line->owner = owner_;
            return;
        }
        line->owner = owner_;
        current_ = line->GetNext();
        if (visit(line) == Next::Stop)
            return;
    }
}

void QVX_T_Parser::Pass::showProgress() {
    if (bar_ && total_ > 0)
        bar_->showMessage(Texts::tr("DRALIX - parsing  %1 %").arg(static_cast<qint64>(visited_) * 100 / total_));
    if (progress_)
        progress_->setValue(visited_);
}

void QVX_T_Parser::Pass::finish() {
    QVX_T_Zeile* last = list_.GetLast();
    if (last && last != owner_ && last != from_ && !last->owner)
        last->owner = owner_;
    d_.toggle_count = unlimited_toggles;
    d_.toggle_count = parser_.setParsingEnabled(false);
    list_.SetModifiedFlag(modified_);
    d_.line_count = total_;
    if (bar_)
        bar_->showMessage(Texts::tr("DRALIX - parsing done ..."));
    if (progress_)
        progress_->setValue(progress_->maximum());
}

QVX_T_Parser::Pass::Next QVX_T_Parser::Pass::stop(int code, QVX_T_Zeile* line) {
    parser_.setError(code, line);
    return Next::Stop;
}

void QVX_T_Parser::Pass::makeOwner(QVX_T_Zeile* line, std::uint32_t kind) {
    line->kind = kind;
    owner_ = line;
}

bool QVX_T_Parser::Pass::annotateMarker(QVX_T_Zeile* line) {
    const QString& text = line->text();
    const int chapter = qvx_t_isChapterZeile(text);
    if (chapter == '*') {
        makeOwner(line, StarChapter);
        return true;
    }
    if (!d_.task && (chapter == '+' || chapter == '-')) {
        makeOwner(line, Chapter);
        return true;
    }
    if (!isTaskMarker(text))
        return false;
    d_.task = true;
    makeOwner(line, Task);
    return true;
}

bool QVX_T_Parser::Pass::annotateHeadOrNorm(QVX_T_Zeile* line, const QString& first, const QString& working) {
    if (is_head(first, "KOPF") || is_head(first, "HEAD")) {
        if (d_.input_language < 0)
            d_.input_language = first.startsWith(QLatin1String("KOPF"), Qt::CaseInsensitive) ? 0 : 1;
        line->kind = Head;
        return true;
    }
    if (first.compare(QLatin1String("NORM"), Qt::CaseInsensitive) != 0 || !first_word_has_more(working))
        return false;
    // A NORM line means something to ONDRA only; in other programs it is plain text.
    if (program_name_.compare(QLatin1String("ONDRA"), Qt::CaseInsensitive) == 0) {
        line->kind = Norm;
        d_.norm = true;
    }
    return true;
}

bool QVX_T_Parser::Pass::isBlockEnd(QVX_T_Zeile* line) {
    if (!block_end_known_) {
        block_end_ = list_.GetNextEnde(line->GetPrev());
        block_end_known_ = true;
    }
    return block_end_ == line;
}

QVX_T_Parser::Pass::Next QVX_T_Parser::Pass::visit(QVX_T_Zeile* line) {
    const QString& text = line->text();
    if (in_program_ && qvx_t_isEndeZeile(text)) {
        if (isBlockEnd(line)) {
            makeOwner(line, End);
            in_program_ = false;
            last_end_ = line;
        }
        return Next::Line;
    }
    if (text.trimmed().isEmpty())
        return Next::Line;
    if (text.startsWith(QLatin1Char('!')) && annotateMarker(line))
        return Next::Line;
    QVX_T_String working = text;
    working.StripDralixKommentar();
    parser_.substitute(working, line);
    const QString first = word(working, 1);
    if (first.isEmpty())
        return Next::Line;
    if (in_program_ && annotateHeadOrNorm(line, first, working))
        return Next::Line;
    if (qvx_t_isProgZeile(working) > 0) {
        program_name_ = word(working, 2);
        in_program_ = true;
        last_end_ = nullptr;
        block_end_known_ = false;
        makeOwner(line, Program);
        return Next::Line;
    }
    if (qvx_t_isSysZeile(working) > 0) {
        line->kind = System;
        QVX_T_String system = text;
        parser_.substitute(system, line);
        if (d_.error_code != 0)
            return Next::Stop;
        in_program_ = false;
        last_end_ = nullptr;
        return Next::Line;
    }
    if (qvx_t_isApplyZeile(working) > 0) {
        in_program_ = false;
        last_end_ = nullptr;
        return include(line, working, true);
    }
    if (!first.startsWith(QLatin1Char('#')) && !first.startsWith(QLatin1Char('$')) &&
        (in_program_ || !working.GetQString().contains(QLatin1Char('='))))
        return Next::Line;
    const QString second = word(working, 2);
    if (word_is(first, c_szKwInclude) && !second.isEmpty() && !parser_.searchDefine(second.utf16(), block_search_))
        return include(line, working, false);
    if (word_is(first, c_szKwBlock) && word_is(second, c_szKwSet))
        return include(line, working, false);
    return visitDirective(line, working);
}

bool QVX_T_Parser::Pass::isOpenInclusion(const QString& name) const {
    return std::any_of(open_.begin(), open_.end(),
                       [&](const OpenInclusion& each) { return each.name.compare(name, Qt::CaseInsensitive) == 0; });
}

// The file that an inclusion line names, with "\" read as "/" as a Windows program writes it (`given`), or, where
// the name as written names an existing file, as a character of the name, as the modules and the NAME parameter
// name the input. A name without folder is taken from the main file's folder.
QString QVX_T_Parser::Pass::includedFile(const QString& text, const QString& given) const {
    const auto in_main_folder = [this](const QString& name) {
        return name.contains(QLatin1Char('/')) ? name : main_folder_ + QLatin1Char('/') + name;
    };
    const QString as_written = in_main_folder(included_file_name(text, qvx_qt_as_written));
    return qvx_qt_backslashOf(as_written) == qvx_qt_as_written ? as_written : in_main_folder(given);
}

QVX_T_Parser::Pass::Next QVX_T_Parser::Pass::include(QVX_T_Zeile* line, const QString& text, bool apply) {
    if (d_.error_code != 0)
        return Next::Stop;
    const bool resolve = d_.scan_only ? (!apply && d_.include_in_scan) : !(apply && d_.include_in_scan);
    if (!resolve) {
        if (apply && d_.scan_only && !d_.include_in_scan) {
            line->record = std::make_unique<InclusionRecord>(nullptr, InclusionRecord::File);
            makeOwner(line, Apply);
        }
        return Next::Line;
    }
    const QString given = included_file_name(text);
    const QString name = includedFile(text, given);
    const QString main_name = QDir(main_folder_).filePath(QFileInfo(list_.getFileName()).fileName());
    const QString absolute = QFileInfo(name).absoluteFilePath();
    if (qvx_qt_compareFileName(absolute, main_name) || qvx_qt_compareFileName(given, QFileInfo(main_name).fileName()) ||
        isOpenInclusion(absolute)) {
        d_.error_detail = given;
        return stop(QVX_T_RecursiveInclude, line);
    }
    if (!apply || read_applied_) {
        if (auto read = readIncludedFile(name))
            return insertList(line, std::move(read), InclusionRecord::File, apply ? Apply : Inclusion, absolute, given)
                       ? Next::Line
                       : Next::Stop;
    }
    if (apply) {
        line->record = std::make_unique<InclusionRecord>(nullptr, InclusionRecord::File);
        makeOwner(line, Apply);
        return Next::Line;
    }
    noteUnreadInclude(line, name);
    d_.error_detail = given;
    if (!in_program_)
        return stop(QVX_T_IncludeMissing, line);
    makeOwner(line, MissingInclude);
    return Next::Line;
}

// Keeps on an inclusion line whose file exists but was not read what its open met, so that its error does not say
// that it does not exist. A name the system cannot look at (a link that never ends, a folder on the way this user may
// not search) may well be there, and is told as unreadable.
void QVX_T_Parser::Pass::noteUnreadInclude(QVX_T_Zeile* line, const QString& name) {
    if (const auto what = readFile(name).unread)
        line->record = std::make_unique<UnreadIncludeRecord>(*what);
}

std::unique_ptr<QVX_T_Liste> QVX_T_Parser::Pass::readIncludedFile(const QString& name) {
    const ReadFile& read = readFile(name);
    return read.list ? read.list->Copy() : nullptr;
}

namespace {

std::optional<UnreadIncludeRecord::What> unread_as(QVX_QT_Unopened met) {
    switch (met) {
        case QVX_QT_Unopened::missing:
            return std::nullopt;
        case QVX_QT_Unopened::folder:
            return UnreadIncludeRecord::Folder;
        case QVX_QT_Unopened::notPlain:
        case QVX_QT_Unopened::socket:
            return UnreadIncludeRecord::NoRegularFile;
        case QVX_QT_Unopened::unreadable:
            break;
    }
    return UnreadIncludeRecord::Unreadable;
}

}  // namespace

const QVX_T_Parser::Pass::ReadFile& QVX_T_Parser::Pass::readFile(const QString& name) {
    auto known = read_files_.find(name);
    if (known != read_files_.end())
        return known->second;
    // A file that cannot be read is kept as none, so that it is told of once, not at each of its inclusions. It is
    // opened here: one that cannot be opened is told of by the error of its inclusion alone, as what the open met,
    // however another program turns the name meanwhile; what goes wrong while it is read by the list.
    ReadFile read{std::make_unique<QVX_T_Liste>(name), std::nullopt};
    QFile file;
    QVX_QT_Unopened met = QVX_QT_Unopened::unreadable;
    if (!qvx_qt_openPlainFileItsNameLeadsTo(file, QDir().absoluteFilePath(name), QString(), &met)) {
        read.list.reset();
        read.unread = unread_as(met);
    } else if (read.list->ReadTxtFile(file, nullptr, 8) != QVX_T_ReadDone) {
        read.list.reset();
        read.unread = UnreadIncludeRecord::Unreadable;
    }
    return read_files_.emplace(name, std::move(read)).first->second;
}

bool QVX_T_Parser::Pass::insertList(QVX_T_Zeile* line, std::unique_ptr<QVX_T_Liste> read,
                                    InclusionRecord::Source source, std::uint32_t kind, const QString& name,
                                    const QString& given) {
    if (read->GetCount() > largest_included_lines - included_lines_) {
        d_.error_detail = given;
        stop(QVX_T_InputTooLong, line);
        return false;
    }
    included_lines_ += read->GetCount();
    auto record = std::make_unique<InclusionRecord>(std::move(read), source);
    QVX_T_Liste& included = *record->list;
    open_.push_back({name, line->GetNext()});
    if (!included.IsEmpty()) {
        list_.Insert(&included, line);
        record->inserted = true;
        total_ += included.GetCount();
        if (progress_) {
            progress_->setMaximum(total_);
            progress_->setValue(visited_);
        }
    }
    line->record = std::move(record);
    makeOwner(line, kind);
    current_ = line->GetNext();
    revertEndAfterInsertion();
    return true;
}

void QVX_T_Parser::Pass::revertEndAfterInsertion() {
    block_end_known_ = false;
    if (!last_end_ || list_.GetNextEnde(last_end_->GetPrev()) == last_end_)
        return;
    last_end_->kind = Plain;
    last_end_ = nullptr;
    in_program_ = true;
}

QVX_T_Parser::Pass::Next QVX_T_Parser::Pass::includeBlock(QVX_T_Zeile* line, QVX_T_Zeile* definition,
                                                          const QString& name) {
    auto* block = record_of<BlockRecord>(definition);
    if (!block) {
        line->record = std::make_unique<InclusionRecord>(nullptr, InclusionRecord::FromBlock);
        makeOwner(line, Inclusion);
        return Next::Line;
    }
    const QString open_name = QStringLiteral("block ") + name;
    if (isOpenInclusion(open_name)) {
        d_.error_detail = name;
        return stop(QVX_T_RecursiveInclude, line);
    }
    auto copy = std::make_unique<QVX_T_Liste>();
    for (QVX_T_Zeile* body = block->definition->GetNext(); body && body != block->end; body = body->GetNext())
        copy->Append(copy->GetLast(), body->text());
    return insertList(line, std::move(copy), InclusionRecord::FromBlock, Inclusion, open_name, name) ? Next::Line
                                                                                                     : Next::Stop;
}

QVX_T_Parser::Pass::Next QVX_T_Parser::Pass::visitDirective(QVX_T_Zeile* line, const QString& text) {
    const QString first = word(text, 1);
    const bool full = !d_.scan_only;
    if (word_is(first, c_szKwIf)) {
        if (d_.error_code != 0)
            return Next::Stop;
        return full ? conditional(line, text) : Next::Line;
    }
    if (word_is(first, c_szKwEndif))
        return full && line->kind == Plain ? stop(QVX_T_EndifWithoutIf, line) : Next::Line;
    if (word_is(first, c_szKwElse) || word_is(first, c_szKwElseif))
        return full ? stop(QVX_T_ElseWithoutIf, line) : Next::Line;
    if (word_is(first, c_szKwExit))
        return full && line->kind == Plain ? stop(QVX_T_ExitWithoutIf, line) : Next::Line;
    if (word_is(first, c_szKwEnddef))
        return full ? stop(QVX_T_EnddefWithoutDefine, line) : Next::Line;
    if (word_is(first, c_szKwDefine))
        return define(line, text);
    if (word_is(first, c_szKwUndef)) {
        defineParameter(line, word(text, 2), std::nullopt);
        return Next::Line;
    }
    if (word_is(first, c_szKwInclude)) {
        if (d_.error_code != 0)
            return Next::Stop;
        if (!full)
            return Next::Line;
        const QString name = word(text, 2);
        if (name.isEmpty())
            return stop(QVX_T_IncludeWithoutName, line);
        return includeBlock(line, parser_.searchDefine(name.utf16(), block_search_), name);
    }
    if (word_is(first, c_szKwBlock))
        return blockMarker(line, text);
    if (!in_program_ && is_assignment(text)) {
        QString assignment = text;
        assignment[assignment.indexOf(QLatin1Char('='))] = QLatin1Char(' ');
        defineParameter(line, word(assignment, 1), words_from(assignment, 2));
    }
    return Next::Line;
}

void QVX_T_Parser::Pass::defineParameter(QVX_T_Zeile* line, const QString& name, std::optional<QString> value) {
    auto record = std::make_unique<DefinitionRecord>();
    record->name = name;
    record->value = std::move(value);
    line->record = std::move(record);
    makeOwner(line, Definition);
}

QVX_T_Zeile* QVX_T_Parser::Pass::findEnddef(QVX_T_Zeile* line) const {
    int depth = 0;
    for (QVX_T_Zeile* next = line->GetNext(); next; next = next->GetNext()) {
        const QString text = stripped(next->text());
        const QString first = word(text, 1);
        if (word_is(first, c_szKwEnddef)) {
            if (depth == 0)
                return next;
            --depth;
        } else if (word_is(first, c_szKwDefine) && !is_assignment(words_from(text, 2))) {
            ++depth;
        }
    }
    return nullptr;
}

void QVX_T_Parser::Pass::recordBlock(QVX_T_Zeile* line, QVX_T_Zeile* end) {
    auto record = std::make_unique<BlockRecord>();
    record->definition = line;
    record->end = end;
    line->record = std::move(record);
    for (QVX_T_Zeile* body = line->GetNext(); body; body = body->GetNext()) {
        body->owner = line;
        if (body == end)
            break;
    }
    makeOwner(line, Block);
    block_search_ = line;
    skipRange(line->GetNext(), end);
    current_ = end->GetNext();
}

QVX_T_Parser::Pass::Next QVX_T_Parser::Pass::define(QVX_T_Zeile* line, const QString& text) {
    if (d_.error_code != 0)
        return Next::Stop;
    const bool full = !d_.scan_only;
    if (is_assignment(words_from(text, 2))) {
        QString assignment = text;
        assignment[assignment.indexOf(QLatin1Char('='))] = QLatin1Char(' ');
        defineParameter(line, word(assignment, 2), words_from(assignment, 3));
        return Next::Line;
    }
    if (word(text, 2).isEmpty())
        return full ? stop(QVX_T_DefineWithoutName, line) : Next::Line;
    QVX_T_Zeile* end = findEnddef(line);
    if (!end)
        return full ? stop(QVX_T_MissingEnddef, line) : Next::Line;
    recordBlock(line, end);
    return Next::Line;
}

QVX_T_Parser::Pass::Next QVX_T_Parser::Pass::blockMarker(QVX_T_Zeile* line, const QString& text) {
    if (d_.error_code != 0)
        return Next::Stop;
    const QString second = word(text, 2);
    if (d_.scan_only || second.size() <= 3)
        return Next::Line;
    const QString rest = second.mid(3);
    if (second.startsWith(qvx_qt_qstring(c_szKwBeg), Qt::CaseInsensitive)) {
        const QString end_word = QStringLiteral("END") + rest;
        for (QVX_T_Zeile* next = line->GetNext(); next; next = next->GetNext()) {
            const QString candidate = stripped(next->text());
            if (word_is(word(candidate, 1), c_szKwBlock) &&
                word(candidate, 2).compare(end_word, Qt::CaseInsensitive) == 0) {
                recordBlock(line, next);
                return Next::Line;
            }
        }
        return stop(QVX_T_BlockWithoutEnd, line);
    }
    if (!second.startsWith(qvx_qt_qstring(c_szKwSet), Qt::CaseInsensitive))
        return Next::Line;
    const QString name = qvx_qt_qstring(c_szKwBeg) + rest;
    QVX_T_Zeile* definition = parser_.searchDefine(name.utf16(), block_search_);
    if (!definition)
        return stop(QVX_T_NoSuchBlock, line);
    if (definition->kind != Block)
        return Next::Line;
    return includeBlock(line, definition, name);
}

// The lines between the #IF and a branch are not yet annotated, so a branch sees the parameters that the #IF
// sees, in its references and in a condition that names a parameter.
bool QVX_T_Parser::Pass::evaluateBranch(QVX_T_Zeile* line, QVX_T_Zeile* ifLine) {
    QVX_T_String condition = stripped(line->text());
    parser_.substitute(condition, ifLine);
    return parser_.conditionHolds(condition.GetUnicodePtr(), ifLine);
}

void QVX_T_Parser::Pass::skipRange(QVX_T_Zeile* from, QVX_T_Zeile* to) {
    if (open_.empty() || !from || !to)
        return;
    QVX_T_Zeile* behind = to->GetNext();
    for (QVX_T_Zeile* line = from; line; line = line->GetNext()) {
        for (OpenInclusion& each : open_)
            if (each.after == line)
                each.after = behind;
        if (line == to)
            break;
    }
}

void QVX_T_Parser::Pass::removeBranch(QVX_T_Zeile* holder, QVX_T_Zeile* anchor, QVX_T_Zeile* from, QVX_T_Zeile* to) {
    if (!from || from == to->GetNext()) {
        holder->kind = Conditional;
        return;
    }
    skipRange(from, to);
    auto record = std::make_unique<BranchRecord>();
    record->anchor = anchor;
    record->last = to;
    record->first = list_.Take(from, to);
    record->removed = record->first != nullptr;
    holder->record = std::move(record);
    holder->kind = RemovedBranch;
    block_end_known_ = false;
}

QVX_T_Parser::Pass::Section QVX_T_Parser::Pass::scanSection(QVX_T_Zeile* ifLine, bool holds) {
    Section section;
    bool active = holds;
    int depth = 0;
    for (QVX_T_Zeile* next = ifLine->GetNext(); next && !section.endif; next = next->GetNext()) {
        const QString first = word(stripped(next->text()), 1);
        if (!first.startsWith(QLatin1Char('#')))
            continue;
        if (word_is(first, c_szKwEndif)) {
            if (depth == 0)
                section.endif = next;
            --depth;
        } else if (word_is(first, c_szKwIf)) {
            ++depth;
        } else if (depth != 0) {
            continue;
        } else if (!section.else_line && word_is(first, c_szKwElse)) {
            section.else_line = next;
            active = !holds && !section.taken;
        } else if (!section.else_line && word_is(first, c_szKwElseif)) {
            if (holds || section.taken) {
                section.else_line = next;
                active = false;
            } else if (evaluateBranch(next, ifLine)) {
                section.taken = next;
                active = true;
            }
        } else if (word_is(first, c_szKwExit) && active) {
            next->kind = Conditional;
            if (evaluateBranch(next, ifLine)) {
                section.exit_line = next;
                active = false;
            }
        }
    }
    return section;
}

QVX_T_Zeile* QVX_T_Parser::Pass::keepActiveBranch(QVX_T_Zeile* ifLine, bool holds, const Section& section) {
    if (holds) {
        cutTail(ifLine, section.exit_line ? section.exit_line : section.else_line, section.endif);
        return ifLine;
    }
    QVX_T_Zeile* kept = section.taken ? section.taken : section.else_line;
    removeBranch(ifLine, ifLine, ifLine->GetNext(), kept ? kept->GetPrev() : section.endif);
    if (!kept)
        return ifLine;
    kept->owner = ifLine;
    const bool else_after_taken = section.taken && !section.exit_line;
    cutTail(kept, else_after_taken ? section.else_line : section.exit_line, section.endif);
    return kept;
}

void QVX_T_Parser::Pass::cutTail(QVX_T_Zeile* kept, QVX_T_Zeile* tail, QVX_T_Zeile* endif) {
    if (tail) {
        removeBranch(kept, tail->GetPrev(), tail, endif);
        return;
    }
    kept->kind = Conditional;
    endif->kind = Conditional;
}

QVX_T_Parser::Pass::Next QVX_T_Parser::Pass::conditional(QVX_T_Zeile* line, const QString& text) {
    const bool holds = parser_.testTrue(text.utf16(), line);
    line->kind = Conditional;
    const Section section = scanSection(line, holds);
    if (!section.endif)
        return stop(QVX_T_IfWithoutEndif, line);
    QVX_T_Zeile* kept = keepActiveBranch(line, holds, section);
    owner_ = kept;
    current_ = kept->GetNext();
    return Next::Line;
}

int QVX_T_Parser::parse(QVX_T_Zeile* from, QVX_T_Zeile* to, bool scanOnly, bool readApplied, QStatusBar* bar,
                        QProgressBar* progress) {
    if (!d->list)
        return 0;
    Pass pass(*this, to, readApplied, bar, progress);
    pass.setUp(from);
    d->scan_only = scanOnly;
    pass.run();
    pass.finish();
    return d->error_code;
}

int QVX_T_Parser::parse(QStatusBar* bar, QProgressBar* progress) {
    return parse(nullptr, nullptr, false, false, bar, progress);
}
