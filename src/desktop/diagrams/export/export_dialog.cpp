// The export dialog.

#include "export/export_dialog.h"

#include <qvx/qt/button_row.h>
#include <qvx/qt/check_box.h>
#include <qvx/qt/combo_box.h>
#include <qvx/qt/file_names.h>
#include <qvx/qt/group_box.h>
#include <qvx/qt/layouts.h>
#include <qvx/qt/line_edit.h>
#include <qvx/qt/radio_button.h>
#include <qvx/qt/tool_button.h>
#include <qvx/t/file_pick.h>

#include <QButtonGroup>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
#include <map>

#include "qvx/g/export.h"

namespace {

// The bits of all rows in option_boxes. options_group() builds nothing unless the export offers at
// least one of them, so a new row needs its bit here too.
constexpr int option_bits = 1 | 16 | 32 | 64 | 128 | 256;
constexpr int type_emf = 65536;
/// The DXF types in world coordinates at 1:1, which need true-size coordinates.
constexpr int type_world_dxf_ascii = 4, type_world_dxf_binary = 8;
// The 1:1 option drives the other two: see slotOpt1to1Changed().
constexpr int option_no_frame = 16, option_one_to_one = 64, option_origin_transformation = 128;

// One check box of the options group. The texts are kept untranslated here and pass through tr()
// only when the box is built, since the table exists before any dialog does.
struct OptionBox {
    int bit;
    const char* text;
    const char* id;
    const char* tip;
    bool long_note;  ///< adds "Useful e.g. for reimported DXF files."
    bool slow_note;  ///< adds that a new calculation is necessary
};

// The order of the rows is the order on screen, not that of the bits. Rows whose bit the export
// does not offer are skipped without leaving a gap.
const OptionBox option_boxes[] = {
    {1, QT_TRANSLATE_NOOP("QVX_G_ExportDialog", "separate file for each graphic"), "check_einzeln",
     QT_TRANSLATE_NOOP(
         "QVX_G_ExportDialog",
         "Check this to generate a separate file for each single graphic. \nFile names will created with an "
         "additionally ordering number."),
     false, false},
    {64, QT_TRANSLATE_NOOP("QVX_G_ExportDialog", "set all coordinates on origin size (scale factor 1:1)"), "check_1to1",
     QT_TRANSLATE_NOOP("QVX_G_ExportDialog", "Check this to set all coordinates on origin size (scale factor 1:1)."),
     true, true},
    {16, QT_TRANSLATE_NOOP("QVX_G_ExportDialog", "suppress pictures frame"), "check_rahmen",
     QT_TRANSLATE_NOOP("QVX_G_ExportDialog",
                       "Check this to suppress pictures frame, \ne.g. the frames lines and frames texts."),
     false, false},
    {128,
     QT_TRANSLATE_NOOP("QVX_G_ExportDialog",
                       "set all coordinates on origin transformation (no rotation or perspective)"),
     "check_ursprung",
     QT_TRANSLATE_NOOP(
         "QVX_G_ExportDialog",
         "Check this to set all coordinates on origin transformation. \nRotation or perspective is switched "
         "off."),
     true, true},
    {32, QT_TRANSLATE_NOOP("QVX_G_ExportDialog", "set all colours on black/white"), "check_sw",
     QT_TRANSLATE_NOOP("QVX_G_ExportDialog",
                       "Check this to set all colours on black/white, \nbut fill areas are permanent coloured."),
     false, true},
    {256, QT_TRANSLATE_NOOP("QVX_G_ExportDialog", "suppress all structure lines"), "check_nostruct",
     QT_TRANSLATE_NOOP("QVX_G_ExportDialog",
                       "Check this to suppress all structure lines.\nOnly the results are presented."),
     false, true},
};

// Indexed by the code of checkUmfangString() less one, so the order must match its codes 1 to 7:
// code 4 with the bad piece "x" shows Invalid number "x". "%1" takes that piece.
const char* const selection_errors[] = {
    QT_TRANSLATE_NOOP("QVX_G_ExportDialog", "No pictures in RPQ file"),
    QT_TRANSLATE_NOOP("QVX_G_ExportDialog", "Empty input, selected pictures were not defined"),
    QT_TRANSLATE_NOOP("QVX_G_ExportDialog", "Missing number before \"%1\""),
    QT_TRANSLATE_NOOP("QVX_G_ExportDialog", "Invalid number \"%1\""),
    QT_TRANSLATE_NOOP("QVX_G_ExportDialog", "Unknown picture \"%1\" (to small)"),
    QT_TRANSLATE_NOOP("QVX_G_ExportDialog", "Unknown picture \"%1\" (to big)"),
    QT_TRANSLATE_NOOP("QVX_G_ExportDialog", "Picture numbers must be input in ascending order (\"%1\")"),
};

}  // namespace

