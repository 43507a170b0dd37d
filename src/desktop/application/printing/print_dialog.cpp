/*
 * Runs the print and printer setup dialog on a printer object passed in by the caller. Many
 * choices reach that printer as they are made, not on OK, so the constructor notes its first
 * settings and the destructor can put them back. A change of printer, output, orientation or
 * driver properties takes one path: save the page range, apply the printer, refresh title and
 * preview, put the range back. Copies, order, range and file name follow in accept_print. The
 * right-hand box holds either a page preview or the paper adaptation radios, and some members are
 * unset in the other layout.
 */
#include <qvx/qt/advanced_slider.h>
#include <qvx/qt/application.h>
#include <qvx/qt/blockers.h>
#include <qvx/qt/button_row.h>
#include <qvx/qt/check_box.h>
#include <qvx/qt/combo_box.h>
#include <qvx/qt/date_notification.h>
#include <qvx/qt/error_messages.h>
#include <qvx/qt/file_names.h>
#include <qvx/qt/group_box.h>
#include <qvx/qt/info_text.h>
#include <qvx/qt/label.h>
#include <qvx/qt/message_box.h>
#include <qvx/qt/page_layout.h>
#include <qvx/qt/page_numbering.h>
#include <qvx/qt/page_preview.h>
#include <qvx/qt/print_dialog.h>
#include <qvx/qt/print_info.h>
#include <qvx/qt/printer.h>
#include <qvx/qt/push_button.h>
#include <qvx/qt/radio_button.h>
#include <qvx/qt/screen_placement.h>
#include <qvx/qt/spin_box.h>
#include <qvx/qt/stacked_widget.h>

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QPageSetupDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTemporaryFile>
#include <QVBoxLayout>
#include <iterator>
#include <memory>

#include "files/names.h"
#include "printing/page_order_pictures.h"
#include "printing/print_dialog_impl.h"

namespace {

// Indexed by the printer's state number, so the order must follow QPrinter::PrinterState: Idle 0,
// Active 1, Aborted 2, Error 3. State 1 shows as "Busy".
const char* const printer_states[] = {
    QT_TRANSLATE_NOOP("QVX_QT_PrintDialog", "Ready"), QT_TRANSLATE_NOOP("QVX_QT_PrintDialog", "Busy"),
    QT_TRANSLATE_NOOP("QVX_QT_PrintDialog", "Aborted"), QT_TRANSLATE_NOOP("QVX_QT_PrintDialog", "Error")};

// Printers whose driver writes a file name the document name after the file.
const char* const pdf_writing_printers[] = {"Adobe PDF Converter", "PDFCreator", "FreePDF"};

// One radio button of the paper adaptation layout. `text` is the untranslated source, looked up by
// tr when the button is made, and `name` becomes the name of the widget.
struct AdaptionChoice {
    const char* text;
    const char* name;
    QVX_QT_Printer::PaperSizeAdjustOption option;
};

// build_right_box makes the radios in this order, and slotPaperSizeAdaptionToggled finds the
// option by the radio's index. Both must keep walking the table from its start.
const AdaptionChoice adaption_choices[] = {
    {QT_TRANSLATE_NOOP("QVX_QT_PrintDialog", "Print only adapted pages"), "radio_adaptedPages",
     QVX_QT_Printer::AdaptedPagesOnly},
    {QT_TRANSLATE_NOOP("QVX_QT_PrintDialog", "Try to adjust printer"), "radio_adjustPrinter",
     QVX_QT_Printer::AdjustPrinter},
    {QT_TRANSLATE_NOOP("QVX_QT_PrintDialog", "Adjust page"), "radio_adjustPages", QVX_QT_Printer::AdjustPages},
    {QT_TRANSLATE_NOOP("QVX_QT_PrintDialog", "Ask for changes"), "radio_askBeforeAdjust",
     QVX_QT_Printer::AskBeforeAdjust},
};

/// The room the parts of `dialog` take on its screen, beside `buttons` below them and the `spacing` between;
/// none without a screen.
QSize room_for_parts(const QWidget& dialog, const QWidget& buttons, int spacing) {
    // With 1000 pixels of height, a button row of 40 and a spacing of 6, the parts get 954. An
    // empty size is passed on as it is, since it stands for no screen and not for a small one.
    QSize room = qvx_qt_roomOnScreen(dialog);
    if (!room.isEmpty()) {
        room.rheight() -= buttons.sizeHint().height() + spacing;
    }
    return room;
}

// Null where the running application is of another class; announce_printer_change then does
// nothing.
QVX_QT_Application* application() {
    return dynamic_cast<QVX_QT_Application*>(QCoreApplication::instance());
}

// Whether `file` lies in the temporary folder that every user shares.
bool in_shared_temp_folder(const QString& file) {
    // QDir compares the directories and not the strings, so another spelling of the same folder
    // still matches.
    return QDir(QFileInfo(file).absolutePath()) == QDir(qvx_qt_temporaryFolder());
}

// A file for PDF output that nobody was asked to name, beside `proposed` in the shared temporary folder. Another
// user may have put a link or a file of their own under `proposed` beforehand, which the output would then reach;
// this one is made new, owner-only and under a name of its own, which nobody else can replace in that folder. The
// create is exclusive, so a link planted under the unique name is refused rather than followed. Empty where no such
// file can be made.
QString new_private_file_beside(const QString& proposed) {
    const QFileInfo info(proposed);
    // Folder, base name and suffix are kept, and six random characters go between: "Beam.pdf"
    // becomes "Beam-", the six characters and ".pdf". The base name reaches to the last dot, so
    // "a.b.pdf" keeps "a.b".
    QTemporaryFile made(info.absolutePath() + "/" + info.completeBaseName() + "-XXXXXX." + info.suffix());
    // The file has to outlive this object: its existence holds the name until the printer writes
    // the output into it.
    made.setAutoRemove(false);
    if (!made.open()) {
        return QString();
    }
    return QDir::toNativeSeparators(made.fileName());
}

// Gives the printer's PDF output, named without asking, a file of its own where its name lies in the shared
// temporary folder; false, and the user told, where none can be made there.
bool keep_unasked_output_private(QPrinter& printer, QWidget* parent) {
    if (!in_shared_temp_folder(printer.outputFileName())) {
        return true;
    }
    const QString output = new_private_file_beside(printer.outputFileName());
    if (output.isEmpty()) {
        qvx_qt_errorMessage(
            parent, QCoreApplication::translate("QVX_QT_PrintDialog", "No file for the PDF output can be made in\n%1.")
                        .arg(QDir::toNativeSeparators(qvx_qt_temporaryFolder())));
        // Takes the shared name off the printer, so a refusal leaves no output file set.
        printer.setOutputFileName(QString());
        return false;
    }
    printer.setOutputFileName(output);
    return true;
}

void announce_printer_change() {
    if (QVX_QT_Application* app = application()) {
        app->emitPrinterChanged();
    }
}

}  // namespace

