/*
 * Lets the user choose a help or log file from a list and opens the chosen one. The dialog is
 * built in steps: build makes the widgets, the folder box is filled, and finish adds the parts
 * that depend on the mode and fills the list. After that, folder changes arrive as edits of the
 * folder box's text and language changes through setLanguage, and both end in slot_showListBox,
 * which rebuilds the list. The chosen path travels from the item's data through result_ to
 * choose_and_open, which checks the file again before opening it.
 */
#include <qvx/t/log_help_chooser.h>

#include <qvx/t/environment.h>
#include <qvx/t/string.h>
#include <qvx/t/texts.h>

#include <qvx/qt/application_interface.h>
#include <qvx/qt/error_messages.h>
#include <qvx/qt/file_names.h>
#include <qvx/qt/pictures.h>
#include <qvx/qt/tool_button.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Items show a shortened name, so the full path is kept under this role for slot_open.
constexpr int path_role = Qt::UserRole + 1;
constexpr int html_picture = 2003;
constexpr int pdf_picture = 2002;
constexpr int chm_picture = 2003;
constexpr int picture_size = 16;
constexpr int log_button_stretch = 4;

const QString log_filter = QStringLiteral("*.htm");
// The marker of the installation's own folder of help and log files.
const QString marker_file = QStringLiteral("vazaza." QVX_RELEASE_SERIES_TEXT);

// Only the chm pattern depends on the language here. Pdf files may lack a language suffix, so all
// of them match and slot_showListBox drops those of the other language.
QString help_filter(int language) {
    return language == QVX_QT_LanguageEnglish ? QStringLiteral("*.pdf *_1.chm") : QStringLiteral("*.pdf *_0.chm");
}

// Only files and links to them are pages to open: a folder, a pipe or a link to nothing named like one is not.
constexpr QDir::Filters listed_entries = QDir::Files;

// Whether a folder text names a folder. An empty or relative one does not: QDir would take it from the working
// folder, and the names listed would be relative too.
bool names_folder(const QString& text) {
    return QDir::isAbsolutePath(QDir::fromNativeSeparators(text));
}

// The patterns of a filter, which blanks separate.
QStringList patterns(const QString& filter) {
    return filter.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The text shown for a file: its name up to the last "."; a help file's language suffix left out.
QString shown_name(const QString& file, int mode) {
    // In help mode "guide_1.pdf" is shown as "guide": after the ending is cut, an underscore in
    // the last place but one marks the suffix. In log mode "run_1.htm" stays "run_1".
    QString shown = file.left(file.lastIndexOf(QLatin1Char('.')) < 0 ? file.size() : file.lastIndexOf(QLatin1Char('.')));
    if (mode == QVX_T_HelpFiles && shown.size() >= 2 && shown.at(shown.size() - 2) == QLatin1Char('_'))
        shown = shown.left(shown.lastIndexOf(QLatin1Char('_')));
    return shown;
}

}  // namespace

// Lists the files of the given folders together. The folder box is filled but hidden, and
// slot_showListBox reads folders_ instead of it.
ShowLogData::ShowLogData(int mode, const QStringList& folders, QWidget* parent, const char* name)
    : QVX_QT_Dialog(parent, name),
      mode_(mode),
      language_(QVX_QT_ApplicationInterface::getGeneralLanguage()),
      list_mode_(true),
      folders_(folders) {
    // The box is already connected when the folders are added, so its first text can call
    // slot_showListBox before finish. In help mode name_filter_ is still empty then, and the call
    // leaves the list empty.
    build(false);
    for (const QString& folder : folders_) folder_box_->addItem(folder);
    finish();
}

// Lists one folder at a time, the one named in the editable box, which starts with the folders of
// the search path that hold matching files.
ShowLogData::ShowLogData(int mode, QWidget* parent, const char* name)
    : QVX_QT_Dialog(parent, name), mode_(mode), language_(QVX_QT_ApplicationInterface::getGeneralLanguage()), list_mode_(false) {
    build(true);
    searchFolders();
    finish();
}

ShowLogData::~ShowLogData() = default;