// The widgets belong to their Qt parents and the settings to the caller; nothing here is deleted
// by this struct. A pointer stays null where its group was not built, so the slots test it before
// use.
struct QVX_G_ExportDialog::Private {
    QVX_G_Export* settings = nullptr;
    QVX_QT4_ComboBox* type = nullptr;
    QButtonGroup* scope = nullptr;
    QButtonGroup* pen_scale = nullptr;
    QVX_QT_GroupBox* pen_scale_group = nullptr;
    QVX_QT_LineEdit* pictures = nullptr;
    QVX_QT_LineEdit* path = nullptr;
    QVX_QT_ToolButton* browse = nullptr;
    std::map<int, QVX_QT_CheckBox*> options;  ///< by bit
    QVX_QT_Ok* buttons = nullptr;

    // Null for an option the export does not offer. A lookup must not add an entry, since accept()
    // dereferences every box in the map.
    QVX_QT_CheckBox* option(int bit) const {
        const auto found = options.find(bit);
        return found == options.end() ? nullptr : found->second;
    }
};

// Builds the groups first and only then lets the slots bring them in line with each other, because
// slotTypeChanged() reaches into the path, pen scale and options groups at once.
QVX_G_ExportDialog::QVX_G_ExportDialog(QVX_G_Export* exportSettings, QWidget* parent, const char* name, bool,
                                       Qt::WindowFlags flags)
    : QVX_QT_Dialog(parent, name, flags), d_(std::make_unique<Private>()) {
    d_->settings = exportSettings;
    setWindowTitle(tr("Export graphics"));
    auto* layout = new QVX_QT_GridLayout(this, nullptr);
    // Each group that the export offers takes the next row; the path group depends on the type combo.
    int row = 1;
    // A braced list is evaluated from left to right, so type_group() has filled the combo before
    // path_group() asks currentType() for the file extension.
    for (QWidget* group : {type_group(), range_group(), pen_scale_group(), path_group(), options_group()}) {
        if (group)
            layout->addWidget(group, row++, 0);
    }
    // The type chosen ties the pen scale and the options to it from the start, also where no option is offered.
    if (d_->type)
        slotTypeChanged(d_->type->currentIndex());
    // Without a type combo slotTypeChanged() has not run, and a stored 1:1 option must still bring
    // the frame and transformation boxes in line.
    if (d_->option(option_one_to_one) && (exportSettings->getCurOpt() & option_one_to_one))
        slotOpt1to1Changed();
    d_->buttons = new QVX_QT_Ok(this, QVX_QT_Ok::ok | QVX_QT_Ok::cancel, "buttongroup");
    connect(d_->buttons->cmdOk(), &QPushButton::clicked, this, &QVX_G_ExportDialog::accept);
    connect(d_->buttons->cmdCancel(), &QPushButton::clicked, this, &QVX_G_ExportDialog::reject);
    layout->addWidget(d_->buttons, row, 0);
}

