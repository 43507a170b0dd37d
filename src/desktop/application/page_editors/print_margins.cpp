/*
 * Edits the print margins and the page orientation, with a preview that draws the margins over the
 * page. The constructor fetches the application's printer, builds the boxes and connects their
 * signals last. Margins stay in the spin boxes, where the getters read them, and a changed box
 * sets the modified mark and repaints the preview. Orientation instead goes to the printer at
 * once, so the destructor puts it back unless setToOk(true) was called. With no printer the
 * margins can still be edited, without preview or printer limits.
 */
#include <qvx/qt/application.h>
#include <qvx/qt/group_box.h>
#include <qvx/qt/info_text.h>
#include <qvx/qt/label.h>
#include <qvx/qt/page_layout.h>
#include <qvx/qt/page_preview.h>
#include <qvx/qt/print_margins.h>
#include <qvx/qt/printer.h>
#include <qvx/qt/radio_button.h>
#include <qvx/qt/spin_box.h>

#include <QGridLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The page preview with the four margins drawn in blue.
class PagePreview : public QVX_QT_PagePreview {
  public:
    PagePreview(QVX_QT_Printer* printer, QWidget* parent) : QVX_QT_PagePreview(printer, parent, "page_preview") {}

    // Millimetres. The preview draws these until setMargins or a change in a spin box replaces
    // them.
    int left = 20;
    int right = 10;
    int top = 10;
    int bottom = 10;

  protected:
    void paintEvent(QPaintEvent* event) override {
        QVX_QT_PagePreview::paintEvent(event);
        const double width_mm = printer()->widthMM();
        const double height_mm = printer()->heightMM();
        if (width_mm == 0 || height_mm == 0) {
            return;
        }
        const QRect port = getPageport(rect());
        const auto at = [](double value) { return int(std::lround(value)); };
        QPainter painter(this);
        painter.setPen(QPen(Qt::blue, 2));
        // Scales millimetres to pixels of the drawn page: a top margin of 10 on a 297 mm page
        // drawn 594 pixels high lies 10 * 594 / 297 = 20 pixels below the top.
        const int top_line = port.top() + at(top * port.height() / height_mm);
        const int bottom_line = port.bottom() - at(bottom * port.height() / height_mm);
        const int left_line = port.left() + at(left * port.width() / width_mm);
        const int right_line = port.right() - at(right * port.width() / width_mm);
        painter.drawLine(port.left() - 10, top_line, port.right() + 10, top_line);
        painter.drawLine(port.left() - 10, bottom_line, port.right() + 10, bottom_line);
        painter.drawLine(left_line, port.top() - 10, left_line, port.bottom() + 10);
        painter.drawLine(right_line, port.top() - 10, right_line, port.bottom() + 10);
    }
};

QVX_QT_Printer* application_printer() {
    // Null when the application object is of another class; the code that uses the printer checks
    // for that.
    auto* application = dynamic_cast<QVX_QT_Application*>(QCoreApplication::instance());
    return application == nullptr ? nullptr : application->getPrinter();
}

}  // namespace

struct QVX_QT_PrintMargins::Impl {
    QVX_QT_Printer* printer = nullptr;
    bool modified = false;
    PagePreview* preview = nullptr;
    QVX_QT_SpinBox* top = nullptr;
    QVX_QT_SpinBox* bottom = nullptr;
    QVX_QT_SpinBox* left = nullptr;
    QVX_QT_SpinBox* right = nullptr;
    QVX_QT_RadioButton* portrait = nullptr;
    QVX_QT_RadioButton* landscape = nullptr;
    bool to_ok = false;
    bool orientation_changed = false;
    // The orientation found at construction, to which the destructor returns.
    bool started_portrait = true;
    QVX_QT_GroupBox* orientation_box = nullptr;
    QGridLayout* grid = nullptr;

    // The member pointer picks the preview's field, so the four margin slots share this code. The
    // modified mark is set even with no preview.
    void margin_changed(int PagePreview::*margin, int value) {
        modified = true;
        if (preview != nullptr) {
            preview->*margin = value;
            preview->update();
        }
    }
};

