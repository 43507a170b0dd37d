// Reading report files into module nodes, and loading the content of one module on demand.

#include <QDebug>
#include <utility>

#include "module_reader.h"
#include "qvx/q/qt_text.h"
#include "qvx/qt/error_messages.h"
#include "qvx/report/c_api.h"

namespace {

constexpr int kind_clear = 1;
constexpr int kind_picture_start = 'H';
constexpr int kind_module_header = 'n';
constexpr int largest_kind = 255;
constexpr int block_bytes = 256;
/// The core library's setting of the report language.
constexpr int language_setting = 101;

/// The sub-codes of control records at file level.
constexpr int control_user = 5;
constexpr int control_utf8 = 19;
constexpr int control_chapter = 20;

/// The catalogue keys of the localised page names.
constexpr const char* pictures_key = "10Q";

/// The localised name of a page: the catalogue's text of `key` in the language, or the translated default.
QString catalogueName(int language, const char* key, const char* fallback) {
    QString text;
    if (qvx_lib_qconvtext(language * 10 + 1, key, &text) && !text.trimmed().isEmpty()) return text.trimmed();
    return QCoreApplication::translate("RpqModel", fallback);
}

bool isTextKind(int kind) {
    return kind >= 'p' && kind <= 'v';
}

}  // namespace

void RpqModel::setLanguage(int language) {
    RpqPageNames& names = reading.names;
    names.picture = catalogueName(language, "10P", QT_TR_NOOP("Picture")) + QStringLiteral(": ");
    names.inputData = catalogueName(language, "10R", QT_TR_NOOP("Input Data"));
    names.comment = catalogueName(language, "10S", QT_TR_NOOP("Comment"));
    names.introduction = catalogueName(language, "10T", QT_TR_NOOP("Introduction"));
    names.conclusion = catalogueName(language, "10X", QT_TR_NOOP("Conclusion"));
}

namespace {

/// A module node under the root, or under the last chapter group when that is of the same file.
RpqNode* newModuleNode(RpqModel& model, int position, const QString& title, RpqFile* file, int& index) {
    RpqNode* root = model.root();
    RpqNode* parent = root;
    if (!root->children.empty()) {
        const int before = index >= 1 && index <= static_cast<int>(root->children.size()) ? index - 1
                                                                                           : static_cast<int>(root->children.size()) - 1;
        RpqNode* last = root->children[before].get();
        if (last->is(RpqFlag::chapterGroup) && last->file == file) parent = last;
    }
    RpqNode* module = parent == root && index >= 0 ? parent->newChild(index++) : parent->newChild();
    module->flags |= RpqFlag::module;
    module->file = file;
    module->position = position;
    module->name = title;
    module->setModuleText(title);
    rpqTakePendingPageSize(module);
    model.dropCaches();
    return module;
}

void newChapterGroup(RpqModel& model, const RpqRawItem& item, int position, RpqFile* file, int& index) {
    RpqNode* root = model.root();
    RpqNode* group = index >= 0 ? root->newChild(index++) : root->newChild();
    group->flags |= RpqFlag::chapterGroup;
    group->file = file;
    group->position = position;
    group->name = item.text;
    group->setDisplayText(item.text);
    rpqTakePendingPageSize(group);
    model.dropCaches();
}

void reportReadError(const QString& first, const QString& path) {
    qvx_qt_errorMessage(first + QStringLiteral("\n\n") +
                        QCoreApplication::translate("RpqModel", "Unexpected error while reading file: %1").arg(path));
}

}  // namespace

namespace {

/// Reads the entries of one file (its modules, or its pictures when it has none) into module nodes.
class FileReader {
  public:
    FileReader(RpqModel& model, RpqFile* file, int& index)
        : model_(model), file_(file), index_(index), workstation_(file->workstation()) {}