// The printer is used up to the destructor, so it must outlive the dialog. Its first settings are
// noted before build and the slots run, because slotPrinterChanged already sets a printer name and
// paper.
QVX_QT_PrintDialog::QVX_QT_PrintDialog(QVX_QT_Printer* printer, int flags, QWidget* parent, const char* name)
    : QVX_QT_Dialog(parent, name), impl_(std::make_unique<Impl>()) {
    impl_->printer = printer;
    impl_->flags = flags;
    printer->setPagesPerPage(1);
    impl_->printers = QPrinterInfo::availablePrinters();
    // A null initial_name means that nothing is to be restored, so a printer without a name is
    // noted as empty but not null.
    impl_->initial_name = printer->printerName().isNull() ? QString("") : printer->printerName();
    impl_->initial_format = printer->outputFormat();
    impl_->initial_orientation = printer->pageLayout().orientation();
    impl_->initial_black_white = printer->printBlackWhite();
    build();
    setWindowTitle(tr("Print"));
    fill_printers();
    connect_all();
    // fill_printers chose its entry before the signals were connected, so the slot is called by
    // hand. Without printers the index is -1, and apply_printer refuses it.
    slotPrinterChanged(impl_->printer_names->currentIndex());
    impl_->all->setChecked(true);
    show_range(printer->fromPage(), printer->toPage());
    // Without any printer Qt writes PDF only.
    if ((flags & PdfOnly) != 0 || impl_->printers.isEmpty()) {
        impl_->pdf->setChecked(true);
        impl_->direct->setEnabled(!impl_->printers.isEmpty());
    } else {
        impl_->direct->setChecked(true);
    }
}

// Runs after Print and Cancel alike. In the preview layout the first settings come back, unless
// Apply or an accepted setup has made initial_name null.
QVX_QT_PrintDialog::~QVX_QT_PrintDialog() {
    resetPrinterSettings(true);
}

