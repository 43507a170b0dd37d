#pragma once
// The dialog in which the user picks the folder level of a project database's path.

#include <qvx/qt/dialog.h>

#include <QStringList>

class QTreeWidget;

namespace qvx::project {

class SelectPathDialog : public QVX_QT_Dialog {
    Q_OBJECT

  public:
    /// Shows `components` (the root "/" or a first folder, then one folder each) as a chain of tree items
    /// with the deepest selected; `file_name` is what the chosen path ends in.
    SelectPathDialog(const QStringList& components, const QString& file_name, QWidget* parent = nullptr);

    /// The selected folder followed by the file name; empty while nothing is selected.
    QString chosenPath() const;

  private:
    QStringList components_;
    QString file_name_;
    QTreeWidget* tree_;
};

/// The folder chain of `path` ("\" read as "/"): "/" for an absolute path, then each folder; empty folder
/// names (from "//") are left out. The file name goes to `file_name`.
QStringList path_components(const QString& path, QString& file_name);

/// Components 0 to `last`, joined by "/", followed by `file_name`.
QString compose_path(const QStringList& components, int last, const QString& file_name);

}  // namespace qvx::project
