#include <qvx/t/save_dialog.h>

#include <qvx/t/defaults_file.h>
#include <qvx/t/environment_dialogs.h>
#include <qvx/t/texts.h>

#include <qvx/os/replace_in_folder.h>
#include <qvx/os/shared_folder_file.h>
#include <qvx/qt/error_messages.h>
#include <qvx/qt/file_names.h>
#include <qvx/qt/menu.h>
#include <qvx/qt/message_box.h>
#include <qvx/qt/pictures.h>
#include <qvx/qt/save_file.h>
#include <qvx/qt/tree_widget.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QStorageInfo>
#include <QVBoxLayout>

#include "screen_share.h"

namespace {

enum Column { FileColumn = 0, ChangeColumn = 1, LocationColumn = 2, StatusColumn = 3 };

// Pictures of the location and the state of a file.
constexpr int project_icon = 2013;
constexpr int local_icon = 2013;
constexpr int network_icon = 2015;
constexpr int cd_icon = 2014;
constexpr int existing_icon = 2102;
constexpr int missing_icon = 2104;
constexpr int icon_size = 16;
// Room added to the columns beyond their contents.
constexpr int least_file_column_width = 150;
constexpr int file_column_room = 80;
constexpr int column_room = 20;

// The texts of this file, translated under the context the catalogue's tools read from here.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(QuorvexDefWidget)
};

struct Location {
    const char* text;
    int icon;
};

// Where a file lies, by the file system of its folder (the nearest one that exists).
Location location_of(const QString& file) {
    QDir folder = QFileInfo(file).absoluteDir();
    while (!folder.exists() && folder.cdUp()) {
    }
    const QByteArray type = QStorageInfo(folder.absolutePath()).fileSystemType().toLower();
    for (const char* network : {"nfs", "nfs4", "cifs", "smb3", "smbfs", "fuse.sshfs", "sshfs"})
        if (type == network)
            return {QT_TRANSLATE_NOOP("QuorvexDefWidget", "Network"), network_icon};
    if (type == "iso9660" || type == "udf")
        return {QT_TRANSLATE_NOOP("QuorvexDefWidget", "CD rom"), cd_icon};
    return {QT_TRANSLATE_NOOP("QuorvexDefWidget", "Local computer"), local_icon};
}

QString last_change(const QString& file) {
    return QFileInfo::exists(file) ? GetFileDateStr(file) + QStringLiteral("   ") + GetFileTimeStr(file) : QString();
}

// Whether this user may make files in the folder of the file that the links of `file` lead to, and put a new one in
// its place there: settings are stored under a lock made beside it, and the new file takes the old one's place.
bool may_store_beside(const QString& file) {
    return qvx::os::may_replace_in_folder(QFile::encodeName(qvx_qt_linksFollowed(file)).toStdString());
}

// Whether `file` leads through another user's link in a folder every user may write, which could name any file of
// this user's: settings are not stored through it, nor its state changed.
bool leads_through_anothers_link(const QString& file) {
    return qvx::os::leads_through_another_users_link(QFile::encodeName(file).toStdString());
}

// A file whose read-only attribute is set, or that this user may not write, as another user's file, or not store
// into, as one in a folder this user may not write or one reached through another user's link.
bool is_read_only(const QString& file) {
    return qvx_t_isReadOnly(file) || (QFileInfo::exists(file) && (!QFileInfo(file).isWritable() ||
                                                                  !may_store_beside(file) ||
                                                                  leads_through_anothers_link(file)));
}

// The file that a row lists: the one its name leads to as it was shown.
constexpr int listed_role = Qt::UserRole;

void show_state(QTreeWidgetItem* item, const QString& file) {
    const bool exists = QFileInfo::exists(file);
    item->setData(FileColumn, listed_role, qvx_qt_linksFollowed(file));
    item->setText(ChangeColumn, last_change(file));
    item->setText(StatusColumn, !exists              ? Texts::tr("not exist")
                                : is_read_only(file) ? Texts::tr("Read only")
                                                     : QString());
    item->setIcon(StatusColumn, qvx_qt_icon(exists ? existing_icon : missing_icon, icon_size));
}