void QVX_QT_PrintDialog::build() {
    // The parts scroll where the screen is too small for them, so the buttons below stay on the screen.
    auto* parts = new QWidget;
    // The grid must exist before the boxes are built, as they are added to it. They are created
    // with the dialog as parent, but a layout hands its widgets to the widget it manages, so they
    // become children of `parts` and scroll with it.
    impl_->grid = new QGridLayout(parts);
    impl_->grid->setContentsMargins(0, 0, 0, 0);
    build_printer_box();
    build_range_box();
    build_copies_box();
    build_adaptation_box();
    impl_->numbering = new QVX_QT_PageNumbering(this, "page_numbering");
    impl_->numbering->setDralixPAGEVisible(false);
    impl_->date_line = new QVX_QT_DateNotification(this, "date_notification");
    impl_->grid->addWidget(impl_->numbering, 4, 0);
    impl_->grid->addWidget(impl_->date_line, 4, 1);
    build_right_box();
    // Spare height goes to row 5, below the boxes, and spare width to column 2, where the
    // right-hand box stands.
    impl_->grid->setRowStretch(5, 1);
    impl_->grid->setColumnStretch(2, 100);
    impl_->buttons = new QVX_QT_Ok(this, QVX_QT_Ok::ok | QVX_QT_Ok::cancel | QVX_QT_Ok::apply, "ok_cancel");
    impl_->buttons->cmdOk()->setText(tr("Print"));
    impl_->buttons->cmdApply()->setEnabled(false);
    impl_->buttons->cmdApply()->setVisible((impl_->flags & PdfOnly) == 0);
    auto* column = new QVBoxLayout(this);
    // The button row is complete by now, its label included, because its size hint decides how
    // much height is left for the parts.
    column->addWidget(qvx_qt_scrolledWithin(parts, room_for_parts(*this, *impl_->buttons, column->spacing())), 1);
    column->addWidget(impl_->buttons);
}

// Built in full even where the flags hide the box or its radios: other methods still read the
// chosen printer and the state of `pdf` from the hidden widgets. The two output radios share a
// parent, which makes Qt treat them as one exclusive pair.
void QVX_QT_PrintDialog::build_printer_box() {
    impl_->printer_box = new QVX_QT_GroupBox(tr("Printer"), this, "box_printer");
    impl_->printer_box->setVisible((impl_->flags & PdfOnly) == 0);
    auto* grid = new QGridLayout(impl_->printer_box);
    grid->setColumnStretch(1, 1);
    impl_->printer_names = new QVX_QT4_ComboBox(impl_->printer_box, "cb_printers");
    impl_->properties = new QVX_QT_PushButton(tr("Properties..."), impl_->printer_box, "button_properties");
    impl_->status = new QVX_QT_Label(impl_->printer_box, "label_status");
    // The make and model are the print system's own names, shown as they stand.
    impl_->type = new QVX_QT_Label(impl_->printer_box, "label_type", Qt::PlainText);
    grid->addWidget(new QVX_QT_Label(tr("Name:"), impl_->printer_box, nullptr, Qt::AutoText), 0, 0);
    grid->addWidget(impl_->printer_names, 0, 1);
    grid->addWidget(impl_->properties, 0, 2);
    grid->addWidget(new QVX_QT_Label(tr("Status:"), impl_->printer_box, nullptr, Qt::AutoText), 1, 0);
    grid->addWidget(impl_->status, 1, 1);
    grid->addWidget(new QVX_QT_Label(tr("Type:"), impl_->printer_box, nullptr, Qt::AutoText), 2, 0);
    grid->addWidget(impl_->type, 2, 1);
    auto* column = new QVBoxLayout;
    column->addStretch();
    impl_->direct = new QVX_QT_RadioButton(tr("Directly to Printer"), impl_->printer_box, "radio_direct");
    impl_->pdf = new QVX_QT_RadioButton(tr("Generate PDF File"), impl_->printer_box, "radio_pdf");
    column->addWidget(impl_->direct);
    column->addWidget(impl_->pdf);
    column->addStretch();
    grid->addLayout(column, 1, 2, 2, 1);
    const bool output_choice = (impl_->flags & NoOutputChoice) == 0;
    impl_->direct->setVisible(output_choice);
    impl_->pdf->setVisible(output_choice);
    impl_->grid->addWidget(impl_->printer_box, 0, 0, 1, 3);
}

void QVX_QT_PrintDialog::build_copies_box() {
    impl_->copies_box = new QVX_QT_GroupBox(tr("Copies"), this, "box_copies");
    auto* grid = new QGridLayout(impl_->copies_box);
    grid->setColumnStretch(2, 1);
    impl_->copies = new QVX_QT_SpinBox(impl_->copies_box, "spin_copies");
    impl_->copies->setMinimum(1);
    grid->addWidget(new QVX_QT_Label(tr("Number of copies:"), impl_->copies_box, nullptr, Qt::AutoText), 0, 0);
    grid->addWidget(impl_->copies, 0, 1);
    impl_->order_pictures = new QVX_QT_StackedWidget(impl_->copies_box, "stack_order");
    // Picture 0 shows the first page first and picture 1 the last page first, the indices that
    // slotPageOrder selects.
    for (const bool last_first : {false, true}) {
        auto* picture = new QVX_QT_Label(impl_->order_pictures, nullptr, Qt::AutoText);
        picture->setPixmap(qvx::qt::page_order_picture(last_first));
        impl_->order_pictures->addWidget(picture, last_first ? 1 : 0);
    }
    impl_->order = new QVX_QT_CheckBox(tr("Order (last page first)"), impl_->copies_box, "check_order");
    grid->addWidget(impl_->order_pictures, 1, 0);
    grid->addWidget(impl_->order, 1, 1, 1, 2);
    impl_->grid->addWidget(impl_->copies_box, 2, 0, 1, 2);
}

