#include <qvx/t/page_layout.h>

#include <qvx/qt/settings.h>
#include <qvx/t/defaults_file.h>
#include <qvx/t/string.h>

#include <QFontInfo>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

namespace {

// The point size and family of the printer font when the defaults files name none.
constexpr int default_printer_font_points = 10;
const QString default_printer_family = QStringLiteral("DejaVu Sans Mono");
const QString printer_font_key = QStringLiteral("PrinterFont");
// A head line takes 4 mm of the page; the tallest sheet (A0, 1189 mm high) has room for no more. A larger count
// in the file is refused like any bad value: each head line is read from the file on its own.
constexpr qulonglong most_head_lines = 297;
// A margin or an inner margin reaches at most across the largest sheet (A0, 1189 mm long), and never out beyond the
// paper's edge. One outside that in the file is refused like any bad value: two billion millimetres made a page of
// nearly a billion columns, and a negative one put the lines off the paper.
constexpr int furthest_margin = 1189;

using Layout = QVX_QT_PageLayout;

// One value of the layout as the text of its key.
struct LayoutKey {
    const char* key;
    std::function<QString(const Layout&)> get;
    std::function<void(Layout&, const QString&)> set;
};

QString number(double value) {
    return QString::number(value, 'g', 10);
}

// "1," or "0," in front of a text, the switch that setFussZeile and setLogoFile read.
QString switched(bool shown, const QString& text) {
    return (shown ? QStringLiteral("1,") : QStringLiteral("0,")) + text;
}

// A value beyond `furthest` either way, where one is given, is refused like any bad value.
LayoutKey int_key(const char* key, int (Layout::*get)() const, void (Layout::*set)(int),
                  std::optional<int> furthest = std::nullopt) {
    return {key, [get](const Layout& layout) { return QString::number((layout.*get)()); },
            [set, furthest](Layout& layout, const QString& text) {
                bool ok = false;
                const int value = text.trimmed().toInt(&ok);
                if (ok && (!furthest || (value >= -*furthest && value <= *furthest))) (layout.*set)(value);
            }};
}

LayoutKey text_key(const char* key, QString (Layout::*get)() const, void (Layout::*set)(const QString&)) {
    return {key, [get](const Layout& layout) { return (layout.*get)(); },
            [set](Layout& layout, const QString& text) { (layout.*set)(text); }};
}

// A key of one of four margins; `index` picks left, right, top or bottom.
LayoutKey margin_key(const char* key, int index) {
    return {key,
            [index](const Layout& layout) {
                const int margins[] = {layout.getLeftMargin(), layout.getRightMargin(), layout.getTopMargin(),
                                       layout.getBottomMargin()};
                return QString::number(margins[index]);
            },
            [index](Layout& layout, const QString& text) {
                bool ok = false;
                const int value = text.trimmed().toInt(&ok);
                if (!ok || value < 0 || value > furthest_margin)
                    return;
                int margins[] = {layout.getLeftMargin(), layout.getRightMargin(), layout.getTopMargin(),
                                 layout.getBottomMargin()};
                margins[index] = value;
                layout.setMargins(margins[0], margins[1], margins[2], margins[3]);
            }};
}

// The lengths a key takes, both ends included.
struct LengthRange {
    double lowest;
    double highest;
};

// A key of a pair of lengths (paper, logo) or of one of four inner margins. A value outside `range`, where one is
// given, is refused like any bad value.
LayoutKey length_key(const char* key, double (Layout::*get)() const, std::function<void(Layout&, double)> set,
                     std::optional<LengthRange> range = std::nullopt) {
    return {key, [get](const Layout& layout) { return number((layout.*get)()); },
            [set, range](Layout& layout, const QString& text) {
                bool ok = false;
                const double value = text.trimmed().toDouble(&ok);
                // "nan" and "inf" read as numbers, but give a page no size.
                if (ok && std::isfinite(value) && (!range || (value >= range->lowest && value <= range->highest)))
                    set(layout, value);
            }};
}

constexpr LengthRange inner_margin_range{0, furthest_margin};

void set_inner_margin(Layout& layout, int index, double value) {
    double margins[] = {layout.getLeftInnerMargin(), layout.getRightInnerMargin(), layout.getTopInnerMargin(),
                        layout.getBottomInnerMargin()};
    margins[index] = value;
    layout.setInnerMargins(margins[0], margins[1], margins[2], margins[3]);
}

const std::vector<LayoutKey>& layout_keys() {
    static const std::vector<LayoutKey> keys = {
        {"FussZeile", [](const Layout& layout) { return switched(layout.showFussZeile(), layout.getFussZeile()); },
         [](Layout& layout, const QString& text) { layout.setFussZeile(text); }},
        {"ShowFileName", [](const Layout& layout) { return QString::number(layout.showFileName() ? 1 : 0); },
         [](Layout& layout, const QString& text) { layout.setShowFileName(text.trimmed().toInt() != 0); }},
        {"LogoFile", [](const Layout& layout) { return switched(layout.showLogo(), layout.getLogoFile()); },
         [](Layout& layout, const QString& text) { layout.setLogoFile(text); }},
        length_key("LogoWidth", &Layout::getLogoWidth,
                   [](Layout& layout, double value) { layout.setLogoSize(value, layout.getLogoHeight()); }),
        length_key("LogoHeight", &Layout::getLogoHeight,
                   [](Layout& layout, double value) { layout.setLogoSize(layout.getLogoWidth(), value); }),
        text_key("AsbNr", &Layout::getAsbNr, &Layout::setAsbNr),
        text_key("ArchivNr", &Layout::getArchivNr, &Layout::setArchivNr),
        int_key("FrameFlag", &Layout::getFrameFlag, &Layout::setFrameFlag),
        int_key("StyleFlag", &Layout::getStyleFlag, &Layout::setStyleFlag),
        int_key("InputLanguage", &Layout::getInputLanguage, &Layout::setInputLanguage),
        int_key("OutputLanguage", &Layout::getOutputLanguage, &Layout::setOutputLanguage),
        margin_key("LeftMargin", 0),
        margin_key("RightMargin", 1),
        margin_key("TopMargin", 2),
        margin_key("BottomMargin", 3),
        int_key("PageFlag", &Layout::getPageFlag, &Layout::setPageFlag),
        int_key("PageOffset", &Layout::getPageOffset, &Layout::setPageOffset, Layout::furthestPageOffset),
        text_key("PageText", &Layout::getPageText, &Layout::setPageText),
        text_key("PageFormat", &Layout::getPageFormat, &Layout::setPageFormat),
        int_key("DateFlag", &Layout::getDateFlag, &Layout::setDateFlag),
        text_key("DateText", &Layout::getDateText, &Layout::setDateText),
        int_key("UseArea", &Layout::getUseArea, &Layout::setUseArea),
        int_key("PictZeile", &Layout::getPictZeile, &Layout::setPictZeile),
        length_key("PaperWidth", &Layout::getPaperWidth,
                   [](Layout& layout, double value) { layout.setPaperSize(value, layout.getPaperHeight()); }),
        length_key("PaperHeight", &Layout::getPaperHeight,
                   [](Layout& layout, double value) { layout.setPaperSize(layout.getPaperWidth(), value); }),
        length_key(
            "LeftInnerMargin", &Layout::getLeftInnerMargin,
            [](Layout& layout, double value) { set_inner_margin(layout, 0, value); }, inner_margin_range),
        length_key(
            "RightInnerMargin", &Layout::getRightInnerMargin,
            [](Layout& layout, double value) { set_inner_margin(layout, 1, value); }, inner_margin_range),
        length_key(
            "TopInnerMargin", &Layout::getTopInnerMargin,
            [](Layout& layout, double value) { set_inner_margin(layout, 2, value); }, inner_margin_range),
        length_key(
            "BottomInnerMargin", &Layout::getBottomInnerMargin,
            [](Layout& layout, double value) { set_inner_margin(layout, 3, value); }, inner_margin_range),
        int_key("UseInnerMargins", &Layout::getUseInnerMargins, &Layout::setUseInnerMargins),
        {"KopfZeilen", [](const Layout& layout) { return QString::number(layout.getAdditionalHeaders()); },
         [](Layout& layout, const QString& text) {
             bool ok = false;
             const qulonglong count = text.trimmed().toULongLong(&ok);
             if (ok && count <= most_head_lines) layout.setAdditionalHeaders(count);
         }},
    };
    return keys;
}

QString head_line_key(int index) {
    return QStringLiteral("KopfZeile%1").arg(index);
}

QString section_of(const QVX_T_String& name) {
    return name.IsEmpty() ? QVX_T_PageLayout::defaultSection() : name.GetQString();
}

}  // namespace

