/*
 * Builds the options page of the report browser and carries its choices to and from the shared
 * pgrInit settings. The constructor reads the flag word, the colours and the size limit from
 * pgrInit into widgets. slotOk stores them again in one go, so nothing the user changes on the
 * page reaches pgrInit before it runs. A collector object with static lifetime adds the page to a
 * tree dialog, and initializes pgrInit first if that has not happened yet.
 */
#include "pgrview/options_page.h"

#include <QColor>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QRadioButton>
#include <QVBoxLayout>

#include "pgrview/pgr_init.h"
#include "qvx/qt/combo_box.h"
#include "qvx/qt/info_text.h"
#include "qvx/qt/int_edit.h"
#include "qvx/qt/pictures.h"
#include "qvx/qt/tree_dialog.h"

namespace {

// The name is only marked for translation here and is looked up with Options::tr when a list is
// filled. The colour is 0xRRGGBB with a zero alpha byte and doubles as the id of its list entry.
struct ColourChoice {
    const char* text;
    QRgb colour;
};

constexpr ColourChoice colour_choices[] = {
    {QT_TRANSLATE_NOOP("Options", "normal"), 0x000000},  {QT_TRANSLATE_NOOP("Options", "blue"), 0x000080},
    {QT_TRANSLATE_NOOP("Options", "red"), 0xFF0000},     {QT_TRANSLATE_NOOP("Options", "green"), 0x008000},
    {QT_TRANSLATE_NOOP("Options", "cyan"), 0x008080},    {QT_TRANSLATE_NOOP("Options", "magenta"), 0x800080},
    {QT_TRANSLATE_NOOP("Options", "gray"), 0x808080},
};

/// The view flags that the page owns.
namespace ViewOption {
// Each constant is a single bit of pgrInit.viewFlag(). They must not overlap, because slotOk
// clears and sets them by mask.
constexpr int echo = 0x10;
constexpr int errors = 0x20;
constexpr int warnings = 0x40;
constexpr int statistics = 0x80;
constexpr int printAll = 0x100;
constexpr int priority = 0x200;
constexpr int legends = 0x400;
constexpr int colourPrint = 0x800;
constexpr int smallerLegends = 0x1000;
/// Every flag of a check box; "Print all pages" is set or cleared on its own.
constexpr int checked = echo | errors | warnings | statistics | priority | legends | colourPrint | smallerLegends;
}  // namespace ViewOption

/// The limit of large reports when none is given.
constexpr int default_large_size_mb = 100;
constexpr int swatch_width = 16;
constexpr int swatch_height = 8;
/// Room for the drop-down arrow beside the widest colour name, and for the swatch in front of it.
constexpr int colour_box_extra = 42 + swatch_width;
/// The "User Options" dialog, and the kind bit that keeps this page out of it.
constexpr int user_options = 1;
constexpr int no_module_pages = 0x200;
constexpr int caption_icon = 7;

// QColor ignores the alpha byte of a QRgb and is opaque, so the choices, whose alpha is zero,
// still give a visible swatch.
QPixmap swatch(QRgb colour) {
    QPixmap pixmap(swatch_width, swatch_height);
    pixmap.fill(QColor(colour));
    return pixmap;
}

// Used both when the page is built and when the check box toggles, so that the text matches its
// state in either case.
QString priorityText(bool on) {
    return on ? Options::tr("Modified chapter settings will be saved and restored.")
              : Options::tr("If the chapter has errors or warnings, the chapter will be forced activated.");
}

}  // namespace

// The colour list is a sibling of the check box, not its child: both get the same parent and name.
// Whoever creates a SpecialText must therefore place colourBox() in the layout as well.
SpecialText::SpecialText(QRgb colour, const QString& text, QWidget* parent, const char* name)
    : QVX_QT_CheckBox(text, parent, name), colours_(new QVX_QT4_ComboBox(parent, name)) {
    colours_->setFixedWidth(colours_->fontMetrics().horizontalAdvance(Options::tr("normal")) + colour_box_extra);
    for (const ColourChoice& choice : colour_choices)
        colours_->addItem(swatch(choice.colour), Options::tr(choice.text), static_cast<int>(choice.colour));
    // Drops the alpha byte, since the ids of the choices have none: 0xFFFF0000 becomes 0xFF0000
    // and so matches "red".
    const int current = static_cast<int>(colour & 0xFFFFFF);
    // A colour of the settings that none of the choices names stays a choice of its own, so that OK keeps it.
    if (!colours_->hasEntry(current))
        colours_->addItem(swatch(static_cast<QRgb>(current)), QColor(static_cast<QRgb>(current)).name(), current);
    // An entry with this id exists by now, either a named choice or the one just added.
    colours_->setCurrentId(current);
}

