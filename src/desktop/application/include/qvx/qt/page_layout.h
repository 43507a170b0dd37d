#pragma once
// How a printed page looks apart from its content: paper, margins, frame kind, head and foot lines, logo, page
// numbering and date line, and the space these leave for text and for pictures.
//
// All lengths are millimetres on the sheet, the origin at the top left corner of the paper, x to the right
// and y downwards.

#include <QMap>
#include <QObject>
#include <QRectF>
#include <QString>
#include <cstdint>
#include <memory>

#include "qvx/q/drawing_types.h"


class QVX_QT_PageLayout : public QObject {
    Q_OBJECT

  public:
    /// The index of a head line, counted from 0.
    using Kopf = int;

    /// The furthest page offset, either way, that a user may give: pages are counted in int from it, and nine
    /// digits leave room for a billion pages after it.
    static constexpr int furthestPageOffset = 999'999'999;

    /// The frame kinds of getFrameFlag. Any other value leaves no space for text or pictures.
    enum FrameFlag { NoFrame = 0, StandardFrame = 1, ZtvkFrame = 2, OtherStandardFrame = 3, ZtvIngFrame = 4 };

    /// The bits of getPageFlag.
    enum PageFlagBit {
        PrintPageNumbers = 1,
        PageTextOnly = 2,
        NumberFromFirstPage = 4,
        ContinuousPageNumbers = 8,
        PageNumbersFromInput = 16,
    };

    /// The bits of getDateFlag.
    enum DateFlagBit { PrintDateLine = 1, CalculationDate = 2, TodaysDate = 4, UserDateText = 8 };

    /// The bits of getUseInnerMargins.
    enum InnerMarginSwitch {
        TextSpaceKeepsInnerMargins = 1,       ///< the text space leaves the inner margins out of its calculation
        PictureSpaceIgnoresInnerMargins = 2,  ///< the picture space ignores inner margins and picture lines
    };

    /// The bits that the setters or into the modified state.
    enum ModifiedBit {
        MarginsModified = 1,
        FootLineModified = 2,
        LogoModified = 4,
        PageNumberingModified = 8,
        DateLineModified = 16,
        LanguagesModified = 32,
        FrameModified = 64,
        AsbNumberModified = 128,
        StyleModified = 256,
        ArchiveNumberModified = 512,
    };

    /// A layout on A4 portrait with margins 20, 10, 10, 10, a standard frame, page numbers from the first page
    /// ("Page  #") and a date line; nothing modified.
    QVX_QT_PageLayout();
    /// Copies every value, the modified bits and the head lines; neither the stored snapshot nor QObject state.
    QVX_QT_PageLayout(const QVX_QT_PageLayout& other);
    QVX_QT_PageLayout& operator=(const QVX_QT_PageLayout& other);
    ~QVX_QT_PageLayout() override;

    /// The height of one head or picture line: 4 mm.
    static double getLineHeight();
    /// 2 mm.
    static double getPictureDistance();

    // The setters below store their value, or their modified bit into the state and emit signalDataChanged,
    // also when the value is the same.

    /// An optional prefix of a character and "," switches the foot line on (any character but "0") or off and
    /// is dropped; without it the line is shown. An empty text hides it.
    void setFussZeile(const QString& text);
    /// The same prefix as setFussZeile; the logo is hidden when the file does not exist.
    void setLogoFile(const QString& file);
    void setMargins(int left, int right, int top, int bottom);
    void setFrameFlag(int flag);
    void setStyleFlag(int flag);
    void setInputLanguage(int language);
    void setOutputLanguage(int language);
    void setPageFlag(int flag);
    void setPageOffset(int offset);
    void setPageText(const QString& text);
    void setPageFormat(const QString& format);
    void setDateFlag(int flag);
    void setDateText(const QString& text);
    void setAsbNr(const QString& number);
    void setArchivNr(const QString& number);
    /// Marks the foot line modified and signals only when the switch changes.
    void setShowFileName(bool show);

    // These only store, with no modified bit and no signal.

    void setPaperSize(double width, double height);
    void setLogoSize(double width, double height);
    void setInnerMargins(double left, double right, double top, double bottom);
    /// The picture area chosen by the user, counted from 1; 0 chooses the largest.
    void setUseArea(int area);
    void setUseInnerMargins(int switches);
    /// The text lines kept free below a picture.
    void setPictZeile(int lines);
    /// Sets the text of head line `index` and raises the number of head lines to index + 1 when it is smaller.
    void setKopfZeile(Kopf index, const QString& text);
    /// Sets the number of head lines; when it is smaller than the number of texts, the texts after the first
    /// `count` are removed (all of them for 0).
    void setAdditionalHeaders(std::uint64_t count);

