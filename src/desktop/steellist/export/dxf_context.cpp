// The DXF drawing: its tables, blocks and insertions, and the entities the primitives send.

#include "export/dxf_context.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <string_view>
#include <variant>

#include "print/page_geometry.h"
#include "settings/module_settings.h"

namespace {

constexpr const char* keywords[] = {"SECTION", "TABLES", "TABLE",  "ENTITIES",  "LAYER", "HEADER",
                                    "BLOCKS",  "BLOCK",  "ENDBLK", "INSERT",    "LINE",  "TEXT",
                                    "ENDTAB",  "ENDSEC", "EOF",    "Continuous"};
enum Keyword {
    section,
    tables,
    table,
    entities,
    layer,
    header,
    blocks,
    block,
    endBlock,
    insert,
    line,
    text,
    endTable,
    endSection,
    endOfFile,
    continuous
};
constexpr int firstLayer = 16;
constexpr int firstBlockKind = 26;
constexpr const char* blockKindNames[] = {"MATTENSKIZZE", "LISTENMATTE", "BIEGELISTE", "SUMMEBIEGELISTE",
                                          "GESAMTSTAHLLISTE"};

/// The layer records follow in this order; the count before them has always been 5.
constexpr int layerOrder[] = {20, 16, 25, 19, 18, 17, 21, 22, 23, 24};
constexpr int declaredLayerCount = 5;
constexpr double exportScale = 0.005;
// A page wider than the distance of the grid's columns, as the ISO bending list is, is followed at this distance
// from its right edge (page units), so that the two do not run into each other.
constexpr int pageGap = 100;
constexpr int blockNameLength = 29;
/// The horizontal justifications of a text that do not run from its point to the right.
constexpr int textCentred = 1, textRightAligned = 2;
/// Characters that a name in a DXF drawing cannot hold; readers refuse the whole file for one of them. A line
/// break would end the name's line, and an INI value keeps a carriage return that no line feed follows.
constexpr std::string_view nameBreakers("<>/\\\":;?*|=`\r\n");

struct LayerKeys {
    int index;
    const char* name;
    const char* pen;
};
constexpr LayerKeys layerKeys[] = {
    {16, "Layer_Biegeform/Layer_BendingForm", "Stiftnummer_Biegeform/PenNumber_BendingForm"},
    {17, "Layer_Tabelle/Layer_Tabs", "Stiftnummer_Tabelle/PenNumber_Tabs"},
    {18, "Layer_Text/Layer_Text", "Stiftnummer_Text/PenNumber_Text"},
    {19, "Layer_Masse/Layer_Measure", "Stiftnummer_Masse/PenNumber_Measure"},
    {20, "Layer_Legende/Layer_Legend", "Stiftnummer_Legende/PenNumber_Legend"},
    {21, "Layer_Mattenumriss/Layer_MeshContours", "Stiftnummer_Mattenumriss/PenNumber_MeshContours"},
    {22, "Layer_Mattenschnitt/Layer_Cut", "Stiftnummer_Mattenschnitt/PenNumber_Cut"},
    {23, "Layer_MattenPosition/Layer_Position", "Stiftnummer_MattenPosition/PenNumber_Position"},
    {24, "Layer_MattenPositionRahmen/Layer_MeshPositionFrame",
     "Stiftnummer_MattenPositionRahmen/PenNumber_MeshPositionFrame"},
    {25, "Layer_Hilfslinie/Layer_Helpline", "Stiftnummer_Hilfslinie/PenNumber_Helpline"},
};

/// A character that no DXF name can hold: a name breaker, or one that the narrow code page lacks and would
/// write as "?".
bool breaksName(QChar character) {
    const char16_t code = character.unicode();
    const bool breaker = code < 0x80 && nameBreakers.find(char(code)) != std::string_view::npos;
    return breaker || !dxfNarrowHolds(character);
}

/// A character that a block name does not take: a blank too, since the name is made from the list's texts.
bool fitsNoName(QChar character) {
    return character == QLatin1Char(' ') || breaksName(character);
}

/// `name` with one "_" for each character that `breaks` or that is written in two halves: the narrow code page
/// has none of those, and would write each half as "?", which no name holds.
QString withUnderscores(const QString& name, bool (*breaks)(QChar)) {
    QString usable;
    for (int at = 0; at < name.size(); ++at) {
        const QChar character = name[at];
        const bool twoHalves = character.isHighSurrogate() && at + 1 < name.size() && name[at + 1].isLowSurrogate();
        usable += twoHalves || character.isSurrogate() || breaks(character) ? QChar(u'_') : character;
        if (twoHalves)
            ++at;
    }
    return usable;
}

/// A layer or style name from the module INI that the drawing can hold: one of blanks only or none at all
/// reads as `fallback`, and a character that no name holds becomes "_". Blanks are kept, as users may have
/// named their layers so.
QString usableTableName(const QString& name, const QString& fallback) {
    return name.trimmed().isEmpty() ? fallback : withUnderscores(name, breaksName);
}

/// The value of `key` among the settings, when it is there and of type T.
template <typename T>
void take(const std::vector<DxfParameter>& settings, const char* key, T& target) {
    for (const DxfParameter& setting : settings)
        // The keys are written in UTF-8, as "EinfügeLayer/InsertLayer" is.
        if (setting.key == QString::fromUtf8(key)) {
            if (const T* value = std::get_if<T>(&setting.value))
                target = *value;
            return;
        }
}

}  // namespace