void align(QTreeWidgetItem* item) {
    item->setTextAlignment(ChangeColumn, Qt::AlignCenter);
    item->setTextAlignment(LocationColumn, Qt::AlignLeft | Qt::AlignVCenter);
    item->setTextAlignment(StatusColumn, Qt::AlignLeft | Qt::AlignVCenter);
}

// The file column holds the widest file name with room to spare, up to half the screen: a longer name loses its
// middle and is shown whole in its tool tip.
void fit_file_column(QTreeWidget& tree) {
    const QFontMetrics metrics = tree.fontMetrics();
    int widest = 0;
    for (int index = 0; index < tree.topLevelItemCount(); ++index)
        widest = std::max(widest, metrics.horizontalAdvance(tree.topLevelItem(index)->text(FileColumn)));
    const int width = std::min(std::max(least_file_column_width, widest + file_column_room),
                               qvx_t_dialogs::half_screen_width(tree));
    tree.setColumnWidth(FileColumn, width);
    tree.setTextElideMode(Qt::ElideMiddle);
    for (int index = 0; index < tree.topLevelItemCount(); ++index) {
        QTreeWidgetItem* item = tree.topLevelItem(index);
        const QString name = item->text(FileColumn);
        item->setToolTip(FileColumn, metrics.horizontalAdvance(name) + file_column_room > width ? qvx_qt_tipText(name) : QString());
    }
}

}  // namespace

QuorvexDefWidget::QuorvexDefWidget(int mode, QWidget* parent, const char* name)
    : QWidget(parent), tree_(new QVX_QT_TreeWidget(this, "def_files")) {
    if (name) setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tree_);
    tree_->setRootIsDecorated(false);
    tree_->setSortingEnabled(false);
    tree_->setContextMenuPolicy(Qt::CustomContextMenu);
    tree_->setHeaderLabels({tr("Definition files"), tr("Last change"), tr("File location"), tr("Status")});
    align(tree_->headerItem());
    addItems(mode);
    fit_file_column(*tree_);
    for (int column = ChangeColumn; column <= StatusColumn; ++column) {
        tree_->resizeColumnToContents(column);
        tree_->setColumnWidth(column, tree_->columnWidth(column) + column_room);
    }
    connect(tree_, &QWidget::customContextMenuRequested, this, &QuorvexDefWidget::contextMenuRequested);
}

QuorvexDefWidget::~QuorvexDefWidget() = default;

QString QuorvexDefWidget::fileOf(const QTreeWidgetItem* item) {
    return item ? QDir::fromNativeSeparators(item->text(FileColumn)) : QString();
}

void QuorvexDefWidget::addItems(int mode) {
    for (int index = 1; !GetQuorvexDefFileName(index).isEmpty(); ++index) {
        const QString file = GetQuorvexDefFileName(index);
        auto* item = new QTreeWidgetItem(tree_);
        item->setText(FileColumn, QDir::toNativeSeparators(file));
        // The project folder's file is labelled by its place: where it cannot be read, the next folder's comes first.
        const bool project_file = IsQuorvexDefProjectFile(index);
        const Location location =
            project_file ? Location{QT_TRANSLATE_NOOP("QuorvexDefWidget", "Project directory"), project_icon}
                         : location_of(file);
        item->setIcon(FileColumn, qvx_qt_icon(location.icon, icon_size));
        item->setText(LocationColumn, tr(location.text));
        show_state(item, file);
        align(item);
        const bool checked = (mode == QVX_T_CheckProjectFile && project_file) ||
                             (mode == QVX_T_CheckExistingFiles && QFileInfo::exists(file));
        item->setCheckState(FileColumn, checked ? Qt::Checked : Qt::Unchecked);
    }
}

void QuorvexDefWidget::slotReadWrite() {
    changeState(QVX_T_ReadOnlyAttribute);
}

void QuorvexDefWidget::slotReadOnly() {
    changeState(0);
}

