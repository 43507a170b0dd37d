#pragma once
// The options dialog of a table's configured copy ("Copy To Clipboard..."). It adopts the option groups it
// shows, which go with it.

#include <qvx/qt/dialog.h>

#include <QList>

class QGroupBox;

class TableExportDialog : public QVX_QT_Dialog {
    Q_OBJECT

  public:
    /// With `showShortcutNote` a line tells that Ctrl+K copies with the same choices.
    TableExportDialog(const QList<QGroupBox*>& groups, bool showShortcutNote, QWidget* parent);

  public slots:
    void accept() override;
};
