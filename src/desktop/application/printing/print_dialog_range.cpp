#include <qvx/qt/advanced_slider.h>
#include <qvx/qt/blockers.h>
#include <qvx/qt/group_box.h>
#include <qvx/qt/label.h>
#include <qvx/qt/message_box.h>
#include <qvx/qt/page_layout.h>
#include <qvx/qt/page_preview.h>
#include <qvx/qt/print_dialog.h>
#include <qvx/qt/print_info.h>
#include <qvx/qt/printer.h>
#include <qvx/qt/radio_button.h>

#include <QFocusEvent>
#include <QGridLayout>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

#include "printing/print_dialog_impl.h"

// The print dialog's page range: the range box, the pages it chooses and how they follow the document and its
// first page number.

using qvx::qt::PageRange;

namespace {

// A typed page number moved by `shift`: one typed near the end of the numbers stays at that end.
int shifted_page(int page, int shift) {
    const std::int64_t moved = std::int64_t{page} + shift;
    return static_cast<int>(
        std::clamp<std::int64_t>(moved, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Pages 0 to 0 are the range of a printer that none was given.
bool is_page_range(int from, int to) {
    return from <= to && (from != 0 || to != 0);
}

// A typed page text moved by `shift`; one that holds no number stays as it is.
QString shifted_text(const QString& text, int shift) {
    bool number = false;
    const int typed = text.toInt(&number, 10);
    return number ? QString::number(shifted_page(typed, shift)) : text;
}

// The pages "Pages:" prints: from the smaller of the two edits' pages, or the document's first page where the from
// edit is empty or lower (page 1 while no document's pages are known), to the to edit's page but no less than the
// first. So a range typed in reverse prints its smaller page, as the edits show it once the paper is turned. None
// where the first page lies beyond the document's last.
std::optional<PageRange> chosen_pages(const QVX_QT_IntEdit& from_edit, const QVX_QT_IntEdit& to_edit,
                                      const std::optional<PageRange>& document) {
    const int lowest = document ? document->first : 1;
    bool from_number = false;
    bool to_number = false;
    const int from_typed = from_edit.text().toInt(&from_number, 10);
    const int to_typed = to_edit.text().toInt(&to_number, 10);
    const int from = from_number ? std::max(lowest, to_number ? std::min(from_typed, to_typed) : from_typed) : lowest;
    if (document && from > document->last) {
        return std::nullopt;
    }
    return PageRange{from, std::max(from, to_edit.value())};
}

// Shows `page` in a range edit that holds another number: a page raised to the document's first, lowered to the
// smaller page of a reversed range, or a to raised to the from page. An edit left empty or holding only a sign
// stays so, as "Pages:" reads it as the document's first page, or as the from page.
void show_printed_page(QVX_QT_IntEdit& edit, int page) {
    bool number = false;
    const int typed = edit.text().toInt(&number, 10);
    if (number && typed != page) {
        edit.setValue(page);
    }
}

}  // namespace

FromToEdit::FromToEdit(QAbstractButton* pagesRadio, QWidget* parent, const char* name)
    : QVX_QT_IntEdit(parent, name), pages_radio_(pagesRadio) {
    setFixedWidth(fontMetrics().horizontalAdvance("12345678"));
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void FromToEdit::focusInEvent(QFocusEvent* event) {
    if (!pages_radio_->isChecked()) {
        if (event->reason() != Qt::MouseFocusReason) {
            // Passed by keyboard: go on to the next widget that is no range edit, back where Shift+Tab came.
            const bool backwards = event->reason() == Qt::BacktabFocusReason;
            const auto step = [backwards](QWidget* from) {
                return backwards ? from->previousInFocusChain() : from->nextInFocusChain();
            };
            for (QWidget* next = step(this); next != nullptr && next != this; next = step(next)) {
                if (qobject_cast<FromToEdit*>(next) == nullptr && (next->focusPolicy() & Qt::StrongFocus) != 0 &&
                    next->isVisible() && next->isEnabled()) {
                    next->setFocus(backwards ? Qt::BacktabFocusReason : Qt::TabFocusReason);
                    break;
                }
            }
            return;
        }
        pages_radio_->setChecked(true);
    }
    QVX_QT_LineEdit::focusInEvent(event);
}

void QVX_QT_PrintDialog::build_range_box() {
    impl_->range_box = new QVX_QT_GroupBox(tr("Range"), this, "box_range");
    auto* grid = new QGridLayout(impl_->range_box);
    impl_->all = new QVX_QT_RadioButton(tr("All Pages"), impl_->range_box, "radio_all");
    impl_->selection = new QVX_QT_RadioButton(tr("Selection"), impl_->range_box, "radio_selection");
    impl_->current = new QVX_QT_RadioButton(tr("Current Page"), impl_->range_box, "radio_current");
    impl_->current->setEnabled(false);
    impl_->current_slider = new QVX_QT_AdvancedSlider(impl_->range_box, 0, "slider_current");
    impl_->current_slider->setVisible(false);
    impl_->pages = new QVX_QT_RadioButton(tr("Pages:"), impl_->range_box, "radio_pages");
    impl_->from = new FromToEdit(impl_->pages, impl_->range_box, "edit_from");
    impl_->to = new FromToEdit(impl_->pages, impl_->range_box, "edit_to");
    grid->addWidget(impl_->all, 0, 0);
    grid->addWidget(impl_->selection, 1, 0);
    auto* current_row = new QHBoxLayout;
    current_row->addWidget(impl_->current);
    current_row->addWidget(impl_->current_slider);
    current_row->addStretch();
    grid->addLayout(current_row, 0, 1);
    auto* pages_row = new QHBoxLayout;
    pages_row->addWidget(impl_->pages);
    pages_row->addWidget(impl_->from);
    pages_row->addWidget(new QVX_QT_Label(tr("to:"), impl_->range_box, nullptr, Qt::AutoText));
    pages_row->addWidget(impl_->to);
    pages_row->addStretch();
    grid->addLayout(pages_row, 1, 1);
    impl_->grid->addWidget(impl_->range_box, 1, 0, 1, 2);
}

void QVX_QT_PrintDialog::save_range() {
    impl_->saved_range = impl_->typed_range.value_or(Impl::TypedRange{impl_->from->text(), impl_->to->text()});
    impl_->saved_current_page = impl_->current->isChecked() ? std::optional(impl_->current_page) : std::optional<int>();
}

void QVX_QT_PrintDialog::put_range_back() {
    // A number goes back within the document's pages as prepared anew; an edit left empty, or holding only a sign,
    // goes back as it was, since "Pages:" reads it as the document's first page, or as the from page.
    if (const std::optional<Impl::TypedRange> saved = std::exchange(impl_->saved_range, std::nullopt)) {
        bool from_number = false;
        bool to_number = false;
        const int from = saved->from.toInt(&from_number, 10);
        const int last = impl_->to->value();
        const int to = std::min(saved->to.toInt(&to_number, 10), last);
        if (to_number) {
            impl_->to->setValue(to);
        } else {
            impl_->to->setText(saved->to);
        }
        if (from_number) {
            impl_->from->setValue(std::min(from, to_number ? to : last));
        } else {
            impl_->from->setText(saved->from);
        }
    }
    // The chosen page stays, within the pages the document has now.
    if (const std::optional<int> page = std::exchange(impl_->saved_current_page, std::nullopt)) {
        const PageRange pages = impl_->document_pages.value_or(PageRange{*page, *page});
        setCurrentPage(std::clamp(*page, pages.first, std::max(pages.first, pages.last)));
    }
}

void QVX_QT_PrintDialog::slotPageSelectionToggled(bool checked) {
    if (checked) {
        emit signalPageSelectionChanged();
    }
}

void QVX_QT_PrintDialog::slotCurrentPageChanged() {
    impl_->current->setChecked(true);
    impl_->current_page = impl_->current_slider->getRangeValue();
    if (impl_->preview != nullptr && impl_->preview->preview() != nullptr) {
        impl_->preview->info()->setCurPage(impl_->current_page);
        impl_->preview->update();
    }
}

void QVX_QT_PrintDialog::slotPageLayoutChanged() {
    if (impl_->layout == nullptr || impl_->preview == nullptr) {
        return;
    }
    const int shift = impl_->layout->getPageOffset() - impl_->page_offset;
    if (shift != 0) {
        const QVX_QT_SignalBlocker quiet(impl_->current_slider);
        QVX_QT_Printer& printer = *impl_->printer;
        printer.setFromTo(printer.fromPage() + shift, printer.toPage() + shift);
        impl_->current_slider->setRange(printer.fromPage(), printer.toPage(), 1);
        if (impl_->document_pages) {
            impl_->document_pages = PageRange{shifted_page(impl_->document_pages->first, shift),
                                              shifted_page(impl_->document_pages->last, shift)};
        }
        // An edit left empty or holding only a sign has no number to move.
        for (FromToEdit* edit : {impl_->from, impl_->to}) {
            edit->setText(shifted_text(edit->text(), shift));
        }
        if (impl_->typed_range) {
            impl_->typed_range = Impl::TypedRange{shifted_text(impl_->typed_range->from, shift),
                                                  shifted_text(impl_->typed_range->to, shift)};
        }
        impl_->preview->info()->setCurPage(impl_->preview->info()->curPage() + shift);
        setCurrentPage(impl_->current_page + shift);
        impl_->page_offset = impl_->layout->getPageOffset();
    }
    impl_->preview->update();
}

// Hands the chosen range to the printer; false, after telling the user, where "Pages:" starts beyond the
// document's last page.
bool QVX_QT_PrintDialog::hand_range_to_printer() {
    QVX_QT_Printer& printer = *impl_->printer;
    if (impl_->all->isChecked()) {
        printer.setPrintRange(QPrinter::AllPages);
    } else if (impl_->selection->isChecked()) {
        printer.setPrintRange(QPrinter::Selection);
    } else if (impl_->current->isChecked()) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(impl_->current_page, impl_->current_page);
    } else if (impl_->pages->isChecked()) {
        const std::optional<PageRange> pages = chosen_pages(*impl_->from, *impl_->to, impl_->document_pages);
        if (!pages) {
            const PageRange& all = *impl_->document_pages;
            QVX_QT_MessageBox::warning(this, tr("Print"),
                                       tr("The document has no pages from %1 on: its pages are numbered %2 to %3.")
                                           .arg(impl_->from->value())
                                           .arg(all.first)
                                           .arg(all.last),
                                       QMessageBox::Ok);
            return false;
        }
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(pages->first, pages->last);
        // What is shown is what prints, and what the caller reads back.
        show_printed_page(*impl_->from, pages->first);
        show_printed_page(*impl_->to, pages->last);
    }
    return true;
}

void QVX_QT_PrintDialog::setFromTo(int from, int to) {
    show_range(from, to);
    if (is_page_range(from, to)) {
        impl_->document_pages = PageRange{from, to};
    }
}

void QVX_QT_PrintDialog::show_range(int from, int to) {
    // A document numbered from 0 or below shows its numbers; otherwise 0 stands for no page.
    const bool numbered_below_one = from <= 0 && is_page_range(from, to);
    if (from > 0 || numbered_below_one) {
        impl_->from->setValue(from);
    }
    if (to > 0 || numbered_below_one) {
        impl_->to->setValue(to);
    }
    const QVX_QT_SignalBlocker quiet(impl_->current_slider);
    impl_->current_slider->setRange(std::min(from, to), to, 1);
}

void QVX_QT_PrintDialog::getFromTo(int& from, int& to) const {
    from = impl_->from->value();
    to = impl_->to->value();
}

void QVX_QT_PrintDialog::setCurrentPage(int page) {
    impl_->current->setEnabled(impl_->is_page(page));
    impl_->current_slider->setVisible(impl_->is_page(page) && impl_->current_changeable);
    impl_->current_page = page;
    // Only the user's move of the slider chooses "Current Page".
    const QVX_QT_SignalBlocker quiet(impl_->current_slider);
    impl_->current_slider->setRangeValue(page);
}

void QVX_QT_PrintDialog::setCurrentPageChangeable(bool changeable) {
    impl_->current_changeable = changeable;
    impl_->current_slider->setVisible(changeable);
}

void QVX_QT_PrintDialog::setPrintRange(int range) {
    QVX_QT_RadioButton* const radios[] = {impl_->all, impl_->selection, impl_->pages, impl_->current};
    if (range >= 0 && range < int(std::size(radios))) {
        radios[range]->setChecked(true);
    }
}

int QVX_QT_PrintDialog::printRange() const {
    if (impl_->selection->isChecked()) {
        return QPrinter::Selection;
    }
    if (impl_->current->isChecked()) {
        return QPrinter::CurrentPage;
    }
    if (impl_->pages->isChecked()) {
        return QPrinter::PageRange;
    }
    return QPrinter::AllPages;
}
