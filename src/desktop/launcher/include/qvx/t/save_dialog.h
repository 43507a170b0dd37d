#pragma once
// The choice of the defaults files that receive settings being saved: every cached defaults file with its last
// change, location and state, a check box each, and the offer to remove the same settings from the files in
// front, which would hide them otherwise. The caller then writes with WriteQuorvexDefString and WriteQuorvexDef.

#include <qvx/qt/dialog.h>

#include <QString>
#include <QWidget>

class QCheckBox;
class QLabel;
class QPoint;
class QTreeWidgetItem;
class QVX_QT_TreeWidget;

/// Which files start checked.
enum QVX_T_SaveDialogMode { QVX_T_CheckNone = 0, QVX_T_CheckProjectFile = 1, QVX_T_CheckExistingFiles = 2 };

/// The tree of the cached defaults files ("def_files"), read from the cache once when it is built.
class QuorvexDefWidget : public QWidget {
    Q_OBJECT

  public:
    QuorvexDefWidget(int mode, QWidget* parent, const char* name);
    ~QuorvexDefWidget() override;

    QVX_QT_TreeWidget* tree() const { return tree_; }
    /// The file shown in an item.
    static QString fileOf(const QTreeWidgetItem* item);

  public slots:
    /// Makes the current file read-only (the menu's "Set Read Only").
    void slotReadWrite();
    /// Makes the current file writable (the menu's "Set Read Write").
    void slotReadOnly();
    void slotEditFile();
    /// Asks, then removes the current file; its entry stays in the cache, emptied.
    void slotDeleteFile();
    void contextMenuRequested(const QPoint& position);

  private:
    void addItems(int mode);
    void changeState(unsigned int attributes);

    QVX_QT_TreeWidget* tree_;
};

class SaveToQuorvexDefDialog : public QVX_QT_Dialog {
    Q_OBJECT

  public:
    SaveToQuorvexDefDialog(int mode, QWidget* parent, const char* name);
    ~SaveToQuorvexDefDialog() override;

    /// The chosen files, joined with ";", in list order.
    const QString& resultFiles() const { return result_files_; }
    bool removeIdentical() const { return remove_identical_; }
    /// As large as the list needs to show every column and two to five rows.
    QSize sizeHint() const override;

  public slots:
    void slotOk();
    /// Offers the removal exactly when a file in front of the first checked one exists. Runs on every
    /// change of an item, whether a click, a key or the widget's own menu made it.
    void slotItemClicked(QTreeWidgetItem* item, int column);

  private:
    void fitList();

    QuorvexDefWidget* files_;
    QLabel* notice_top_;
    QLabel* notice_bottom_;
    QCheckBox* remove_box_;
    QString result_files_;
    bool remove_identical_ = false;
};

/// Runs the dialog at (x, y), as wide as the parent or as its list needs; true with the chosen files and the removal
/// choice when the user confirmed with at least one file.
bool qvx_t_saveDialog(QWidget* parent, int mode, QString& files, bool& removeIdentical, int x, int y);
bool qvx_t_saveDialog(QWidget* parent, QString& files, bool& removeIdentical, int x, int y);
