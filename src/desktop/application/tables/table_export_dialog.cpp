/*
 * Stacks the caller's option groups above an optional note and a row with OK and Cancel. The
 * dialog does not read the choices itself; it only ends as accepted or rejected. The groups become
 * its children and are destroyed with it, so their choices have to be read before that.
 */
#include "table_export_dialog.h"

#include <qvx/qt/button_row.h>
#include <qvx/qt/info_text.h>
#include <qvx/qt/layouts.h>
#include <qvx/qt/table_widget.h>

#include <QGroupBox>
#include <QPushButton>

TableExportDialog::TableExportDialog(const QList<QGroupBox*>& groups, bool showShortcutNote, QWidget* parent)
    : QVX_QT_Dialog(parent, "TableExportDlg") {
    restoreGeometry();
    setCaption(QVX_QT_TableWidget::tr("Copy To Clipboard..."));
    auto* grid = new QVX_QT_GridLayout(this, nullptr);
    auto* column = new QVX_QT_VBoxLayout();
    for (QGroupBox* group : groups) {
        // No entry is checked, so the list must hold no null group.
        group->setParent(this);
        column->addWidget(group);
    }
    // Counts the grid rows in use: the buttons land in row 3 with the note and in row 2 without
    // it.
    int row = 0;
    grid->addLayout(column, row++, 0);
    if (showShortcutNote) {
        grid->addWidget(new QVX_QT_InfoText(true,
                                            tr("Settings made in this dialog will be also applied when the shortcut "
                                               "CTRL+K is used for copy into the clipboard."),
                                            this, nullptr),
                        row++, 0);
    }
    // Takes up spare height, keeping the buttons at the bottom edge.
    grid->addItem(new QSpacerItem(2, 2, QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding), row++, 0);
    auto* buttons = new QVX_QT_Ok(this, QVX_QT_Ok::ok | QVX_QT_Ok::cancel, nullptr);
    grid->addWidget(buttons, row, 0);
    connect(buttons->cmdOk(), SIGNAL(clicked()), this, SLOT(accept()));
    connect(buttons->cmdCancel(), SIGNAL(clicked()), this, SLOT(reject()));
}

void TableExportDialog::accept() {
    QVX_QT_Dialog::accept();
}
