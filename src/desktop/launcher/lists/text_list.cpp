// The lines of a list are linked objects, not elements of a container: callers keep pointers to lines
// across every change of the list, and the input parser links the lines of included files into the chain
// of the main file and takes them out again.

#include <qvx/t/string.h>
#include <qvx/t/text_list.h>

#include <qvx/qt/wide_string.h>

#include <QFileInfo>

#include "lists/ended_lines.h"

QVX_T_Zeile::QVX_T_Zeile(QString text) : text_(std::move(text)) {}

QVX_T_Zeile::~QVX_T_Zeile() = default;

QVX_T_Liste::QVX_T_Liste() = default;

QVX_T_Liste::QVX_T_Liste(const QString& fileName) : file_name_(fileName) {}

QVX_T_Liste::QVX_T_Liste(const QVX_T_String& fileName) : file_name_(fileName.GetQString()) {}

QVX_T_Liste::~QVX_T_Liste() {
    deleteLines();
}

void QVX_T_Liste::SetFileName(const QVX_T_String& name) {
    file_name_ = name.GetQString();
    // WriteTxtFile prefers read_file_ to file_name_; if it were kept, the list would still be
    // written into the file it was read from.
    read_file_.clear();
}

void QVX_T_Liste::SetFileName(const QString& name) {
    file_name_ = name;
    read_file_.clear();
}

void QVX_T_Liste::SetTabSize(int first, int further) {
    first_tab_ = first;
    further_tab_ = further;
}

// The tab stop at or before `column`, or with `next` the one behind it; -1 without a first tab
// size. With sizes 8 and 4, column 13 gives 8 + 4 * 1 = 12, or 16 for `next`; column 12 gives 12
// and 16.
int QVX_T_Liste::GetTabSizePos(int column, bool next) const {
    if (first_tab_ <= 0) return -1;
    const int first = first_tab_;
    const int further = GetFurtherTabSize();
    if (column < first) return next ? first : 0;
    const int stops = (column - first) / further + (next ? 1 : 0);
    return first + further * stops;
}

void QVX_T_Liste::ResetFileTime() {
    const QFileInfo info(file_name_);
    file_time_ = info.exists() ? info.lastModified() : QDateTime();
}

// Leaves modified_ alone, so callers set it themselves. A list that does not destroy its lines
// only forgets them.
void QVX_T_Liste::deleteLines() {
    QVX_T_Zeile* line = destroys_lines_ ? first_ : nullptr;
    // Bounded by the count as well as the chain: the last line may be linked to lines that are not
    // counted here.
    for (int remaining = count_; line && remaining > 0; --remaining) {
        QVX_T_Zeile* next = line->next_;
        delete line;
        line = next;
    }
    first_ = last_ = nullptr;
    count_ = 0;
}

// The copy gets line objects of its own, so pointers to lines of this list do not lead into it.
std::unique_ptr<QVX_T_Liste> QVX_T_Liste::Copy() const {
    auto copy = std::make_unique<QVX_T_Liste>(file_name_);
    copy->read_file_ = read_file_;
    copy->encoding_ = encoding_;
    copy->ansi_beside_utf8_ = ansi_beside_utf8_;
    copy->first_tab_ = first_tab_;
    copy->further_tab_ = further_tab_;
    copy->file_time_ = file_time_;
    copy->line_end_ = line_end_;
    copy->ends_with_line_end_ = ends_with_line_end_;
    QVX_T_Zeile* line = first_;
    for (int remaining = count_; line && remaining > 0; --remaining, line = line->next_) {
        QVX_T_Zeile* added = copy->Append(copy->last_, line->text_);
        added->line_end_ = line->line_end_;
        // Carried over too, as writing prefers it to text_: the copy then writes the same text as
        // this list.
        added->read_text_ = line->read_text_;
    }
    // Set last, because each Append above has marked the copy as modified.
    copy->modified_ = modified_;
    return copy;
}

void QVX_T_Liste::ClearList() {
    if (count_ > 0) modified_ = true;
    deleteLines();
}

// Puts a chain behind `after`, or in front of the list when `after` is null. The links inside the
// chain stay as they are, and the caller vouches for `chainCount`.
void QVX_T_Liste::link(QVX_T_Zeile* chainFirst, QVX_T_Zeile* chainLast, int chainCount, QVX_T_Zeile* after) {
    QVX_T_Zeile* before = after ? after->next_ : first_;
    chainFirst->prev_ = after;
    chainLast->next_ = before;
    if (after)
        after->next_ = chainFirst;
    else
        first_ = chainFirst;
    if (before)
        before->prev_ = chainLast;
    // Holds for an empty list too, where both are null.
    if (after == last_) last_ = chainLast;
    count_ += chainCount;
    modified_ = true;
}

// Takes out the lines `from` to `to` without deleting them; `to` must not come before `from`, and
// `rangeCount` must be the number of lines between them, both included.
void QVX_T_Liste::unlink(QVX_T_Zeile* from, QVX_T_Zeile* to, int rangeCount) {
    QVX_T_Zeile* before = from->prev_;
    QVX_T_Zeile* after = to->next_;
    if (from == first_) first_ = after;
    if (to == last_) last_ = before;
    if (before) before->next_ = after;
    if (after) after->prev_ = before;
    // The range becomes a chain that ends in null on both sides; Delete and Insert walk such a
    // chain until its next_ is null.
    from->prev_ = nullptr;
    to->next_ = nullptr;
    count_ -= rangeCount;
    modified_ = true;
}

