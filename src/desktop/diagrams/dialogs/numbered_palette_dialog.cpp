// The numbered palette dialog.

#include "dialogs/numbered_palette_dialog.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

#include "dialogs/palette_colours.h"
#include "dialogs/palette_field.h"
#include "dialogs/palette_store.h"
#include "qvx/g/color_info.h"
#include "qvx/g/gks_dc.h"
#include "qvx/g/palette_dialogs.h"

using qvx::g::PaletteField;
using qvx::g::PaletteRows;

namespace {

// Edits copies of three colour tables and one table of line widths, and writes them back only on
// OK. kind_ says which of them is shown, and the drawing callbacks, the width controls and the
// colour dialog all go by it. The selected row of the field is the index into that table and is
// cleared whenever another table is shown. The tables as first read are kept beside the edited
// ones, so that storeTables can tell which of them the user changed.
constexpr int largest_width = 160;

QPushButton* button(const QString& text, const char* id, QWidget* parent) {
    auto* made = new QPushButton(text, parent);
    made->setObjectName(QString::fromLatin1(id));
    return made;
}

}  // namespace

CQvxCntrlDlg::CQvxCntrlDlg(int kind, QWidget* parent) : QDialog(parent), kind_(kind) {
    setWindowTitle(tr("Quorvex color palettes"));
    for (int table = 0; table < 3; ++table) QvxGetColorPalette(table, colours_[static_cast<std::size_t>(table)].data());
    QvxGetWidthPalette(width_kind, widths_.data());
    // The state to compare with in storeTables, so it has to be copied before the user can edit
    // anything.
    opened_colours_ = colours_;
    opened_widths_ = widths_;

    field_ = new PaletteField(
        [this](CGksDC& device) {
            // Widths have no colours of their own: white is the ground, black the lines and red
            // the selected line, matching the indices 1 and 2 chosen in the second callback.
            if (kind_ == width_kind) {
                device.SetColor(0, 255, 255, 255);
                device.SetColor(1, 0, 0, 0);
                device.SetColor(2, 255, 0, 0);
                return true;
            }
            const auto& table = colours_[static_cast<std::size_t>(kind_)];
            for (int i = 0; i < 16; ++i) qvx::g::load_colour(device, i, table[static_cast<std::size_t>(i)]);
            return true;
        },
        [this](CGksDC& device, const PaletteRows& rows) {
            for (int c = 0; c < PaletteField::row_count; ++c) {
                const bool widths = kind_ == width_kind;
                device.SetPolylineColor(widths ? (c == field_->selected() ? 2 : 1) : c);
                // Widths are drawn one and a half times as thick, so an entry of 20 gives a line
                // of 30; in a colour table each line has width 1 and its own colour.
                device.SetPolylineWidth(widths ? static_cast<float>(widths_[static_cast<std::size_t>(c)]) * 1.5f : 1);
                tagKoord2D line[2] = {{rows.left + (widths ? 37 : 30), rows.sample_y(c)},
                                      {rows.right - (widths ? 12 : 5), rows.sample_y(c)}};
                device.Polyline(line, 2);
            }
        },
        this);
    choice_ = new QComboBox(this);
    choice_->setObjectName(QStringLiteral("1000"));
    // Entry i is numbered palette i.
    choice_->addItems({tr("Screen black"), tr("Screen white"), tr("Printer color"),
                       tr("Printer colors to line thickness")});
    slider_ = new QSlider(Qt::Vertical, this);
    slider_->setObjectName(QStringLiteral("1005"));
    slider_->setRange(0, largest_width);
    slider_->setInvertedAppearance(true);
    slider_->setTickPosition(QSlider::NoTicks);
    number_ = new QSpinBox(this);
    number_->setObjectName(QStringLiteral("1006"));
    number_->setRange(0, largest_width);

    auto* ok = button(tr("OK"), "1", this);
    ok->setDefault(true);
    auto* cancel = button(tr("Cancel"), "2", this);
    auto* defaults = button(tr("Default values"), "1003", this);

    auto* width_column = new QVBoxLayout;
    width_column->addWidget(slider_, 1);
    width_column->addWidget(number_);
    auto* preview = new QHBoxLayout;
    preview->addWidget(field_, 1);
    preview->addLayout(width_column);
    auto* left = new QVBoxLayout;
    left->addLayout(preview, 1);
    left->addWidget(choice_);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    buttons->addWidget(defaults);
    auto* all = new QHBoxLayout(this);
    all->addLayout(left, 1);
    all->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &CQvxCntrlDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CQvxCntrlDlg::reject);
    connect(defaults, &QPushButton::clicked, this, &CQvxCntrlDlg::resetToDefaults);
    connect(choice_, qOverload<int>(&QComboBox::activated), this, &CQvxCntrlDlg::showKind);
    connect(field_, &PaletteField::rowClicked, this, &CQvxCntrlDlg::selectRow);
    connect(field_, &PaletteField::doubleClicked, this, &CQvxCntrlDlg::editSelectedColour);
    // The width follows the slider once it is let go, or at once for a step by key or page.
    connect(slider_, &QSlider::sliderReleased, this, [this] { setSelectedWidth(slider_->value()); });
    connect(slider_, &QSlider::valueChanged, this, [this](int value) {
        if (!slider_->isSliderDown()) setSelectedWidth(value);
    });
    connect(number_, qOverload<int>(&QSpinBox::valueChanged), this, &CQvxCntrlDlg::setSelectedWidth);
    // An index from the caller outside the list falls back to the first table: 7 becomes 0.
    // setCurrentIndex does not emit `activated`, so showKind is called by hand, and it also
    // corrects kind_ before the field first draws.
    choice_->setCurrentIndex(kind_ >= 0 && kind_ <= width_kind ? kind_ : 0);
    showKind(choice_->currentIndex());
}

