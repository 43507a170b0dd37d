#pragma once
// The private record of QVX_QT_TableWidget, shared by its source files. The actions, dialog and menus it
// points to are Qt children of the table.

#include <QHeaderView>
#include <QList>
#include <QPointer>
#include <QString>
#include <vector>

#include "row_heights.h"

class QAction;
class QGroupBox;
class QWidget;
class QVX_QT4_ButtonGroup;
class QVX_QT_CheckBox;
class QVX_QT_Action;
class QVX_QT_Menu;
class QVX_QT_SearchDialog;
class QVX_QT_TableWidget;

struct QVX_QT_TableWidgetData {
    QVX_QT_TableWidget* owner = nullptr;
    QVX_QT_Action* paste_action = nullptr;
    QVX_QT_Action* copy_action = nullptr;
    QVX_QT_SearchDialog* search_dialog = nullptr;
    bool conditional_formatting = false;
    QPointer<QVX_QT_Menu> context_menu;
    QPointer<QVX_QT_Menu> columns_menu;
    QPointer<QAction> rename_action;

    bool columns_visibility_entry = false;
    bool columns_rename_entry = false;
    bool conditional_formatting_entry = false;
    bool search_entry = true;
    bool reset_context_menu = true;

    bool configured_copy = false;
    QVX_QT_Action* configured_copy_action = nullptr;

    /// The options of one configured copy, and its texts.
    QList<QGroupBox*> option_groups;
    QList<QWidget*> option_widgets;
    QGroupBox* additional_group = nullptr;
    QVX_QT4_ButtonGroup* format_group = nullptr;
    QVX_QT4_ButtonGroup* extent_group = nullptr;
    QString content_text;
    // The configured copy being made begins with the column titles.
    bool titles_copied = false;
    QVX_QT_CheckBox* header_check = nullptr;
    QString header_text;
    QVX_QT_CheckBox* date_check = nullptr;
    QString date_text;

    /// The last state text written; a save writes into its room again once no caller holds it.
    QString state_text;

    /// The vertical header's mode while painting is suspended.
    QHeaderView::ResizeMode saved_row_mode = QHeaderView::ResizeToContents;
    /// The content heights measured, which the header asks for each row whenever it sizes its rows.
    RowHeights row_heights;
    /// What the heights kept were measured with.
    RowMeasure measured_with;
    /// What keeps the heights up to date with the rows and columns.
    std::vector<QMetaObject::Connection> row_height_connections;
    /// The rows are to be fitted after the columns hidden, shown or removed in this turn of the event loop.
    bool refit_pending = false;
};
