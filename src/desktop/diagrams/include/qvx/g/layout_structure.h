#pragma once
// The frame and head of a graphic page of a report: paper, margins, the kind of head (standard in three line
// variants, ZTV-K, ZTV-ING), its texts, colours, fonts and logo. It takes its settings from the application
// library's page layout and gives them back, formats the date and page texts, tells which rectangles remain
// for the picture and draws the head through any drawer.
//
// Lengths are millimetres on the sheet, x to the right and y down from the paper's top left corner.

#include <QRectF>
#include <QString>
#include <memory>
#include <vector>

#include "qvx/q/drawing_types.h"

class CQvxBaseDraw;
class QPixmap;
class QVX_QT_PageLayout;

class QVX_G_LayoutStructure {
  public:
    /// 0 the standard head with its box and the frame's bottom edge, 1 ZTV-K, 2 the standard head without
    /// lines, 3 the standard head with the whole frame, 4 ZTV-ING. Any other int may be stored too: it draws
    /// the standard head on no points and hands back frame flag 0.
    enum BoundaryType : int { HeadBox = 0, Ztvk = 1, NoLines = 2, FullFrame = 3, ZtvIng = 4 };

    /// The settings of `layout`, and the labels in its output language.
    explicit QVX_G_LayoutStructure(QVX_QT_PageLayout* layout);
    /// A4, margins 20, 8, 10, 11 (left, top, right, bottom), inner margins 2, 4, 2, 1, date flag 3, page flag 5,
    /// the standard head; the language is the core library's output language.
    QVX_G_LayoutStructure();
    ~QVX_G_LayoutStructure();
    /// Copies every setting; a logo loaded from its file is copied, one given by the caller stays shared.
    QVX_G_LayoutStructure(const QVX_G_LayoutStructure& other);
    QVX_G_LayoutStructure& operator=(const QVX_G_LayoutStructure& other);

    void paperExtents(float width, float height);
    void margins(float left, float top, float right, float bottom);
    void innerMargins(float left, float top, float right, float bottom);
    void useInnerMargins(int use);
    void colors(int paper, int line, int text);
    void drawPaper(bool draw);
    void fitFooterToA4(bool fit);
    void showDebugInfo(bool show);
    /// The trademark line beside the frame reads upwards (false) or downwards (true).
    void setTrademarkDirectionY(bool downwards);
    void millimeterToTextHeight(float factor);
    /// The fonts and text heights of the head and of the further head texts; a height that is no number or
    /// infinite is not taken, and the one set before (2.5 at first) stays.
    void setFontAndHeight(int headFont, float headHeight, int additionalFont, float additionalHeight);
    void type(BoundaryType boundary);
    BoundaryType getType() const;
    /// The logo in use, which stays the caller's; null for none.
    void logo(QPixmap* pixmap);
    void setAuthor(const std::vector<QString>& lines);
    void setProgram(const QString& program);
    void setFooter(const QString& footer);
    void setTexts(const std::vector<QString>& author, const QString& program, const QString& footer);
    /// Header texts 0 to 5 from the list (empty where it is shorter), the rest as further header texts.
    void additionalHeaderTexts(const std::vector<QString>& texts);
    void setASBNr(const QString& number);
    void setASBAndArchivNrs(const QString& asb, const QString& archive);
    /// Date flag bits: 1 a date line, then 2 the text given to formatDate, 4 today's date, 8 the date text.
    void dateData(int flag, const QString& text);
    /// Formats the date by the date flag; `text` is the date of bit 2.
    void formatDate(const QString& text);
    QString getFormattedDateString() const;
    /// Page flag bits: 1 a page text, then 4 the page format ("#" the page, "##" the maximum page) or 2 the
    /// page text.
    void pageNumberData(int flag, const QString& format, const QString& text);
    /// The page count that "##" stands for; below 1 it gives two blanks.
    void pageNumberMaxPage(int maximum);
    QString getFormattedPageString(int page) const;
    /// Reloads the labels of the ZTV heads in `language` (0 German, 1 English).
    void ztvkStringsByLanguageId(int language);
    /// Takes over the settings of `layout`; nothing for null. A logo file that does not load gives no logo.
    void setPageLayout(QVX_QT_PageLayout* layout);
    /// Writes the settings into `layout`; nothing for null.
    void getPageLayout(QVX_QT_PageLayout* layout);
    /// The picture rectangles of the page: one for the standard heads (the others null), three for ZTV; all null
    /// when the paper or a margin has no end (no number or infinite, also a paper beyond the floats).
    void queryAvailableAreas(QRectF& area0, QRectF& area1, QRectF& area2);
    /// The largest of them (the first on ties), with its position 0 to 2 through `index` when not null.
    QRectF queryUsableArea(int* index);

    /// Draws the paper, frame and head for `page` and gives the picture rectangles through the pointers that
    /// are not null. Nothing is drawn on a page whose paper or margins have no end.
    void drawBoundary(CQvxBaseDraw* drawer, int page, QRectF* area0, QRectF* area1, QRectF* area2);
    /// Draws `text`, shortened with "..." to fit `width`; nothing for a negative width or one that is no number,
    /// or when "..." alone does not fit.
    static void drawTextFitted(CQvxBaseDraw* drawer, QVX_Point3d position, QString text, float width);
    /// `text` without "<b>", "</b>", "<i>", "</i>", "<u>" and "</u>" in any case.
    static QString stripRichTextMarkers(QString text);

    struct Data;

  private:
    struct HeadPoints;
    /// The reference points and picture rectangles of the page's frame kind, from a page layout with these
    /// settings; all zero and null for a type outside the list or a page whose lengths have no end.
    HeadPoints head_points();
    /// The page text of `page`; mode 1 writes ": " after the format's first word.
    QString formatted_page(int page, int mode) const;
    void draw_standard_head(CQvxBaseDraw& drawer, int page, BoundaryType type, const HeadPoints& points);
    void draw_ztvk_head(CQvxBaseDraw& drawer, int page, const HeadPoints& points);
    void draw_ztv_ing_head(CQvxBaseDraw& drawer, int page, const HeadPoints& points);
    void draw_trademark(CQvxBaseDraw& drawer, float x, const HeadPoints& points, bool ztv);
    void draw_footer(CQvxBaseDraw& drawer, const HeadPoints& points);
    /// The ZTV heads' header texts from index 6 on, one line of 4 mm after another from `position`, each
    /// fitted to the room left of `right`.
    void draw_further_header_texts(CQvxBaseDraw& drawer, QVX_Point3d position, float right);

    std::unique_ptr<Data> d_;
};