// The types are bits of one mask. The group is left out when the export offers none of the known
// ones, and currentType() then falls back to the type stored in the export.
QWidget* QVX_G_ExportDialog::type_group() {
    const QVX_G_Export& e = *d_->settings;
    const auto offered_types = e.getAllTypes();
    const auto types = QVX_G_Export::knownTypes();
    if (std::none_of(types.begin(), types.end(), [&](int type) { return (offered_types & type) != 0; })) {
        return nullptr;
    }
    auto* group = new QVX_QT_GroupBox(tr("Export"), this, "group_type");
    auto* grid = new QVX_QT_GridLayout(group, nullptr);
    d_->type = new QVX_QT4_ComboBox(group, "combo_type");
    d_->type->setToolTip(tr("Selects the export type of the graphic format file"));
    d_->type->setWidthTextEnabled(true);
    d_->type->setSorting(false);
    d_->type->setEditable(false);
    for (const int type : types) {
        if (offered_types & type)
            d_->type->addItem(tr(QVX_G_Export::typeFilter(type)), type);
    }
    // Selected ahead of the connect, so that this does not run slotTypeChanged() while the other
    // groups are still missing; the constructor calls it once they exist.
    d_->type->setCurrentId(e.getCurType());
    connect(d_->type, qOverload<int>(&QComboBox::currentIndexChanged), this, &QVX_G_ExportDialog::slotTypeChanged);
    grid->addWidget(d_->type, 1, 0);
    return group;
}

QWidget* QVX_G_ExportDialog::range_group() {
    const QVX_G_Export& e = *d_->settings;
    const int pictures = e.getAnzBilder();
    if (pictures < 1)
        return nullptr;
    auto* group = new QVX_QT_GroupBox(tr("Range"), this, "group_range");
    auto* grid = new QVX_QT_GridLayout(group, nullptr);
    d_->scope = new QButtonGroup(this);
    // A stored picture number may lie outside the file: 9 of 5 pictures becomes 5, and 0 becomes
    // 1. The early return above keeps the upper bound at 1 or more, as std::clamp needs.
    const int current = std::clamp(e.getCurBild(), 1, pictures);
    // The scope is the button's id, which accept() writes back, and it differs from the row: the
    // rows carry 0, 1, 3, 2. Scope 3 can be chosen only if the export already had it when the
    // dialog opened, and a single picture leaves only scope 1 enabled.
    const struct {
        QString text;
        const char* id;
        int scope;
        bool disabled;
    } buttons[] = {
        {tr("All pictures"), "umfang_all", 0, pictures < 2},
        {tr("Current picture") + QStringLiteral(" %1").arg(current), "umfang_akt", 1, false},
        {tr("Selected pictures"), "umfang_sel", 3, pictures < 2 || e.getCurUmfang() != 3},
        {tr("Select pictures") + QStringLiteral(" (max. %1)").arg(pictures), "umfang_str", 2, pictures < 2},
    };
    for (int i = 0; i < 4; ++i) {
        auto* radio = new QVX_QT_RadioButton(buttons[i].text, group, buttons[i].id);
        radio->setEnabled(!buttons[i].disabled);
        d_->scope->addButton(radio, buttons[i].scope);
        grid->addWidget(radio, i + 1, 0);
    }
    d_->pictures = new QVX_QT_LineEdit(e.getUmfangString(), group, "lineEdit_pictures");
    d_->pictures->setToolTip(
        tr("Single pictures must be delimited by comma\nand picture ranges by hyphen e.g. 1,3,5-12"));
    // Row 4 is the row of the last button, "Select pictures", whose input this field takes.
    grid->addWidget(d_->pictures, 4, 1);
    connect(d_->scope, &QButtonGroup::idClicked, this, &QVX_G_ExportDialog::slotUmfangChanged);
    // With one picture the stored scope is overruled by 1. A stored scope that has no button
    // leaves all of them unchecked; checkedId() is then -1 and accept() keeps the export's scope.
    const int checked = pictures < 2 ? 1 : e.getCurUmfang();
    if (auto* button = d_->scope->button(checked))
        button->setChecked(true);
    // idClicked comes only from the user's clicks, not from setChecked(), so the field's first
    // state is set by hand.
    d_->pictures->setEnabled(checked == 2);
    return group;
}

