#pragma once
// A widget that shows PDF documents through the pdf.js viewer page beside the program.

#include <QWidget>
#include <memory>
#include <string>

namespace qvx::qt5 {

/// Shows PDF documents in a web view on "pdf_viewer/web/viewer.html" in the program's folder.
///
/// Every operation only queues a command. The queue runs one command every 100 ms, from 500 ms after the
/// viewer page has loaded; after an open, no further command runs until the document has opened or failed
/// to. Nothing is reported to the caller: every step is written to the process log at level 0, each line
/// beginning with "pdf view=<n>: ", where n numbers the widgets of the process from 0.
struct PdfViewerWidgetAdapter : QWidget {
    explicit PdfViewerWidgetAdapter(QWidget* parent = nullptr);
    ~PdfViewerWidgetAdapter() override;

    /// Opens the local file (UTF-8 path), then goes to `destination` unless it is empty.
    void open(std::string path, std::string destination);
    /// Opens the document at `url` (UTF-8).
    void open_http(std::string url);
    /// Goes to the named destination; an empty name queues nothing.
    void jump_to_destination(std::string destination);
    /// Goes to page `page`, counted from 1; the viewer ignores pages the document does not have.
    void jump_to_page(int page);
    void jump_to_end();
    void next_page();
    void previous_page();

    struct Impl;

  private:
    std::shared_ptr<Impl> impl_;
};

}  // namespace qvx::qt5
