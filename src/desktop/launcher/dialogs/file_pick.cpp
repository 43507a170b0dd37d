/*
 * Asks for a file name in a Qt file dialog, using name filters, a filter index and flags that were
 * set beforehand. Filters are appended first, then PromptFileName builds its dialog from them; a
 * picked name goes back through the caller's string and to the front of the recent names.
 * GetFilePick hands out one shared object, so what one caller sets stays in force for the next.
 */
#include <qvx/t/file_pick.h>

#include <qvx/qt/dialog.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {

struct StandardFilter {
    int number;
    const char* description;
    const char* patterns;
};

constexpr StandardFilter standard_filters[] = {
    {QVX_T_FilterReports, QT_TRANSLATE_NOOP("QVX_T_FilePick", "Reports"), "*.rpq"},
    {QVX_T_FilterPictures, QT_TRANSLATE_NOOP("QVX_T_FilePick", "Pictures"),
     "*.bmp *.gif *.jpg *.jpeg *.png *.pbm *.pgm *.ppm *.tiff *.xbm *.xpm"},
};

// The filter without a pattern list behind its parentheses.
QString dialog_filter(const QString& filter) {
    // "Reports (*.rpq)|*.rpq" becomes "Reports (*.rpq)"; a text without ")" passes unchanged.
    const int closing = filter.lastIndexOf(QLatin1Char(')'));
    return closing >= 0 ? filter.left(closing + 1) : filter;
}

}  // namespace

QVX_T_FilePick::QVX_T_FilePick(int, int fileSlots, int filterSlots) : file_slots_(fileSlots), filter_slots_(filterSlots) {}

QVX_T_FilePick::~QVX_T_FilePick() = default;

// Returns the zero-based position that SetFilterIndex takes, or -1 for a blank filter or when
// filter_slots_ filters are already held.
int QVX_T_FilePick::AppendFilter(const QString& filter) {
    if (filter.trimmed().isEmpty() || filters_.size() >= filter_slots_) return -1;
    filters_ << dialog_filter(filter);
    return static_cast<int>(filters_.size()) - 1;
}

int QVX_T_FilePick::AppendFilter(int standardFilter) {
    for (const StandardFilter& each : standard_filters)
        if (each.number == standardFilter)
            return AppendFilter(QCoreApplication::translate("QVX_T_FilePick", each.description) + QStringLiteral(" (") +
                                QLatin1String(each.patterns) + QLatin1Char(')'));
    return -1;
}

void QVX_T_FilePick::ClearFilterList() {
    filters_.clear();
    filter_index_ = 0;
}

void QVX_T_FilePick::SaveFilterList() {
    saved_filters_ = filters_;
}

void QVX_T_FilePick::ResetSavedFilterList() {
    filters_ = saved_filters_;
}

void QVX_T_FilePick::SetFilterIndex(int index) {
    filter_index_ = index;
}

void QVX_T_FilePick::SetOfnFlags(int flags) {
    flags_ = flags;
}

QStringList QVX_T_FilePick::filters() const {
    return filters_;
}

bool QVX_T_FilePick::PromptFileName(QString& name, bool open, const QString& defaultExtension, QWidget* parent) {
    auto& dialog = *new QFileDialog(parent ? parent : QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("file_pick"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!filters_.isEmpty()) {
        dialog.setNameFilters(filters_);
        // SetFilterIndex stores any number, and the list may have changed since, so the range is
        // checked here; an index outside it selects nothing.
        if (filter_index_ >= 0 && filter_index_ < filters_.size()) dialog.selectNameFilter(filters_.at(filter_index_));
    }
    QString extension = defaultExtension;
    if (extension.startsWith(QLatin1Char('.'))) extension.remove(0, 1);
    dialog.setDefaultSuffix(extension);
    if (!name.isEmpty()) {
        // The name is input as well as output: "/data/a.rpq" opens /data with a.rpq preselected.
        // On cancel it keeps its old value.
        const QFileInfo start(name);
        dialog.setDirectory(start.absolutePath());
        dialog.selectFile(start.fileName());
    }
    const QString picked = qvx::qt::runModal(
        &dialog,
        [](QFileDialog& shown, int result) {
            const QStringList files = shown.selectedFiles();
            return result == QDialog::Accepted && !files.isEmpty() ? files.first() : QString();
        },
        QString());
    if (picked.isEmpty()) return false;
    name = picked;
    FileNameToPickListe(name);
    // This moves the working folder of the whole process, against which relative paths are
    // resolved.
    if (!(flags_ & QVX_T_KeepCurrentFolder)) QDir::setCurrent(QFileInfo(name).absolutePath());
    return true;
}

void QVX_T_FilePick::FileNameToPickListe(const QString& name) {
    if (name.isEmpty()) return;
    // Removing equal entries first moves a repeated name to the front: with two slots, b turns [a,
    // b] into [b, a], and c then gives [c, b]. A negative slot count is taken as 0, or the loop
    // would go on removing from an empty list.
    recent_.removeAll(name);
    recent_.prepend(name);
    while (recent_.size() > std::max(file_slots_, 0)) recent_.removeLast();
}

QVX_T_FilePick* GetFilePick() {
    static QVX_T_FilePick picker;
    return &picker;
}