void QVX_QT_PrintDialog::build_adaptation_box() {
    impl_->adaptation_box = new QVX_QT_GroupBox(tr("Adaptation"), this, "box_adaptation");
    // The box and the controls in it are disabled separately. When a box is enabled, Qt enables
    // its children except those disabled by a call of their own, so opening it for black and white
    // does not also open the choice of pages per page.
    impl_->adaptation_box->setEnabled(false);
    auto* row = new QHBoxLayout(impl_->adaptation_box);
    impl_->pages_per_sheet_label =
        new QVX_QT_Label(tr("Pages per Page:"), impl_->adaptation_box, nullptr, Qt::AutoText);
    impl_->pages_per_sheet_label->setEnabled(false);
    impl_->pages_per_sheet = new QVX_QT4_ComboBox(impl_->adaptation_box, "cb_pagesperpage");
    // The second argument is the number of pages, which slotPagePerPageChanged reads back through
    // getId. The first entry agrees with the 1 that the constructor gave the printer.
    impl_->pages_per_sheet->addItem(tr("1 Page"), 1);
    impl_->pages_per_sheet->addItem(tr("2 Pages"), 2);
    impl_->pages_per_sheet->addItem(tr("4 Pages"), 4);
    impl_->pages_per_sheet->setEnabled(false);
    impl_->black_white = new QVX_QT_CheckBox(tr("Print black and white"), impl_->adaptation_box, "check_blackwhite",
                                             impl_->printer->printBlackWhite());
    impl_->black_white->setEnabled(false);
    row->addWidget(impl_->pages_per_sheet_label);
    row->addWidget(impl_->pages_per_sheet);
    row->addStretch();
    row->addWidget(impl_->black_white);
    impl_->grid->addWidget(impl_->adaptation_box, 3, 0, 1, 2);
}

// paper_adaption decides the contents: without it a preview with two orientation radios, with it
// an info text and one radio for each adaption choice. setPreview, setInfoText, slotOk and
// slotOrientationToggled test their widgets for null because one layout lacks them.
void QVX_QT_PrintDialog::build_right_box() {
    impl_->right_box =
        new QVX_QT_GroupBox(impl_->paper_adaption() ? tr("Pagesize") : tr("Preview"), this, "box_preview");
    auto* column = new QVBoxLayout(impl_->right_box);
    if (!impl_->paper_adaption()) {
        column->setSpacing(0);
        impl_->preview = new QVX_QT_PagePreview(impl_->printer, impl_->right_box, "print_preview");
        column->addWidget(impl_->preview, 1);
        auto* row = new QHBoxLayout;
        impl_->portrait = new QVX_QT_RadioButton(tr("Portrait"), impl_->right_box, "radio_hoch");
        impl_->landscape = new QVX_QT_RadioButton(tr("Landscape"), impl_->right_box, "radio_quer");
        row->addStretch();
        row->addWidget(impl_->portrait);
        row->addWidget(impl_->landscape);
        row->addStretch();
        column->addLayout(row);
        // The radio takes the printer's present orientation before connect_all runs, so checking
        // it here triggers no slot.
        const bool landscape = impl_->printer->pageLayout().orientation() == QPageLayout::Landscape;
        (landscape ? impl_->landscape : impl_->portrait)->setChecked(true);
    } else {
        column->setSpacing(5);
        impl_->info_text = new QVX_QT_InfoText(QString(), impl_->right_box, "infoText");
        column->addWidget(impl_->info_text);
        column->addSpacing(impl_->grid->spacing());
        for (const AdaptionChoice& choice : adaption_choices) {
            auto* radio = new QVX_QT_RadioButton(tr(choice.text), impl_->right_box, choice.name);
            radio->setChecked(choice.option == impl_->printer->paperSizeAdjustOption());
            column->addWidget(radio);
            impl_->adaption_radios.push_back(radio);
        }
        column->addStretch();
    }
    impl_->grid->addWidget(impl_->right_box, 1, 2, 4, 1);
}

