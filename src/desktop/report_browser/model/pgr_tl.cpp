#include "pgrview/pgr_tl.h"

#include <algorithm>

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QTreeView>

#include "pgrview/pgr_init.h"
#include "pgrview/rpq_model.h"
#include "qvx/qt/picture_file.h"

namespace {

// Tabs are kept as they stand: the blanks and tabs of an inserted text are read back as they were typed.
constexpr int tab_width = 0;
/// Headers of this word 3 are kept as they are.
const QString kept_header_year = QStringLiteral("25");
const QString default_show = QStringLiteral("SHOW 0 1 1 0 0 1");
constexpr int bytes_per_data_line = 248;
constexpr int longest_format = 31;
constexpr int show_words = 7;
constexpr int page_words = 6;

/// The state bits of a record.
constexpr int state_active = 1;
constexpr int state_expanded = 2;
/// What nextItemRecord adds for picture and text records.
constexpr int image_record = 0x10;
constexpr int pasted_record = 0x20;
constexpr int text_record = 0x40;
constexpr int record_kinds = image_record | pasted_record | text_record;

/// The kinds of "EDIT" records.
enum EditKind { InsertedLine = 0, RemovedLine = 1, InsertedBreak = 2, RemovedBreak = 3 };
constexpr int inserted_mark = 0x8;
constexpr int removed_mark = 0x10;
constexpr int inserted_line_code = 49;
constexpr int picture_caption_word = 9;

QString header() {
    return QStringLiteral("PROG PAGORA " QVX_RELEASE_YEAR_TEXT);
}

bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

/// The words of a record line, separated by blanks or tabs, with where each starts.
class Words {
  public:
    explicit Words(const QString& line) : line_(line) {
        for (int at = 0; at < line.size();) {
            while (at < line.size() && isBlank(line[at])) ++at;
            if (at >= line.size()) break;
            const int start = at;
            while (at < line.size() && !isBlank(line[at])) ++at;
            starts_.push_back(start);
            words_.push_back(line.mid(start, at - start));
        }
    }
    int count() const { return static_cast<int>(words_.size()); }
    /// Word `n`, from 1; empty when missing.
    QString word(int n) const { return n >= 1 && n <= count() ? words_[n - 1] : QString(); }
    int integer(int n) const { return word(n).toInt(); }
    /// The line from the start of word `n`.
    QString from(int n) const { return n >= 1 && n <= count() ? line_.mid(starts_[n - 1]) : QString(); }
    /// The line after word `n` and the one blank written after it, blanks and tabs as they stand.
    QString after(int n) const {
        return n >= 1 && n <= count() ? line_.mid(starts_[n - 1] + words_[n - 1].size() + 1) : QString();
    }
    int start(int n) const { return starts_[n - 1]; }
    /// The line from the start of word `first` to the end of word `last`; empty when `first` is missing.
    QString span(int first, int last) const {
        if (first < 1 || first > count() || last < first) return QString();
        last = std::min(last, count());
        return line_.mid(starts_[first - 1], starts_[last - 1] + words_[last - 1].size() - starts_[first - 1]);
    }
    bool is(const char* keyword) const { return word(1).compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0; }

  private:
    QString line_;
    std::vector<int> starts_;
    QStringList words_;
};

/// The word of a "MODU" line where the module name begins.
constexpr int module_name_word = 5;

/// The module name of a "MODU" line: from word 5 up to the word before the last, the file time. Names written by
/// the line printer hold a blank ("KOLT Stahlliste_1"); a line without a time is read as a name alone.
QString moduleNameOf(const Words& words) {
    return words.span(module_name_word, std::max(module_name_word, words.count() - 1));
}

/// A module name as a "MODU" line gives it back: blanks and tabs at its ends do not outlive the split into words.
QString storedModuleName(const QString& name) {
    int first = 0;
    int end = static_cast<int>(name.size());
    while (first < end && isBlank(name[first])) ++first;
    while (end > first && isBlank(name[end - 1])) --end;
    return name.mid(first, end - first);
}

/// The file time of a "MODU" line, its last word; empty when the line has no word after the name.
QString moduleTimeOf(const Words& words) {
    return words.count() > module_name_word ? words.word(words.count()) : QString();
}

/// Whether the text is made of the characters that picture data are written in.
bool isData(const QString& text) {
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x40 && c.unicode() <= 0x4F; });
}

