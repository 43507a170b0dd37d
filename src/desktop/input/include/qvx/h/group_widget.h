#pragma once
// The choice of groups and element kinds: a table with a row per group (ID, title) and a check column per
// element kind, and beside it, when the choice has an element entry, an "Elements" panel of kinds chosen
// apart from the groups. The widget is filled from a choice or from the groups of a result database, and
// gives the user's choice back in the same form.

#include "qvx/h/group_data.h"

#include <QWidget>
#include <vector>

class QVX_H_GroupWidgetData;

class QVX_H_GroupWidget : public QWidget {
    Q_OBJECT

  public:
    /// An element kind that a caller adds to the built-in ones.
    struct AdditionallyTypes {
        AdditionallyTypes() = default;
        AdditionallyTypes(int type, const QString& shortName, const QString& longName)
            : type(type), shortName(shortName), longName(longName) {}

        int type = 0;      ///< the kind's number (in the widget's own kind table: its column)
        QString shortName;  ///< column title and check-box text
        QString longName;   ///< tool tip of both
    };

    /// The name is not used. Without `editable` the user cannot click the checks; the context menu still
    /// changes them.
    QVX_H_GroupWidget(QWidget* parent, const char* name, const QVX_H_GroupDataInformation& data,
                      const std::vector<AdditionallyTypes>& additionalKinds, bool editable);
    QVX_H_GroupWidget(QWidget* parent, const char* name, const QVX_H_GroupDataInformation& data, bool editable);
    /// Shows the groups of the database open under `qdb` (see readGroupInfoFromQdb); groups that could not all
    /// be read are shown with a warning saying so.
    QVX_H_GroupWidget(QWidget* parent, const char* name, int qdb, bool withSecondaryGroups, bool editable);
    ~QVX_H_GroupWidget() override;

    /// The user's choice: each row's group with its title and the states of its check cells, and, while the
    /// "Elements" panel shows, entry -1 with the panel's states. Kinds the widget does not know are left out.
    void getCurrentData(QVX_H_GroupDataInformation& out) const;
    /// Shows `data` with the built-in kinds only (kinds added before no longer show).
    void updateFromData(const QVX_H_GroupDataInformation& data);
    /// Shows `data` with the built-in kinds and `additionalKinds`.
    void updateFromDataAndAdditionTypes(const QVX_H_GroupDataInformation& data,
                                        const std::vector<AdditionallyTypes>& additionalKinds);
    /// Shows or hides the kind columns that hold check cells; the ID and title columns always show. The cells
    /// keep what the user checked.
    void showTypeColumns(bool show);
    /// The kind's column; 0 for a kind the widget does not know.
    int getColNumForType(int kind) const;
    /// The smallest kind shown in the column; -1 for none.
    int getTypeOfCol(int column) const;

    /// Replaces `data` by the groups of the database open under `qdb`: every kind of a regular group on, and,
    /// with `withSecondaryGroups`, every secondary group with its kind off, replacing a group of its number.
    /// A negative index leaves `data` empty without touching a database. False when a read failed or a record was
    /// too short for its number and kind (a head record for its range, a secondary one for its flags), so that
    /// `data` holds only the groups read before it.
    static bool readGroupInfoFromQdb(int qdb, QVX_H_GroupDataInformation& data, bool withSecondaryGroups);

  signals:
    /// After every change by the user: a check change carried to the selected cells, a click on the box of a
    /// cell that is not selected, a context-menu action, a click in the "Elements" panel.
    void signal_dataChanged();

  private:
    QVX_H_GroupWidgetData* d_;
};
