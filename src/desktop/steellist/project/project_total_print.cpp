// Printing a project total: a row per plan or segment with its bar, mesh and spacer weights, the totals per
// steel grade, then the mount parts and the connecting elements.

#include "document/kolt_doc.h"
#include "plugin/kolt_globals.h"
#include "print/core_settings.h"
#include "print/page_geometry.h"
#include "print/print_calls.h"
#include "print/text_cells.h"
#include "qvx/project/record_fields.h"
#include "qvx/q/c_api.h"
#include "reader/numbers.h"
#include "reader/shell_sort.h"
#include "settings/text_groups.h"

using namespace kolt;

namespace {

// Positions in m_aLanguageTexts, the general text list; the labels that belong to this table alone
// come from m_aSumProjTexts instead.
constexpr int clientLabel = 5, stagesNote = 13, projectLabel = 18;
// Positions in m_aSumProjTexts. The name of a group is read at firstGroupName + group, so entries
// 3, 4 and 5 must stay in the order of Group. titleText also picks the title out of
// m_aConnElemTexts.
constexpr int titleText = 0, firstGroupName = 3, totalText = 7;
constexpr int runningHeadLimit = 55;
constexpr int planColumn = 0, componentColumn = 1;
/// Records of the connecting-element columns, by their captions.
constexpr int connNumber = 1, connType = 2, connMaterial = 3, connOrder = 4, connText = 5;
// Tested before an entry starts, not for each of its lines, so a plan with many weights can still
// need more lines than this.
constexpr int freeLinesForARow = 4;
// The order carries meaning: the values index the per-group arrays and m_SumProjColumns, are added
// to firstGroupName to find a name, and plus one become the kind stored with a grade total.
// Spacers must stay the last printed group, because the wide form leaves their missing cells
// unfilled.
enum Group { bars, meshes, spacers, groupCount };

// Only 300 and 350 are told apart; any other kind counts as bars, so a new kind would land in the
// bar column unless it is added here.
Group groupOf(int kind) {
    return kind == 300 ? meshes : kind == 350 ? spacers : bars;
}

void printLine(const QString& text) {
    prtText(0, text);
    endLine();
}

// A negative count gives an empty string, so callers may pass a computed width without checking
// it.
QString blanks(int count) {
    return QString(std::max(count, 0), QLatin1Char(' '));
}

/// The width of a plan cell that holds the copies of every row of `rows` whole, with the blank after them.
int copiesWidth(const std::vector<INDEX_2001c>& rows) {
    // With 3 and 12 copies the longest text is "(*12)", 5 characters, and the result is 6. Without
    // rows the result is 1, the blank alone.
    int widest = 0;
    for (const INDEX_2001c& row : rows)
        widest = std::max(widest, int(QStringLiteral("(*%1)").arg(row.copies).size()));
    return widest + 1;
}

/// The width of a plan cell that holds every row of `rows` whole, its name and copies, with the blank after them.
int plansWidth(const std::vector<INDEX_2001c>& rows) {
    int widest = 0;
    for (const INDEX_2001c& row : rows)
        widest = std::max(widest, shownWidth(row.name + QStringLiteral("(*%1)").arg(row.copies)));
    return widest + 1;
}

/// The plan column's width in the language files the string table makes: its caption's place in the group.
int shippedPlanWidth() {
    // Index of the plan caption within the entries of its section; it has to follow the order of
    // that group in the string table.
    constexpr int planCaption = 1;
    for (const TextGroup& group : textGroups())
        if (QLatin1String(group.section) == QLatin1String("SumProjListe"))
            return std::abs(group.entries[planCaption].width);
    // Without the section the result is 0, which drops out of the maximum in projectTotalLayout
    // and leaves the caption and the copies to decide the width.
    return 0;
}

/// The plan's cell of `width` characters, the last a blank: its name and "(*copies)" in `format`. A name too
/// long for the column is cut so that its copies still show.
QString planCell(const QString& name, int copies, const QString& format, int width) {
    if (width <= 0)
        return {};
    const QString copiesText = QStringLiteral("(*%1)").arg(copies);
    // One character is kept for the closing blank. For a width of 12 and "(*3)" the name gets 12 -
    // 1 - 4 = 7 characters; when nothing is left for it, the cell shows the copies alone.
    const int room = width - 1 - int(copiesText.size());
    const QString shownName = room > 0 ? withinColumns(name, room) : QString();
    // The format may make the text longer than the cell, so it is cut again after formatting and
    // only then padded to the full width.
    QString cell = paddedCell(withinColumns(formattedText(shownName + copiesText, format), width), width, true);
    // The last character is overwritten even when the text fills the cell, which keeps the
    // component text that follows from touching the copies.
    if (!cell.isEmpty())
        cell[cell.size() - 1] = QLatin1Char(' ');
    return cell;
}

/// The material as the list shows it: the "@" of a processed grade's "@V" becomes a blank.
QString shownMaterial(QString material) {
    // Only the "@" is replaced and the "V" stays, so "B500@V" shows as "B500 V" and keeps its
    // length. A text that begins with "@V" is left as it is.
    const int at = material.indexOf(QLatin1String("@V"));
    if (at > 0)
        material[at] = QLatin1Char(' ');
    return material;
}

}  // namespace

