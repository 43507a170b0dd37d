/*
 * Edits how pages are numbered: by text alone, from a first page with a format, continuously, or
 * from the input. The constructor's flags decide which widgets init builds. Toggles rewrite the
 * page flag of the QVX_QT_PageLayout from the radios, while the edits write offset, text and
 * format once editing ends. setPageLayout loads the widgets from the layout, and the toggle slot
 * also runs during that load.
 */
#include <qvx/qt/blockers.h>
#include <qvx/qt/group_box.h>
#include <qvx/qt/int_edit.h>
#include <qvx/qt/label.h>
#include <qvx/qt/line_edit.h>
#include <qvx/qt/page_layout.h>
#include <qvx/qt/page_numbering.h>
#include <qvx/qt/radio_button.h>

#include <QGridLayout>
#include <QVBoxLayout>
#include <array>
#include <utility>

namespace {

// Bits of the constructor's flags, separate from the layout's page flag: 3 asks for both the
// continuous choice and the "Current Page:" label.
constexpr int with_continuous = 1;
constexpr int label_current_page = 2;

const QString edit_width_text = "__88.88.8888__";

void fix_width(QLineEdit* edit) {
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(edit_width_text));
}

}  // namespace

struct QVX_QT_PageNumbering::Impl {
    QVX_QT_PageLayout* layout = nullptr;
    QVX_QT_GroupBox* group = nullptr;
    QVX_QT_RadioButton* text_only = nullptr;
    QVX_QT_LineEdit* page_text = nullptr;
    QVX_QT_RadioButton* numbered = nullptr;
    QVX_QT_IntEdit* first_page = nullptr;
    QVX_QT_LineEdit* format = nullptr;
    QVX_QT_RadioButton* dralix = nullptr;
    QVX_QT_RadioButton* continuous = nullptr;
    int flags = 0;

    // Each choice with its bit of the page flag, in the order a stored flag is loaded; the continuous
    // choice is null unless the widget was made with it.
    std::array<std::pair<QVX_QT_RadioButton*, int>, 4> choice_bits() const {
        // The radios exclude one another, so when a stored flag has several of these bits, the
        // later entry wins on loading: with NumberFromFirstPage and PageNumbersFromInput both set,
        // dralix ends up checked.
        return {{{text_only, QVX_QT_PageLayout::PageTextOnly},
                 {numbered, QVX_QT_PageLayout::NumberFromFirstPage},
                 {continuous, QVX_QT_PageLayout::ContinuousPageNumbers},
                 {dralix, QVX_QT_PageLayout::PageNumbersFromInput}}};
    }

    // The page flag that the widget shows.
    int shown_flag(int old_flag) const {
        // Switched off, the flag keeps its other bits, and with them the stored choice. Switched
        // on, it is built anew, so bits outside choice_bits are dropped.
        if (!group->isChecked()) {
            return old_flag & ~QVX_QT_PageLayout::PrintPageNumbers;
        }
        int flag = QVX_QT_PageLayout::PrintPageNumbers;
        for (const auto& [radio, bit] : choice_bits()) {
            if (radio != nullptr && radio->isChecked()) {
                flag |= bit;
            }
        }
        return flag;
    }
};

QVX_QT_PageNumbering::QVX_QT_PageNumbering(int flags, QWidget* parent, const char* name)
    : QWidget(parent), impl_(std::make_unique<Impl>()) {
    setObjectName(name);
    init(flags);
}

QVX_QT_PageNumbering::QVX_QT_PageNumbering(QWidget* parent, const char* name) : QVX_QT_PageNumbering(0, parent, name) {}

QVX_QT_PageNumbering::~QVX_QT_PageNumbering() = default;