QString withoutBlanks(QString text) {
    text.remove(QLatin1Char(' '));
    text.remove(QLatin1Char('\t'));
    return text;
}

QString join(std::initializer_list<QString> words) {
    return QStringList(words).join(QLatin1Char(' '));
}

int stateOf(RpqModel* model, QTreeView* tree, RpqNode* node) {
    const QModelIndex index = model->indexOf(node);
    return (RpqModel::isActive(node) ? state_active : 0) | (tree && tree->isExpanded(index) ? state_expanded : 0);
}

void setExpanded(QTreeView* tree, RpqModel* model, RpqNode* node, bool expanded) {
    if (tree) tree->setExpanded(model->indexOf(node), expanded);
}

/// Applies the rotation, scale and caption words of a picture record to the picture made from it.
void applyPictureWords(RpqNode* picture, const Words& record, const QString& caption) {
    if (record.integer(picture_caption_word) == 1) {
        picture->setDisplayText(caption);
        picture->flags |= RpqFlag::captioned;
    } else {
        picture->setDisplayText(caption);
    }
    if (const int rotation = record.integer(4); rotation != 0) {
        int angle = picture->textRotation + rotation;
        if (angle >= 360) angle = 0;
        if (angle < 0) angle += 360;
        picture->textRotation = angle;
        picture->flags |= RpqFlag::userRotated;
    }
    if (record.integer(5) > 0) picture->scale = record.integer(5);
}

// A picture of the settings that claims more pixels than a report shows is passed over as one that does not load;
// the warning names it, as the report gives no other sign of it.
void warnIfTooLarge(QVX_QT_PictureRefusal refusal, const QString& name) {
    if (refusal == QVX_QT_PictureRefusal::tooLarge)
        qWarning("The picture \"%s\" of the chapter settings claims more than %lld million pixels and is left out.",
                 qPrintable(name), qvx_qt_largestReportPicturePixels / 1'000'000);
}

}  // namespace

PgrTL::PgrTL(const QString& fileName) : QVX_T_Liste(fileName) {
    const bool exists = QFileInfo::exists(fileName);
    const int result = exists ? ReadTxtFile(nullptr, tab_width) : 0;
    if (result == QVX_T_ReadDone && GetFirst()) {
        const Words first(GetFirst()->text());
        if (first.is("PROG") && first.word(2).compare(QLatin1String("PAGORA"), Qt::CaseInsensitive) == 0) {
            valid_ = true;
            if (first.word(3) != kept_header_year) ResetStr(GetFirst(), header());
            return;
        }
    }
    foreign_ = result == QVX_T_ReadDone && GetFirst();
    ClearList();
    const int view = pgrInit.viewFlag();
    QString show = QStringLiteral("SHOW");
    for (const int flag : {0x10, 0x20, 0x40, 0x80}) show += (view & flag) ? QStringLiteral(" 1") : QStringLiteral(" 0");
    show += QStringLiteral(" 0");
    show += (view & 0x400) ? QStringLiteral(" 1") : QStringLiteral(" 0");
    Append(header());
    Append(show);
    Append("ENDE");
    // A file that is there but cannot be read, damaged or cut short, is kept as it stands for the user to mend,
    // not written over by these defaults; the read has named it.
    if (exists && result != QVX_T_ReadDone) {
        unreadable_ = true;
        setAside();
        SetModifiedFlag(false);
    }
}

void PgrTL::setAside() {
    set_aside_ = true;
    valid_ = false;
}

