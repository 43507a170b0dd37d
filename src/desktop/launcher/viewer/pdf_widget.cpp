// The PDF viewer interface over the suite's viewer widget.

#include <qvx/qt5/pdf_viewer_widget_adapter.h>
#include <qvx/t/pdf_widget.h>

#include <QPointer>
#include <new>

namespace {

class SpecialPdfWidgetInterface : public PdfWidgetInterface {
  public:
    SpecialPdfWidgetInterface(QWidget* parent, const char* name)
        : viewer_(new qvx::qt5::PdfViewerWidgetAdapter(parent)) {
        widget = viewer_;
        viewer_->setObjectName(QString::fromUtf8(name ? name : ""));
        // The viewer goes with its parent, which the caller may close before it deletes the interface.
        forget_viewer_ = QObject::connect(viewer_, &QObject::destroyed, [this] { widget = nullptr; });
    }
    ~SpecialPdfWidgetInterface() override { QObject::disconnect(forget_viewer_); }

    /// True once the viewer has the file, whose failures it reports itself; false when the viewer is gone.
    bool openDocument(const QString& path) override {
        if (!viewer_)
            return false;
        viewer_->open(path.toStdString(), std::string());
        return true;
    }
    // The viewer shows a document until the next one opens.
    void closeDocument() override {}
    void firstPage() override {
        if (viewer_)
            viewer_->jump_to_page(1);
    }
    void lastPage() override {
        if (viewer_)
            viewer_->jump_to_end();
    }
    void nextPage() override {
        if (viewer_)
            viewer_->next_page();
    }
    void previousPage() override {
        if (viewer_)
            viewer_->previous_page();
    }
    void gotoDestination(const QString& name) override {
        if (viewer_)
            viewer_->jump_to_destination(name.toStdString());
    }

  private:
    QPointer<qvx::qt5::PdfViewerWidgetAdapter> viewer_;
    QMetaObject::Connection forget_viewer_;
};

}  // namespace

PdfWidgetInterface* newPdfWidgetInterface(QWidget* parent, const char* name) {
    return new (std::nothrow) SpecialPdfWidgetInterface(parent, name);
}
