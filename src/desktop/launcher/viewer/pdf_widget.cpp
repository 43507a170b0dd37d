// The PDF viewer interface over the suite's viewer widget.

#include <qvx/qt5/pdf_viewer_widget_adapter.h>
#include <qvx/t/pdf_widget.h>

#include <new>

namespace {

class SpecialPdfWidgetInterface : public PdfWidgetInterface {
  public:
    SpecialPdfWidgetInterface(QWidget* parent, const char* name)
        : viewer_(new qvx::qt5::PdfViewerWidgetAdapter(parent)) {
        widget = viewer_;
        viewer_->setObjectName(QString::fromUtf8(name ? name : ""));
    }

    bool openDocument(const QString& path) override {
        viewer_->open(path.toStdString(), std::string());
        return true;
    }
    // The viewer shows a document until the next one opens.
    void closeDocument() override {}
    void firstPage() override { viewer_->jump_to_page(1); }
    void lastPage() override { viewer_->jump_to_end(); }
    void nextPage() override { viewer_->next_page(); }
    void previousPage() override { viewer_->previous_page(); }
    void gotoDestination(const QString& name) override { viewer_->jump_to_destination(name.toStdString()); }

  private:
    qvx::qt5::PdfViewerWidgetAdapter* viewer_;
};

}  // namespace

PdfWidgetInterface* newPdfWidgetInterface(QWidget* parent, const char* name) {
    return new (std::nothrow) SpecialPdfWidgetInterface(parent, name);
}