void ShowLogData::build(bool searching) {
    html_pixmap_ = qvx_qt_pixmap(html_picture, picture_size);
    pdf_pixmap_ = qvx_qt_pixmap(pdf_picture, picture_size);
    chm_pixmap_ = qvx_qt_pixmap(chm_picture, picture_size);
    // Help mode gets its filter in finish, once the language buttons exist.
    name_filter_ = mode_ == QVX_T_LogFiles ? log_filter : QString();
    auto* grid = new QGridLayout(this);

    auto* search_row = new QHBoxLayout;
    folder_box_ = new QComboBox(this);
    folder_box_->setObjectName(QStringLiteral("combo_search"));
    folder_box_->setEditable(true);
    if (searching) {
        search_row->addWidget(new QLabel(tr("Search in:"), this));
        search_row->addWidget(folder_box_, 1);
    } else {
        folder_box_->hide();
    }
    grid->addLayout(search_row, 0, 0);

    files_ = new QListWidget(this);
    files_->setObjectName(QStringLiteral("listbox"));
    grid->addWidget(files_, 1, 0);
    count_ = new QLabel(this);
    count_->setFrameShape(QFrame::Panel);
    count_->setFrameShadow(QFrame::Sunken);
    grid->addWidget(count_, 2, 0);

    buttons_ = new QWidget(this);
    auto* column = new QVBoxLayout(buttons_);
    column->setContentsMargins(0, 0, 0, 0);
    open_ = new QPushButton(tr("&Open"), buttons_);
    // The object name is the one that stored dialog states and scripts know.
    open_->setObjectName(QStringLiteral("buton_open"));
    open_->setDefault(true);
    column->addWidget(open_);
    auto* cancel = new QPushButton(tr("&Cancel"), buttons_);
    cancel->setObjectName(QStringLiteral("button_cancel"));
    column->addWidget(cancel);
    grid->addWidget(buttons_, 1, 1);

    if (searching) {
        auto* tools = new QHBoxLayout;
        auto* root = QVX_QT_ToolButton::iconButton(QIcon(qvx_qt_pixmap(2010, picture_size)), tr("Root directory"), this, "tb_root");
        auto* up = QVX_QT_ToolButton::iconButton(QIcon(qvx_qt_pixmap(2011, picture_size)), tr("Up directory"), this, "tb_up");
        auto* change =
            QVX_QT_ToolButton::iconButton(QIcon(qvx_qt_pixmap(2008, picture_size)), tr("Change directory"), this, "tb_change");
        for (QWidget* tool : {static_cast<QWidget*>(root), static_cast<QWidget*>(up), static_cast<QWidget*>(change)})
            tools->addWidget(tool);
        grid->addLayout(tools, 0, 1);
        connect(root, &QAbstractButton::clicked, this, &ShowLogData::slot_root);
        connect(up, &QAbstractButton::clicked, this, &ShowLogData::slot_up);
        connect(change, &QAbstractButton::clicked, this, &ShowLogData::slot_changedir);
    }
    // Typing, picking an entry and the three folder buttons all change the box's text, so this one
    // connection refreshes the list for each of them.
    connect(folder_box_, &QComboBox::editTextChanged, this, &ShowLogData::slot_showListBox);
    connect(files_, &QListWidget::itemDoubleClicked, this, &ShowLogData::slot_open);
    connect(open_, &QPushButton::clicked, this, &ShowLogData::slot_open);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    restoreGeometry();
}

void ShowLogData::searchFolders() {
    // Help files of both languages count here, as the user can switch the language later; a folder
    // offered may therefore show no files for one of them.
    const QStringList wanted = patterns(mode_ == QVX_T_LogFiles ? log_filter : QStringLiteral("*.pdf *.chm"));
    // Without this the list would be rebuilt while the box is being filled; finish fills it once
    // afterwards.
    const QSignalBlocker quiet(folder_box_);
    int marked = -1;
    for (const QString& folder : GetQuorvex()->GetSearchPath().split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QDir dir(folder);
        if (dir.entryList(wanted, listed_entries).isEmpty()) continue;
        folder_box_->addItem(QDir::toNativeSeparators(folder));
        // The index is that of the box, not of the search path, since skipped folders get no
        // entry: if the first folder has no match and the second has the marker, marked is 0. With
        // several marked folders the last one wins.
        if (dir.exists(marker_file)) marked = folder_box_->count() - 1;
    }
    folder_box_->setCurrentIndex(marked >= 0 ? marked : 0);
}

void ShowLogData::finish() {
    // The cast relies on build having given buttons_ a QVBoxLayout.
    auto* column = static_cast<QVBoxLayout*>(buttons_->layout());
    if (mode_ == QVX_T_HelpFiles) {
        setCaption(tr("Help Files"));
        // A layout can report a negative spacing when none is set, hence the lower bound of 0.
        column->addSpacing(2 * std::max(column->spacing(), 0));
        auto* languages = new QGroupBox(tr("Language"), buttons_);
        auto* choices = new QVBoxLayout(languages);
        auto* german = new QRadioButton(tr("&German"), languages);
        german->setObjectName(QStringLiteral("radio_deu"));
        auto* english = new QRadioButton(tr("&English"), languages);
        english->setObjectName(QStringLiteral("radio_eng"));
        choices->addWidget(german);
        choices->addWidget(english);
        column->addWidget(languages);
        column->addStretch();
        (language_ == QVX_QT_LanguageEnglish ? english : german)->setChecked(true);
        name_filter_ = help_filter(language_);
        // The clicked signal does not fire for setChecked, so the preselection above causes no
        // extra listing.
        connect(german, &QRadioButton::clicked, this, &ShowLogData::slot_ger);
        connect(english, &QRadioButton::clicked, this, &ShowLogData::slot_eng);
    } else {
        setCaption(tr("Log Files"));
        column->addStretch(log_button_stretch);
    }
    slot_showListBox();
}

