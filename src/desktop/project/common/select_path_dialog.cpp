#include "select_path_dialog.h"

#include <qvx/qt/button_row.h>

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qvx::project {

namespace {

constexpr int component_role = Qt::UserRole;
const QString root = QStringLiteral("/");

}  // namespace

QStringList path_components(const QString& path, QString& file_name) {
    QString normal = path;
    normal.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const int last_separator = normal.lastIndexOf(QLatin1Char('/'));
    file_name = normal.mid(last_separator + 1);
    QStringList components;
    if (normal.startsWith(root)) {
        components.append(root);
    }
    const QString folders = last_separator < 0 ? QString() : normal.left(last_separator);
    for (const QString& folder : folders.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        components.append(folder);
    }
    return components;
}

QString compose_path(const QStringList& components, int last, const QString& file_name) {
    QString path;
    for (int index = 0; index <= last && index < components.size(); ++index) {
        path += components[index];
        if (components[index] != root) {
            path += QLatin1Char('/');
        }
    }
    return path + file_name;
}

SelectPathDialog::SelectPathDialog(const QStringList& components, const QString& file_name, QWidget* parent)
    : QVX_QT_Dialog(parent, "dlg_selmdbpath", true), components_(components), file_name_(file_name) {
    setWindowTitle(tr("Location of the Project Database"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(tr("Create the project database \"%1\" in the folder:").arg(file_name), this);
    label->setObjectName(QStringLiteral("label_folder"));
    label->setTextFormat(Qt::PlainText);  // the file's name as it stands, not taken for markup
    layout->addWidget(label);

    tree_ = new QTreeWidget(this);
    tree_->setObjectName(QStringLiteral("tree_folders"));
    tree_->setHeaderHidden(true);
    QTreeWidgetItem* parent_item = nullptr;
    for (int index = 0; index < components.size(); ++index) {
        auto* item = parent_item ? new QTreeWidgetItem(parent_item) : new QTreeWidgetItem(tree_);
        item->setText(0, components[index]);
        item->setData(0, component_role, index);
        parent_item = item;
    }
    if (parent_item) {
        tree_->setCurrentItem(parent_item);
        tree_->scrollToItem(parent_item);
    }
    layout->addWidget(tree_);

    auto* buttons = new QVX_QT_Ok(this, QVX_QT_Ok::ok | QVX_QT_Ok::cancel, nullptr);
    layout->addWidget(buttons);
    connect(buttons->cmdOk(), &QPushButton::clicked, this, [this] {
        if (!chosenPath().isEmpty()) {
            accept();
        }
    });
    connect(buttons->cmdCancel(), &QPushButton::clicked, this, &QDialog::reject);
    restoreGeometry(420, 320);
}

QString SelectPathDialog::chosenPath() const {
    const QTreeWidgetItem* item = tree_->currentItem();
    if (!item) {
        return {};
    }
    return compose_path(components_, item->data(0, component_role).toInt(), file_name_);
}

}  // namespace qvx::project
