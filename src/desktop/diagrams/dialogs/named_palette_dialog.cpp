// The named palette dialog, its number field and the dialog that asks for a new palette's name.

#include "dialogs/named_palette_dialog.h"

#include <algorithm>

#include <QApplication>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include "dialogs/palette_colours.h"
#include "dialogs/palette_field.h"
#include "dialogs/palette_store.h"
#include "qvx/g/gks_dc.h"
#include "qvx/g/palette_dialogs.h"

using qvx::g::PaletteField;
using qvx::g::PaletteRows;

namespace {

// Edits a working copy of the named palettes and writes it back only when the user presses OK. The
// constructor reads the palettes and keeps the text of each as it was, then makeCurrent picks the
// one shown. The slider, the number field and the colour dialog change that palette in memory
// through current_, with the selected row as index. The pen style differs: it stays in the radio
// buttons until takePenStyle fetches it, which has to happen before another palette is shown or
// the palettes are stored. accept then merges the differences into the palettes as stored at that
// moment.
constexpr int largest_width = 160;
constexpr int width_step = 5;

// The colours and widths a new user palette starts with.
constexpr const char* new_palette_text =
    "User defined Color,,FFFFFF,000000,0000FF,00CE00,FF0000,00D2F0,FF00FF,B4B400,966432,A4A4A4,000000,0000BE,"
    "009300,BE0000,AEC100,AE00C1,,30,5,5,5,5,5,5,5,5,5,5,5,5,5,5,5";

// The palette in its stored text form. The constructor and storeChanges both go through here, so
// comparing two such texts tells whether a palette was changed.
QString text_of(const tColorInfo& palette) {
    QVX_T_String text;
    palette.WriteProfileStringW(text);
    return text.GetQString();
}

/// The entry of the caller's palette: the one of that name, else the first whose name differs from it only in case;
/// -1 for none. Palettes whose names differ only in case are distinct, and the caller named one of them.
int callers_entry(const QComboBox& choice, const QString* name) {
    if (!name) return -1;
    // MatchFixedString alone ignores case, hence the two passes: with entries "Blue" and "BLUE",
    // the name "BLUE" finds the second one here, where the looser search would stop at the first.
    const int exact = choice.findText(*name, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    return exact >= 0 ? exact : choice.findText(*name, Qt::MatchFixedString);
}

// Hands the widget back in its own type, so that a call can wrap the `new` expression and the
// result still has the members of, say, QSlider.
template <typename Widget>
Widget* with_id(Widget* widget, const char* id) {
    widget->setObjectName(QString::fromLatin1(id));
    return widget;
}

}  // namespace

CParsedEdit::CParsedEdit(QWidget* parent) : QSpinBox(parent) {
    setRange(0, largest_width);
    setSingleStep(width_step);
}

// Qt asks this for each edit of the text. Unfinished input such as an empty field is Intermediate
// and passes quietly; "abc" or "161" is Invalid, so it beeps and the field refuses the edit.
QValidator::State CParsedEdit::validate(QString& text, int& position) const {
    const QValidator::State state = QSpinBox::validate(text, position);
    if (state == QValidator::Invalid) {
        emit badInput();
        QApplication::beep();
    }
    return state;
}

// Only collects the text: OK accepts whatever was typed, and askNewName judges it afterwards.
CPalettenName::CPalettenName(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("New Palette"));
    name_ = with_id(new QLineEdit(this), "1013");
    auto* ok = with_id(new QPushButton(tr("OK"), this), "1");
    ok->setDefault(true);
    auto* cancel = with_id(new QPushButton(tr("Cancel"), this), "2");
    auto* entry = new QVBoxLayout;
    entry->addWidget(new QLabel(tr("Name of Palette:"), this));
    entry->addWidget(name_);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* all = new QHBoxLayout(this);
    all->addLayout(entry, 1);
    all->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString CPalettenName::name() const {
    return name_->text();
}

CQvxCntrlDlgEx::CQvxCntrlDlgEx(QString* callerName, QWidget* parent) : QDialog(parent), caller_name_(callerName) {
    setWindowTitle(tr("Quorvex color palettes"));
    palettes_.readAllPalettes();
    // Taken before any edit is possible. storeChanges needs these texts to tell a palette changed
    // or removed here from one that another program changed.
    for (const auto& [name, palette] : palettes_) opened_[name.GetQString()] = text_of(*palette);

    field_ = new PaletteField([this](CGksDC& device) { return drawPalette(device); },
                              [this](CGksDC& device, const PaletteRows& rows) { drawSamples(device, rows); }, this);
    field_->setMinimumHeight(314);
    choice_ = with_id(new QComboBox(this), "1000");
    for (const auto& [name, palette] : palettes_) choice_->addItem(name.GetQString());
    slider_ = with_id(new QSlider(Qt::Vertical, this), "1005");
    slider_->setRange(0, largest_width);
    slider_->setInvertedAppearance(true);
    number_ = with_id(new CParsedEdit(this), "1006");
    pen_styles_ = new QButtonGroup(this);
    const std::pair<const char*, QString> styles[] = {
        {"1002", tr("&Default styles")}, {"1004", tr("&All styles")}, {"1007", tr("with &thickness")}};
    auto* style_column = new QVBoxLayout;
    // The button id is the pen style's number: makeCurrent looks the button up by getPenStyle, and
    // takePenStyle casts the checked id back to penstyles. The order of `styles` must therefore
    // follow that enumeration.
    for (int style = 0; style < 3; ++style) {
        auto* radio = with_id(new QRadioButton(styles[style].second, this), styles[style].first);
        pen_styles_->addButton(radio, style);
        style_column->addWidget(radio);
    }
    auto* ok = with_id(new QPushButton(tr("OK"), this), "1");
    ok->setDefault(true);
    auto* cancel = with_id(new QPushButton(tr("Cancel"), this), "2");
    colour_button_ = with_id(new QPushButton(tr("Color..."), this), "1011");
    colour_button_->setEnabled(false);
    auto* defaults = with_id(new QPushButton(tr("Defaults"), this), "1003");

    auto* width_column = new QVBoxLayout;
    width_column->addWidget(slider_, 1);
    width_column->addWidget(number_);
    width_column->addLayout(style_column);
    auto* preview = new QHBoxLayout;
    preview->addWidget(field_, 1);
    preview->addLayout(width_column);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(colour_button_);
    buttons->addWidget(defaults);
    buttons->addStretch(1);
    preview->addLayout(buttons);
    auto* all = new QVBoxLayout(this);
    all->addLayout(preview, 1);
    all->addWidget(choice_);
    // tr(line) gets a variable, which the translation tools cannot extract; the macro marks the
    // literals for them under this class's context.
    for (const char* line : {QT_TRANSLATE_NOOP("CQvxCntrlDlgEx", "Defaultlines are the fastest to draw."),
                             QT_TRANSLATE_NOOP("CQvxCntrlDlgEx", "The second choice offers more styles."),
                             QT_TRANSLATE_NOOP("CQvxCntrlDlgEx", "Only the third has them with thickness."),
                             QT_TRANSLATE_NOOP("CQvxCntrlDlgEx", "Default styles are three to ten times faster.")}) {
        all->addWidget(new QLabel(tr(line), this));
    }

    connect(ok, &QPushButton::clicked, this, &CQvxCntrlDlgEx::accept);
    connect(cancel, &QPushButton::clicked, this, &CQvxCntrlDlgEx::reject);
    connect(defaults, &QPushButton::clicked, this, &CQvxCntrlDlgEx::restoreDefaults);
    connect(colour_button_, &QPushButton::clicked, this, &CQvxCntrlDlgEx::editSelectedColour);
    // `activated` fires only for a choice by the user, so the setCurrentIndex in makeCurrent does
    // not come back into showChoice.
    connect(choice_, qOverload<int>(&QComboBox::activated), this, &CQvxCntrlDlgEx::showChoice);
    connect(field_, &PaletteField::rowClicked, this, &CQvxCntrlDlgEx::selectRow);
    connect(field_, &PaletteField::doubleClicked, this, &CQvxCntrlDlgEx::editSelectedColour);
    connect(slider_, &QSlider::sliderReleased, this, [this] { setSelectedWidth(slider_->value()); });
    // During a drag the values are ignored and sliderReleased delivers the last one; a step by
    // key, wheel or page has no slider held down and takes effect at once.
    connect(slider_, &QSlider::valueChanged, this, [this](int value) {
        if (!slider_->isSliderDown()) setSelectedWidth(value);
    });
    connect(number_, qOverload<int>(&QSpinBox::valueChanged), this, &CQvxCntrlDlgEx::setSelectedWidth);

    // Comes last because makeCurrent uses the field, the radio buttons and the colour button. An
    // unknown name gives -1, raised to 0 for the first entry; with no palettes at all, 0 is out of
    // range too and current_ becomes null.
    makeCurrent(std::max(callers_entry(*choice_, callerName), 0));
}

int CQvxCntrlDlgEx::selected() const {
    return field_->selected();
}

// Shows the entry at `index`, or nothing for an index outside the choice. It overwrites the
// checked radio button, so a caller that wants to keep the old palette's style calls takePenStyle
// first. The row selection is dropped, and the colour button stays off until selectRow.
void CQvxCntrlDlgEx::makeCurrent(int index) {
    choice_->setCurrentIndex(index);
    current_ = index >= 0 && index < choice_->count() ? palettes_.at(choice_->itemText(index)) : nullptr;
    if (current_) pen_styles_->button(current_->getPenStyle())->setChecked(true);
    field_->setSelected(-1);
    colour_button_->setEnabled(false);
}

void CQvxCntrlDlgEx::takePenStyle() {
    if (current_ && pen_styles_->checkedId() >= 0) current_->setPenStyle(static_cast<penstyles>(pen_styles_->checkedId()));
}

// The choice has already moved to the new entry here, but current_ still points at the old
// palette, which is the one whose pen style is taken.
void CQvxCntrlDlgEx::showChoice(int index) {
    takePenStyle();
    makeCurrent(index);
}

void CQvxCntrlDlgEx::selectRow(int row) {
    if (!current_) return;
    slider_->setEnabled(true);
    number_->setEnabled(true);
    // Has to precede showWidth, which reads the width of the selected row.
    field_->setSelected(row);
    colour_button_->setEnabled(true);
    showWidth();
}

void CQvxCntrlDlgEx::setSelectedWidth(int width) {
    if (!current_ || selected() < 0) return;
    current_->setWidth(selected(), width);
    showWidth();
}

// Needs a palette and a selected row; the callers check both.
void CQvxCntrlDlgEx::showWidth() {
    const int width = current_->getWidth(selected());
    // Without the blockers, setValue would lead back into setSelectedWidth. As both controls stop
    // at 160, merely selecting a row with a larger width would then write 160 into the palette.
    const QSignalBlocker slider_quiet(slider_), number_quiet(number_);
    slider_->setValue(width);
    number_->setValue(width);
    field_->update();
}

void CQvxCntrlDlgEx::editSelectedColour() {
    if (!current_ || selected() < 0) return;
    // The colour dialog gets a copy of the table, and only the colour it returns is put into the
    // palette, so cancelling changes nothing.
    unsigned long table[16];
    for (int i = 0; i < 16; ++i) table[i] = current_->getColor(i);
    if (const auto chosen = qvx::g::ask_colour(this, table, selected())) {
        current_->setColor(selected(), *chosen);
        field_->update();
    }
}

void CQvxCntrlDlgEx::restoreDefaults() {
    if (!current_) return;
    if (current_->isUserdefined()) {
        // The palette goes only once its replacement is named: a cancelled or refused name leaves it as it is.
        if (const auto name = askNewName(current_->getName().GetQString())) {
            deletePalette();
            addPalette(*name);
        }
    } else {
        current_->ReadDefaultProfileString();
        // The restored style must reach the radio buttons, or the next takePenStyle would write
        // the old one back over it.
        pen_styles_->button(current_->getPenStyle())->setChecked(true);
        if (selected() >= 0) showWidth();
    }
    field_->update();
}

void CQvxCntrlDlgEx::deletePalette() {
    if (!current_ || !current_->isUserdefined()) return;
    // Read before the entry goes, since removeItem moves the choice to a neighbour and currentText
    // with it.
    const QString name = choice_->currentText();
    choice_->removeItem(choice_->currentIndex());
    delete palettes_.at(name);
    palettes_.erase(name);
    // current_ points at the deleted palette until this call replaces it, so nothing may use it in
    // between.
    makeCurrent(choice_->count() > 1 ? 1 : -1);
    field_->update();
}

std::optional<QString> CQvxCntrlDlgEx::askNewName(const QString& freed) {
    CPalettenName ask(this);
    if (ask.exec() != QDialog::Accepted)
        return std::nullopt;
    const QString name = ask.name();
    // The name ends at the first ",," of a stored palette text, which a name that holds ",," or ends with ","
    // would move: such a name could not be read back.
    const bool readable = !name.contains(QStringLiteral(",,")) && !name.endsWith(QLatin1Char(','));
    // When a palette is being replaced, it is still in palettes_ at this point, so its own name
    // has to be let through explicitly.
    const bool taken = name != freed && palettes_.count(name) != 0;
    if (name.isEmpty() || !readable || taken)
        return std::nullopt;
    return name;
}

void CQvxCntrlDlgEx::newPalette() {
    if (const auto name = askNewName(QString()))
        addPalette(*name);
}

void CQvxCntrlDlgEx::addPalette(const QString& name) {
    auto* palette = new tColorInfo(QString::fromLatin1(new_palette_text));
    // The name in the standard text is replaced before `put`, which gets no name other than the
    // palette's own.
    palette->setName(name);
    palettes_.put(palette);
    // Saves the style of the palette shown so far. After deletePalette, makeCurrent has already
    // set the buttons to the palette now shown, so this only writes that one's own style back.
    takePenStyle();
    choice_->addItem(name);
    makeCurrent(choice_->count() - 1);
    field_->update();
    choice_->setFocus();
}

// Merges three states: the palettes as opened, as edited here and as stored now. Say A and B were
// opened, A was edited and B deleted here, while another program added C: the result is the edited
// A and C. A palette untouched here is not put, so the stored version of it stands.
bool CQvxCntrlDlgEx::storeChanges() const {
    CAllColorInfo stored;
    stored.readAllPalettes();
    for (const auto& [name, text] : opened_) {
        if (palettes_.count(name)) continue;
        const auto removed = stored.find(name);
        // Another program has already removed it.
        if (removed == stored.end()) continue;
        delete removed->second;
        stored.erase(removed);
    }
    for (const auto& [name, palette] : palettes_) {
        const auto opened = opened_.find(name.GetQString());
        // A copy goes in, so that the two collections do not own the same object.
        if (opened == opened_.end() || opened->second != text_of(*palette)) stored.put(new tColorInfo(*palette));
    }
    return stored.writeAllPalettes() == 1;
}

void CQvxCntrlDlgEx::accept() {
    takePenStyle();
    if (!qvx::g::store_palettes(this, [this] { return storeChanges(); }))
        return;
    // Reached only after the palettes were stored, so the caller's name stays as it was on cancel
    // or a failed write.
    if (current_ && caller_name_) *caller_name_ = choice_->currentText();
    QDialog::accept();
}

// drawSamples uses current_ without a check, so it may run only once this has returned true.
bool CQvxCntrlDlgEx::drawPalette(CGksDC& device) {
    if (!current_) return false;
    for (int i = 0; i < 16; ++i) qvx::g::load_colour(device, i, current_->getColor(i));
    return true;
}

void CQvxCntrlDlgEx::drawSamples(CGksDC& device, const PaletteRows& rows) {
    int horizontal = 0, vertical = 0;
    device.GetTextAlignment(horizontal, vertical);
    for (int c = 0; c < PaletteField::row_count; ++c) {
        const float y = rows.sample_y(c) - 2;
        if (c == 0) {
            device.Text(rows.left + 30, y - 4, tr("Background").toUtf8().constData());
        } else {
            // Index c works because drawPalette loaded the palette's colour c into the device
            // under the same number.
            device.SetPolylineColor(c);
            device.SetPolylineWidth(static_cast<float>(current_->getWidth(c)));
            tagKoord2D line[2] = {{rows.left + 30, y}, {rows.right - 42, y}};
            device.Polyline(line, 2);
        }
        device.SetTextAlignment(3, vertical);
        device.Text(rows.right - 8, y - 4, QStringLiteral("(%1)").arg(current_->getWidth(c)).toUtf8().constData());
        // Puts back the alignment found on entry, which the label above changed.
        device.SetTextAlignment(horizontal, vertical);
    }
}

// Gives 1 when the palettes were stored and 0 on cancel; `name` may be null if the caller does not
// need the choice.
int qvx_glib_palette_ex(QString* name, QWidget* parent) {
    CQvxCntrlDlgEx dialog(name, parent);
    return dialog.exec() == QDialog::Accepted ? 1 : 0;
}

int qvx_glib_palette_ex(QString* name) {
    return qvx_glib_palette_ex(name, nullptr);
}