// A negative pen scale means that the export has none to offer.
QWidget* QVX_G_ExportDialog::pen_scale_group() {
    const int pen_scale = d_->settings->getPenScale();
    if (pen_scale < 0)
        return nullptr;
    d_->pen_scale_group = new QVX_QT_GroupBox(tr("Pen Scale"), this, nullptr);
    auto* line = new QVX_QT_HBoxLayout(d_->pen_scale_group, nullptr);
    d_->pen_scale = new QButtonGroup(this);
    const std::pair<const char*, const char*> scales[] = {
        {QT_TRANSLATE_NOOP("QVX_G_ExportDialog", "simple"), "scale_none"},
        {QT_TRANSLATE_NOOP("QVX_G_ExportDialog", "small"), "scale_small"},
        {QT_TRANSLATE_NOOP("QVX_G_ExportDialog", "thick"), "scale_thick"},
        {QT_TRANSLATE_NOOP("QVX_G_ExportDialog", "large"), "scale_large"}};
    // A button's id is the pen scale itself, so the order of the table fixes the value stored:
    // "thick" stores 2.
    for (int id = 0; id < 4; ++id) {
        auto* radio = new QVX_QT_RadioButton(tr(scales[id].first), d_->pen_scale_group, scales[id].second);
        d_->pen_scale->addButton(radio, id);
        line->addWidget(radio);
        radio->setChecked(id == pen_scale);
    }
    return d_->pen_scale_group;
}

QWidget* QVX_G_ExportDialog::path_group() {
    const QVX_G_Export& e = *d_->settings;
    auto* group = new QVX_QT_GroupBox(tr("Outputfile"), this, "group_path");
    auto* grid = new QVX_QT_GridLayout(group, nullptr);
    // An export without an output path starts from the name of its RPQ file, with the extension of
    // the chosen type. If both are empty, the field starts empty too.
    QString path = e.getPath().isEmpty() ? e.getRpq() : e.getPath();
    if (!path.isEmpty())
        path = qvx_qt_changeExtension(path, QVX_G_Export::typeExtension(currentType()));
    d_->path = new QVX_QT_LineEdit(path, group, "lineEdit_path");
    d_->browse = QVX_QT_ToolButton::browseButton(group, "browse_path");
    connect(d_->browse, &QToolButton::clicked, this, &QVX_G_ExportDialog::slotOpen);
    grid->addWidget(d_->path, 1, 0);
    grid->addWidget(d_->browse, 1, 1);
    return group;
}

QWidget* QVX_G_ExportDialog::options_group() {
    const QVX_G_Export& e = *d_->settings;
    if (!(e.getAllOpts() & option_bits))
        return nullptr;
    auto* group = new QVX_QT_GroupBox(tr("Options"), this, "group_options");
    auto* grid = new QVX_QT_GridLayout(group, nullptr);
    int box_row = 1;
    for (const OptionBox& option : option_boxes) {
        if (!(e.getAllOpts() & option.bit))
            continue;
        QString tip = tr(option.tip);
        if (option.long_note)
            tip += tr("\nUseful e.g. for reimported DXF files.");
        if (option.slow_note)
            tip += tr("\nThis option could take some time because a new calculation is necessary.");
        // The box shows the stored option at first. For 1:1 and the boxes tied to it, the
        // constructor's call of slotTypeChanged() may change that afterwards.
        auto* box = new QVX_QT_CheckBox(tr(option.text), group, option.id, (e.getCurOpt() & option.bit) != 0);
        box->setToolTip(tip);
        // One picture makes one file.
        if (option.bit == QVX_G_Export::optionSeparateFiles && e.getAnzBilder() < 2) {
            // A disabled box still counts in accept(), which looks only at the check mark, so the
            // bit is stored.
            box->setChecked(true);
            box->setEnabled(false);
        }
        d_->options[option.bit] = box;
        grid->addWidget(box, box_row++, 0);
    }
    if (auto* one_to_one = d_->option(option_one_to_one)) {
        // Connected to clicked, which setChecked() does not emit; code that sets this box must
        // call the slot itself.
        connect(one_to_one, &QCheckBox::clicked, this, &QVX_G_ExportDialog::slotOpt1to1Changed);
    }
    return group;
}