// The ids carry no alpha, so a colour that came in as 0xFF000080 is given back as 0x000080.
QRgb SpecialText::colour() const { return static_cast<QRgb>(colours_->getCurrentId()); }

// Each make function also sets the member pointers of its group. slotOk uses them without a null
// check, so all four groups have to be built here.
Options::Options(QWidget* parent) : QVX_QT_OptionWidget(parent, "pgr_options") {
    setWindowTitle(tr("Options"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* left = new QVBoxLayout;
    left->addWidget(makeSpecialTexts());
    left->addWidget(makePrinting());
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(makeLargeFiles());
    right->addWidget(makePriority());
    right->addStretch();
    layout->addLayout(left);
    layout->addLayout(right);
    layout->addStretch();
}

QWidget* Options::makeSpecialTexts() {
    const int flags = pgrInit.viewFlag();
    auto* box = new QGroupBox(tr("Special Texts"), this);
    auto* grid = new QGridLayout(box);
    // Holds the address of the member pointer that receives the new widget, which lets one loop
    // create all five texts. The label is translated in the loop, not in the table.
    struct Row {
        SpecialText** text;
        const char* name;
        const char* label;
        int flag;
        QRgb colour;
    };
    const Row rows[] = {
        {&echo_, "check_echo", QT_TR_NOOP("View control of input"), ViewOption::echo, pgrInit.echoColor()},
        {&errors_, "check_errors", QT_TR_NOOP("View errors"), ViewOption::errors, pgrInit.errorColor()},
        {&warnings_, "check_warnings", QT_TR_NOOP("View warnings"), ViewOption::warnings, pgrInit.warningColor()},
        {&statistics_, "check_statistic", QT_TR_NOOP("View statistics"), ViewOption::statistics,
         pgrInit.statisticColor()},
        {&legends_, "check_legend", QT_TR_NOOP("View legends"), ViewOption::legends, pgrInit.legendColor()},
    };
    // The next free grid row. The five texts take rows 0 to 4, the smaller font 5, the reload note
    // 6 and the colour printing 7.
    int at = 0;
    for (const Row& row : rows) {
        *row.text = new SpecialText(row.colour, tr(row.label), box, row.name);
        (*row.text)->setChecked(flags & row.flag);
        grid->addWidget(*row.text, at, 0);
        // The row advances only here, after the check box was placed, so that both widgets share
        // it.
        grid->addWidget((*row.text)->colourBox(), at++, 1);
    }
    smallerLegends_ = new QVX_QT_CheckBox(tr("Legends with smaller font"), box, "check_smaller", bool(flags & ViewOption::smallerLegends));
    grid->addWidget(smallerLegends_, at++, 0, 1, 2);
    auto* reload = new QHBoxLayout;
    auto* info = new QVX_QT_InfoText(tr("Requires a reload of the file."), box, nullptr);
    reload->addSpacing(2 * info->fontMetrics().height());
    reload->addWidget(info);
    grid->addLayout(reload, at++, 0, 1, 2);
    colourPrint_ = new QVX_QT_CheckBox(tr("These special texts are to be printed in color"), box, "check_swprint",
                                       bool(flags & ViewOption::colourPrint));
    grid->addWidget(colourPrint_, at, 0, 1, 2);
    return box;
}

QWidget* Options::makePrinting() {
    auto* box = new QGroupBox(tr("Printing"), this);
    auto* layout = new QVBoxLayout(box);
    allPages_ = new QRadioButton(tr("Print all pages"), box);
    allPages_->setObjectName(QStringLiteral("allpages"));
    // Needs no member: the two buttons share a parent and exclude each other, so slotOk learns the
    // choice from allPages_ alone.
    auto* current = new QRadioButton(tr("Print current page"), box);
    current->setObjectName(QStringLiteral("radio_curpage"));
    // The default when the printAll flag is not set. Checking allPages_ afterwards unchecks this
    // button.
    current->setChecked(true);
    if (pgrInit.viewFlag() & ViewOption::printAll) allPages_->setChecked(true);
    layout->addWidget(allPages_);
    layout->addWidget(current);
    return box;
}

QWidget* Options::makeLargeFiles() {
    auto* box = new QGroupBox(tr("Large Files"), this);
    auto* grid = new QGridLayout(box);
    grid->addWidget(new QLabel(tr("Limit of large file size:"), box), 0, 0);
    largeSize_ = new QVX_QT_IntEdit(box, "edit_largerpqsize");
    largeSize_->setValue(pgrInit.largeRpqSize());
    largeSize_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Measured in the field's own font as ten digits, which is as many as the largest 32-bit int
    // has.
    largeSize_->setFixedWidth(largeSize_->fontMetrics().horizontalAdvance(QStringLiteral("1234567890")));
    grid->addWidget(largeSize_, 0, 1);
    grid->addWidget(new QLabel(tr("MB"), box), 0, 2);
    grid->addWidget(new QVX_QT_InfoText(true, tr("Files exceeding this limit can be partially loaded on-demand"), box,
                                        nullptr),
                    1, 0, 1, 4);
    return box;
}

QWidget* Options::makePriority() {
    auto* box = new QGroupBox(tr("Priority"), this);
    auto* layout = new QVBoxLayout(box);
    const bool on = pgrInit.viewFlag() & ViewOption::priority;
    priority_ = new QVX_QT_CheckBox(tr("Priority for chapter settings"), box, "check_pgrpriority", on);
    priorityInfo_ = new QVX_QT_InfoText(true, priorityText(on), box, "info_priority");
    // The slot writes to priorityInfo_, so the label is created before the connection. The initial
    // state needs no signal, as the label already got the matching text.
    connect(priority_, &QCheckBox::toggled, this, &Options::slotTogglePgrPriority);
    layout->addWidget(priority_);
    layout->addWidget(priorityInfo_);
    return box;
}

// Changes the explanation only; the flag itself is stored by slotOk.
void Options::slotTogglePgrPriority(bool on) { priorityInfo_->setText(priorityText(on)); }

void Options::slotOk() {
    const std::pair<QCheckBox*, int> boxes[] = {
        {echo_, ViewOption::echo},         {errors_, ViewOption::errors},
        {warnings_, ViewOption::warnings}, {statistics_, ViewOption::statistics},
        {legends_, ViewOption::legends},   {smallerLegends_, ViewOption::smallerLegends},
        {colourPrint_, ViewOption::colourPrint}, {priority_, ViewOption::priority},
    };
    // Bits that no widget of this page stands for survive. With 0x131 stored, clearing the check
    // box flags leaves 0x101; if only "View errors" is checked, the loop gives 0x121, and choosing
    // the current page then clears 0x100, which stores 0x021.
    int flags = pgrInit.viewFlag() & ~ViewOption::checked;
    for (const auto& [box, flag] : boxes)
        if (box->isChecked()) flags |= flag;
    flags = allPages_->isChecked() ? flags | ViewOption::printAll : flags & ~ViewOption::printAll;
    pgrInit.setViewFlag(flags);
    // The five arguments have the same type, so the compiler does not notice a swapped order.
    pgrInit.setColors(echo_->colour(), errors_->colour(), warnings_->colour(), statistics_->colour(),
                      legends_->colour());
    const int size = largeSize_->value();
    // Zero or a negative number is not stored as a limit: an entry of 0 becomes 100.
    pgrInit.setLargeRpqSize(size > 0 ? size : default_large_size_mb);
}

// The low byte of `kind` names the dialog and higher bits modify it: 1 adds the page, while 0x201
// and 2 are turned down with false and leave the dialog untouched.
bool OptionCollector::addOptions(QVX_QT_TreeDialog* dialog, int kind) {
    if ((kind & 0xFF) != user_options || (kind & no_module_pages)) return false;
    // Has to come before the page is created, because the constructor of Options already reads its
    // values from pgrInit.
    if (!pgrInit.isInitialized()) pgrInit.initialize(2, nullptr);
    dialog->addCaption(QIcon(qvx_qt_pixmap(caption_icon, 16)), Options::tr("Report Browser"));
    dialog->addSection(new Options(dialog), -1);
    return true;
}

namespace {
/// Registered first among the collectors as the library is loaded.
OptionCollector option_collector;
}  // namespace
