#pragma once
// Three lists, family, style and size, over a sample line: the choice of a font, such as a fixed-pitch
// printer font. The font is always in a style of the chosen family, the one the style list shows.

#include <QFont>
#include <QWidget>
#include <memory>

class QVX_QT_FontSelector : public QWidget {
    Q_OBJECT

  public:
    /// Bits of the families and lists offered.
    enum FONT {
        fixedPitchOnly = 0x1,
        noScalableBitmaps = 0x10,
        /// Families whose names begin with "Courier" or "Consol"; where none exists, every fixed-pitch one.
        courierOrConsolas = 0x20,
        noStyleList = 0x100,
    };

    QVX_QT_FontSelector(int font_bits, const QFont& font, QWidget* parent, const char* name);
    ~QVX_QT_FontSelector() override;

    QFont getFont() const;
    /// Whether a choice was made since construction.
    bool isModified() const;
    /// The sizes the size list offers from the next choice of a family on.
    void setFontSizeRange(int minimum, int maximum);

  public slots:
    void slotFontNameChanged(int row);
    void slotFontStyleChanged(int row);
    void slotFontSizeChanged(int row);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;

    void buildLists(int font_bits);
    void fillFamilies(int font_bits);
    void fillSizes();
    void fillStyles();
    QString styleOfFamily() const;
    QString styleDrawnAlike(const QStringList& styles) const;
    void takeStyleOfFamily();
    void applyFont();
};