DxfParameters DxfParameters::fromSettings(const std::vector<DxfParameter>& settings) {
    DxfParameters parameters;
    for (const LayerKeys& keys : layerKeys) {
        const std::size_t at = std::size_t(keys.index - firstLayer);
        QString& name = parameters.layerNames[at];
        const QString fallback = name;
        take(settings, keys.name, name);
        name = usableTableName(name, fallback);
        take(settings, keys.pen, parameters.pens[at]);
    }
    // The text style is a table name of the drawing too, and every text names it.
    const QString styleFallback = parameters.styleName;
    take(settings, "SchriftStilname/FaceName", parameters.styleName);
    parameters.styleName = usableTableName(parameters.styleName, styleFallback);
    take(settings, "SchriftDateiname/FilenameCharacterFont", parameters.fontFile);
    take(settings, "SchriftBreitenfaktor/FontWidth", parameters.widthFactor);
    take(settings, "SchriftHoehe1/FontHeight1", parameters.textHeight1);
    take(settings, "SchriftHoehe2/FontHeight2", parameters.textHeight2);
    take(settings, "AnzahlSpalten/NumbersOfColumns", parameters.columns);
    take(settings, "Abstand_X/Distance_X", parameters.distanceX);
    take(settings, "Abstand_Y/Distance_Y", parameters.distanceY);
    take(settings, "RandOben/TopMargin", parameters.topMargin);
    take(settings, "RandUnten/BottomMargin", parameters.bottomMargin);
    take(settings, "EinfügeLayer/InsertLayer", parameters.insertLayer);
    parameters.insertLayer = usableTableName(parameters.insertLayer, QStringLiteral("0"));
    return parameters;
}

DxfContext& koltDxf() {
    static DxfContext context;
    return context;
}

QString DxfContext::DxfKeyword(int index) const {
    if (index >= 0 && index < int(std::size(keywords)))
        return QString::fromLatin1(keywords[index]);
    if (index >= firstLayer && index < firstBlockKind)
        return parameters.layerNames[std::size_t(index - firstLayer)];
    if (index >= firstBlockKind && index < firstBlockKind + int(std::size(blockKindNames)))
        return QString::fromLatin1(blockKindNames[index - firstBlockKind]);
    return {};
}

void DxfContext::DxfWriteKeyword(DxfLines& out, int code, int index) const {
    out.DxfWriteGroup(code, DxfKeyword(index));
}

QString DxfContext::layerName(int index) const {
    // Entities drawn before a list chose a layer go on the drawing's default layer.
    if (index < firstLayer || index >= firstBlockKind)
        return QStringLiteral("0");
    return DxfKeyword(index);
}

void DxfContext::DxfWriteHeader() {
    if (g_DxfMode != 1)
        return;
    g_DxfColumn = 0;
    g_DxfOffsetY = 0;
    g_DxfOffsetX = -parameters.distanceX;
    cellRight_.reset();
    rowBottom_.reset();
    g_DxfScale = exportScale;
    blocks_.clear();
    blockOpen_ = false;
    inserts_ = DxfLines{};
    writeTables();
}

