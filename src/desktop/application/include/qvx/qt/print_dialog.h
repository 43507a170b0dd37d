#pragma once
// The print dialog of the desktop programs: printer or PDF file, page range, copies and their order, pages
// per sheet, black and white, page numbering and date line, orientation and a preview of the current page;
// or, in the paper adaption mode, what to do with pages that do not fit the paper. It changes the
// application's printer for one run and puts it back when it goes, unless the choice was made permanent
// (Apply, or OK as printer set-up).

#include <qvx/qt/dialog.h>
#include <qvx/qt/int_edit.h>

#include <memory>

class QAbstractButton;
class QPageSize;
class QVX_QT_PageLayout;
class QVX_QT_Printer;
class QVX_QT_View;

/// The first or last page of the range. Reached by keyboard while "Pages:" is not chosen it passes the focus
/// on; a click into it chooses "Pages:".
class FromToEdit : public QVX_QT_IntEdit {
    Q_OBJECT

  public:
    FromToEdit(QAbstractButton* pagesRadio, QWidget* parent, const char* name);

  protected:
    void focusInEvent(QFocusEvent* event) override;

  private:
    QAbstractButton* pages_radio_;
};

class QVX_QT_PrintDialog : public QVX_QT_Dialog {
    Q_OBJECT

  public:
    enum HostApp {
        NoOutputChoice = 1,  ///< hides "Directly to Printer" and "Generate PDF File"
        PaperAdaption = 2,   ///< the right-hand box offers the paper adaption options instead of the preview
        PdfOnly = 4,         ///< hides the printer box and Apply, and chooses "Generate PDF File"
    };

    QVX_QT_PrintDialog(QVX_QT_Printer* printer, int flags, QWidget* parent, const char* name);
    /// Puts the printer back unless the choice was made permanent.
    ~QVX_QT_PrintDialog() override;

    /// Shows the current page of `view` in the preview.
    void setPreview(QVX_QT_View* view);
    /// The layout whose page numbering and date line the dialog edits; not owned.
    void setPageLayout(QVX_QT_PageLayout* layout);
    /// The file of PDF output and PDF printers (the temporary folder's "print" when new). Where the set-up mode
    /// names the PDF output without asking and that name lies in the temporary folder, the output goes to a file
    /// made new and owner-only under a unique name beside it ("print-1a2B3c.pdf").
    void setFileName(const QString& name);
    /// The document's pages, which "Pages:" prints within. A value of 0 or less leaves its edit as it is, unless
    /// the range runs from 0 or below (a document numbered so); 0 to 0 is no range.
    void setFromTo(int from, int to);
    void getFromTo(int& from, int& to) const;
    void setCurrentPage(int page);
    void setCurrentPageChangeable(bool changeable);
    /// 0 all pages, 1 selection, 2 pages from to, 3 current page (QPrinter's print range values).
    void setPrintRange(int range);
    int printRange() const;
    /// 0 printer, 2 PDF file.
    void setOutputTo(int output);
    int outputTo() const;
    void setSelectionEnabled(bool enabled);
    void setPageAdaptationEnabled(bool enabled);
    void setBlackWhiteEnabled(bool enabled);
    void setBlackWhiteChecked(bool checked);
    bool isBlackWhiteChecked() const;
    void setPageNumberingEnabled(bool enabled);
    void setDateNotificationEnabled(bool enabled);
    void setDralixPAGEEnabled(bool enabled);
    void setDralixPAGEVisible(bool visible);
    /// In the paper adaption mode only.
    void setPaperSizeAdaptionEnabled(bool enabled);
    void setInfoText(const QString& text);
    /// "Printer Setup": no range or copies, OK keeps the choice.
    void setSetupDialog(bool setup);
    /// Kept for callers; there is no RTF choice.
    void setRtfEnabled(bool enabled);
    /// With `restore`, puts back the printer, output format, orientation and black-and-white switch of the
    /// start; either way the choice is then kept. False when there is nothing to put back.
    bool resetPrinterSettings(bool restore);

  signals:
    /// After the printer's own settings dialog changed the printer.
    void signalPrinterSettingsChanged();
    void signalPageSelectionChanged();

  public slots:
    void slotOk();
    void slotProperties();
    void slotPrinterChanged(int index);
    void slotPagePerPageChanged(int index);
    void slotBlackWhiteToggled(bool checked);
    void slotOutputToggled(bool checked);
    void slotOrientationToggled(bool checked);
    void slotPaperSizeAdaptionToggled(bool checked);
    void slotPageOrder(int state);
    void slotPageLayoutChanged();
    void slotCurrentPageChanged();
    void slotPageSelectionToggled(bool checked);

  private:
    void build();
    void build_printer_box();
    void build_range_box();
    void build_copies_box();
    void build_adaptation_box();
    void build_right_box();
    void connect_all();
    void fill_printers();
    bool apply_printer(int index, const QPageSize* driver_size = nullptr);
    void show_range(int from, int to);
    void save_range();
    void put_range_back();
    void printer_changed(bool reset_preview);
    bool accept_print();
    bool hand_range_to_printer();

    struct Impl;
    std::unique_ptr<Impl> impl_;
};