/// The texts of one printed entry, per column.
struct CKoltDoc::ProjectTotalCells {
    QString plan;
    QStringList components;
    // values and materials run in parallel within a group: entry n of one belongs to entry n of
    // the other. Spacers get no materials, so readers use value(n), which returns an empty string
    // beyond the end.
    std::array<QStringList, groupCount> values;
    std::array<QStringList, groupCount> materials;
};

/// Widths and formats of the printed project total; a narrow list shares one number and one text format.
struct CKoltDoc::ProjectTotalLayout {
    // Decides between printWideEntry and printNarrowEntry, and also whether the heading and the
    // grade totals show the groups side by side.
    bool wide = false;
    int planWidth = 0;
    int componentWidth = 0;
    std::array<int, groupCount> numberWidth{};
    std::array<int, groupCount> textWidth{};
    std::array<QString, groupCount> numberFormat;
    std::array<QString, groupCount> textFormat;

    int groupWidth(int group) const { return numberWidth[group] + textWidth[group]; }
    // Length of the "=" rules around the grade totals. In the narrow form the groups stand below
    // each other, so only the plan and component columns count.
    int listWidth() const {
        int width = planWidth + componentWidth;
        if (wide)
            for (int group = 0; group < groupCount; ++group) width += groupWidth(group);
        return width;
    }
};

// Rows are keyed by kind and name together, so the same grade in bars and in meshes gives two
// totals. New keys are appended, which means the totals print in the order in which the sorted
// plans first used them. An include of 0 leaves the list untouched.
void CKoltDoc::AddToGradeTotals(int kind, double value, const QString& name, int include) {
    if (include == 0)
        return;
    const auto row = std::find_if(m_ProjectSteelGrades.begin(), m_ProjectSteelGrades.end(),
                                  [&](const MATERIAL_TYP& grade) { return grade.kind == kind && grade.name == name; });
    if (row != m_ProjectSteelGrades.end())
        row->weight += value;
    else
        m_ProjectSteelGrades.push_back(MATERIAL_TYP{name, kind, value, 0});
}

CKoltDoc::ProjectTotalLayout CKoltDoc::projectTotalLayout() const {
    const auto& records = m_Columns[int(ColumnTable::projectSummary)].records;
    ProjectTotalLayout layout;
    // A caption narrower than the copies would cut "(*12)" to "(*1": the column widens to hold them. One narrower
    // than the shipped column, or none at all, would cut the names away: the column shows as much of them as the
    // shipped one does, and is no wider than they need.
    const int leastWidth = std::min(plansWidth(m_ProjectIndex), shippedPlanWidth());
    // The largest of three needs wins. With a caption of 4, copies that need 6, names that need 15
    // and a shipped width of 10, leastWidth is 10 and so is the column.
    layout.planWidth = std::max({records[planColumn].width, copiesWidth(m_ProjectIndex), leastWidth});
    layout.componentWidth = records[componentColumn].width;
    // The component column's widthCopy counts towards the room needed here, though it is not part
    // of listWidth.
    int needed = layout.planWidth + records[componentColumn].width + records[componentColumn].widthCopy;
    for (int group = 0; group < groupCount; ++group) {
        const SumProjColumn& column = m_SumProjColumns[std::size_t(group)];
        layout.numberWidth[group] = column.columnWidth;
        layout.textWidth[group] = column.textWidth;
        layout.numberFormat[group] = column.numberFormat;
        layout.textFormat[group] = column.textFormat;
        needed += column.columnWidth + column.textWidth;
    }
    // A page exactly as wide as the sum still takes the wide form. The per-group formats set above
    // are then final; the narrow form overwrites them below.
    layout.wide = koltPage().g_CharsPerLine >= needed;
    if (layout.wide)
        return layout;
    const auto& bar = m_SumProjColumns[bars];
    const auto& mesh = m_SumProjColumns[meshes];
    const auto& spacer = m_SumProjColumns[spacers];
    // The narrow list takes the number format of the widest number column. Ties go to the earlier
    // group: with widths 8, 10 and 10 the mesh format is used, because the spacers must be wider
    // than both others.
    QString number = mesh.columnWidth > bar.columnWidth ? mesh.numberFormat : bar.numberFormat;
    if (spacer.columnWidth > bar.columnWidth && spacer.columnWidth > mesh.columnWidth)
        number = spacer.numberFormat;
    QString text = bar.textFormat;
    int textWidth = bar.textWidth;
    if (mesh.columnWidth > textWidth) {
        text = mesh.textFormat;
        textWidth = mesh.textWidth;
    }
    if (spacer.columnWidth > textWidth)
        text = spacer.textFormat;
    // All groups now share one format, so their values line up below each other. The widths per
    // group stay as they were.
    layout.numberFormat.fill(number);
    layout.textFormat.fill(text);
    return layout;
}