QVX_T_Zeile* PgrTL::findRecord(const char* keyword) const {
    for (QVX_T_Zeile* line = GetFirst(); line; line = line->GetNext())
        if (Words(line->text()).is(keyword)) return line;
    return nullptr;
}

int PgrTL::readShow() const {
    int flags = pgrInit.displayFlags();
    if (!valid_) return flags;
    const QVX_T_Zeile* show = findRecord("SHOW");
    if (!show) return flags;
    const Words words(show->text());
    for (int bit = 0; bit < 5; ++bit) {
        if (words.word(bit + 2).startsWith(QLatin1Char('1'))) {
            flags |= 1 << bit;
        } else {
            flags &= ~(1 << bit);
        }
    }
    return flags;
}

bool PgrTL::readPage(int* page, int* constant, int* hScroll, int* vScroll, int* picture) const {
    if (!valid_) return false;
    const QVX_T_Zeile* line = findRecord("PAGE");
    if (!line) return false;
    const Words words(line->text());
    if (words.count() != page_words) return false;
    int* outputs[] = {page, constant, hScroll, vScroll, picture};
    for (int at = 0; at < 5; ++at)
        if (outputs[at]) *outputs[at] = words.integer(at + 2);
    return true;
}

void PgrTL::writeShow(int displayFlags, int printFlags) {
    if (!valid_ || set_aside_) return;
    QVX_T_Zeile* show = findRecord("SHOW");
    if (!show) {
        show = Append(GetFirst(), default_show);
    } else {
        QString text = show->text();
        while (Words(text).count() < show_words) text += QStringLiteral(" 1");
        ResetStr(show, text);
    }
    const Words words(show->text());
    QString text = show->text();
    for (int bit = 0; bit < 5; ++bit)
        text[words.start(bit + 2)] = (displayFlags & (1 << bit)) ? QLatin1Char('1') : QLatin1Char('0');
    const QChar frame = (printFlags & 0x10000) ? QLatin1Char('2') : (printFlags & 0x2000) ? QLatin1Char('1') : QLatin1Char('0');
    text[words.start(show_words)] = frame;
    ResetStr(show, text);
}

void PgrTL::writePage(int textPage, int constant, int hScroll, int vScroll, int picture) {
    if (!valid_ || set_aside_) return;
    QVX_T_Zeile* page = findRecord("PAGE");
    if (!page) {
        if (GetCount() < 2) return;
        page = Append(GetFirst()->GetNext(), QString());
    }
    ResetStr(page, QString::asprintf("%s %d %d %d %d %d", "PAGE", textPage, constant, hScroll, vScroll, picture));
}

QVX_T_Zeile* PgrTL::groupEnd(QVX_T_Zeile* group) const {
    for (QVX_T_Zeile* line = group->GetNext(); line; line = line->GetNext())
        if (Words(line->text()).is("MODU")) return line;
    return GetFirst();
}

void PgrTL::deleteGroupBody(QVX_T_Zeile* group) {
    for (QVX_T_Zeile* line = group->GetNext(); line && line != GetLast() && !Words(line->text()).is("MODU");) {
        QVX_T_Zeile* next = line->GetNext();
        Delete(line);
        line = next;
    }
}

void PgrTL::writeModule(RpqNode* module, RpqModel* model, QTreeView* tree) {
    const QString name = module ? storedModuleName(module->moduleName) : QString();
    if (set_aside_ || name.isEmpty() || !GetLast()) return;
    const QString time = module->file && module->file->time.isValid()
                             ? QString::number(module->file->time.toSecsSinceEpoch())
                             : QStringLiteral("0");
    // A module without a program word keeps the key's place with "-", which a reader looking for no key takes,
    // so that the name stays the fifth word.
    const QString key = module->name.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    const QString group = join({QStringLiteral("MODU"), QString::number(stateOf(model, tree, module)),
                                QStringLiteral("0"), key.isEmpty() ? QStringLiteral("-") : key, name, time});
    QVX_T_Zeile* line = nullptr;
    for (QVX_T_Zeile* each = GetFirst(); each && !line; each = each->GetNext()) {
        const Words words(each->text());
        if (words.is("MODU") && moduleNameOf(words) == name) line = each;
    }
    if (line) {
        ResetStr(line, group);
        deleteGroupBody(line);
    } else {
        line = Append(GetLast()->GetPrev(), group);
    }
    int index = 0;
    for (RpqNode* entry = module->firstEntry(); entry; entry = entry->nextEntry())
        line = writeEntry(line, entry, index++, stateOf(model, tree, entry));
    valid_ = true;
}