// Called once the widgets exist and the printer list is filled, so that setting them up fires no
// slot. When a radio pair changes, both radios report, one with false and one with true; the slots
// that return on false do their work once.
void QVX_QT_PrintDialog::connect_all() {
    connect(impl_->properties, &QPushButton::clicked, this, &QVX_QT_PrintDialog::slotProperties);
    for (QVX_QT_RadioButton* radio : {impl_->direct, impl_->pdf}) {
        connect(radio, &QRadioButton::toggled, this, &QVX_QT_PrintDialog::slotOutputToggled);
    }
    for (QVX_QT_RadioButton* radio : {impl_->all, impl_->current, impl_->selection, impl_->pages}) {
        connect(radio, &QRadioButton::toggled, this, &QVX_QT_PrintDialog::slotPageSelectionToggled);
    }
    for (FromToEdit* edit : {impl_->from, impl_->to}) {
        connect(edit, &QLineEdit::editingFinished, this, &QVX_QT_PrintDialog::signalPageSelectionChanged);
        // textEdited fires for typing but not for setText, so this records what the user entered
        // and not a range that the dialog fills in.
        connect(edit, &QLineEdit::textEdited, this, [this] {
            impl_->typed_range = Impl::TypedRange{impl_->from->text(), impl_->to->text()};
        });
    }
    connect(impl_->order, &QCheckBox::stateChanged, this, &QVX_QT_PrintDialog::slotPageOrder);
    connect(impl_->pages_per_sheet, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &QVX_QT_PrintDialog::slotPagePerPageChanged);
    connect(impl_->black_white, &QCheckBox::toggled, this, &QVX_QT_PrintDialog::slotBlackWhiteToggled);
    for (QVX_QT_RadioButton* radio : impl_->adaption_radios) {
        connect(radio, &QRadioButton::toggled, this, &QVX_QT_PrintDialog::slotPaperSizeAdaptionToggled);
    }
    if (!impl_->paper_adaption()) {
        for (QVX_QT_RadioButton* radio : {impl_->portrait, impl_->landscape}) {
            connect(radio, &QRadioButton::toggled, this, &QVX_QT_PrintDialog::slotOrientationToggled);
        }
        connect(impl_->current_slider, &QVX_QT_AdvancedSlider::valueChanged, this,
                &QVX_QT_PrintDialog::slotCurrentPageChanged);
    }
    connect(impl_->buttons->cmdOk(), &QPushButton::clicked, this, &QVX_QT_PrintDialog::slotOk);
    // Apply shares its slot with Print; slotOk tells the two apart by the sender.
    connect(impl_->buttons->cmdApply(), &QPushButton::clicked, this, &QVX_QT_PrintDialog::slotOk);
    connect(impl_->buttons->cmdCancel(), &QPushButton::clicked, this, &QDialog::reject);
    connect(impl_->printer_names, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &QVX_QT_PrintDialog::slotPrinterChanged);
}

// The printer's present name wins wherever it stands in the list; the system's default counts
// while nothing else has been chosen. With the default first and the named printer third, `chosen`
// goes from 0 to 2. It stays -1, no selection, where neither is found.
void QVX_QT_PrintDialog::fill_printers() {
    int chosen = -1;
    for (int index = 0; index < impl_->printers.size(); ++index) {
        const QPrinterInfo& info = impl_->printers[index];
        impl_->printer_names->addItem(info.printerName(), index);
        if (info.printerName() == impl_->printer->printerName() || (chosen < 0 && info.isDefault())) {
            chosen = index;
        }
    }
    impl_->printer_names->setCurrentIndex(chosen);
}

// Sets the name and default paper of the listed printer on the printer object and shows its status
// and type. An index outside the list, such as the -1 of an empty one, changes nothing and gives
// false. `driver_size` asks for a paper other than the default.
bool QVX_QT_PrintDialog::apply_printer(int index, const QPageSize* driver_size) {
    if (index < 0 || index >= impl_->printers.size()) {
        return false;
    }
    const QPrinterInfo& info = impl_->printers[index];
    QVX_QT_Printer& printer = *impl_->printer;
    // Read before the layouts below replace it with Portrait. A caller that wants another
    // orientation therefore sets it on the printer before calling.
    const QPageLayout::Orientation orientation = printer.pageLayout().orientation();
    printer.setPrinterName(info.printerName());
    // The printer's own paper comes upright; only the print dialog proper keeps the user's orientation.
    printer.setPageLayout(QPageLayout(info.defaultPageSize(), QPageLayout::Portrait, QMarginsF()));
    // The wanted paper is taken from the printer's own list of sizes; one that is not listed
    // leaves the default paper in force.
    if (driver_size != nullptr && driver_size->windowsId() != info.defaultPageSize().windowsId()) {
        for (const QPageSize& size : info.supportedPageSizes()) {
            if (size.windowsId() == driver_size->windowsId()) {
                printer.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF()));
                break;
            }
        }
    }
    if (!impl_->paper_adaption()) {
        printer.setPageOrientation(orientation);
    }
    const int state = info.state();
    // A state beyond the table leaves the status text as it was.
    if (state >= 0 && state < int(std::size(printer_states))) {
        impl_->status->setText(tr(printer_states[state]));
    }
    impl_->type->setText(info.makeAndModel());
    impl_->reset_preview();
    return true;
}

