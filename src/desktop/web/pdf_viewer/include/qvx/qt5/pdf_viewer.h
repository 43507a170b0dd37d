#pragma once
// The PDF viewer widget for callers that hold it by a handle. Every function but qvx_pdf_viewer_create
// does nothing when the handle is null. Texts are zero-terminated UTF-8.
//
// There is no destroy function: the widget belongs to its parent like any Qt child, and a widget made
// without a parent is deleted as a QWidget.

class QWidget;

extern "C" {

/// A new PdfViewerWidgetAdapter under `parent`; its handle.
QWidget* qvx_pdf_viewer_create(QWidget* parent);
/// Opens the local file, with no destination.
void qvx_pdf_viewer_open(QWidget* handle, const char* path);
void qvx_pdf_viewer_jump_to_destination(QWidget* handle, const char* destination);
void qvx_pdf_viewer_jump_to_page(QWidget* handle, int page);
void qvx_pdf_viewer_jump_to_end(QWidget* handle);
void qvx_pdf_viewer_next_page(QWidget* handle);
void qvx_pdf_viewer_previous_page(QWidget* handle);
}