QVX_T_Zeile* QVX_T_Liste::Append(QVX_T_Zeile* after, const QString& text) {
    auto* line = new QVX_T_Zeile(text);
    link(line, line, 1, after);
    return line;
}

QVX_T_Zeile* QVX_T_Liste::Append(QVX_T_Zeile* after, const unsigned short* text) {
    return Append(after, qvx_qt_qstring(text));
}

QVX_T_Zeile* QVX_T_Liste::Append(QVX_T_Zeile* after, const unsigned short* text, int length) {
    if (!text || length <= 0) return Append(after, QString());
    // A zero before `length` units ends the text early.
    return Append(after, QString::fromUtf16(text, std::min(length, qvx_qt_strlen(text))));
}

QVX_T_Zeile* QVX_T_Liste::Append(QVX_T_Zeile* after, const QVX_T_String& text) {
    return Append(after, text.GetQString());
}

QVX_T_Zeile* QVX_T_Liste::Append(QVX_T_Zeile* after, const char* text) {
    return Append(after, qvx_qt_qstring(text));
}

QVX_T_Zeile* QVX_T_Liste::Append(const QString& text) {
    // Split as a file is read, so that the lines written are those read again.
    if (text.isEmpty()) return Append(last_, text);
    QVX_T_Zeile* appended = nullptr;
    // Only the texts are taken over, not the ends found. "a\nb" adds two lines and returns the one
    // with "b".
    for (const EndedLine& line : ended_lines(text)) appended = Append(last_, line.text);
    return appended;
}

QVX_T_Zeile* QVX_T_Liste::Append(const unsigned short* text) {
    return Append(qvx_qt_qstring(text));
}

QVX_T_Zeile* QVX_T_Liste::Append(const QVX_T_String& text) {
    return Append(text.GetQString());
}

QVX_T_Zeile* QVX_T_Liste::Append(const char* text) {
    return Append(qvx_qt_qstring(text));
}

QVX_T_Zeile* QVX_T_Liste::Append() {
    return Append(last_, QString());
}

QVX_T_Zeile* QVX_T_Liste::ResetStr(QVX_T_Zeile* line, const QString& text) {
    if (!line) return nullptr;
    line->text_ = text;
    // Writing prefers read_text_, so the old text would go into the file instead of the new one.
    line->read_text_.clear();
    modified_ = true;
    return line;
}

QVX_T_Zeile* QVX_T_Liste::ResetStr(QVX_T_Zeile* line, const unsigned short* text) {
    return ResetStr(line, qvx_qt_qstring(text));
}

QVX_T_Zeile* QVX_T_Liste::ResetStr(QVX_T_Zeile* line, const QVX_T_String& text) {
    return ResetStr(line, text.GetQString());
}

QVX_T_Zeile* QVX_T_Liste::ResetStr(QVX_T_Zeile* line, const char* text) {
    return ResetStr(line, qvx_qt_qstring(text));
}

void QVX_T_Liste::Delete(QVX_T_Zeile* line) {
    Delete(line, 1);
}

void QVX_T_Liste::Delete(QVX_T_Zeile* line, int count) {
    if (!line || count < 1) return;
    QVX_T_Zeile* to = line;
    int taken = 1;
    // A count beyond the end of the list is cut down to the lines there are.
    while (taken < count && to != last_ && to->next_) {
        to = to->next_;
        ++taken;
    }
    unlink(line, to, taken);
    while (line) {
        QVX_T_Zeile* next = line->next_;
        delete line;
        line = next;
    }
}

// `other` keeps its first and last line and its count, so both lists then reach the same lines,
// and only one of them may delete them.
void QVX_T_Liste::Insert(QVX_T_Liste* other, QVX_T_Zeile* after) {
    if (!other || other->IsEmpty()) return;
    link(other->first_, other->last_, other->count_, after);
}

// `chain` must be the first line of its chain and not be linked in this list already; the lines
// are counted up to the null at its end.
void QVX_T_Liste::Insert(QVX_T_Zeile* chain, QVX_T_Zeile* after) {
    if (!chain) return;
    QVX_T_Zeile* chainLast = chain;
    int chainCount = 1;
    while (chainLast->next_) {
        chainLast = chainLast->next_;
        ++chainCount;
    }
    link(chain, chainLast, chainCount, after);
}

// Hands the lines from `from` to `to` to the caller, who then has to delete them or link them in
// again; a null `to` means up to the last line.
QVX_T_Zeile* QVX_T_Liste::Take(QVX_T_Zeile* from, QVX_T_Zeile* to) {
    if (!from) return nullptr;
    if (!to) to = last_;
    int rangeCount = 1;
    QVX_T_Zeile* line = from;
    for (; line && line != to; line = line->next_) ++rangeCount;
    // `to` does not follow `from`: nothing has been unlinked yet, and the list stays as it was.
    if (!line) return nullptr;
    unlink(from, to, rangeCount);
    return from;
}

// Linking this list's lines into another one sets the outer pointers of its first and last line;
// cleared, the chain ends at its own lines again.
void QVX_T_Liste::ResetList() {
    if (first_) first_->prev_ = nullptr;
    if (last_) last_->next_ = nullptr;
}
