#pragma once
// The unit selection dialog: one of the ten unit sets, then for each of 102 quantities on eight tabs the unit it
// is shown in and its precision (decimal places, or the denominator of fractional inches).

#include <qvx/qt/dialog.h>
#include <qvx/units/context.h>

#include <QString>
#include <map>
#include <utility>

class QSignalMapper;
class QVX_QT4_ButtonGroup;
class QVX_QT4_ComboBox;
class QVX_QT_GridLayout;

class QVX_H_DimensionsDialog : public QVX_QT_Dialog {
    Q_OBJECT

  public:
    /// Shows the unit set and the formats of `context`; with `editable` false the unit and precision lists are
    /// disabled (the unit sets still reload them).
    QVX_H_DimensionsDialog(const qvx::units::v1::Context& context, bool editable, QWidget* parent, const char* name);
    ~QVX_H_DimensionsDialog() override;

    /// The context shown last (the one given, or the defaults of the unit set clicked last) with the unit and
    /// precision of each row; a row without a current entry keeps the value shown last, and a format the dialog
    /// has no row for stays as in that context.
    qvx::units::v1::Context chosenContext() const;

  private slots:
    /// Shows the defaults of the unit set clicked, in every row.
    void checkValues();
    /// Enables every list.
    void testAction();
    /// Fills the precision list of the kind for the unit now chosen, at the same position.
    void onUnitChanged(int implicit_unit);

  private:
    using Lists = std::pair<QVX_QT4_ComboBox*, QVX_QT4_ComboBox*>;
    QWidget* makeTab(int tab, bool editable);
    void addRow(QWidget* page, QVX_QT_GridLayout* grid, int row, int block, bool editable, int kind,
                const QString& label, const QString& key);
    void fillUnitLists();
    void select(const qvx::units::v1::Context& context);

    QVX_QT4_ButtonGroup* unit_sets_ = nullptr;
    std::map<int, Lists> quantities_;
    QSignalMapper* mapper_ = nullptr;
    qvx::units::v1::Context shown_;
};

/// Runs the dialog over `context` and answers the context chosen, or `context` itself when cancelled.
qvx::units::v1::Context qvx_h_einheiten(const qvx::units::v1::Context& context, QWidget* parent, bool editable);

/// The translated name of unit set `index` (0 to 9) into `name`; false, and `name` as it was, for other indexes.
bool qvx_h_einheitenname(int index, QString& name);
