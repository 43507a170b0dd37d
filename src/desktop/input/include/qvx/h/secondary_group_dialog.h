#pragma once
// The choice of secondary groups stored in a result database: a list with a check box, the id and the name
// of each group, and a modal dialog around it.

#include "qvx/h/table_widget.h"

#include <qvx/qt/dialog.h>

#include <vector>

class QVX_H_QDBDoc;

/// The database's secondary groups, those in `excluded` left out, those in `checked` ticked.
class QVX_H_SecondaryGroupTable : public QVX_H_TableWidget {
    Q_OBJECT

  public:
    QVX_H_SecondaryGroupTable(QVX_H_QDBDoc* document, const std::vector<int>& checked,
                              const std::vector<int>& excluded, QWidget* parent);
    ~QVX_H_SecondaryGroupTable() override;

    /// The ticked group numbers in row order; `checked` is cleared first.
    void getChecked(std::vector<int>& checked) const;
    /// Never: the table holds checks, ids and names, and a name pastes back only as the text it shows ("3. OG").
    bool copiesPointAsDecimal(const QTableWidgetItem& cell) const override;

  private:
    void addGroup(int number, const QString& name, bool ticked);
};

class QVX_H_SecondaryGroupDialog : public QVX_QT_Dialog {
    Q_OBJECT

  public:
    QVX_H_SecondaryGroupDialog(QVX_H_QDBDoc* document, const std::vector<int>& checked,
                               const std::vector<int>& excluded, QWidget* parent);
    ~QVX_H_SecondaryGroupDialog() override;

    void getChecked(std::vector<int>& checked) const;

  private:
    QVX_H_SecondaryGroupTable* table_;
};
