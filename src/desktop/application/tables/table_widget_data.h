#pragma once
// The private record of QVX_QT_TableWidget, shared by its source files. The actions, dialog and menus it
// points to are Qt children of the table.

#include <QHeaderView>
#include <QPointer>

class QAction;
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

    /// The vertical header's mode while painting is suspended.
    QHeaderView::ResizeMode saved_row_mode = QHeaderView::ResizeToContents;
};
