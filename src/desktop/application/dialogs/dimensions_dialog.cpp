/*
 * Builds a modal dialog with one radio button per entry of a fixed table of unit sets and returns
 * the number of the chosen one. The constructor numbers the buttons in table order, and the static
 * entry point uses those same numbers to preselect a set and to report the choice.
 */
#include <qvx/qt/button_group.h>
#include <qvx/qt/button_row.h>
#include <qvx/qt/dimensions_dialog.h>
#include <qvx/qt/group_box.h>
#include <qvx/qt/layouts.h>
#include <qvx/qt/radio_button.h>

#include <QPushButton>

namespace {

struct UnitSet {
    // Only marked for translation here; the constructor looks it up with tr(), so the context in
    // the macro has to match the class name.
    const char* text;
    const char* name;
};

// By button id.
constexpr UnitSet unit_sets[] = {
    {QT_TRANSLATE_NOOP("QVX_QT_DimensionsDialog", "Standard units (m, kN, sec with some historic deviations)"),
     "standard"},
    {QT_TRANSLATE_NOOP("QVX_QT_DimensionsDialog", "German buildings (sections in cm, system in m)"), "structuralEng"},
    {QT_TRANSLATE_NOOP("QVX_QT_DimensionsDialog", "German steel construction, (sections mm,cm2,dm4, system in m)"),
     "steelwork"},
    {QT_TRANSLATE_NOOP("QVX_QT_DimensionsDialog",
                       "Bridge construction (like 0 but internal forces in MN instead of kN)"),
     "bridgeEng"},
    {QT_TRANSLATE_NOOP("QVX_QT_DimensionsDialog", "Soil Mechanics (m, kN, sec)"), "geotech"},
    {QT_TRANSLATE_NOOP("QVX_QT_DimensionsDialog", "Structural Engineering (sections in mm, system in m)"), "hydrology"},
    {QT_TRANSLATE_NOOP("QVX_QT_DimensionsDialog", "Metric system (All dimensions in mm, loads in kN)"),
     "mechanicalEng"},
    {QT_TRANSLATE_NOOP("QVX_QT_DimensionsDialog", "Mechanical (All dimensions in mm, loads in N)"), "userdef"},
};

// The last index of unit_sets, to be kept in step when entries are added or removed.
constexpr int largest_set = 7;

}  // namespace

QVX_QT_DimensionsDialog::QVX_QT_DimensionsDialog(QWidget* parent, const char* name) : QVX_QT_Dialog(parent, name) {
    setCaption(tr("Dimensions"));
    auto* grid = new QVX_QT_GridLayout(this, nullptr);
    auto* row = new QVX_QT_HBoxLayout();
    grid->addLayout(row, 0, 0);
    auto* box = new QVX_QT_GroupBox(tr("Model"), this, nullptr);
    row->addWidget(box);
    auto* column = new QVX_QT_VBoxLayout(box, nullptr);
    buttons_ = new QVX_QT_Ok(this, QVX_QT_Ok::ok | QVX_QT_Ok::cancel | QVX_QT_Ok::help, nullptr);
    grid->addWidget(buttons_, 1, 1);

    group_ = new QVX_QT4_ButtonGroup(this, nullptr);
    int id = 0;
    // An entry's position becomes its button id and so the value callers pass and receive;
    // reordering the table changes what their numbers mean.
    for (const UnitSet& set : unit_sets) {
        auto* button = new QVX_QT_RadioButton(tr(set.text), box, set.name);
        column->addWidget(button);
        group_->addButton(button, id++);
    }
    connect(buttons_->cmdOk(), &QPushButton::clicked, this, &QDialog::accept);
    connect(buttons_->cmdCancel(), &QPushButton::clicked, this, &QDialog::reject);
}

int QVX_QT_DimensionsDialog::lib_einheiten(QWidget* parent, int unitSet) {
    // This test has to come before the next one: 20 becomes 6 here, but would become 8 if the
    // order were swapped.
    if (unitSet > 15) {
        unitSet = 6;
    }
    // Values 8 to 15 all become 8, an id none of the buttons has; negative values pass through
    // unchanged.
    if (unitSet > largest_set) {
        unitSet = largest_set + 1;
    }
    auto* dialog = new QVX_QT_DimensionsDialog(parent);
    dialog->buttonGroup()->setChecked(unitSet);
    return qvx::qt::runModal(
        dialog,
        [](QVX_QT_DimensionsDialog& shown, int result) {
            // A cancelled dialog gives -1, which cannot be mistaken for a set, as the ids start at
            // 0.
            return result == QDialog::Accepted ? shown.buttonGroup()->checkedId() : -1;
        },
        -1);
}