// The title of the right-hand box follows the paper of the printer.
void QVX_QT_PrintDialog::printer_changed(bool reset_preview) {
    // For upright A4 the title reads "Pagesize 210 x 297 mm". The paper adaptation layout adds ",
    // Portrait", as it has no orientation radios to show that.
    QString title = tr("Pagesize %1 x %2 mm").arg(impl_->printer->widthMM()).arg(impl_->printer->heightMM());
    if (impl_->paper_adaption()) {
        title += ", " + (impl_->printer->pageLayout().orientation() == QPageLayout::Landscape ? tr("Landscape")
                                                                                              : tr("Portrait"));
    }
    impl_->right_box->setTitle(title);
    impl_->repaint_preview();
    announce_printer_change();
    if (reset_preview) {
        impl_->reset_preview();
    }
}

// The range is saved before apply_printer resets the preview and put back after printer_changed
// has reset it again, with the slider's signals blocked all the while. Where no printer could be
// applied, the saved values are dropped, so no later call finds them.
void QVX_QT_PrintDialog::slotPrinterChanged(int index) {
    const QVX_QT_SignalBlocker quiet(impl_->current_slider);
    save_range();
    if (apply_printer(index)) {
        printer_changed(true);
        put_range_back();
        impl_->enable_apply();
    } else {
        impl_->saved_range.reset();
        impl_->saved_current_page.reset();
    }
}

void QVX_QT_PrintDialog::slotOutputToggled(bool checked) {
    if (!checked) {
        return;
    }
    save_range();
    const bool to_pdf = impl_->pdf->isChecked();
    impl_->printer->setOutputFormat(to_pdf ? QPrinter::PdfFormat : QPrinter::NativeFormat);
    impl_->printer_names->setEnabled(!to_pdf);
    // The printer and its paper are set again for the new output format. The list is disabled for
    // PDF but keeps its selection, so returning to paper finds the same printer.
    apply_printer(impl_->printer_names->currentIndex());
    printer_changed(true);
    put_range_back();
    impl_->enable_apply();
}

void QVX_QT_PrintDialog::slotOrientationToggled(bool checked) {
    if (!checked || impl_->portrait == nullptr) {
        return;
    }
    // The preview prepared anew for the turned paper offers the document's whole range; the user's stays.
    save_range();
    // Set before apply_printer, which reads the orientation from the printer and gives it back
    // after laying the paper upright. With Landscape checked the printer goes to Landscape, to
    // Portrait with the default paper, then to Landscape again.
    impl_->printer->setPageOrientation(impl_->portrait->isChecked() ? QPageLayout::Portrait : QPageLayout::Landscape);
    apply_printer(impl_->printer_names->currentIndex());
    printer_changed(true);
    put_range_back();
    impl_->enable_apply();
}

// Neither paper nor page range changes here, so the preview is repainted and not reset. A change
// through setBlackWhiteChecked arrives here too, by the signal of the check box.
void QVX_QT_PrintDialog::slotBlackWhiteToggled(bool checked) {
    impl_->printer->setPrintBlackWhite(checked);
    impl_->repaint_preview();
    announce_printer_change();
    impl_->enable_apply();
}

void QVX_QT_PrintDialog::slotPagePerPageChanged(int index) {
    bool ok = false;
    // An index for which the list gives no id counts as one page.
    int pages = impl_->pages_per_sheet->getId(index, &ok);
    if (!ok) {
        pages = 1;
    }
    if (pages != impl_->printer->pagesPerPage()) {
        impl_->printer->setPagesPerPage(pages);
    }
    impl_->repaint_preview();
    announce_printer_change();
}

void QVX_QT_PrintDialog::slotPaperSizeAdaptionToggled(bool checked) {
    if (!checked) {
        return;
    }
    // The radios stand in the order of adaption_choices, so the index of the checked one is also
    // that of its option: the third radio gives AdjustPages.
    for (std::size_t index = 0; index < impl_->adaption_radios.size(); ++index) {
        if (impl_->adaption_radios[index]->isChecked()) {
            impl_->printer->setPaperSizeAdjustOption(adaption_choices[index].option);
        }
    }
}

void QVX_QT_PrintDialog::slotPageOrder(int state) {
    impl_->order_pictures->setCurrentIndex(state == Qt::Checked ? 1 : 0);
}

void QVX_QT_PrintDialog::slotProperties() {
    save_range();
    const QPrinterInfo info = QPrinterInfo::printerInfo(impl_->printer_names->currentText());
    if (info.isNull()) {
        QVX_QT_MessageBox::information(this, tr("Failed to access printer properties"),
                                       tr("Please configure your network printer via Windows Control Center."),
                                       QMessageBox::Ok);
        return;
    }
    // The driver's dialog goes with this one where another handler deletes the window under it while it shows:
    // then nothing of this dialog is touched any more.
    const bool accepted = qvx::qt::runModal(
        new QPageSetupDialog(impl_->printer, this),
        [](QPageSetupDialog&, int result) { return result == QDialog::Accepted; }, false);
    if (!accepted) {
        return;
    }
    // Noted now because apply_printer first puts the default paper back; handed over as
    // `driver_size`, the user's choice survives where the printer lists it.
    const QPageSize chosen = impl_->printer->pageLayout().pageSize();
    apply_printer(impl_->printer_names->currentIndex(), &chosen);
    printer_changed(true);
    put_range_back();
    impl_->enable_apply();
    emit signalPrinterSettingsChanged();
}