// Sets up the run, prints the list and puts the state back. The two running heads are built first,
// set for the page and also counted as lines, and channelA is 2 only while the list prints.
// Without a current project file the list is skipped, but the cleanup and the closing check still
// run.
void CKoltDoc::PrintProjectTotal() {
    m_RecordingSwitch = 1;
    startLineCount();
    const QString project = listText(m_aLanguageTexts, projectLabel) + QStringLiteral(": ") + m_ProjectNumber +
                            QStringLiteral("  ") + qvx::project::cut(m_ProjectTexts[0], runningHeadLimit);
    const QString client = listText(m_aLanguageTexts, clientLabel) + QStringLiteral(": ") +
                           qvx::project::cut(m_OwnerTexts[0], runningHeadLimit);
    prtSetHeadText(firstRunningHeadText, project);
    prtSetHeadText(firstRunningHeadText + 1, client);
    countWholeLine(project);
    countWholeLine(client);
    qvx_q_set_param(runningHeadSetting, 2);
    m_Output.projectTotalText.clear();
    m_Output.channelA = 2;
    if (!QVX_KoltGlobals::instance()->currentProjectFile.isEmpty())
        printProjectTotalList();
    clearHeadings();
    m_Output.channelA = 0;
    ResetDrawingOrigin();
    // Even its narrow form needs more than the smallest paper's lines hold, and the page cuts the weights there.
    sayWhereThePageCuts();
}

// The order of calls matters: the grade totals are emptied first, filled by printProjectTotalEntry
// as a side effect of printing the plans, and printed only after the last plan. The layout is
// computed once, so the heading, the rows and the totals share the same widths and formats.
void CKoltDoc::printProjectTotalList() {
    qvx_q_set_param(nameTextsSetting, 1);
    koltPage().g_CurrentY = 0;
    m_ProjectSteelGrades.clear();
    clearHeadings();
    ResetDrawingOrigin();
    clearHeadings();
    const ProjectTotalLayout layout = projectTotalLayout();
    printProjectTotalHeading(layout);
    // The sort works on m_ProjectIndex itself, not on a copy, so the chosen order remains after
    // printing.
    if (m_SortProjects == 1)
        shellSort(m_ProjectIndex, [](const INDEX_2001c& a, const INDEX_2001c& b) { return a.sortKey > b.sortKey; });
    else
        shellSort(m_ProjectIndex, [](const INDEX_2001c& a, const INDEX_2001c& b) { return a.firstRow > b.firstRow; });
    // Raised by the first entry that prints a starred weight and never lowered again, so the note
    // explaining the star appears once, after the totals.
    bool starred = false;
    for (const INDEX_2001c& row : m_ProjectIndex) {
        // Checked before the entry begins, so that its first lines are not split from the plan
        // name at the foot of a page.
        if (freeLines() < freeLinesForARow)
            ResetDrawingOrigin();
        printProjectTotalEntry(layout, row, starred);
    }
    printGradeTotals(layout);
    if (starred)
        printLine(listText(m_aLanguageTexts, stagesNote));
    PrintMountParts(1, m_MountParts);
    printProjectConnectors();
}

