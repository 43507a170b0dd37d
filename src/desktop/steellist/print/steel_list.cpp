// The printed steel list of a document: running head, page head and free texts, then per steel grade the bar
// schedule, the mesh list, and the spacer and mount-part lists with the closing texts.

#include <cmath>

#include "document/kolt_doc.h"
#include "export/dxf_context.h"
#include "print/core_settings.h"
#include "print/page_geometry.h"
#include "print/print_calls.h"
#include "qvx/q/c_api.h"
#include "qvx/report/c_api.h"
#include "qvx/t/user_dialogs.h"
#include "settings/string_table.h"

using kolt::linesPerPageSetting;
using kolt::charactersPerLineSetting;
using kolt::runningHeadSetting;
using kolt::firstRunningHeadText;
using kolt::endlessPage;

namespace {

/// List kinds of the head and tail text files.
enum ListKind { steelListKind, connectionsKind, meshListKind, spacersKind, mountPartsKind };

/// Texts of the "Language" and "StahlListe/SteelList" sections.
constexpr int projectLabel = 18, withAdditions = 16;
const QString versionMark = QStringLiteral("@V");

bool inDxfExport() {
    return koltDxf().g_DxfMode == 1;
}

}  // namespace

void CKoltDoc::printRunningHead() {
    QStringList lines = m_HeadLines;
    // The running head goes before the list's own head lines, so that none of them is lost (a difference list
    // names the list it subtracts in its only one).
    if (m_Options.m_KopfZeile == 0)
        lines.prepend(runningHeadLine());
    // A list without head lines of its own still has one, empty, running head line.
    if (lines.isEmpty())
        lines << QString();
    for (int at = 0; at < lines.size(); ++at) {
        kolt::prtSetHeadText(firstRunningHeadText + at, lines[at]);
        kolt::countWholeLine(lines[at]);
    }
    qvx_q_set_param(runningHeadSetting, int(lines.size()));
}

QString CKoltDoc::runningHeadLine() const {
    QString line = listText(m_aLanguageTexts, projectLabel) + QStringLiteral(": ") + m_strProjectDbName +
                   QStringLiteral("  ") + m_ProjectTexts[0];
    const int fill = koltPage().g_CharsPerLine - 12 - int(line.size()) - int(m_PlanNumber.size());
    return line + QString(std::max(fill, 0), QLatin1Char(' ')) + QStringLiteral(" / ") + m_PlanNumber;
}

void CKoltDoc::startPage(bool& pageHead, bool& freeTexts) {
    if (!inDxfExport())
        ResetDrawingOrigin();
    PrintPageHead();
    pageHead = true;
    if (!freeTexts) {
        PrintRemarks(1);
        freeTexts = true;
    }
}

QString CKoltDoc::gradeTitle(const QString& grade, bool mesh) const {
    QString title = grade;
    if (mesh)
        ExpandVersionPlaceholder(title);
    else if (const int at = int(title.indexOf(versionMark)); at >= 0)
        // Marks after the additions' own, as that of bars over a length, tell this grade from the others.
        title = title.left(at) + listText(m_aSteelListTexts, withAdditions) + title.mid(at + int(versionMark.size()));
    return title;
}

