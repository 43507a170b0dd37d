#include <qvx/qt5/pdf_viewer.h>
#include <qvx/qt5/pdf_viewer_widget_adapter.h>

namespace {

using qvx::qt5::PdfViewerWidgetAdapter;

// A handle that is null, or no viewer, makes a call do nothing.
template <class Action>
void with_viewer(QWidget* handle, Action&& action) {
    if (auto* viewer = dynamic_cast<PdfViewerWidgetAdapter*>(handle)) {
        action(*viewer);
    }
}

}  // namespace

extern "C" {

QWidget* qvx_pdf_viewer_create(QWidget* parent) {
    return new PdfViewerWidgetAdapter(parent);
}

void qvx_pdf_viewer_open(QWidget* handle, const char* path) {
    with_viewer(handle, [path](PdfViewerWidgetAdapter& viewer) { viewer.open(path, ""); });
}

void qvx_pdf_viewer_jump_to_destination(QWidget* handle, const char* destination) {
    with_viewer(handle, [destination](PdfViewerWidgetAdapter& viewer) { viewer.jump_to_destination(destination); });
}

void qvx_pdf_viewer_jump_to_page(QWidget* handle, int page) {
    with_viewer(handle, [page](PdfViewerWidgetAdapter& viewer) { viewer.jump_to_page(page); });
}

void qvx_pdf_viewer_jump_to_end(QWidget* handle) {
    with_viewer(handle, [](PdfViewerWidgetAdapter& viewer) { viewer.jump_to_end(); });
}

void qvx_pdf_viewer_next_page(QWidget* handle) {
    with_viewer(handle, [](PdfViewerWidgetAdapter& viewer) { viewer.next_page(); });
}

void qvx_pdf_viewer_previous_page(QWidget* handle) {
    with_viewer(handle, [](PdfViewerWidgetAdapter& viewer) { viewer.previous_page(); });
}
}
