#pragma once
// The page layout of text printing, kept in the defaults files (section "PageLayout", see
// docs/defaults-files.md for its keys).

#include <qvx/qt/page_layout.h>

#include <QFont>
#include <QString>

class QVX_T_String;
class QWidget;

class QVX_T_PageLayout : public QVX_QT_PageLayout {
    Q_OBJECT

  public:
    QVX_T_PageLayout();
    ~QVX_T_PageLayout() override;

    /// The section of the defaults files that holds the layout when no other is named.
    static QString defaultSection();

    /// Fills the layout from the defaults files: each value from its key in the section `name` ("PageLayout"
    /// when empty), the value of a new QVX_QT_PageLayout where a key is missing. The layout is then
    /// unmodified. False when no defaults file could be opened (the layout keeps those defaults).
    bool readFromQuorvexDef(const QVX_T_String& name);
    /// Sets every key of the layout in the section `name` of the defaults files named by `targets` and stores
    /// them; with `removeFromEarlier` the keys leave the files in front of the first target. True when stored.
    bool writeToQuorvexDef(const QVX_T_String& name, const QVX_T_String& targets, bool removeFromEarlier) const;

    /// The font of printed text lists: "PrinterFont" of the section "PageLayout", a fixed-pitch 10 pt font
    /// (DejaVu Sans Mono) when it is missing or unreadable.
    static QFont getPrinterFont();
    /// The font that getPrinterFont gives when the defaults files name none.
    static QFont defaultPrinterFont();
    /// The size of `font` in points. A font set in pixels, as "Liberation Mono,-1,16,..." in the defaults files,
    /// has no point size of its own (QFont::pointSize answers -1): it is taken in the points it shows in.
    static double printedPoints(const QFont& font);
    /// Gives `font` `factor` times the size of `model`, in the unit that `model` is set in: a font set in pixels
    /// stays in whole pixels, at least one, so that a painter draws both in the same measure.
    static void setScaledSize(QFont& font, const QFont& model, double factor);

    /// Runs the page-settings dialog on the layout of the defaults files: margins, page numbering, date line,
    /// frame kind, foot line and logo. OK asks which defaults files receive the layout (qvx_t_saveDialog) and
    /// stores it there; true when it was stored. `document` names the dialog's document in its caption.
    static bool pageSettingsDialog(const QString& document, QWidget* parent, const char* name);
};