void QVX_QT_PrintDialog::slotOk() {
    if (impl_->preview != nullptr) {
        impl_->preview->endPreview();
    }
    // Apply keeps the settings made so far: resetPrinterSettings(false) announces them and
    // restores nothing. Where Print is not visible, Apply also closes the dialog, with 2 as a
    // result distinct from Accepted and Rejected.
    if (sender() == impl_->buttons->cmdApply()) {
        resetPrinterSettings(false);
        if (!impl_->buttons->cmdOk()->isVisible()) {
            done(2);
        }
        impl_->buttons->cmdApply()->setEnabled(false);
        impl_->initial_name.clear();
        return;
    }
    // A refusal leaves the dialog open, so the user can change the entries and try again.
    if (accept_print()) {
        accept();
    }
}

// Hands copies, order, range and output to the printer; false where the range is refused or the user cancels the
// file name.
bool QVX_QT_PrintDialog::accept_print() {
    QVX_QT_Printer& printer = *impl_->printer;
    printer.setCopyCount(impl_->copies->value());
    printer.setPageOrder(impl_->order->isChecked() ? QPrinter::LastPageFirst : QPrinter::FirstPageFirst);
    if (!hand_range_to_printer()) {
        return false;
    }
    // A name left by an earlier try, such as one whose save dialog was cancelled, must not send a
    // print meant for paper to a file.
    printer.setOutputFileName(QString());
    for (const char* maker : pdf_writing_printers) {
        // The label holds the make and model from the print system, so a maker's name matches as a
        // part of that text, upper and lower case counting.
        if (impl_->type->text().contains(maker, Qt::CaseSensitive)) {
            printer.setDocName(qvx_qt_splitBaseName(impl_->file_name));
        }
    }
    if (impl_->pdf->isChecked()) {
        // Naming a .pdf file can make Qt switch the output format, so the paper is noted before
        // and put back after.
        const QPageLayout paper = printer.pageLayout();
        // Named after the document's file as the system names it: "x\Beam.beam" gives "x\Beam.pdf" beside it.
        printer.setOutputFileName(
            qvx_qt_changeExtension(impl_->file_name, ".pdf", qvx::qt::files::backslash_of(impl_->file_name)));
        printer.setPageLayout(paper);
        // A setup takes the proposed name without asking, which is the case
        // keep_unasked_output_private is for. In a print the proposal only fills in the save
        // dialog, and the user's choice replaces it.
        if (impl_->setup) {
            if (!keep_unasked_output_private(printer, this)) {
                return false;
            }
        } else {
            const QString chosen =
                QFileDialog::getSaveFileName(this, tr("Output Filename"), printer.outputFileName(),
                                             tr("PDF Files") + " (*.pdf)\n" + tr("All Files") + " (*.*)");
            if (chosen.isEmpty()) {
                return false;
            }
            printer.setOutputFileName(chosen);
        }
    }
    // An accepted setup lasts beyond the dialog: the null name keeps the destructor from restoring
    // the first settings.
    if (impl_->setup) {
        impl_->initial_name.clear();
    }
    return true;
}

// Puts the first settings back with `restore`, or lets the present ones stand without it. Either
// way initial_name ends up null, so in the preview layout a second call returns false and does
// nothing. The paper adaptation layout restores nothing but still announces the change.
bool QVX_QT_PrintDialog::resetPrinterSettings(bool restore) {
    if (!impl_->paper_adaption()) {
        if (impl_->initial_name.isNull()) {
            return false;
        }
        if (restore) {
            QVX_QT_Printer& printer = *impl_->printer;
            // findText gives -1 for a printer that is not in the list, and apply_printer then
            // leaves the printer as it is. The orientation is restored further down because
            // apply_printer replaces the page layout.
            if (impl_->printer_names->currentText() != impl_->initial_name) {
                const int index = impl_->printer_names->findText(impl_->initial_name);
                apply_printer(index);
            }
            if (!impl_->initial_name.isEmpty()) {
                printer.setPrinterName(impl_->initial_name);
            }
            printer.setOutputFormat(impl_->initial_format);
            printer.setPageOrientation(impl_->initial_orientation);
            printer.setPrintBlackWhite(impl_->initial_black_white);
        }
    }
    announce_printer_change();
    impl_->initial_name = QString();
    return true;
}

// The preview takes the view first, since its current page is read afterwards; that page becomes
// the dialog's own if is_page accepts it. Without a preview the call does nothing.
void QVX_QT_PrintDialog::setPreview(QVX_QT_View* view) {
    if (impl_->preview == nullptr) {
        return;
    }
    impl_->preview->setPreview(view);
    if (impl_->is_page(impl_->preview->info()->curPage())) {
        setCurrentPage(impl_->preview->info()->curPage());
    }
}

