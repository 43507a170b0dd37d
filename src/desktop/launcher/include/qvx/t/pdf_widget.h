#pragma once
// A PDF viewer for programs that show documents such as manuals inside one of their windows.

#include <QString>

class QWidget;

/// The viewer behind a small interface; the program places `widget` into its layout.
class PdfWidgetInterface {
  public:
    /// The viewer widget, a child of the parent given to newPdfWidgetInterface; null once the parent has
    /// deleted it, after which every call does nothing.
    QWidget* widget = nullptr;

    /// Deleting the interface leaves the widget to its parent.
    virtual ~PdfWidgetInterface() = default;
    /// Opens the file; true, as the viewer reports its own failures, unless the viewer is gone.
    virtual bool openDocument(const QString& path) = 0;
    virtual void closeDocument() = 0;
    virtual void firstPage() = 0;
    virtual void lastPage() = 0;
    virtual void nextPage() = 0;
    virtual void previousPage() = 0;
    /// Goes to the named destination of the document.
    virtual void gotoDestination(const QString& name) = 0;
};

/// A viewer under `parent`, its widget named `name`; the caller owns the interface, the parent the widget.
PdfWidgetInterface* newPdfWidgetInterface(QWidget* parent, const char* name);
