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

/// The file's state while it is read into modules.
struct FileRead {
    RpqFile* file;
    int& index;
    int pictureCounter = 0;
    int modulesRead = 0;
    int dateLanguage = 0;
    bool firstItem = true;
    bool endOfFile = false;
};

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

bool RpqModel::readFile(RpqFile* file, int& index) {
    if (!file->open()) {
        qDebug().noquote() << QStringLiteral("Read RpqFile failed: %1").arg(file->path);
        return false;
    }
    const int workstation = file->workstation();
    reading.endBlock = static_cast<int>(totalSize() / block_bytes);
    FileRead read{file, index};
    read.dateLanguage = qvx_lib_getparam(language_setting);

    const int modules = gks_metafile_module_count(workstation);
    const int count = modules > 0 ? modules : gks_metafile_picture_count(workstation);
    int lastPosition = 0;
    for (int entry = 1; entry <= count && !read.endOfFile; ++entry) {
        if (modules > 0) {
            gks_metafile_goto_module(workstation, entry + 1);
        } else {
            gks_metafile_goto_picture(workstation, entry);
        }
        for (bool entryEnds = false; !entryEnds;) {
            const int kind = rpqPeekKind(workstation);
            gks_metafile_getpos(workstation, &lastPosition);
            const bool first = std::exchange(read.firstItem, false);
            if (kind == kind_clear) {
                if (!first) break;
                gks_metafile_skip_item(workstation);
            } else if (kind < 0 || kind > largest_kind) {
                reportReadError(tr("GKS error: type = %1, clear pos %2 of %3").arg(kind).arg(entry).arg(count),
                                file->path);
                entryEnds = true;
            } else if (kind == 0) {
                read.endOfFile = true;
                entryEnds = true;
            } else if (kind == kind_module_header) {
                const RpqModuleHeader header = rpqReadModuleHeader(workstation);
                RpqNode* module = newModuleNode(*this, lastPosition, header.title, file, index);
                module->sequence = entry;
                module->date = rpqFormatDate(header.values[1], read.dateLanguage);
                module->programValue = header.values[4];
                std::copy(header.values.begin() + 5, header.values.begin() + 8, module->version);
                ++read.modulesRead;
                if (!reading.treeOnly) RpqModuleReader(*this, module, read.pictureCounter).read();
                entryEnds = true;
            } else if (kind == RpqKind::heading) {
                const RpqRawItem item = rpqReadRawItem(workstation);
                const int control = item.integer(0) % 32;
                if (control == control_user && reading.reportTitle.isEmpty()) reading.reportTitle = item.text;
                if (control == control_utf8) reading.utf8 = true;
                if (control == control_chapter) newChapterGroup(*this, item, lastPosition, file, index);
            } else if (kind == kind_picture_start) {
                if (reading.picturesTitle.isEmpty())
                    reading.picturesTitle = catalogueName(read.dateLanguage, pictures_key, QT_TR_NOOP("PICTURES")).toUpper();
                RpqNode* module = newModuleNode(*this, lastPosition, reading.picturesTitle, file, index);
                module->sequence = entry;
                ++read.modulesRead;
                RpqModuleReader reader(*this, module, read.pictureCounter);
                reader.endsAfterPicture = true;
                reader.read();
                entryEnds = true;
            } else if (!root()->children.empty() && isTextKind(kind)) {
                entryEnds = true;
            } else {
                gks_metafile_skip_item(workstation);
            }
        }
    }
    if (read.modulesRead < count) {
        QString text = tr("Readed modules: %1").arg(moduleList().size()) + QLatin1Char('\n') +
                       tr("Available modules: %1").arg(count);
        const std::int64_t limit = static_cast<std::int64_t>(reading.largeReportMegabytes) << 20;
        if (limit < lastPosition || limit < totalSize())
            text += QStringLiteral("\n\n") + tr("The file may be too large (%1 MB).").arg(totalSize() >> 20);
        qvx_qt_errorMessage(tr("Unexpected error while reading file: %1").arg(file->path) + QStringLiteral("\n\n") +
                            text);
    }
    file->flags |= RpqFile::Fresh;
    return file->close();
}

bool RpqModel::loadModule(RpqNode* module, bool setRange) {
    RpqFile* file = module->file;
    if (!file || !file->open()) {
        qDebug().noquote() << QStringLiteral("Load modul failed: %1, file: %2")
                                  .arg(module->displayText(), file ? file->path : QString());
        return false;
    }
    const int workstation = file->workstation();
    gks_metafile_setpos(workstation, module->position);
    int position = 0;
    gks_metafile_getpos(workstation, &position);
    if (setRange) {
        int block = 0, offset = 0;
        gks_metafile_getpos_ex(workstation, &block, &offset);
        reading.startBlock = block;
        RpqNode* next = module->nextModule();
        reading.endBlock = next ? next->position / block_bytes : static_cast<int>(totalSize() / block_bytes);
    }
    for (bool first = true;; first = false) {
        const int kind = rpqPeekKind(workstation);
        if (kind < 0 || kind > largest_kind) {
            reportReadError(tr("GKS error: type = %1, module: %2").arg(kind).arg(module->displayText()), file->path);
            break;
        }
        if (kind == 0 || (kind == kind_clear && !first)) break;
        if (kind == kind_module_header) {
            module->setModuleText(module->name);
            int pictureCounter = 0;
            RpqModuleReader(*this, module, pictureCounter).read();
            announceChildren(module);
            const QModelIndex index = indexOf(module);
            emit dataChanged(index, index);
            break;
        }
        gks_metafile_skip_item(workstation);
    }
    emit signalModelChanged(module);
    return file->close();
}

void RpqModel::announceChildren(RpqNode* module) {
    std::vector<std::unique_ptr<RpqNode>> read = std::move(module->children);
    module->children.clear();
    if (read.empty()) return;
    const int last = static_cast<int>(read.size()) - 1;
    insertRows(module, 0, last, [&] { module->children = std::move(read); });
}