int CKoltDoc::PrintSteelList() {
    KoltModuleOptions& module = koltModuleOptions();
    const PageGeometry& page = koltPage();
    if (m_Options.m_BewehrungsdatenBVBS == 1) {
        m_aBvbsLines.clear();
        m_BvbsGrades.clear();
        m_BvbsMeshTypes.clear();
    }
    PrepareBarTypeTable();
    m_Options.m_RebuildReport = 0;
    m_Output.steelListText.clear();
    m_SortedMeshTypes.clear();
    m_SupportTypes.clear();
    m_StirrupsCountedGrade = -1;
    if (module.g_StahllisteSpeichern == 1) {
        m_Output.barSchedule.clear();
        qvx_q_set_param(linesPerPageSetting, endlessPage);
    }
    m_Drawing.printSwitch = 1;
    koltPage().g_CurrentY = 0;
    kolt::startLineCount();
    m_Output.channelA = 1;
    m_Output.channelB = 0;
    bool pageHead = false, freeTexts = false;
    printRunningHead();
    ClearAllBarTypeSums();
    // Each grade whose list prints takes the list's total; one whose list is switched off weighs its positions, as
    // after reading, not what a print before left.
    SumWeightsBySteelGrade();
    SortMeshTypes();

    if (m_Options.m_Stahlliste && !m_BarPositions.empty())
        printBarSchedule(pageHead, freeTexts);
    if (module.g_StahllisteSpeichern == 1) {
        qvx_q_set_param(linesPerPageSetting, page.g_LinesPerPage);
        qvx_q_set_param(charactersPerLineSetting, page.g_CharsPerLine);
        module.g_StahllisteSpeichern = -1;
    }
    if (module.g_MattenlisteSpeichern == 1) {
        m_Output.meshList.clear();
        qvx_q_set_param(linesPerPageSetting, endlessPage);
    }
    if (m_Options.m_Mattenliste && !m_MeshPositions.empty())
        printMeshList(pageHead, freeTexts);
    printSpacerList(pageHead);
    if (module.g_MattenlisteSpeichern == 1) {
        qvx_q_set_param(linesPerPageSetting, page.g_LinesPerPage);
        qvx_q_set_param(charactersPerLineSetting, page.g_CharsPerLine);
        module.g_MattenlisteSpeichern = -1;
    }
    m_Output.channelB = 0;
    if (!m_MountParts.empty()) {
        if (m_Options.m_NeueSeiteML == 1 || !pageHead)
            startPage(pageHead, freeTexts);
        PrintTextFile(false, m_aListHeadFile[mountPartsKind]);
        PrintMountParts(m_PlanMultiplier, m_MountParts);
        PrintTextFile(false, m_aListTailFile[mountPartsKind]);
    } else if (m_Spacers.empty() && m_MeshPositions.empty() && m_BarPositions.empty()) {
        PrintPageHead();
    }
    kolt::clearHeadings();
    PrintRemarks(2);
    m_Output.channelA = 0;
    m_Drawing.printSwitch = 0;
    sayWhereThePageCuts();
    return 1;
}

void CKoltDoc::sayWhereThePageCuts() const {
    // The page cuts every line at its edge, figures too; on small paper the tables' weights and totals would be
    // shown cut without a word.
    // A list printed before any page was measured (no printer set up) has no width to be cut at.
    const int characters = koltPage().g_CharsPerLine;
    if (inDxfExport() || characters <= 0 || kolt::widestLine() <= characters)
        return;
    constexpr int linesCutAtPageEdgeText = 158;
    qvx_t_userDialogs().message(
        koltMessage(linesCutAtPageEdgeText, QString::number(characters), QString::number(kolt::widestLine())),
        QVX_T_UserDialogs::Ok);
}

void CKoltDoc::printBarSchedule(bool& pageHead, bool& freeTexts) {
    const KoltModuleOptions& module = koltModuleOptions();
    m_Options.m_Millimeter = m_Options.barMillimetres();
    const double unitFactor = m_Options.m_Millimeter ? 0.001 : 1.0;
    int connections = 0;
    for (int g = 0; g < int(m_SteelGrades.size()); ++g) {
        const MATERIAL_TYP& grade = m_SteelGrades[std::size_t(g)];
        if (grade.kind != 1)
            continue;
        if (grade.name.contains(versionMark))
            connections = 1;
        m_Output.channelB = 0;
        if (m_Options.m_NeueSeiteML == 1 || !pageHead) {
            startPage(pageHead, freeTexts);
            kolt::clearHeadings();
        }
        PrintTextFile(false, m_aListHeadFile[steelListKind]);
        kolt::clearHeadings();
        if (!m_DimensionTexts.isEmpty()) {
            qvx_prt_nl(0);
            for (const QString& text : m_DimensionTexts) {
                kolt::prtText(0, QStringLiteral("<b>") + text + QStringLiteral("</b>"));
                kolt::endLine();
            }
            qvx_prt_nl(0);
        }
        kolt::clearHeadings();
        if (module.g_StahllisteSpeichern == 1)
            m_Output.channelB = 1;
        // The tables find the grade's positions by its name as read; their titles show it as printed.
        const QString& positions = grade.name;
        bool remarks = false;
        const int form = m_Options.m_DruckformStab;
        if (form < 2)
            PrintBarTablesPerDiameter(positions, unitFactor, connections, g, remarks);
        int columns = 0;
        if (form == 0 || form == 2)
            columns = PrintBarTableByDiameterColumns(positions, unitFactor, connections, g, remarks);
        if (columns != 1 && (form == 3 || form == 0 || columns == 2))
            PrintBarTableSingle(positions, unitFactor, connections, g, remarks);
        // The summary tables of every grade drawn after the whole list, as the DXF drawing has them, show these.
        KeepBarTypeSums(g);
        if (columns == 1)
            continue;
        if (m_Options.m_TabBearbeiteteEisen == 1)
            PrintProcessedBarsTable(positions);
        printSummaryTables(g);
        if (remarks && m_Options.m_BemerkungInStahlliste == 1)
            printRemarksBlock(ColumnTable::steelListComments, m_BarPositions, positions);
        PrintTextFile(false, m_aListTailFile[steelListKind]);
        if (connections)
            printConnectingElements(positions);
    }
    m_Output.channelB = -m_Output.channelB;
}