void CKoltDoc::printProjectTotalHeading(const ProjectTotalLayout& layout) {
    const ColumnGroup& columns = m_Columns[int(ColumnTable::projectSummary)];
    prtUeberText(0, listText(m_aSumProjTexts, titleText), 0, titleAttribute);
    endHeading();
    // Takes pointers to members so that one body prints both caption lines. Two are needed because
    // the plan and component captions live in ColumnRecord and the group captions in
    // SumProjColumn.
    const auto captionLine = [&](QString ColumnRecord::*line, QString SumProjColumn::*groupLine) {
        // The plan column can be wider than its caption, so the caption is padded to the width in
        // use; otherwise the captions after it would stand left of their columns.
        prtUeberText(0, (columns.records[planColumn].*line).leftJustified(layout.planWidth));
        prtUeberText(0, columns.records[componentColumn].*line);
        if (layout.wide) {
            for (int group = 0; group < groupCount; ++group) {
                prtUeberText(0, m_SumProjColumns[std::size_t(group)].*groupLine);
                // The group caption stands over the weights; the blanks cover the material text
                // printed beside them. The narrow form has no group captions and names the group
                // in each weight line instead.
                headingBlanks(layout.textWidth[group]);
            }
        }
        endHeading();
    };
    captionLine(&ColumnRecord::firstLine, &SumProjColumn::firstLine);
    if (columns.twoLines)
        captionLine(&ColumnRecord::secondLine, &SumProjColumn::secondLine);
}

// Gathers the texts of one plan or segment, adds its weights to the grade totals and hands the
// cells to the wide or narrow printer. The totals are updated here, so each row must pass through
// exactly once per list.
void CKoltDoc::printProjectTotalEntry(const ProjectTotalLayout& layout, const INDEX_2001c& row, bool& starred) {
    const auto& records = m_Columns[int(ColumnTable::projectSummary)].records;
    ProjectTotalCells cells;
    cells.plan = planCell(row.name, row.copies, records[planColumn].format, layout.planWidth);
    // A segment is marked by "--" and its name padded to 9 characters, so "S1" becomes "--S1"
    // followed by 7 blanks.
    const QString line1 = row.segment ? QStringLiteral("--") + row.line1.leftJustified(9) : row.line1;
    cells.components << formattedText(line1, records[componentColumn].format);
    if (!row.line2.isEmpty())
        cells.components << formattedText(row.line2, records[componentColumn].format);
    // A negative firstRow ends the loop at once: the entry then prints its name and components
    // without weights.
    for (int at = row.firstRow; at >= 0 && at < row.firstRow + row.rowCount; ++at) {
        const BEWEHRUNG& reinforcement = m_Reinforcement[std::size_t(at)];
        const Group group = groupOf(reinforcement.kind);
        // Halves rounded up as the lists print them: 1.450 kg lies a hair below its half in binary.
        const QString value = printedHalfUp(reinforcement.count * reinforcement.weight,
                                            layout.numberFormat[group].toStdString()) +
                              (reinforcement.totalsFlag ? QStringLiteral(" ") : QStringLiteral("*"));
        // A totalsFlag of 0 has three effects that belong together: the star behind the weight,
        // the note below the list, and the weight staying out of the grade totals.
        starred = starred || !reinforcement.totalsFlag;
        cells.values[group] << value;
        // Spacers are summed under their column caption rather than their material, so they all
        // fall into a single total.
        const QString name = group == spacers ? m_SumProjColumns[spacers].firstLine : reinforcement.material;
        if (group != spacers)
            cells.materials[group] << formattedText(shownMaterial(reinforcement.material), layout.textFormat[group]);
        // The weight is read back from the printed text, so the totals add the rounded figures a
        // reader sees. With one decimal, two rows of 1.45 print as 1.5 each and add 3.0, not 2.9.
        // The stored kind is the group plus one, which printGradeTotals takes off again.
        AddToGradeTotals(group + 1, leadingDouble(value), name, reinforcement.totalsFlag);
    }
    if (layout.wide)
        printWideEntry(layout, cells);
    else
        printNarrowEntry(layout, cells);
}

void CKoltDoc::printNarrowEntry(const ProjectTotalLayout& layout, const ProjectTotalCells& cells) {
    printLine(cells.plan + cells.components.value(0));
    if (cells.components.size() > 1)
        printLine(blanks(layout.planWidth) + cells.components[1]);
    for (int group = 0; group < groupCount; ++group) {
        // Each weight gets a line of its own, led by its group name, since there is no column
        // caption to tell bars, meshes and spacers apart.
        for (int at = 0; at < cells.values[group].size(); ++at)
            printLine(blanks(layout.planWidth) + listText(m_aSumProjTexts, firstGroupName + group) +
                      cells.values[group][at] + cells.materials[group].value(at));
    }
}