    /// Reads the file's entries; false when one of them ended in an error, or fewer were read than the file
    /// lists, which was reported.
    bool run() {
        model_.reading.endBlock = static_cast<int>(model_.totalSize() / block_bytes);
        date_language_ = qvx_lib_getparam(language_setting);
        const int modules = gks_metafile_module_count(workstation_);
        count_ = modules > 0 ? modules : gks_metafile_picture_count(workstation_);
        for (int entry = 1; entry <= count_ && !end_of_file_; ++entry) {
            if (modules > 0) {
                gks_metafile_goto_module(workstation_, entry + 1);
            } else {
                gks_metafile_goto_picture(workstation_, entry);
            }
            while (readRecord(entry)) {
            }
        }
        if (count_ == 0) checkRecordsStand();
        if (modules_read_ < count_) {
            reportShortfall();
            whole_ = false;
        }
        return whole_;
    }

    // The reader's texts are the model's, translated under its context.
    Q_DECLARE_TR_FUNCTIONS(RpqModel)

    /// Reads the next record at file level; false when the entry ends.
    bool readRecord(int entry) {
        const int kind = rpqPeekKind(workstation_);
        gks_metafile_getpos(workstation_, &position_);
        const bool first = std::exchange(first_record_, false);
        if (kind == kind_clear) {
            if (!first) return false;
            gks_metafile_skip_item(workstation_);
            return true;
        }
        if (kind < 0 || kind > largest_kind) {
            reportReadError(tr("GKS error: type = %1, clear pos %2 of %3").arg(kind).arg(entry).arg(count_),
                            file_->path);
            whole_ = false;
            return false;
        }
        if (kind == 0) {
            end_of_file_ = true;
            return false;
        }
        if (kind == kind_module_header) {
            readModule(entry);
            return false;
        }
        if (kind == kind_picture_start) {
            readPictureModule(entry);
            return false;
        }
        if (kind == RpqKind::heading) {
            readControl();
            return true;
        }
        if (!model_.root()->children.empty() && isTextKind(kind)) return false;
        gks_metafile_skip_item(workstation_);
        return true;
    }

    void readModule(int entry) {
        const RpqModuleHeader header = rpqReadModuleHeader(workstation_);
        RpqNode* module = newModuleNode(model_, position_, header.title, file_, index_);
        module->sequence = entry;
        module->date = rpqFormatDate(header.values[1], date_language_);
        module->programValue = header.values[4];
        std::copy(header.values.begin() + 5, header.values.begin() + 8, module->version);
        ++modules_read_;
        if (model_.reading.treeOnly) return;
        RpqModuleReader reader(model_, module, picture_counter_);
        reader.read();
        if (reader.damaged) whole_ = false;
    }

    /// A picture without a module header of its own is a module of one picture, read also for the tree only.
    void readPictureModule(int entry) {
        RpqReadState& reading = model_.reading;
        if (reading.picturesTitle.isEmpty())
            reading.picturesTitle = catalogueName(date_language_, pictures_key, QT_TR_NOOP("PICTURES")).toUpper();
        RpqNode* module = newModuleNode(model_, position_, reading.picturesTitle, file_, index_);
        module->sequence = entry;
        ++modules_read_;
        RpqModuleReader reader(model_, module, picture_counter_);
        reader.endsAfterPicture = true;
        reader.read();
        if (reader.damaged) whole_ = false;
    }

    void readControl() {
        const RpqRawItem item = rpqReadRawItem(workstation_);
        const int control = item.integer(0) % 32;
        RpqReadState& reading = model_.reading;
        if (control == control_user && reading.reportTitle.isEmpty()) reading.reportTitle = item.text;
        if (control == control_utf8) reading.utf8 = true;
        if (control == control_chapter) newChapterGroup(model_, item, position_, file_, index_);
    }

    /// A file of no entry may still have been cut, even before its first record: that is told, never shown as an
    /// empty report without a word.
    void checkRecordsStand() {
        gks_metafile_goto_picture(workstation_, 1);
        for (int kind = rpqPeekKind(workstation_); kind != 0; kind = rpqPeekKind(workstation_)) {
            if (kind < 0 || kind > largest_kind) {
                reportReadError(tr("GKS error: type = %1, clear pos %2 of %3").arg(kind).arg(1).arg(count_),
                                file_->path);
                whole_ = false;
                return;
            }
            if (gks_metafile_skip_item(workstation_) != 0) return;
        }
    }

