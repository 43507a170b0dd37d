// Helpers of the summary tables.

#include "export/summary_drawing.h"

#include <algorithm>

#include "document/kolt_doc.h"
#include "export/dxf_context.h"
#include "print/display_list.h"
#include "print/list_columns.h"
#include "print/page_geometry.h"
#include "qvx/report/c_api.h"
#include "reader/numbers.h"

namespace kolt::summary {

namespace {

constexpr int baseLine = 4;

}  // namespace

void startTable(CKoltDoc& doc) {
    doc.m_Drawing.texts.clear();
    doc.m_Drawing.entries.clear();
    doc.m_RecordingSwitch = 1;
    // The tables align their numbers right and their titles centred; without the alignments in the picture
    // every text would stand left-aligned across the frame.
    doc.m_AlignRecording = 1;
    doc.OutputPicture();
    doc.m_Drawing.printSwitch = 0;
}

void newPage(CKoltDoc& doc) {
    qvx_prt_ueber_init();
    doc.ResetDrawingOrigin();
}

void keepBelow(CKoltDoc& doc, int top) {
    doc.m_Drawing.heightRoom = top - koltPage().g_PageBottom;
}

int textMargin() {
    return koltPage().g_CharHeight / 3;
}

int columnWidthFor(int shipped, int characters, int margin) {
    return characters > 0 ? std::max(shipped, widthHolding(characters, printedCharWidth(koltPage())) + margin)
                          : shipped;
}

int centredWidthFor(int shipped, int characters) {
    return characters > 0 ? std::max(shipped, characters * printedCharWidth(koltPage()) + textMargin()) : shipped;
}

int titleWidthFor(const QString& title, int height) {
    return int(title.size()) * charWidthAt(height) + 2 * textMargin();
}

bool drawingDxf() {
    return koltDxf().g_DxfMode == 1;
}

void placeText(CKoltDoc& doc, const QString& text, int x, int y, Align align) {
    doc.SetTextAlignment(int(align), baseLine);
    doc.m_TextBuffer = text;
    doc.DrawText(x, y);
}

void frameLine(CKoltDoc& doc, int x, int top, int bottom) {
    DxfContext& dxf = koltDxf();
    const int layer = dxf.g_DxfLayer;
    dxf.g_DxfLayer = DxfLayer::table;
    doc.SetLineWidth(false);
    doc.PlotTo(PictureEntry::move, x, top);
    doc.PlotTo(PictureEntry::draw, x, bottom);
    dxf.g_DxfLayer = layer;
}

std::vector<const STAB_TYP*> gradeBarTypes(const CKoltDoc& doc, const MATERIAL_TYP& grade, bool matchBaseGrade,
                                           bool allDiameters) {
    QString name = grade.name;
    const QString& mark = doc.m_Options.m_TextNichtBearbeiteteEisen;
    if (matchBaseGrade && !mark.isEmpty())
        name = name.left(int(name.indexOf(mark)));
    std::vector<const STAB_TYP*> types;
    for (const STAB_TYP& type : doc.m_BarTypes) {
        const bool hasLength = type.m_LaengeGerade != 0 || type.m_LaengeGebogen != 0;
        if (type.m_Sorte == name && (type.m_Aktiv & 1) && (hasLength || allDiameters))
            types.push_back(&type);
    }
    return types;
}

void forEachBarGrade(CKoltDoc& doc, int gradeIndex, bool matchBaseGrade, bool allDiameters,
                     const std::function<void(const MATERIAL_TYP&, const std::vector<const STAB_TYP*>&)>& draw) {
    for (int g = 0; g < int(doc.m_SteelGrades.size()); ++g) {
        const MATERIAL_TYP& grade = doc.m_SteelGrades[std::size_t(g)];
        if (grade.kind != 1 || (gradeIndex >= 0 && g != gradeIndex))
            continue;
        // Drawn together after the list, each grade shows the sums its own tables left, not those of the grade
        // that used a shared type last.
        if (gradeIndex < 0)
            doc.TakeBackBarTypeSums(g);
        const std::vector<const STAB_TYP*> types = gradeBarTypes(doc, grade, matchBaseGrade, allDiameters);
        if (!types.empty())
            draw(grade, types);
    }
}

bool anyBarGrade(CKoltDoc& doc, int gradeIndex, bool matchBaseGrade, bool allDiameters) {
    bool found = false;
    forEachBarGrade(doc, gradeIndex, matchBaseGrade, allDiameters,
                    [&](const MATERIAL_TYP&, const std::vector<const STAB_TYP*>&) { found = true; });
    return found;
}

double printedLengthWeight(const CKoltDoc& doc, const STAB_TYP& type, double length) {
    const KoltOptionBlock& options = doc.m_Options;
    const double millimetres = options.m_Millimeter ? 0.001 : 1.0;
    // A length printed in inches is turned back into metres, so that inch mode weighs as metric mode does.
    return kolt::writtenDecimal(type.m_Gewicht) * length / options.m_Einheitenfaktor * millimetres;
}

QString lengthUnit(const CKoltDoc& doc) {
    // The steel lists' texts spell the unit of inch lists so in every language ("g/inch").
    if (doc.m_Options.m_Inch)
        return QStringLiteral("inch");
    return CKoltDoc::listText(doc.m_aSumBendTexts,
                              doc.m_Options.m_Millimeter ? SumBendText::millimetre : SumBendText::metre);
}

}  // namespace kolt::summary