void CKoltDoc::writeFlatMeshRecords(const QString& grade) {
    for (const SM_POS& position : m_MeshPositions) {
        if (position.gradeText == grade && position.shapeIndex == kolt::none)
            WriteBvbsRecord(position, nullptr);
    }
}

QString CKoltDoc::segmentHeading() const {
    if (m_SegmentName.isEmpty())
        return {};
    return listText(m_aLanguageTexts, LanguageText::component) + QStringLiteral(": ") + m_SegmentName;
}

void CKoltDoc::printSummaryTables(int gradeIndex) {
    const KoltModuleOptions& module = koltModuleOptions();
    const QString segment = segmentHeading();
    if (module.g_SummeBiegeListe & 1) {
        OutputSummaryBendingList(segment, gradeIndex);
        m_Drawing.printSwitch = 1;
    }
    if (module.g_SummeBiegeListe2 & 1) {
        // The weight table's title names no grade of its own.
        const QString grade = gradeTitle(m_SteelGrades[std::size_t(gradeIndex)].name, false);
        OutputWeightTable(segment.isEmpty() ? grade : grade + QStringLiteral("   ") + segment, gradeIndex);
        m_Drawing.printSwitch = 1;
    }
}

void CKoltDoc::printMeshList(bool& pageHead, bool& freeTexts) {
    const KoltModuleOptions& module = koltModuleOptions();
    m_Options.m_Millimeter = m_Options.meshMillimetres();
    const double unitFactor = m_Options.m_Millimeter ? 0.001 : 1.0;
    for (int g = 0; g < int(m_SteelGrades.size()); ++g) {
        const MATERIAL_TYP& grade = m_SteelGrades[std::size_t(g)];
        if (grade.kind != 2)
            continue;
        m_Output.channelB = 0;
        if (m_Options.m_NeueSeiteML == 1 || !pageHead) {
            kolt::clearHeadings();
            startPage(pageHead, freeTexts);
        }
        PrintTextFile(false, m_aListHeadFile[meshListKind]);
        kolt::clearHeadings();
        if (module.g_MattenlisteSpeichern == 1)
            m_Output.channelB = 2;
        const QString& name = grade.name;
        bool remarks = false, bent = false, twiceBent = false;
        const int form = m_Options.m_DruckformMatte;
        if (form < 2)
            PrintMeshTablesPerType(name, unitFactor, g, remarks, bent, twiceBent);
        int columns = 0;
        if (form == 0 || form == 2) {
            columns = PrintMeshTableByTypeColumns(name, unitFactor, g, remarks, bent, twiceBent);
            if (columns == 1)
                continue;
        }
        if (form == 3 || form == 0 || columns == 2)
            PrintMeshTableSingle(name, unitFactor, g, remarks, bent, twiceBent);
        if (remarks && m_Options.m_BemerkungInStahlliste == 1)
            printRemarksBlock(ColumnTable::meshListComments, m_MeshPositions, name);
        PrintTextFile(false, m_aListTailFile[meshListKind]);
        writeFlatMeshRecords(name);
        if (m_Options.m_MattenBruttoGewicht & 1) {
            TakeMeshCountsOfGrade(g);
            DrawListTable(false, g);
        }
    }
    m_Output.channelB = -m_Output.channelB;
}