void DxfContext::writeTables() {
    DxfLines& out = tables_;
    out = DxfLines{};
    DxfWriteKeyword(out, 0, section);
    DxfWriteKeyword(out, 2, header);
    DxfWriteKeyword(out, 0, endSection);
    DxfWriteKeyword(out, 0, section);
    DxfWriteKeyword(out, 2, tables);
    DxfWriteKeyword(out, 0, table);
    DxfWriteKeyword(out, 2, layer);
    out.DxfWriteGroupInt(70, declaredLayerCount);
    // Two kinds of entities may share one layer; the table holds it once, with the pen of the first.
    QStringList written;
    for (const int index : layerOrder) {
        const QString name = DxfKeyword(index);
        if (written.contains(name, Qt::CaseInsensitive))
            continue;
        written << name;
        DxfWriteKeyword(out, 0, layer);
        DxfWriteKeyword(out, 2, index);
        out.DxfWriteGroupInt(62, parameters.pens[std::size_t(index - firstLayer)]);
        DxfWriteKeyword(out, 6, continuous);
        out.DxfWriteGroupInt(70, 0);
    }
    DxfWriteKeyword(out, 0, endTable);
    DxfWriteKeyword(out, 0, table);
    out.DxfWriteGroup(2, QStringLiteral("STYLE"));
    out.DxfWriteGroup(100, QStringLiteral("AcDbSymbolTable"));
    out.DxfWriteGroupInt(70, 1);
    out.DxfWriteGroup(0, QStringLiteral("STYLE"));
    out.DxfWriteGroup(100, QStringLiteral("AcDbSymbolTableRecord"));
    out.DxfWriteGroup(100, QStringLiteral("AcDbTextStyleTableRecord"));
    out.DxfWriteGroup(2, parameters.styleName);
    out.DxfWriteGroupInt(70, 0);
    out.DxfWriteGroupDouble(40, 0.0);
    out.DxfWriteGroupDouble(41, parameters.widthFactor);
    out.DxfWriteGroupDouble(50, 0.0);
    out.DxfWriteGroupInt(71, 0);
    out.DxfWriteGroupDouble(42, 0.0875);
    out.DxfWriteGroup(3, parameters.fontFile);
    DxfWriteKeyword(out, 0, endTable);
    DxfWriteKeyword(out, 0, endSection);
}

void DxfContext::DxfBeginBlock(int continueFlag, const QString& segmentName, PageGeometry& page) {
    DxfEndBlockAndInsert();
    if (continueFlag == 0) {
        if (++g_DxfColumn > parameters.columns) {
            g_DxfColumn = 1;
            g_DxfOffsetX = 0;
            g_DxfOffsetY = nextRowY();
            rowBottom_.reset();
        } else {
            g_DxfOffsetX = nextColumnX();
        }
        cellRight_.reset();
        page.g_CurrentY = -parameters.topMargin;
        page.g_PageBottom = parameters.bottomMargin - parameters.distanceY;
        g_DxfInsertY = g_DxfOffsetY * g_DxfScale;
    } else {
        g_DxfInsertY = page.g_CurrentY * g_DxfScale;
    }
    g_DxfInsertX = g_DxfOffsetX * g_DxfScale;

    const int kind = std::clamp(g_DxfBlockKind, 1, int(std::size(blockKindNames)));
    const int number = ++g_DxfBlockCount[std::size_t(kind - 1)];
    QString name = DxfKeyword(firstBlockKind + kind - 1) + QString::number(number);
    if (!segmentName.isEmpty()) {
        name = withUnderscores((name + QLatin1Char('_') + segmentName).left(blockNameLength), fitsNoName);
    }
    g_DxfBlockName = name;

    blocks_.emplace_back();
    blockOpen_ = true;
    DxfLines& out = blocks_.back().lines;
    DxfWriteKeyword(out, 0, block);
    out.DxfWriteGroup(2, name);
    out.DxfWriteGroupInt(70, 0);
    out.DxfWriteGroupDouble(10, g_DxfInsertX);
    out.DxfWriteGroupDouble(20, g_DxfInsertY);
    out.DxfWriteGroupDouble(30, 0.0);
    out.DxfWriteGroup(3, name);
}

int DxfContext::nextColumnX() const {
    const int spaced = g_DxfOffsetX + parameters.distanceX;
    if (!cellRight_ || g_DxfScale <= 0)
        return spaced;
    return std::max(spaced, static_cast<int>(std::ceil(*cellRight_ / g_DxfScale)) + pageGap);
}

int DxfContext::nextRowY() const {
    const int spaced = g_DxfOffsetY - parameters.distanceY;
    if (!rowBottom_ || g_DxfScale <= 0)
        return spaced;
    // A row of pages taller than the distance of the grid's rows would reach into the pages below it: they then
    // start their drawing at the same distance below its lowest line as a wide page's right edge keeps.
    const int lowest = static_cast<int>(std::floor(*rowBottom_ / g_DxfScale));
    const int firstDrawn = spaced - parameters.topMargin;
    return firstDrawn <= lowest ? spaced : lowest - pageGap + parameters.topMargin;
}