void CKoltDoc::printWideEntry(const ProjectTotalLayout& layout, const ProjectTotalCells& cells) {
    // The tallest column sets the number of lines: two component lines, three bars and one mesh
    // give three lines. At least one is printed, so a plan without weights still appears.
    int lines = std::max(1, int(cells.components.size()));
    for (const QStringList& values : cells.values) lines = std::max(lines, int(values.size()));
    for (int j = 0; j < lines; ++j) {
        QString line = j == 0 ? cells.plan : blanks(layout.planWidth);
        line += j < cells.components.size() ? cells.components[j] : blanks(layout.componentWidth);
        for (int group = 0; group < groupCount; ++group) {
            if (j < cells.values[group].size())
                line += cells.values[group][j] + cells.materials[group].value(j);
            else if (group != spacers)
                line += blanks(layout.groupWidth(group));
        }
        printLine(line);
    }
}

void CKoltDoc::printGradeTotals(const ProjectTotalLayout& layout) {
    if (m_ProjectSteelGrades.empty())
        return;
    clearHeadings();
    const QString rule(layout.listWidth(), QLatin1Char('='));
    printLine(rule);
    std::array<QStringList, groupCount> totals;
    for (const MATERIAL_TYP& grade : m_ProjectSteelGrades) {
        // Turns the stored kind 1 to 3 back into group 0 to 2; the clamp keeps any other kind
        // inside the arrays.
        const int group = std::clamp(grade.kind - 1, 0, groupCount - 1);
        // The blank takes the place of the star or blank behind a row's weight, so totals and rows
        // line up.
        QString text = printedHalfUp(grade.weight, layout.numberFormat[group].toStdString()) + QLatin1Char(' ');
        if (group != spacers)
            text += formattedText(grade.name, layout.textFormat[group]);
        totals[group] << text;
    }
    const QString total = listText(m_aSumProjTexts, totalText);
    if (layout.wide) {
        int lines = 0;
        for (const QStringList& texts : totals) lines = std::max(lines, int(texts.size()));
        for (int j = 0; j < lines; ++j) {
            // The total label stands on the first line only; later lines get blanks of the same
            // width, so further grades stay under their group.
            QString line = (j == 0 ? total : QString()).leftJustified(layout.planWidth + layout.componentWidth);
            for (int group = 0; group < groupCount; ++group) {
                if (j < totals[group].size())
                    line += totals[group][j];
                else if (group != spacers)
                    line += blanks(layout.groupWidth(group));
            }
            printLine(line);
        }
    } else {
        for (int group = 0; group < groupCount; ++group) {
            const QString name = listText(m_aSumProjTexts, firstGroupName + group);
            for (int j = 0; j < totals[group].size(); ++j) {
                // The group name is printed once per group. Its further grades are indented by the
                // plan width plus the length of that name, which puts their weights below the
                // first.
                const QString head = j == 0 ? total.leftJustified(layout.planWidth) + name
                                            : blanks(layout.planWidth + int(name.size()));
                printLine(head + totals[group][j]);
            }
        }
    }
    printLine(rule);
}

void CKoltDoc::printProjectConnectors() {
    if (m_Connectors.empty())
        return;
    const ColumnGroup& group = m_Columns[int(ColumnTable::connectingElements)];
    const auto col = [&](int index) -> const ColumnRecord& { return group.records[std::size_t(index)]; };
    clearHeadings();
    prtUeberText(0, listText(m_aConnElemTexts, titleText), 0, titleAttribute);
    endHeading();
    const auto captionLine = [&](QString ColumnRecord::*line) {
        prtUeberText(0, col(connNumber).*line);
        // Matches the two blanks printed after the count in the rows below; both must change
        // together.
        headingBlanks(2);
        // The printing order differs from the record numbers: the description comes before the
        // material. The rows below must join their cells in this same order.
        for (const int c : {connType, connText, connMaterial, connOrder}) prtUeberText(0, col(c).*line);
        endHeading();
    };
    captionLine(&ColumnRecord::firstLine);
    if (group.twoLines)
        captionLine(&ColumnRecord::secondLine);
    for (const VERB_ELEM& element : m_Connectors) {
        // The stored position is the kind letter, "_", the diameter, the material and the description.
        const int material = element.material.isEmpty() ? -1 : int(element.key.indexOf(element.material));
        // The part before the material is shown, because material and description have columns of
        // their own: "K_12B500" with material "B500" gives "K_12". If the material is empty or not
        // found in the key, the whole key is shown. The empty case is tested apart because a
        // search for an empty text succeeds at 0 and would leave nothing.
        const QString position = material < 0 ? element.key : element.key.left(material);
        printLine(formattedNumber(element.count, col(connNumber).format) + QStringLiteral("  ") +
                  formattedText(position, col(connType).format) +
                  formattedText(element.description, col(connText).format) +
                  formattedText(element.material, col(connMaterial).format) +
                  formattedText(element.orderNumber, col(connOrder).format));
    }
}