QVX_QT_PrintMargins::QVX_QT_PrintMargins(QWidget* parent, const char* name)
    : QWidget(parent), impl_(std::make_unique<Impl>()) {
    setWindowTitle(tr("Print Margins"));
    setObjectName(name);
    impl_->printer = application_printer();
    impl_->grid = new QGridLayout(this);
    impl_->grid->setContentsMargins(0, 0, 0, 0);
    auto* margins = new QVX_QT_GroupBox(tr("Margins"), this, "box_margins");
    impl_->grid->addWidget(margins, 0, 0);
    build_margins(margins);
    build_orientation();
    auto* info = new QVX_QT_InfoText(
        true, tr("Changing these settings may require a recalculation in order to properly display graphics to scale."),
        this, "infoText");
    impl_->grid->addWidget(info, 2, 0);
    auto* preview_box = new QVX_QT_GroupBox(tr("Preview"), this, "box_preview");
    impl_->grid->addWidget(preview_box, 0, 1, 4, 1);
    if (impl_->printer != nullptr) {
        // PDF output has no printer name; the box keeps its title then.
        if (!impl_->printer->printerName().isEmpty()) {
            preview_box->setTitle(impl_->printer->printerName());
        }
        auto* column = new QVBoxLayout(preview_box);
        impl_->preview = new PagePreview(impl_->printer, preview_box);
        column->addWidget(impl_->preview, 1);
    }
    impl_->grid->setRowStretch(3, 1);
    impl_->grid->setColumnStretch(1, 1);

    // Connected after the boxes got their start values, so building the widget neither sets the
    // modified mark nor changes the printer's orientation.
    connect(impl_->top, qOverload<int>(&QSpinBox::valueChanged), this, &QVX_QT_PrintMargins::slotTopChanged);
    connect(impl_->bottom, qOverload<int>(&QSpinBox::valueChanged), this, &QVX_QT_PrintMargins::slotBottomChanged);
    connect(impl_->left, qOverload<int>(&QSpinBox::valueChanged), this, &QVX_QT_PrintMargins::slotLeftChanged);
    connect(impl_->right, qOverload<int>(&QSpinBox::valueChanged), this, &QVX_QT_PrintMargins::slotRightChanged);
    for (QVX_QT_RadioButton* radio : {impl_->portrait, impl_->landscape}) {
        connect(radio, &QRadioButton::toggled, this, &QVX_QT_PrintMargins::slotOrientationToggled);
    }
}

void QVX_QT_PrintMargins::build_margins(QWidget* box) {
    auto* grid = new QGridLayout(box);
    const QVX_QT_PageLayout defaults;
    struct Row {
        const char* label;
        const char* name;
        QVX_QT_SpinBox* Impl::*spin;
        int value;
    };
    // The array distances below is indexed in this same order, so both have to change together.
    // QT_TRANSLATE_NOOP only marks the labels for translation; tr() looks them up in the loop.
    const Row rows[] = {
        {QT_TRANSLATE_NOOP("QVX_QT_PrintMargins", "Top"), "spin_top", &Impl::top, defaults.getTopMargin()},
        {QT_TRANSLATE_NOOP("QVX_QT_PrintMargins", "Bottom"), "spin_bottom", &Impl::bottom, defaults.getBottomMargin()},
        {QT_TRANSLATE_NOOP("QVX_QT_PrintMargins", "Left"), "spin_left", &Impl::left, defaults.getLeftMargin()},
        {QT_TRANSLATE_NOOP("QVX_QT_PrintMargins", "Right"), "spin_right", &Impl::right, defaults.getRightMargin()},
    };
    for (int index = 0; index < 4; ++index) {
        const Row& row = rows[index];
        grid->addWidget(new QVX_QT_Label(tr(row.label), box, nullptr, Qt::AutoText), index, 0);
        auto* spin = new QVX_QT_SpinBox(box, row.name);
        spin->setMinimum(0);
        spin->setPrefix(" ");
        spin->setSuffix(" mm ");
        spin->setValue(row.value);
        grid->addWidget(spin, index, 1);
        impl_.get()->*row.spin = spin;
    }
    // The spin boxes exist by now, so the getters work on this path too; what is left needs a
    // printer and divides by its width.
    if (impl_->printer == nullptr || impl_->printer->width() == 0 || impl_->printer->height() == 0) {
        return;
    }
    QVX_QT_Printer& printer = *impl_->printer;
    const bool full_page = printer.fullPage();
    // With full page on, the page rectangle equals the paper and each distance would be 0. The
    // printer belongs to the application, so its mode is put back right after reading.
    printer.setFullPage(false);
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    printer.setFullPage(full_page);
    // A printer 4960 pixels wide at 210 mm gives about 0.0423 mm per pixel, so an edge of 100
    // pixels is shown as 4 mm.
    const double mm_per_pixel = printer.widthMM() / double(printer.width());
    const double distances[] = {page.top() - paper.top(), paper.bottom() - page.bottom(), page.left() - paper.left(),
                                paper.right() - page.right()};
    for (int index = 0; index < 4; ++index) {
        const long mm = std::lround(distances[index] * mm_per_pixel);
        grid->addWidget(new QVX_QT_Label(QString(" &#8805; %1 mm").arg(mm), box, nullptr, Qt::RichText), index, 2);
    }
    grid->addWidget(new QVX_QT_Label(tr("Pagesize %1 x %2 mm").arg(printer.widthMM()).arg(printer.heightMM()), box,
                                     nullptr, Qt::AutoText),
                    4, 0, 1, 3);
}