int CQvxCntrlDlg::selected() const {
    return field_->selected();
}

// Both indices are checked by `at`, which throws std::out_of_range for a table or entry that does
// not exist.
unsigned long CQvxCntrlDlg::colour(int table, int entry) const {
    return colours_.at(static_cast<std::size_t>(table)).at(static_cast<std::size_t>(entry));
}

int CQvxCntrlDlg::width(int entry) const {
    return widths_.at(static_cast<std::size_t>(entry));
}

// `kind` is used as an index into colours_ unless it is width_kind, so it has to be an entry of
// the choice. The width controls are of use for the width table alone and are hidden for the
// others.
void CQvxCntrlDlg::showKind(int kind) {
    kind_ = kind;
    field_->setSelected(-1);
    slider_->setVisible(kind_ == width_kind);
    number_->setVisible(kind_ == width_kind);
}

void CQvxCntrlDlg::selectRow(int row) {
    field_->setSelected(row);
    if (kind_ == width_kind) showWidth();
}

void CQvxCntrlDlg::setSelectedWidth(int width) {
    // The slider and number field can report a value while no row is selected; -1 converted to
    // size_t would index far outside the table.
    if (selected() < 0 || kind_ != width_kind) return;
    widths_[static_cast<std::size_t>(selected())] = width;
    showWidth();
}

// Brings both controls and the field in line with the stored width, whichever of them caused the
// change. A row must be selected.
void CQvxCntrlDlg::showWidth() {
    const int width = widths_[static_cast<std::size_t>(selected())];
    // Keeps setValue from calling setSelectedWidth again, which would write back a width the
    // controls had cut to their 0 to 160 range.
    const QSignalBlocker slider_quiet(slider_), number_quiet(number_);
    slider_->setValue(width);
    number_->setValue(width);
    field_->update();
}

void CQvxCntrlDlg::editSelectedColour() {
    if (kind_ == width_kind || selected() < 0) return;
    auto& table = colours_[static_cast<std::size_t>(kind_)];
    // Without a chosen colour the table is left alone; the new colour is stored only with OK, like
    // the widths.
    if (const auto chosen = qvx::g::ask_colour(this, table.data(), selected())) {
        table[static_cast<std::size_t>(selected())] = *chosen;
        field_->update();
    }
}

// Resets just the table shown; edits to the other three stay, and cancel still discards the reset.
void CQvxCntrlDlg::resetToDefaults() {
    if (kind_ == width_kind) {
        QvxGetWidthPaletteDefault(width_kind, widths_.data());
        // The slider and the number would otherwise keep showing the width from before the reset.
        if (selected() >= 0) showWidth();
    } else {
        QvxGetColorPaletteDefault(kind_, colours_[static_cast<std::size_t>(kind_)].data());
    }
    field_->update();
}

void CQvxCntrlDlg::accept() {
    // When storing fails, the dialog stays open with the edits intact, and OK can be pressed
    // again.
    if (qvx::g::store_palettes(this, [this] { return storeTables(); }))
        QDialog::accept();
}

bool CQvxCntrlDlg::storeTables() const {
    // A table left as it was read is stored as it is stored now: another copy of the program may have changed it
    // meanwhile.
    bool stored = true;
    for (std::size_t table = 0; table < colours_.size(); ++table) {
        std::array<unsigned long, 16> colours = colours_[table];
        // The test is on content, so a colour changed and then changed back counts as untouched.
        // If table 0 was edited here and table 1 by another program, 0 is written from here and 1
        // as that program left it.
        if (colours == opened_colours_[table]) QvxGetColorPalette(static_cast<int>(table), colours.data());
        // The call stands before `&& stored` so that it runs even after a failure: if table 0
        // cannot be written, tables 1 and 2 and the widths are still tried, and the result is
        // false.
        stored = QvxSetColorPalette(static_cast<int>(table), colours.data()) == 1 && stored;
    }
    std::array<int, 16> widths = widths_;
    if (widths == opened_widths_) QvxGetWidthPalette(width_kind, widths.data());
    return QvxSetWidthPalette(width_kind, widths.data()) == 1 && stored;
}

// Gives 1 once the tables are stored and the dialog closes, 0 on cancel.
int qvx_glib_palette(int index) {
    CQvxCntrlDlg dialog(index);
    return dialog.exec() == QDialog::Accepted ? 1 : 0;
}