void QVX_QT_PrintDialog::setPageLayout(QVX_QT_PageLayout* layout) {
    // The former layout must be disconnected, or its changes would still reach
    // slotPageLayoutChanged. A null layout is allowed: the numbering and date parts are given it
    // too, and nothing new is connected.
    if (impl_->layout != nullptr) {
        disconnect(impl_->layout, &QVX_QT_PageLayout::signalDataChanged, this,
                   &QVX_QT_PrintDialog::slotPageLayoutChanged);
    }
    impl_->layout = layout;
    impl_->numbering->setPageLayout(layout);
    impl_->date_line->setPageLayout(layout);
    if (layout == nullptr) {
        return;
    }
    impl_->page_offset = layout->getPageOffset();
    if ((layout->getPageFlag() & QVX_QT_PageLayout::PageNumbersFromInput) != 0) {
        impl_->current_slider->setEnabled(false);
    }
    connect(layout, &QVX_QT_PageLayout::signalDataChanged, this, &QVX_QT_PrintDialog::slotPageLayoutChanged);
}

void QVX_QT_PrintDialog::setFileName(const QString& name) {
    impl_->file_name = name;
}

// 0 stands for the printer and 2 for a PDF file, the same numbers outputTo returns; other values
// change nothing. A newly checked radio passes the choice to the printer through
// slotOutputToggled.
void QVX_QT_PrintDialog::setOutputTo(int output) {
    if (output == 0) {
        impl_->direct->setChecked(true);
    } else if (output == 2) {
        impl_->pdf->setChecked(true);
    }
}

int QVX_QT_PrintDialog::outputTo() const {
    return impl_->pdf->isChecked() ? 2 : 0;
}

void QVX_QT_PrintDialog::setSelectionEnabled(bool enabled) {
    impl_->selection->setEnabled(enabled);
}

// Turning this off leaves the box itself enabled, because the black and white check box inside may
// still be in use; setBlackWhiteEnabled spares the page choice in the same way.
void QVX_QT_PrintDialog::setPageAdaptationEnabled(bool enabled) {
    if (enabled) {
        impl_->adaptation_box->setEnabled(true);
    }
    impl_->pages_per_sheet_label->setEnabled(enabled);
    impl_->pages_per_sheet->setEnabled(enabled);
}

void QVX_QT_PrintDialog::setBlackWhiteEnabled(bool enabled) {
    if (enabled) {
        impl_->adaptation_box->setEnabled(true);
    }
    impl_->black_white->setEnabled(enabled);
}

void QVX_QT_PrintDialog::setBlackWhiteChecked(bool checked) {
    impl_->black_white->setChecked(checked);
}

bool QVX_QT_PrintDialog::isBlackWhiteChecked() const {
    return impl_->black_white->isChecked();
}

void QVX_QT_PrintDialog::setPageNumberingEnabled(bool enabled) {
    impl_->numbering->setEnabled(enabled);
}

void QVX_QT_PrintDialog::setDateNotificationEnabled(bool enabled) {
    impl_->date_line->setEnabled(enabled);
}

void QVX_QT_PrintDialog::setDralixPAGEEnabled(bool enabled) {
    impl_->numbering->setDralixPAGEEnabled(enabled);
}

void QVX_QT_PrintDialog::setDralixPAGEVisible(bool visible) {
    impl_->numbering->setDralixPAGEVisible(visible);
}

// The right-hand box holds the preview and orientation radios in the other layout, and this call
// must not disable those.
void QVX_QT_PrintDialog::setPaperSizeAdaptionEnabled(bool enabled) {
    if (impl_->paper_adaption()) {
        impl_->right_box->setEnabled(enabled);
    }
}

void QVX_QT_PrintDialog::setInfoText(const QString& text) {
    if (impl_->info_text != nullptr) {
        impl_->info_text->setText(text);
    }
}

// Range and copies are closed to the user in a setup, while black and white is opened together
// with the box around it. The flag stored at the end makes accept_print skip the save dialog and
// keep the settings.
void QVX_QT_PrintDialog::setSetupDialog(bool setup) {
    setWindowTitle(setup ? tr("Printer Setup") : tr("Print"));
    impl_->range_box->setEnabled(!setup);
    impl_->copies_box->setEnabled(!setup);
    if (setup) {
        impl_->adaptation_box->setEnabled(true);
        impl_->black_white->setEnabled(true);
        impl_->buttons->cmdOk()->setText(tr("OK"));
        impl_->buttons->cmdApply()->setVisible(false);
    }
    impl_->setup = setup;
}

// Does nothing: the output radios offer the printer and a PDF file.
void QVX_QT_PrintDialog::setRtfEnabled(bool) {}