    /// Names the modules read of this file, not those of the whole report, which a further file or a pasted
    /// graphic would add to.
    void reportShortfall() const {
        QString text = tr("Readed modules: %1").arg(modules_read_) + QLatin1Char('\n') +
                       tr("Available modules: %1").arg(count_);
        const std::int64_t limit = static_cast<std::int64_t>(model_.reading.largeReportMegabytes) << 20;
        if (limit < position_ || limit < model_.totalSize())
            text += QStringLiteral("\n\n") + tr("The file may be too large (%1 MB).").arg(model_.totalSize() >> 20);
        qvx_qt_errorMessage(tr("Unexpected error while reading file: %1").arg(file_->path) + QStringLiteral("\n\n") +
                            text);
    }

    RpqModel& model_;
    RpqFile* file_;
    int& index_;
    int workstation_;
    int count_ = 0;
    int position_ = 0;
    int picture_counter_ = 0;
    int modules_read_ = 0;
    int date_language_ = 0;
    bool first_record_ = true;
    bool end_of_file_ = false;
    bool whole_ = true;
};

}  // namespace

bool RpqModel::readFile(RpqFile* file, int& index, bool* whole) {
    if (!file->open()) {
        qDebug().noquote() << QStringLiteral("Read RpqFile failed: %1").arg(file->path);
        return false;
    }
    file->markRead();
    const bool read = FileReader(*this, file, index).run();
    if (whole) *whole = read;
    file->flags |= RpqFile::Fresh;
    return file->close();
}

bool RpqModel::loadModule(RpqNode* module, bool setRange) {
    RpqFile* file = module->file;
    if (!file || !file->open()) {
        qDebug().noquote() << QStringLiteral("Load modul failed: %1, file: %2")
                                  .arg(module->displayText(), file ? file->path : QString());
        // The module stays empty because its file no longer opens: named, as on opening.
        if (file) qvx_qt_errorMessage(file->path + QStringLiteral("\n\n") + tr("Open file for reading failed."));
        return false;
    }
    const int workstation = file->workstation();
    // A file written anew or cut since its tree was read no longer holds the module where it was.
    if (!file->isAsRead() || !gks_metafile_setpos(workstation, module->position)) {
        rpqReportModuleError(module);
        emit signalModelChanged(module);
        file->close();
        return false;
    }
    int position = 0;
    gks_metafile_getpos(workstation, &position);
    if (setRange) {
        int block = 0, offset = 0;
        gks_metafile_getpos_ex(workstation, &block, &offset);
        reading.startBlock = block;
        RpqNode* next = module->nextModule();
        reading.endBlock = next ? next->position / block_bytes : static_cast<int>(totalSize() / block_bytes);
    }
    bool whole = true;
    for (bool first = true;; first = false) {
        const int kind = rpqPeekKind(workstation);
        if (kind < 0 || kind > largest_kind) {
            reportReadError(tr("GKS error: type = %1, module: %2").arg(kind).arg(module->displayText()), file->path);
            whole = false;
            break;
        }
        if (kind == 0 || (kind == kind_clear && !first)) break;
        if (kind == kind_module_header) {
            module->setModuleText(module->name);
            int pictureCounter = 0;
            RpqModuleReader reader(*this, module, pictureCounter);
            reader.read();
            whole = !reader.damaged;
            announceChildren(module);
            const QModelIndex index = indexOf(module);
            emit dataChanged(index, index);
            break;
        }
        gks_metafile_skip_item(workstation);
    }
    emit signalModelChanged(module);
    return file->close() && whole;
}

void RpqModel::announceChildren(RpqNode* module) {
    std::vector<std::unique_ptr<RpqNode>> read = std::move(module->children);
    module->children.clear();
    if (read.empty()) return;
    const int last = static_cast<int>(read.size()) - 1;
    insertRows(module, 0, last, [&] { module->children = std::move(read); });
}