void DxfContext::drawnAt(double x, double y) {
    if (!blockOpen_)
        return;
    cellRight_ = std::max(cellRight_.value_or(x), x);
    rowBottom_ = std::min(rowBottom_.value_or(y), y);
}

void DxfContext::DxfEndBlockAndInsert() {
    if (!blockOpen_)
        return;
    blockOpen_ = false;
    DxfWriteKeyword(blocks_.back().lines, 0, endBlock);
    DxfWriteKeyword(inserts_, 0, insert);
    inserts_.DxfWriteGroup(2, g_DxfBlockName);
    inserts_.DxfWriteGroup(8, parameters.insertLayer);
    inserts_.DxfWriteGroupDouble(10, g_DxfInsertX);
    inserts_.DxfWriteGroupDouble(20, g_DxfInsertY);
    inserts_.DxfWriteGroupDouble(30, 0.0);
}

DxfLines& DxfContext::beginEntity(int type) {
    DxfLines& out = blockOpen_ ? blocks_.back().lines : inserts_;
    DxfWriteKeyword(out, 0, type);
    out.DxfWriteGroup(8, layerName(g_DxfLayer));
    return out;
}

void DxfContext::writeText(const QString& content) {
    const QPointF reach = textReach(content);
    drawnAt(reach.x(), reach.y());
    DxfLines& out = beginEntity(text);
    out.DxfWriteGroupDouble(10, g_DxfPointX);
    out.DxfWriteGroupDouble(20, g_DxfPointY);
    out.DxfWriteGroupDouble(40, g_DxfTextHeight);
    out.DxfWriteGroup(1, content);
    out.DxfWriteGroupDouble(50, g_DxfTextAngle);
    out.DxfWriteGroupInt(72, g_DxfHJust);
    out.DxfWriteGroupDouble(11, g_DxfPointX);
    out.DxfWriteGroupDouble(21, g_DxfPointY);
    out.DxfWriteGroupInt(73, g_DxfVJust);
    out.DxfWriteGroup(7, parameters.styleName);
    out.DxfWriteGroupDouble(41, parameters.widthFactor);
}

QPointF DxfContext::textReach(const QString& content) const {
    // The style's characters are as wide as they are high, times its width factor. The text runs from its point
    // along its angle, by its alignment, and stands at most its height to either side of that run.
    const double width = content.size() * g_DxfTextHeight * parameters.widthFactor;
    const double runStart = g_DxfHJust == textCentred ? -width / 2 : g_DxfHJust == textRightAligned ? -width : 0;
    const double radians = g_DxfTextAngle * M_PI / 180.0;
    const QPointF along(std::cos(radians), std::sin(radians));
    const QPointF across(-along.y(), along.x());
    QPointF reach(g_DxfPointX, g_DxfPointY - g_DxfTextHeight);
    for (const double run : {runStart, runStart + width})
        for (const double side : {-g_DxfTextHeight, g_DxfTextHeight}) {
            const QPointF corner = QPointF(g_DxfPointX, g_DxfPointY) + run * along + side * across;
            reach = QPointF(std::max(reach.x(), corner.x()), std::min(reach.y(), corner.y()));
        }
    return reach;
}

void DxfContext::writeLine(double x1, double y1, double x2, double y2) {
    drawnAt(std::max(x1, x2), std::min(y1, y2));
    DxfLines& out = beginEntity(line);
    out.DxfWriteGroupDouble(10, x1);
    out.DxfWriteGroupDouble(20, y1);
    out.DxfWriteGroupDouble(11, x2);
    out.DxfWriteGroupDouble(21, y2);
}

std::vector<QByteArray> DxfContext::fileLines() const {
    DxfLines file = tables_;
    const auto sectionOf = [&](int name, const auto& add) {
        DxfWriteKeyword(file, 0, section);
        DxfWriteKeyword(file, 2, name);
        add();
        DxfWriteKeyword(file, 0, endSection);
    };
    if (!blocks_.empty())
        sectionOf(blocks, [&] {
            for (const Block& each : blocks_)
                file.append(each.lines);
        });
    if (!inserts_.empty())
        sectionOf(entities, [&] { file.append(inserts_); });
    DxfWriteKeyword(file, 0, endOfFile);
    return file.lines();
}