QVX_G_ExportDialog::~QVX_G_ExportDialog() = default;

// An id of 0 or less counts as no choice, as it does in accept().
int QVX_G_ExportDialog::currentType() const {
    const int id = d_->type ? d_->type->getCurrentId() : 0;
    return id > 0 ? id : d_->settings->getCurType();
}

QString QVX_G_ExportDialog::typedPath() const {
    // The export program is handed the path with every double quote removed, so the quotes a path may be typed
    // in are no part of the name here either.
    return qvx_qt_maskFileName(d_->path ? d_->path->text() : d_->settings->getPath(), false);
}

// The chosen type decides the extension whatever was typed, so the file picker and accept() work
// with the same name.
QString QVX_G_ExportDialog::pathWithExtension() const {
    return qvx_qt_changeExtension(typedPath(), QVX_G_Export::typeExtension(currentType()));
}

// Carries a new type over to the other groups. Type 4 or 8 checks and locks the 1:1 box, which
// also checks and locks the frame box and checks the transformation box. Going on to type 65536
// clears and frees 1:1, frees the frame box with its check mark kept, clears the transformation
// box and enables the pen scale.
void QVX_G_ExportDialog::slotTypeChanged(int index) {
    const int id = d_->type ? d_->type->getId(index) : 0;
    if (d_->path)
        d_->path->setText(qvx_qt_changeExtension(typedPath(), QVX_G_Export::typeExtension(id)));
    if (auto* one_to_one = d_->option(option_one_to_one)) {
        const bool world_dxf = id == type_world_dxf_ascii || id == type_world_dxf_binary;
        one_to_one->setEnabled(!world_dxf);
        one_to_one->setChecked(world_dxf);
        slotOpt1to1Changed();
    }
    if (d_->pen_scale_group)
        d_->pen_scale_group->setEnabled(id == type_emf);
}

// Takes its state from the box, not from an argument, so that it serves the user's click,
// slotTypeChanged() and the constructor alike. A missing 1:1 box counts as unchecked.
void QVX_G_ExportDialog::slotOpt1to1Changed() {
    auto* one_to_one = d_->option(option_one_to_one);
    const bool checked = one_to_one && one_to_one->isChecked();
    // Checking 1:1 forces the frame to be suppressed. Unchecking it only unlocks the box, whose
    // earlier state is not remembered.
    if (auto* frame = d_->option(option_no_frame)) {
        frame->setEnabled(!checked);
        if (checked)
            frame->setChecked(true);
    }
    // Follows 1:1 in both directions but stays enabled, so the user can still change it
    // afterwards.
    if (auto* transformation = d_->option(option_origin_transformation))
        transformation->setChecked(checked);
}

// Only scope 2 reads the typed picture numbers.
void QVX_G_ExportDialog::slotUmfangChanged(int id) {
    if (d_->pictures)
        d_->pictures->setEnabled(id == 2);
}

void QVX_G_ExportDialog::slotOpen() {
    QVX_T_FilePick picker(0, 16, 16);
    picker.AppendFilter(tr(QVX_G_Export::typeFilter(currentType())));
    QString name = pathWithExtension();
    // The output file need not exist yet: the save form of the picker takes a new name.
    constexpr bool open_existing = false;
    // The name goes in as the suggestion and comes back as the choice. Cancelling leaves the path
    // as it was.
    if (!picker.PromptFileName(name, open_existing, QString(), this) || name.isEmpty())
        return;
    if (d_->path) {
        d_->path->setText(name);
    } else {
        d_->settings->setPath(name);
    }
}

