/*
 * Asks how to deal with a paper size that does not fit, offering three radio buttons under an
 * explanatory text. DoDialog fills in the text and the present choice, runs the dialog modally and
 * writes the new choice back only on OK. The widgets belong to the dialog as their Qt parent, and
 * the private struct merely points to them.
 */
#include <qvx/qt/button_row.h>
#include <qvx/qt/info_text.h>
#include <qvx/qt/paper_adaption_dialog.h>
#include <qvx/qt/radio_button.h>
#include <qvx/qt/screen_placement.h>

#include <QPushButton>
#include <QVBoxLayout>

struct QVX_QT_PaperAdaptionDialog::Impl {
    QVX_QT_InfoText* info_text = nullptr;
    QVX_QT_RadioButton* do_not_print = nullptr;
    QVX_QT_RadioButton* adjust_page = nullptr;
    QVX_QT_RadioButton* adjust_printer = nullptr;
};

QVX_QT_PaperAdaptionDialog::QVX_QT_PaperAdaptionDialog(QWidget* parent, const char* name)
    : QVX_QT_Dialog(parent, name), impl_(std::make_unique<Impl>()) {
    auto* column = new QVBoxLayout(this);
    // Created now but put into the layout last, because the room left for it depends on the height
    // of everything else.
    impl_->info_text = new QVX_QT_InfoText(QString(), this, "infoText");
    // "Do not print" shares its object name with "Try to adjust printer"; nothing looks either up by name.
    impl_->do_not_print = new QVX_QT_RadioButton(tr("Do not print"), this, "radio_adjustPrinter");
    impl_->adjust_page = new QVX_QT_RadioButton(tr("Adjust page"), this, "radio_adjustPage");
    impl_->adjust_printer = new QVX_QT_RadioButton(tr("Try to adjust printer"), this, "radio_adjustPrinter");
    auto* buttons = new QVX_QT_Ok(this, QVX_QT_Ok::ok | QVX_QT_Ok::cancel, "ok_cancel");
    column->addWidget(impl_->do_not_print);
    column->addWidget(impl_->adjust_page);
    column->addWidget(impl_->adjust_printer);
    column->addStretch();
    column->addWidget(buttons);
    // An information text too long or too tall for the screen scrolls, so that the dialog and OK stay on it.
    QSize room = qvx_qt_roomOnScreen(*this);
    if (!room.isEmpty()) {
        // The column holds only the buttons and the stretch so far, so its size hint is what the
        // text must leave free. An empty room is passed on as it is.
        room.rheight() -= column->sizeHint().height();
    }
    // Index 0 puts the text above the radio buttons although it is added after them.
    column->insertWidget(0, qvx_qt_scrolledWithin(impl_->info_text, room));
    qvx_qt_keepOnScreenAsItGrows(*this);
    connect(buttons->cmdOk(), &QPushButton::clicked, this, &QDialog::accept);
    connect(buttons->cmdCancel(), &QPushButton::clicked, this, &QDialog::reject);
    setWindowTitle(tr("Paper adaption"));
}

// Defined here, where Impl is complete, because the unique_ptr has to delete it.
QVX_QT_PaperAdaptionDialog::~QVX_QT_PaperAdaptionDialog() = default;

void QVX_QT_PaperAdaptionDialog::setInfoText(const QString& text) {
    impl_->info_text->setText(text);
}

QString QVX_QT_PaperAdaptionDialog::getInfoText() const {
    return impl_->info_text->getText();
}

void QVX_QT_PaperAdaptionDialog::setOption(QVX_QT_Printer::PaperSizeAdjustOption option) {
    if (option == QVX_QT_Printer::AdaptedPagesOnly) {
        impl_->do_not_print->setChecked(true);
    } else if (option == QVX_QT_Printer::AdjustPrinter) {
        // Values other than the two tested select "Adjust page", the same answer getOption gives
        // when no button is checked.
        impl_->adjust_printer->setChecked(true);
    } else {
        impl_->adjust_page->setChecked(true);
    }
}

QVX_QT_Printer::PaperSizeAdjustOption QVX_QT_PaperAdaptionDialog::getOption() const {
    if (impl_->do_not_print->isChecked()) {
        return QVX_QT_Printer::AdaptedPagesOnly;
    }
    if (impl_->adjust_page->isChecked()) {
        return QVX_QT_Printer::AdjustPages;
    }
    if (impl_->adjust_printer->isChecked()) {
        return QVX_QT_Printer::AdjustPrinter;
    }
    return QVX_QT_Printer::AdjustPages;
}

int QVX_QT_PaperAdaptionDialog::DoDialog(QWidget* parent, const QString& text,
                                         QVX_QT_Printer::PaperSizeAdjustOption& option) {
    auto* dialog = new QVX_QT_PaperAdaptionDialog(parent, "dlg");
    dialog->setInfoText(text);
    dialog->setOption(option);
    // The option is captured by reference, so the caller's variable must live until the callback
    // has run. If it comes in as AdjustPrinter and the user picks "Do not print", OK turns it into
    // AdaptedPagesOnly, while Cancel leaves AdjustPrinter. The dialog's result is returned in both
    // cases.
    return qvx::qt::runModal(
        dialog,
        [&option](QVX_QT_PaperAdaptionDialog& shown, int result) {
            if (result == QDialog::Accepted) {
                option = shown.getOption();
            }
            return result;
        },
        int(QDialog::Rejected));
}
