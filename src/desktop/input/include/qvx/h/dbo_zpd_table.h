#pragma once
// A result table fed by an item list: it reads the result items it was given by name from the list and shows
// the result view of the first item read.

#include <QString>

#include "qvx/h/dbo_table_view.h"

class QVX_DBO_ItemList;

class QVX_H_DboZPDTable : public QVX_H_DboTableView {
    Q_OBJECT

  public:
    /// `itemNames` is the comma-separated list of result items to read ("beam_for.nr,x,n,my").
    QVX_H_DboZPDTable(const QString& itemNames, QWidget* parent = nullptr, const char* name = nullptr);

    /// Reads the items from `list` (not owned; it may go at any time) and shows all output columns of the
    /// first item's result view with their names in `language` (-1: the current result language). Nothing
    /// is read again while the list is the one shown and its data are unchanged. A null list, or a read that
    /// finds nothing, leaves the table as it was.
    void reinitTable(QVX_DBO_ItemList* list, int qdbIndex, int language);
    /// The same with the list given last, while it exists, and the language shown. A new read forgets the
    /// database index, so that the configured copy no longer names the database.
    void reinitTable();
};
