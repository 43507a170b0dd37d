#pragma once
// The report browser's program-wide options: the command line of the current call, colours, pen scales, zoom,
// export settings, the large-report limit, the tree width, the search history and the printer's page size.
// There is one, `pgrInit`, made when the library is loaded; the application shell reads its options at start
// and writes them at the end.

#include <QColor>
#include <QString>
#include <QStringList>
#include <memory>

#include "qvx/qt/init.h"

class QVX_QT_ApplicationInterface;
class QVX_QT_CommandLine;
class QVX_QT_Printer;

class PgrInit : public QVX_QT_Init {
    Q_OBJECT

  public:
    /// The export types' bit set (as the picture export counts them).
    using ExportTypes = int;

    PgrInit();
    ~PgrInit() override;

    int animationPause() const { return animation_pause_; }
    void setAnimationPause(int milliseconds) { animation_pause_ = milliseconds; }
    /// The colour of a node of category 0x10000, 0x20000 or 0x40000 (tested in this order); 0 otherwise.
    QRgb categoryColor(int flags) const;
    QRgb echoColor() const { return colours_[0]; }
    QRgb errorColor() const { return colours_[1]; }
    QRgb warningColor() const { return colours_[2]; }
    QRgb statisticColor() const { return colours_[3]; }
    QRgb legendColor() const { return colours_[4]; }
    void setColors(QRgb echo, QRgb error, QRgb warning, QRgb statistic, QRgb legend);
    /// Whether changed reports are to be reloaded without asking; the flag is cleared.
    bool forceRefresh();
    void setForceRefresh(bool force) { force_refresh_ = force; }
    const QString& getExportPfad() const { return export_path_; }
    void setExportPfad(const QString& path) { export_path_ = path; }
    ExportTypes getExportType() const { return export_type_; }
    void setExportType(ExportTypes types) { export_type_ = types; }
    int gksError() const { return gks_error_; }
    /// Whether a command line waits for the next document; the flag is cleared.
    bool hasParameter();
    const QString& hiddenModules() const { return hidden_; }
    const QString& moreRpqs() const { return more_files_; }
    const QString& zpdPseudos() const { return pseudos_; }
    const QString& txtName() const { return text_name_; }
    const QString& pgrName() const { return settings_name_; }
    /// The report size in MB above which only the module tree is read at first.
    int largeRpqSize() const { return large_size_; }
    void setLargeRpqSize(int megabytes) { large_size_ = megabytes; }
    int smallScale() const { return scales_[0]; }
    int thickScale() const { return scales_[1]; }
    int largeScale() const { return scales_[2]; }
    void setScale(int small, int thick, int large);
    /// The printer's page in screen pixels.
    int logicalPageWidth() const { return page_width_; }
    int logicalPageHeight() const { return page_height_; }
    QVX_QT_Printer* printer() const { return printer_; }
    /// The printer whose paper the views lay their pages out on: the application's, or, in a host without
    /// one, an A4 page of the report browser's own, so that pages are still laid out and painted.
    QVX_QT_Printer* layoutPrinter();
    bool readOnlyModule() const { return module_tree_only_; }
    bool showRpqView() const { return show_text_view_; }
    bool showJvxView() const { return show_graphic_view_; }
    int treeAreaWidth() const { return tree_width_; }
    void setTreeAreaWidth(int width) { tree_width_ = width; }
    int viewFlag() const { return view_flags_; }
    void setViewFlag(int flags) { view_flags_ = flags; }
    /// The display switches of a text view that the view flags give (a report's settings file may override
    /// them): input echo 0x01, errors 0x02, warnings 0x04, statistics 0x08 and legends 0x20.
    int displayFlags() const;
    int zoomIndex() const { return zoom_index_; }
    void setZoomIndex(int index) { zoom_index_ = index; }
    /// The search history, newest first, at most 16.
    const QStringList& searchTexts() const { return search_texts_; }
    void setSearchTexts(const QStringList& texts);

    /// Takes the printer's page size from the application's printer, unless one is known and `force` is false.
    void initPrinter(bool force);
    /// The page size of a printer of `width` × `height` pixels at `dpiX` × `dpiY`, for a screen of
    /// `screenDpiX` × `screenDpiY`; a printer that reports no size counts as A4 at 300 dpi.
    void setPageFromPrinter(int width, int height, int dpiX, int dpiY, double screenDpiX, double screenDpiY);
    /// Keeps the report options of a command line for the next document.
    void saveParameter(const QVX_QT_CommandLine& commandLine);
    /// Whether the report can be opened: a pending command line with pseudo or more files, else the file's
    /// existence.
    bool testExist(const QString& path) const;

    /// Reads the options from the program's settings.
    void readSettings(QVX_QT_ApplicationInterface& application);
    /// Writes them back; keys at their defaults are removed. The search texts are those of the report windows'
    /// search box while it exists. After a read, only what differs from what was last read or written is written:
    /// another program of the suite may have changed the rest meanwhile.
    void writeSettings(QVX_QT_ApplicationInterface& application) const;

  signals:
    void signalPrinterChanged();
    void signalSaveCurrentPage();

  public slots:
    void slotPrinterChanged();

  protected:
    void doInitialize() override;
    void doTerminate() override;

  private:
    struct StoredOptions;
    StoredOptions storedOptions(const QStringList& searches) const;

    QVX_QT_Printer* printer_ = nullptr;
    std::unique_ptr<QVX_QT_Printer> own_page_;
    bool parameter_pending_ = false;
    bool show_text_view_ = false;
    bool show_graphic_view_ = false;
    bool force_refresh_ = false;
    bool module_tree_only_ = false;
    QString pseudos_;
    QString more_files_;
    QString settings_name_;
    QString text_name_;
    QString hidden_;
    QStringList search_texts_;
    int zoom_index_ = -1;
    int large_size_ = 100;
    int tree_width_ = 2500;
    int view_flags_ = 0x1467;
    int gks_error_ = 0;
    int animation_pause_ = 500;
    int scales_[3] = {25, 50, 75};
    QRgb colours_[5] = {0x800080, 0xFF0000, 0x008000, 0x000080, 0x000000};
    QRgb category_colours_[3] = {0x0000F0, 0xFF0000, 0x00ABF5};
    int page_width_ = 0;
    int page_height_ = 0;
    ExportTypes export_type_ = 512;
    QString export_path_;
    /// The options as the settings held them when this object last read or wrote them; none before.
    mutable std::unique_ptr<StoredOptions> stored_;
};

/// The report browser's options.
extern PgrInit pgrInit;