int QVX_G_ExportDialog::slotCheckUmfangString() {
    // The other scopes do not use the typed text, so a faulty entry left in the field does not
    // block them.
    if (!d_->scope || d_->scope->checkedId() != 2)
        return 0;
    QString bad;
    const int code = d_->settings->checkUmfangString(d_->pictures->text(), nullptr, &bad);
    // The bounds protect the table lookup. Any other code but 0 shows no message, yet still keeps
    // accept() from closing.
    if (code > 0 && code <= 7) {
        QMessageBox::critical(this, windowTitle(),
                              tr("Select pictures: Invalid input:\n") + tr(selection_errors[code - 1]).arg(bad),
                              QMessageBox::Ok);
    }
    d_->pictures->setFocus();
    return code;
}

// Makes every check before the first set call on the export, so that a refusal followed by Cancel
// leaves the earlier choices in place.
void QVX_G_ExportDialog::accept() {
    QVX_G_Export* e = d_->settings;
    if (!e) {
        done(0);
        return;
    }
    if (slotCheckUmfangString() != 0)
        return;
    const QString path = pathWithExtension();
    const QString typed = typedPath();
    // A bare name such as "plot.ps" has the path ".", so it is checked against the current folder.
    const QString folder = QFileInfo(path).path();
    QString refusal;
    // A folder typed as the output, also with dots or blanks behind it, would become a hidden file ".ps" in it, or
    // the folder itself: the output's name holds nothing else before its extension.
    const bool namesAFolder = QFileInfo(path).completeBaseName().remove('.').trimmed().isEmpty();
    // The second test catches a folder that exists under the full name, extension included. The
    // message quotes what the user typed, not the name built from it.
    if (!typed.isEmpty() && (namesAFolder || QFileInfo(path).isDir()))
        refusal = tr("The output file\n\"%1\"\nis a folder.\nPlease enter a file name.").arg(typed);
    else if (!QDir(folder).exists())
        refusal = tr("New path\n\"%1\"\ncould not be created.\nPlease use an other path.").arg(folder);
    if (!refusal.isEmpty()) {
        QMessageBox::critical(this, windowTitle(), refusal, QMessageBox::Ok);
        if (d_->path)
            d_->path->setFocus();
        return;
    }
    if (d_->type && d_->type->getCurrentId() > 0)
        e->setCurType(d_->type->getCurrentId());
    // The picture string is replaced only under scope 2; under the others the export keeps its
    // earlier one.
    if (d_->scope && d_->scope->checkedId() >= 0) {
        e->setCurUmfang(d_->scope->checkedId());
        if (d_->scope->checkedId() == 2)
            e->setUmfangString(d_->pictures->text());
    }
    e->setPath(path);
    // The options are put together anew from the boxes: 1 and 16 checked give 17, and an option
    // without a box ends up off. With no boxes at all the stored value stays.
    if (!d_->options.empty()) {
        int options = 0;
        for (const auto& [bit, box] : d_->options) {
            if (box->isChecked())
                options |= bit;
        }
        e->setCurOpt(options);
    }
    if (d_->pen_scale)
        e->setPenScale(d_->pen_scale->checkedId());
    // execDialog() takes only 2 for success; QDialog's own Accepted is 1 and would count as
    // cancelled there.
    done(2);
}

// Runs the dialog modally on the stack. The export knows the dialog only while exec() runs; the
// pointer is cleared before the dialog is destroyed, so it never dangles. Every result but 2 comes
// back as 0.
int QVX_G_Export::execDialog(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags) {
    QVX_G_ExportDialog dialog(this, parent, name, modal, flags);
    setDialog(&dialog);
    const int result = dialog.exec();
    setDialog(nullptr);
    return result == 2 ? 2 : 0;
}