void ShowLogData::setLanguage(int language) {
    language_ = language;
    name_filter_ = help_filter(language);
    slot_showListBox();
}

// Rebuilds the list from the current folders, filter and language. An empty filter leaves the list
// cleared and the count and Open button as they were.
void ShowLogData::slot_showListBox() {
    // Override cursors stack, so this call must be matched by the restore at the end; an early
    // return between them would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    files_->clear();
    if (mode_ == QVX_T_LogFiles) name_filter_ = log_filter;
    if (!name_filter_.isEmpty()) {
        const QStringList folders = list_mode_ ? folders_ : QStringList{folder_box_->currentText()};
        // In English "guide_0.pdf" is left out, while "guide_1.pdf" and "guide.pdf" stay. Log mode
        // is unaffected, as its filter matches no pdf.
        const QString left_out = language_ == QVX_QT_LanguageEnglish ? QStringLiteral("_0.pdf") : QStringLiteral("_1.pdf");
        for (const QString& folder : folders) {
            if (!names_folder(folder)) continue;
            // Path and file name are joined below without a separator, so the path has to end in
            // one.
            const QString path = qvx_qt_backSlash(QDir::fromNativeSeparators(folder), true);
            for (const QString& file : QDir(path).entryList(patterns(name_filter_), listed_entries, QDir::Name)) {
                if (file.endsWith(left_out, Qt::CaseInsensitive)) continue;
                // Passing files_ as parent inserts the item and gives the list ownership; clear()
                // deletes it on the next rebuild.
                auto* item = new QListWidgetItem(shown_name(file, mode_), files_);
                const QVX_T_String name(file);
                if (IsPdfHlpFile(name))
                    item->setIcon(pdf_pixmap_);
                else if (IsChmHlpFile(name))
                    item->setIcon(chm_pixmap_);
                else if (IsHtmlFile(name))
                    item->setIcon(html_pixmap_);
                item->setToolTip(qvx_qt_tipText(path + file));
                item->setData(path_role, path + file);
            }
        }
        count_->setText(QString::number(files_->count()) + tr(" files found"));
        open_->setEnabled(files_->count() > 0);
        // A preselected first row lets Open work at once, as slot_open takes the current item.
        if (files_->count() > 0) files_->setCurrentRow(0);
    }
    QApplication::restoreOverrideCursor();
}

void ShowLogData::slot_up() {
    if (!names_folder(folder_box_->currentText())) return;
    // Taken from the text alone: the folder shown, and its parent, may have been removed meanwhile.
    const QDir folder(QDir::fromNativeSeparators(folder_box_->currentText()));
    // From "/data/help" this makes "/data/help/.." and then "/data", without asking the file
    // system.
    const QString parent = QDir::cleanPath(folder.absoluteFilePath(QStringLiteral("..")));
    folder_box_->setEditText(QDir::toNativeSeparators(parent));
}

void ShowLogData::slot_root() {
    folder_box_->setEditText(QDir::toNativeSeparators(QDir::rootPath()));
}

void ShowLogData::slot_changedir() {
    // Cancelling returns an empty string, which leaves the folder as it is.
    const QString chosen = QFileDialog::getExistingDirectory(this, tr("Choose a directory"), folder_box_->currentText(),
                                                             QFileDialog::ShowDirsOnly);
    if (!chosen.isEmpty()) folder_box_->setEditText(QDir::toNativeSeparators(chosen));
}

void ShowLogData::slot_open() {
    // With no current item result_ is not set here, though the dialog still closes as accepted.
    if (QListWidgetItem* current = files_->currentItem()) result_ = current->data(path_role).toString();
    accept();
}

void ShowLogData::slot_eng() {
    setLanguage(QVX_QT_LanguageEnglish);
}

void ShowLogData::slot_ger() {
    setLanguage(QVX_QT_LanguageGerman);
}

void ShowLogData::slot_send() {
    slot_open();
}

namespace {

// Returns false when nothing was chosen or the file is gone, otherwise what the call that opens it
// reports. The path is read from the chooser inside the callback, while the dialog is at hand.
bool choose_and_open(int mode, QWidget* parent, const char* name) {
    const QString chosen = qvx::qt::runModal(
        new ShowLogData(mode, parent, name),
        [](ShowLogData& chooser, int answer) { return answer == QDialog::Accepted ? chooser.result() : QString(); },
        QString());
    if (chosen.isEmpty()) return false;
    // The list is not watched: its file may have gone since it was listed, or a folder or a pipe taken its name.
    if (!QFileInfo(chosen).isFile()) {
        qvx_qt_errorNotExist(parent, chosen, true);
        return false;
    }
    return qvx_qt_executeAcrobat(chosen, 1);
}

}  // namespace

bool qvx_t_helpFileDialog(QWidget* parent) {
    return choose_and_open(QVX_T_HelpFiles, parent, "help_files");
}

bool qvx_t_logFileDialog(QWidget* parent) {
    return choose_and_open(QVX_T_LogFiles, parent, "log_files");
}