QVX_T_Zeile* PgrTL::writeEntry(QVX_T_Zeile* after, RpqNode* entry, int index, int state) {
    const QString head = QString::number(state) + QLatin1Char(' ') + QString::number(index);
    const bool userPicture = entry->is(RpqFlag::userPicture) && entry->is(RpqFlag::image) && entry->image;
    const QString pictureWords = QStringLiteral("%1 %2 - - - %3")
                                     .arg(entry->textRotation)
                                     .arg(entry->scale)
                                     .arg(entry->is(RpqFlag::captioned) ? 1 : 0);
    if (userPicture && entry->is(RpqFlag::fromImageFile)) {
        return Append(after, QStringLiteral("IMAG ") + head + QLatin1Char(' ') + pictureWords + QStringLiteral(" \"") +
                                 entry->name + QStringLiteral("\" >") + entry->displayText());
    }
    if (userPicture) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        entry->image->save(&buffer, "PNG");
        after = Append(after, QStringLiteral("INSE %1 %2 PNG %3 %4 >%5")
                                  .arg(head, pictureWords)
                                  .arg(bytes.size())
                                  .arg(bytes_per_data_line)
                                  .arg(entry->displayText()));
        for (const QString& data : encodePictureData(bytes)) after = Append(after, data);
        return after;
    }
    if (entry->is(RpqFlag::userText)) {
        if (!entry->lines) return after;
        for (auto line = std::next(entry->lines->lines.begin()); line != entry->lines->lines.end(); ++line)
            after = Append(after, QStringLiteral("TEXT ") + head + QLatin1Char(' ') + line->text);
        return after;
    }
    after = Append(after, QStringLiteral("KAPT ") + head + QLatin1Char(' ') + entry->displayText());
    if (!entry->lines) return after;
    const QString count = QString::number(entry->lines->firstCount);
    int position = 0;
    for (const RpqLine& line : entry->lines->lines) {
        const QString at = QString::number(position++);
        if ((line.high & inserted_mark) && line.isBreak()) {
            after = Append(after, join({QStringLiteral("EDIT 2"), at, count}));
        } else if ((line.high & inserted_mark) && line.kind == RpqKind::text && line.code == inserted_line_code) {
            after = Append(after, join({QStringLiteral("EDIT 0"), at, count}));
        } else if ((line.high & removed_mark) && line.isBreak()) {
            after = Append(after, join({QStringLiteral("EDIT 3"), at, count}));
        } else if ((line.high & removed_mark) && line.kind == RpqKind::text) {
            after = Append(after, join({QStringLiteral("EDIT 1"), at, count, QString::number(line.text.size())}) +
                                      QStringLiteral(" >") + line.text + QLatin1Char('<'));
        }
    }
    return after;
}

QStringList PgrTL::encodePictureData(const QByteArray& bytes) {
    QStringList lines;
    for (int start = 0; start < bytes.size(); start += bytes_per_data_line) {
        QString line;
        for (int at = start; at < std::min<int>(bytes.size(), start + bytes_per_data_line); ++at) {
            const auto byte = static_cast<unsigned char>(bytes[at]);
            line += QChar((byte >> 4) | 0x40);
            line += QChar((byte & 0x0F) | 0x40);
        }
        lines << line;
    }
    return lines;
}