void QVX_QT_PageNumbering::init(int flags) {
    impl_->flags = flags;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    impl_->group = new QVX_QT_GroupBox(tr("Page Numbering"), this, "box_pagenumbering");
    impl_->group->setCheckable(true);
    impl_->group->setEnabled(false);
    outer->addWidget(impl_->group);
    auto* grid = new QGridLayout(impl_->group);

    impl_->text_only = new QVX_QT_RadioButton(tr("Only Text:"), impl_->group, "radio_nurtext");
    impl_->page_text = new QVX_QT_LineEdit(tr("Page"), impl_->group, "edit_pagetext");
    impl_->numbered = new QVX_QT_RadioButton(
        (flags & label_current_page) != 0 ? tr("Current Page:") : tr("First Page:"), impl_->group, "radio_first");
    impl_->numbered->setChecked(true);
    impl_->first_page = new QVX_QT_IntEdit(impl_->group, "edit_firstpage");
    impl_->first_page->setValue(1);
    impl_->first_page->setBottom(-QVX_QT_PageLayout::furthestPageOffset);
    impl_->first_page->setTop(QVX_QT_PageLayout::furthestPageOffset);
    impl_->first_page->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    impl_->format = new QVX_QT_LineEdit(tr("Page #"), impl_->group, "edit_format");
    impl_->dralix = new QVX_QT_RadioButton(tr("DRALIX input PAGE..."), impl_->group, "radio_dralix");
    // The casts give the list one element type, as first_page is of another class than the two
    // line edits.
    for (QLineEdit* edit : {static_cast<QLineEdit*>(impl_->page_text), static_cast<QLineEdit*>(impl_->first_page),
                            static_cast<QLineEdit*>(impl_->format)}) {
        fix_width(edit);
    }
    grid->addWidget(impl_->text_only, 0, 0);
    grid->addWidget(impl_->page_text, 0, 1);
    grid->addWidget(impl_->numbered, 1, 0);
    grid->addWidget(impl_->first_page, 1, 1);
    grid->addWidget(new QVX_QT_Label(tr("Format:") + "  ", impl_->group, nullptr, Qt::AutoText), 2, 0);
    grid->addWidget(impl_->format, 2, 1);
    // The dralix radio sits in row 3, or in row 4 when the continuous choice takes row 3.
    int dralix_row = 3;
    if ((flags & with_continuous) != 0) {
        impl_->continuous = new QVX_QT_RadioButton(tr("Continous Page"), impl_->group, "radio_continous");
        grid->addWidget(impl_->continuous, dralix_row++, 0, 1, 2);
    }
    grid->addWidget(impl_->dralix, dralix_row, 0, 1, 2);

    connect(impl_->group, &QGroupBox::toggled, this, &QVX_QT_PageNumbering::slotPageNumberingToggled);
    for (QVX_QT_RadioButton* radio : {impl_->text_only, impl_->numbered, impl_->dralix, impl_->continuous}) {
        if (radio != nullptr) {
            connect(radio, &QRadioButton::toggled, this, &QVX_QT_PageNumbering::slotPageNumberingToggled);
        }
    }
    for (QLineEdit* edit : {static_cast<QLineEdit*>(impl_->page_text), static_cast<QLineEdit*>(impl_->first_page),
                            static_cast<QLineEdit*>(impl_->format)}) {
        connect(edit, &QLineEdit::editingFinished, this, &QVX_QT_PageNumbering::slotPageNumberingChanged);
    }
    // No layout is set yet, so this only brings the edits in line with the checked radio: first
    // page and format enabled, page text disabled.
    slotPageNumberingToggled(true);
}

void QVX_QT_PageNumbering::setPageLayout(QVX_QT_PageLayout* layout) {
    impl_->layout = layout;
    if (layout == nullptr) {
        return;
    }
    const QVX_QT_SignalBlocker quiet(layout);
    // A copy taken first, since changing check marks runs slotPageNumberingToggled, which writes
    // the layout's flag halfway through the load.
    const int flag = layout->getPageFlag();
    impl_->group->setChecked((flag & QVX_QT_PageLayout::PrintPageNumbers) != 0);
    for (const auto& [radio, bit] : impl_->choice_bits()) {
        if (radio != nullptr && (flag & bit) != 0) {
            radio->setChecked(true);
        }
    }
    impl_->first_page->setValue(layout->getPageOffset());
    // setText does not emit editingFinished, so these two texts are not written back while
    // loading.
    impl_->format->setText(layout->getPageFormat());
    impl_->page_text->setText(layout->getPageText());
}

void QVX_QT_PageNumbering::setEnabled(bool enabled) {
    impl_->group->setEnabled(enabled);
}

void QVX_QT_PageNumbering::setDralixPAGEEnabled(bool enabled) {
    // Disabling or hiding the radio does not uncheck it: if it was chosen, shown_flag still
    // reports its bit.
    impl_->dralix->setEnabled(enabled);
}

void QVX_QT_PageNumbering::setDralixPAGEVisible(bool visible) {
    impl_->dralix->setVisible(visible);
}

void QVX_QT_PageNumbering::slotPageNumberingToggled(bool checked) {
    // A switch between radios arrives twice, off for the old one and on for the new; the edits
    // follow the call for the new one.
    if (checked) {
        impl_->page_text->setEnabled(impl_->text_only->isChecked());
        impl_->first_page->setEnabled(impl_->numbered->isChecked());
        impl_->format->setEnabled(impl_->numbered->isChecked());
    }
    if (impl_->layout != nullptr) {
        impl_->layout->setPageFlag(impl_->shown_flag(impl_->layout->getPageFlag()));
    }
    // Goes out for both on and off, also while setPageLayout loads, because the blocker there
    // covers the layout and not this widget.
    if (sender() == impl_->dralix) {
        emit signalDralixPAGEtoggled(checked);
    }
}

void QVX_QT_PageNumbering::slotPageNumberingChanged() {
    if (impl_->layout == nullptr) {
        return;
    }
    {
        // Offset and text are stored within the blocker's scope and the format after it, so a
        // signal from the layout can come only from setPageFormat, when the other values are in
        // place.
        const QVX_QT_SignalBlocker quiet(impl_->layout);
        // A first page that is only a sign so far is no number: the offset stays until one is typed.
        const QVX_QT_IntEdit& first = *impl_->first_page;
        // The slot serves all three edits, so finishing the format or the text stores the first
        // page too. An empty first page counts as 1.
        if (first.text().isEmpty()) {
            impl_->layout->setPageOffset(1);
        } else if (first.hasAcceptableInput()) {
            impl_->layout->setPageOffset(first.value());
        }
        impl_->layout->setPageText(impl_->page_text->text());
    }
    impl_->layout->setPageFormat(impl_->format->text());
}