void QVX_QT_PrintMargins::build_orientation() {
    impl_->orientation_box = new QVX_QT_GroupBox(tr("Orientation"), this, "box_orientation");
    auto* column = new QVBoxLayout(impl_->orientation_box);
    impl_->portrait = new QVX_QT_RadioButton(tr("Portrait"), impl_->orientation_box, "radio_hoch");
    impl_->landscape = new QVX_QT_RadioButton(tr("Landscape"), impl_->orientation_box, "radio_quer");
    column->addWidget(impl_->portrait);
    column->addWidget(impl_->landscape);
    const bool landscape =
        impl_->printer != nullptr && impl_->printer->pageLayout().orientation() == QPageLayout::Landscape;
    (landscape ? impl_->landscape : impl_->portrait)->setChecked(true);
    impl_->started_portrait = !landscape;
    impl_->grid->addWidget(impl_->orientation_box, 1, 0);
}

QVX_QT_PrintMargins::~QVX_QT_PrintMargins() {
    // The orientation was applied while the user toggled, so closing without the ok undoes it:
    // opened in portrait and left on landscape, the portrait radio is checked again and the slot
    // sends it to the printer. If the start radio is checked already, nothing is left to undo.
    if (impl_->to_ok || !impl_->orientation_changed) {
        return;
    }
    QVX_QT_RadioButton* start = impl_->started_portrait ? impl_->portrait : impl_->landscape;
    if (!start->isChecked()) {
        // The start radio's own signal is held back and the slot called directly. The radios still
        // exist here, as QWidget deletes its children after this body.
        const QSignalBlocker quiet(start);
        start->setChecked(true);
        slotOrientationToggled(true);
    }
}

// A margin beyond what the box lets the user type is a layout's own and is kept as it is; the preview shows what the
// boxes hold.
void QVX_QT_PrintMargins::setMargins(int left, int right, int top, int bottom) {
    for (auto [spin, margin] : {std::pair{impl_->left, left}, std::pair{impl_->right, right},
                                std::pair{impl_->top, top}, std::pair{impl_->bottom, bottom}}) {
        // setValue clamps to the box's range, so the maximum is raised first: with a maximum of
        // 99, a margin of 120 would become 99. The minimum stays 0, so a negative margin shows as
        // 0.
        spin->setMaximum(std::max(spin->maximum(), margin));
        spin->setValue(margin);
    }
    if (impl_->preview != nullptr) {
        // Copied here as well, because setValue emits nothing when a box already holds the value,
        // and the preview may still have its start values.
        impl_->preview->left = impl_->left->value();
        impl_->preview->right = impl_->right->value();
        impl_->preview->top = impl_->top->value();
        impl_->preview->bottom = impl_->bottom->value();
        impl_->preview->update();
    }
}

int QVX_QT_PrintMargins::leftMargin() const {
    return impl_->left->value();
}

int QVX_QT_PrintMargins::rightMargin() const {
    return impl_->right->value();
}

int QVX_QT_PrintMargins::topMargin() const {
    return impl_->top->value();
}

int QVX_QT_PrintMargins::bottomMargin() const {
    return impl_->bottom->value();
}

void QVX_QT_PrintMargins::setPreview(QVX_QT_View* view) {
    if (impl_->preview != nullptr && view != nullptr) {
        impl_->preview->setPreview(view);
    }
}

void QVX_QT_PrintMargins::setModified(bool modified) {
    // setMargins sets the mark too when it changes a box, so a caller that only loads values has
    // to clear it afterwards.
    impl_->modified = modified;
}

bool QVX_QT_PrintMargins::isModified() const {
    // A new orientation does not count here; it is noted in orientation_changed.
    return impl_->modified;
}

void QVX_QT_PrintMargins::setToOk(bool ok) {
    // Has to come before destruction for a new orientation to stay on the printer.
    impl_->to_ok = ok;
}

void QVX_QT_PrintMargins::showOrientationBox(bool show) {
    impl_->orientation_box->setVisible(show);
}

void QVX_QT_PrintMargins::slotTopChanged(int value) {
    impl_->margin_changed(&PagePreview::top, value);
}

void QVX_QT_PrintMargins::slotBottomChanged(int value) {
    impl_->margin_changed(&PagePreview::bottom, value);
}

void QVX_QT_PrintMargins::slotLeftChanged(int value) {
    impl_->margin_changed(&PagePreview::left, value);
}

void QVX_QT_PrintMargins::slotRightChanged(int value) {
    impl_->margin_changed(&PagePreview::right, value);
}

void QVX_QT_PrintMargins::slotOrientationToggled(bool) {
    if (impl_->printer == nullptr) {
        return;
    }
    // Not reached without a printer, so the destructor then has nothing to undo.
    impl_->orientation_changed = true;
    // Reads the radio rather than the argument, since one switch calls this for both radios. The
    // printer is set before the application announces the change, so listeners find the new
    // orientation.
    impl_->printer->setPageOrientation(impl_->portrait->isChecked() ? QPageLayout::Portrait : QPageLayout::Landscape);
    if (auto* application = dynamic_cast<QVX_QT_Application*>(QCoreApplication::instance())) {
        application->emitPrinterChanged();
    }
    if (impl_->preview != nullptr) {
        impl_->preview->update();
    }
}