    QString getFussZeile() const;
    bool showFussZeile() const;
    bool showFileName() const;
    QString getLogoFile() const;
    bool showLogo() const;
    double getLogoWidth() const;
    double getLogoHeight() const;
    QString getAsbNr() const;
    QString getArchivNr() const;
    int getFrameFlag() const;
    int getStyleFlag() const;
    int getInputLanguage() const;
    int getOutputLanguage() const;
    int getLeftMargin() const;
    int getRightMargin() const;
    int getTopMargin() const;
    int getBottomMargin() const;
    int getPageFlag() const;
    /// The number of the first page; 1 while the page numbers come from the input.
    int getPageOffset() const;
    QString getPageText() const;
    QString getPageFormat() const;
    int getDateFlag() const;
    QString getDateText() const;
    int getUseArea() const;
    int getPictZeile() const;
    double getPaperWidth() const;
    double getPaperHeight() const;
    double getLeftInnerMargin() const;
    double getRightInnerMargin() const;
    double getTopInnerMargin() const;
    double getBottomInnerMargin() const;
    int getUseInnerMargins() const;
    /// The head line texts by index.
    QMap<Kopf, QString> getKopfListe() const;
    /// The text of head line `index`; an index without text gets an empty one, which then is in getKopfListe.
    QString getKopfZeile(Kopf index);
    std::uint64_t getAdditionalHeaders() const;

    /// True when any setter that marks has been called since construction or clearModified.
    bool isModified() const;
    void clearModified();

    /// Keeps a copy of every value, to be brought back by restore.
    void store();
    /// Brings back the values of the last store, modified bits included, without a signal; nothing without one.
    void restore();

    /// The text space of the standard frames: the paper less margins, frame head (8 mm for frames 0 and 1,
    /// else 10) and head lines, and 4 mm more when neither the foot line nor the file name is shown.
    void calcStandard(float& width, float& height) const;
    /// The text space of the ZTV frames: an A4 column less margins, the 40 mm of head and foot and the head
    /// lines beyond the six that fit into the head.
    void calcZtvk(float& width, float& height) const;
    /// The text space of the current frame kind, less 4 mm in width and 5 in height unless the inner margins
    /// are kept out; 0 x 0 for an unknown frame kind.
    void getAvailableSpaceOnLayout(float& width, float& height) const;

    // The picture calculations give the sheet outline (4 points), the frame outline (5 points, the last equal
    // to the first), the head separator line (2 points), a mark (2 points: the logo's right edge in the
    // standard frames, the page number box in the ZTV frames) and up to `count` picture areas. Any pointer may
    // be null, and that output is skipped; every point given is first cleared to 0 and every area to empty.

    /// Frames 0, 1 and 3: one area below the head lines.
    void calcStandardPict(QVX_Point3d* sheet, QVX_Point3d* frame, QVX_Point3d* headLine, QVX_Point3d* mark,
                          QRectF* areas, int count) const;
    /// The ZTV-K frame, an A4 column at the right of larger sheets: area 0 below its head, area 1 the strip
    /// above the frame on sheets higher than A3, area 2 the strip left of it on sheets wider than A4.
    void calcZtvkPict(QVX_Point3d* sheet, QVX_Point3d* frame, QVX_Point3d* headLine, QVX_Point3d* mark, QRectF* areas,
                      int count) const;
    /// The ZTV-ING frame, with the areas of calcZtvkPict below a lower head.
    void calcZtvINGPict(QVX_Point3d* sheet, QVX_Point3d* frame, QVX_Point3d* headLine, QVX_Point3d* mark, QRectF* areas,
                        int count) const;
    /// The size and index of the picture area to use: the user's area when it exists, else the largest, the
    /// first on ties. All 0 for an unknown frame kind.
    void getAvailablePictSpaceOnLayout(float& width, float& height, int& index) const;

  signals:
    void signalDataChanged();

  private:
    void changed(int modified_bit);

    struct Private;
    std::unique_ptr<Private> d_;
};

/// The index of the largest of `count` areas, the first on ties; an area with a negative side counts as empty.
/// -1 when `areas` is null or count is 0 or less.
int qvx_qt_queryUsableArea(QRectF* areas, int count);

/// The inner margins of a new layout: 2, 4, 2 and 1 mm.
void qvx_qt_getPageLayoutInnerMargin(float& left, float& top, float& right, float& bottom);