QVX_T_PageLayout::QVX_T_PageLayout() = default;

QVX_T_PageLayout::~QVX_T_PageLayout() = default;

QString QVX_T_PageLayout::defaultSection() {
    return QStringLiteral("PageLayout");
}

bool QVX_T_PageLayout::readFromQuorvexDef(const QVX_T_String& name) {
    QVX_QT_PageLayout::operator=(QVX_QT_PageLayout());
    const bool opened = OpenQuorvexDef(QVX_T_String());
    const QString section = section_of(name);
    QString value;
    for (const LayoutKey& each : layout_keys())
        if (opened && GetQuorvexDefString(section, QString::fromLatin1(each.key), QString(), value) > 0) each.set(*this, value);
    const int head_lines = static_cast<int>(getAdditionalHeaders());
    for (int index = 0; opened && index < head_lines; ++index)
        if (GetQuorvexDefString(section, head_line_key(index), QString(), value) > 0) setKopfZeile(index, value);
    clearModified();
    return opened;
}

bool QVX_T_PageLayout::writeToQuorvexDef(const QVX_T_String& name, const QVX_T_String& targets,
                                         bool removeFromEarlier) const {
    const QString section = section_of(name);
    for (const LayoutKey& each : layout_keys())
        if (!WriteQuorvexDefString(section, QString::fromLatin1(each.key), each.get(*this), targets, removeFromEarlier))
            return false;
    const QMap<Kopf, QString> head_lines = getKopfListe();
    for (int index = 0; index < static_cast<int>(getAdditionalHeaders()); ++index)
        WriteQuorvexDefString(section, head_line_key(index), head_lines.value(index), targets, removeFromEarlier);
    return WriteQuorvexDef();
}

QFont QVX_T_PageLayout::defaultPrinterFont() {
    QFont font(default_printer_family, default_printer_font_points);
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    return font;
}

double QVX_T_PageLayout::printedPoints(const QFont& font) {
    return font.pointSizeF() > 0 ? font.pointSizeF() : QFontInfo(font).pointSizeF();
}

void QVX_T_PageLayout::setScaledSize(QFont& font, const QFont& model, double factor) {
    if (model.pixelSize() > 0)
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(model.pixelSize() * factor))));
    else
        font.setPointSizeF(printedPoints(model) * factor);
}

QFont QVX_T_PageLayout::getPrinterFont() {
    QString text;
    if (GetQuorvexDefString(defaultSection(), printer_font_key, QString(), text) > 0) {
        // A size that no text can be drawn in, from a hand-edited or damaged file, counts as no font named.
        QFont font;
        const QString stored = text.trimmed();
        if (qvx_qt_drawableFontSizes(stored) && font.fromString(stored))
            return font;
    }
    return defaultPrinterFont();
}