void PgrTL::removeDuplicateModules() {
    for (QVX_T_Zeile* line = GetFirst(); line && line != GetLast(); line = line->GetNext()) {
        const Words words(line->text());
        if (!words.is("MODU")) continue;
        for (QVX_T_Zeile* later = line->GetNext(); later && later != GetLast();) {
            const Words laterWords(later->text());
            if (!laterWords.is("MODU") || moduleNameOf(laterWords) != moduleNameOf(words)) {
                later = later->GetNext();
                continue;
            }
            deleteGroupBody(later);
            QVX_T_Zeile* next = later->GetNext();
            Delete(later);
            later = next;
        }
    }
}

int PgrTL::findModule(const QString& key, const QString& name) {
    reading_ = nullptr;
    const QString stored = storedModuleName(name);
    if (!valid_ || stored.isEmpty()) return -1;
    for (QVX_T_Zeile* line = GetFirst(); line; line = line->GetNext()) {
        const Words words(line->text());
        if (!words.is("MODU") || moduleNameOf(words) != stored) continue;
        if (!key.isEmpty() && words.word(4).compare(key, Qt::CaseInsensitive) != 0) continue;
        if (line == GetLast()) return -1;
        reading_ = line;
        group_end_ = groupEnd(line);
        return words.integer(2);
    }
    return -1;
}

QVX_T_Zeile* PgrTL::afterData(QVX_T_Zeile* line) const {
    const Words words(line->text());
    QVX_T_Zeile* next = line->GetNext();
    if (!words.is("INSE")) return next;
    const int bytes = words.integer(11);
    const int perLine = words.integer(12);
    if (bytes <= 0 || perLine <= 0) return next;
    // Only lines of data characters are passed over, so that a damaged count swallows no record.
    for (int lines = (bytes - 1) / perLine + 1; lines > 0 && next && next != group_end_ && isData(next->text()); --lines)
        next = next->GetNext();
    return next;
}

int PgrTL::nextItemRecord(const QString& title, int* index, RpqLineList* lines) {
    if (index) *index = -1;
    // An entry without a title, as a text titled with blanks, is looked for as any other: ending the reading there
    // would lose every record after it.
    if (!valid_ || !reading_ || reading_ == group_end_) return -1;
    const QString wanted = withoutBlanks(title);
    for (QVX_T_Zeile* line = afterData(reading_); line && line != group_end_; line = line->GetNext()) {
        const Words words(line->text());
        int kind = -1;
        if (words.is("KAPT")) {
            if (withoutBlanks(words.from(4)) != wanted) continue;
            kind = 0;
        } else if (words.is("IMAG")) {
            kind = image_record;
        } else if (words.is("INSE")) {
            kind = pasted_record;
        } else if (words.is("TEXT")) {
            kind = text_record;
        } else {
            continue;
        }
        reading_ = line;
        if (index) *index = words.integer(3);
        if (kind == 0) applyEdits(lines);
        if (kind == text_record) {
            // One text is the run of "TEXT" lines of one index; it is read as one record, whether or not its
            // lines are taken.
            text_first_ = line;
            while (reading_->GetNext() && reading_->GetNext() != group_end_) {
                const Words next(reading_->GetNext()->text());
                if (!next.is("TEXT") || next.word(3) != words.word(3)) break;
                reading_ = reading_->GetNext();
            }
        }
        return words.integer(2) + kind;
    }
    reading_ = group_end_;
    return -1;
}