// Only a file's owner may change its state: another user is told so, and the row shows the state the file is in.
// Only the file the row listed is changed: where a folder, a link or other entry has taken its place since, or its
// link leads elsewhere now, the user is told so and nothing is changed. A file in a folder this user may not write is
// not made writable.
void QuorvexDefWidget::changeState(unsigned int attributes) {
    QTreeWidgetItem* item = tree_->currentItem();
    if (!item) return;
    const QString file = fileOf(item);
    const QString listed = item->data(FileColumn, listed_role).toString();
    // Where the folder keeps the store out, the file stays read only whatever its permission.
    const bool writable = !(attributes & QVX_T_ReadOnlyAttribute);
    if (qvx_qt_linksFollowed(file) != listed || qvx_qt_isThereButNoRegularFile(listed) ||
        QFileInfo(listed).isSymLink())
        qvx_qt_errorMessage(this,
                            file + QStringLiteral("\n\n") +
                                tr("This is no longer the file listed: a folder, a link or another kind of entry "
                                   "has taken its place. Its state is not changed."),
                            true);
    else if (leads_through_anothers_link(file) || (writable && !may_store_beside(file)) ||
             !qvx_t_setFileAttributes(listed.utf16(), attributes) ||
             is_read_only(file) != bool(attributes & QVX_T_ReadOnlyAttribute))
        qvx_qt_errorMessage(
            this, file + QStringLiteral("\n\n") + tr("Access error: The state of the file is not changed."), true);
    show_state(item, file);
}

// The editor may change, make or remove any of the files: each row shows its file as the editor left it.
void QuorvexDefWidget::slotEditFile() {
    const QString file = fileOf(tree_->currentItem());
    qvx_t_defTreeDialog(parentWidget(), QFileInfo::exists(file) ? file : QString(), 1);
    for (int index = 0; index < tree_->topLevelItemCount(); ++index) {
        QTreeWidgetItem* item = tree_->topLevelItem(index);
        show_state(item, fileOf(item));
    }
}

void QuorvexDefWidget::slotDeleteFile() {
    QTreeWidgetItem* item = tree_->currentItem();
    if (!item) return;
    const QString file = fileOf(item);
    const int answer = QVX_QT_MessageBox::question(this, tr("Delete"), file + QStringLiteral("\n\n") + tr("Delete really ?"),
                                                   QMessageBox::Yes, QMessageBox::No);
    if (answer != QMessageBox::Yes) return;
    if (!DeleteQuorvexDefFile(file)) {
        qvx_qt_errorMessage(this, file + QStringLiteral("\n\n") + tr("Access error: File is not deleted."), true);
        return;
    }
    show_state(item, file);
    item->setCheckState(FileColumn, Qt::Unchecked);
}

void QuorvexDefWidget::contextMenuRequested(const QPoint& position) {
    QTreeWidgetItem* item = tree_->currentItem();
    if (!item) return;
    const QString file = fileOf(item);
    const bool exists = QFileInfo::exists(file);
    const bool read_only = is_read_only(file);
    bool any_exists = false;
    for (int index = 0; index < tree_->topLevelItemCount(); ++index)
        any_exists = any_exists || QFileInfo::exists(fileOf(tree_->topLevelItem(index)));

    auto& menu = *new QVX_QT_Menu(this, "popup_save_dlg");
    QAction* set_read_only = menu.addAction(tr("Set Read Only"), this, &QuorvexDefWidget::slotReadWrite);
    QAction* set_read_write = menu.addAction(tr("Set Read Write"), this, &QuorvexDefWidget::slotReadOnly);
    menu.addSeparator();
    QAction* edit_file = menu.addAction(tr("Edit File"), this, &QuorvexDefWidget::slotEditFile);
    QAction* edit_all = menu.addAction(tr("Edit All Files"), this, &QuorvexDefWidget::slotEditFile);
    menu.addSeparator();
    QAction* delete_file = menu.addAction(tr("Delete File"), this, &QuorvexDefWidget::slotDeleteFile);
    set_read_only->setEnabled(exists && !read_only);
    set_read_write->setEnabled(exists && read_only);
    edit_file->setEnabled(exists);
    edit_all->setEnabled(any_exists);
    delete_file->setEnabled(exists && !read_only);
    qvx::qt::runPopup(&menu, tree_->viewport()->mapToGlobal(position));
}
