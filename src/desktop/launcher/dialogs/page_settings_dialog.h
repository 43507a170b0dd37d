#pragma once
// The page-settings dialog of text printing: the page editors of qvx_qt over a page layout, with the frame kind,
// the foot line and the logo.

#include <qvx/qt/dialog.h>

#include <memory>

class QVX_T_PageLayout;

namespace qvx::t {

class PageSettingsDialog : public QVX_QT_Dialog {
    Q_OBJECT

  public:
    /// Edits `layout`, which must outlive the dialog; the margins, frame, foot line and logo reach it on OK,
    /// page numbering and date line at once.
    PageSettingsDialog(QVX_T_PageLayout& layout, const QString& document, QWidget* parent, const char* name);
    ~PageSettingsDialog() override;

  public slots:
    void slotOk();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace qvx::t