void PgrTL::applyEdits(RpqLineList* lines) {
    const bool edited = lines && std::any_of(lines->lines.begin(), lines->lines.end(), [](const RpqLine& line) {
                            return (line.high & (inserted_mark | removed_mark)) != 0;
                        });
    while (reading_->GetNext() && reading_->GetNext() != group_end_) {
        const Words words(reading_->GetNext()->text());
        if (!words.is("EDIT")) break;
        reading_ = reading_->GetNext();
        if (!lines || edited || words.integer(4) != lines->firstCount) continue;
        const int position = words.integer(3);
        if (position < 0 || position > lines->count()) continue;
        auto at = std::next(lines->lines.begin(), position);
        switch (words.integer(2)) {
        case InsertedLine:
        case InsertedBreak: {
            RpqLine line;
            line.kind = words.integer(2) == InsertedLine ? RpqKind::text : RpqKind::lineBreak;
            line.code = words.integer(2) == InsertedLine ? inserted_line_code : 0;
            line.high = inserted_mark;
            lines->lines.insert(at, std::move(line));
            break;
        }
        case RemovedBreak:
            if (at != lines->lines.end() && at->isBreak()) at->high |= removed_mark;
            break;
        case RemovedLine: {
            const QString stored = words.from(6);
            const QString text = stored.startsWith(QLatin1Char('>')) ? stored.mid(1, words.integer(5)) : QString();
            if (at != lines->lines.end() && at->kind == RpqKind::text && at->text == text) at->high |= removed_mark;
            break;
        }
        default:
            break;
        }
    }
}

int PgrTL::readPictureFile(QString* caption, QString* path, QImage* image, int* index) {
    if (!reading_) return -1;
    const Words words(reading_->text());
    if (!words.is("IMAG")) return -1;
    const QString text = words.from(10);
    if (!text.startsWith(QLatin1Char('"'))) return -1;
    // The path ends at the quote that the blank and ">" before the caption follow, so that a file named with
    // double quotes is found again; a record without them ends it at the next quote.
    int closing = text.indexOf(QLatin1String("\" >"), 1);
    if (closing < 0) closing = text.indexOf(QLatin1Char('"'), 1);
    const QString file = text.mid(1, closing < 0 ? -1 : closing - 1);
    if (file.isEmpty()) return -1;
    // A bare name is a picture beside the report, as this file is.
    const QString found = QFileInfo(getFileName()).absoluteDir().filePath(file);
    // Only a file of its own, opened once: loading a named pipe would wait for a writer forever.
    QVX_QT_PictureRefusal refusal = QVX_QT_PictureRefusal::none;
    QImage loaded = qvx_qt_readPictureFile(found, qvx_qt_largestReportPicturePixels, &refusal);
    warnIfTooLarge(refusal, found);
    if (loaded.isNull()) return -1;
    const int arrow = text.indexOf(QLatin1Char('>'), closing < 0 ? 1 : closing + 1);
    QString name = arrow < 0 ? text : text.mid(arrow + 1);
    if (name.isEmpty()) name = file;
    if (caption) *caption = name;
    if (path) *path = file;
    if (image) *image = std::move(loaded);
    if (index) *index = words.integer(3);
    return words.integer(2);
}

int PgrTL::readPictureData(QString* caption, QImage* image, int* index) {
    if (!reading_) return -1;
    const Words words(reading_->text());
    if (!words.is("INSE")) return -1;
    const QString format = words.word(10).left(longest_format);
    const int count = words.integer(11);
    const int perLine = words.integer(12);
    if (count <= 0 || perLine <= 0) return -1;
    // The data lines must hold every byte before any room is taken for them. Two characters a byte are counted in
    // 64 bits, as counts past half the integers would double past them.
    std::vector<QVX_T_Zeile*> data;
    QVX_T_Zeile* line = reading_->GetNext();
    for (int remaining = count; remaining > 0; remaining -= perLine, line = line->GetNext()) {
        const qint64 characters = 2 * qint64(std::min(remaining, perLine));
        if (!line || line == group_end_ || line->text().size() < characters) return -1;
        data.push_back(line);
    }
    QByteArray bytes;
    bytes.reserve(count);
    for (QVX_T_Zeile* each : data) {
        const QString& text = each->text();
        const int take = std::min(perLine, count - static_cast<int>(bytes.size()));
        for (int at = 0; at < take; ++at) {
            const int first = text[2 * at].unicode();
            const int second = text[2 * at + 1].unicode();
            bytes.append(static_cast<char>(((first << 4) | (second & 0x3F)) & 0xFF));
        }
    }
    const bool captioned = words.word(13).startsWith(QLatin1Char('>'));
    const QString named = captioned ? words.from(13).mid(1) : QString();
    QVX_QT_PictureRefusal refusal = QVX_QT_PictureRefusal::none;
    QImage loaded = qvx_qt_readPictureData(bytes, format.toLatin1(), qvx_qt_largestReportPicturePixels, &refusal);
    warnIfTooLarge(refusal, named);
    if (loaded.isNull()) return -1;
    reading_ = data.back();
    if (image) *image = std::move(loaded);
    if (caption && captioned) *caption = named;
    if (index) *index = words.integer(3);
    return words.integer(2);
}

QStringList PgrTL::readTexts() const {
    QStringList texts;
    if (!text_first_) return texts;
    const QString index = Words(text_first_->text()).word(3);
    for (QVX_T_Zeile* line = text_first_; line; line = line->GetNext()) {
        const Words words(line->text());
        if (!words.is("TEXT") || words.word(3) != index) break;
        texts << words.after(3);
        if (line == reading_) break;
    }
    return texts;
}

int PgrTL::applyTo(RpqModel* model, QTreeView* tree) {
    if (!valid_ || set_aside_ || !model) return 0;
    int inserted = 0;
    RpqFile* lastFile = nullptr;
    bool fresh = false;
    const std::vector<RpqNode*> modules = model->moduleList();
    for (RpqNode* module : modules) {
        if (!module->is(RpqFlag::module)) continue;
        const int state =
            findModule(module->name.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty), module->moduleName);
        if (state < 0) continue;
        if (module->file != lastFile) {
            lastFile = module->file;
            fresh = lastFile && (lastFile->flags & RpqFile::Fresh);
        }
        if (RpqFile* file = module->file) {
            const QString time = file->time.isValid() ? QString::number(file->time.toSecsSinceEpoch()) : QString("0");
            if (fresh || time != moduleTimeOf(Words(reading_->text()))) {
                file->flags &= ~RpqFile::Fresh;
                module->flags |= RpqFlag::settingsMarked;
            }
        }
        const bool forced = module->is(RpqFlag::errors);
        const bool active = forced || (state & state_active);
        const bool expanded = forced || (state & state_expanded);
        model->setActive(model->indexOf(module), active);
        setExpanded(tree, model, module, expanded);
        inserted += applyEntries(model, tree, module, fresh, expanded);
    }
    return inserted;
}

int PgrTL::applyEntries(RpqModel* model, QTreeView* tree, RpqNode* module, bool fresh, bool expanded) {
    int inserted = 0;
    RpqNode* previous = module;
    RpqNode* entry = module->firstEntry();
    for (;;) {
        if (entry && entry->lines && entry->lines->firstCount == 0) entry->lines->firstCount = entry->lines->count();
        int index = -1;
        const int record = nextItemRecord((entry ? entry : previous)->displayText(), &index,
                                          entry && entry->lines ? entry->lines.get() : nullptr);
        if (record < 0) return inserted;
        RpqNode* placed = entry;
        if ((record & record_kinds) && fresh) {
            const Words words(reading_->text());
            RpqNode* made = nullptr;
            QString caption;
            QImage image;
            if (record & image_record) {
                QString path;
                if (readPictureFile(&caption, &path, &image, &index) >= 0)
                    made = model->insertPicture(model->indexOf(previous), path, image, true);
            } else if (record & pasted_record) {
                if (readPictureData(&caption, &image, &index) >= 0)
                    made = model->insertPicture(model->indexOf(previous), caption, image, false);
            } else {
                made = model->insertText(model->indexOf(previous), readTexts(), true);
            }
            if (!made) continue;
            if (!(record & text_record)) applyPictureWords(made, words, caption);
            ++inserted;
            setExpanded(tree, model, module, expanded);
            placed = made;
        }
        if (!placed) continue;
        model->setActive(model->indexOf(placed), record & state_active);
        setExpanded(tree, model, placed, record & state_expanded);
        previous = placed;
        entry = placed->nextEntry();
    }
}
