// The page head that every list of the module prints at the top of a new page, and the free texts of the
// steel list.

#include "document/kolt_doc.h"
#include "export/dxf_context.h"
#include "print/list_columns.h"
#include "print/page_geometry.h"
#include "print/print_calls.h"
#include "qvx/report/c_api.h"

namespace {

/// Texts of the "Language" section.
constexpr int titleLabel = 3, contentLabel = 4, clientLabel = 5, planLabel = 6, dateLabel = 7, componentLabel = 8,
              headTitle = 17;
/// The entries of the page-head order.
enum HeadItem { projectLines, componentLines, clientLines, planLine, dateLine, segmentLine, nothing, blankLine };

// The nine lines of the head are picked by index: 0 to 5 are three pairs, 6 to 8 stand alone. A
// line inserted among them shifts the indices that the switch and the plan index rely on.
struct HeadLine {
    QString label;
    QString text;
};

// This limits the blanks after a label, not the label. With a longest label of 20 characters, a
// line without a label gets 16 blanks instead of 21, and its colon stands further left than the
// others.
constexpr int longestLabelFill = 16;

}  // namespace

int CKoltDoc::PrintPageHead() {
    qvx_prt_eject(10);
    // The entry carries the same 1, 1 that the two members take next, so the recorded entries and
    // the current alignment agree.
    if (m_AlignRecording)
        m_Drawing.entries.push_back({PictureEntry::alignment, 1, 1, QString()});
    m_AlignHorizontal = 1;
    m_AlignVertical = 1;
    if (DxfContext& dxf = koltDxf(); dxf.g_DxfMode == 1) {
        dxf.g_DxfHJust = 0;
        dxf.g_DxfVJust = 3;
    }
    const auto label = [&](int key) { return listText(m_aLanguageTexts, key); };
    std::vector<HeadLine> lines{{label(titleLabel), m_ProjectTexts[0]},     {QString(), m_ProjectTexts[1]},
                                {label(contentLabel), m_ComponentTexts[0]}, {QString(), m_ComponentTexts[1]},
                                {label(clientLabel), m_OwnerTexts[0]},      {QString(), m_OwnerTexts[1]},
                                {label(planLabel), m_PlanNumber},           {label(dateLabel), m_Date},
                                {label(componentLabel), m_SegmentName}};
    int longest = 0;
    // A line without text loses its label here, so that a long label that is not printed does not
    // push the colons to the right.
    for (HeadLine& line : lines) {
        if (line.text.isEmpty())
            line.label.clear();
        else
            longest = std::max(longest, int(line.label.size()));
    }
    for (HeadLine& line : lines) {
        // With a longest label of 9, a label of 5 gets 5 blanks and one of 9 gets 1, so both
        // colons follow the tenth character. The second line of a pair has no label and gets 10.
        const int fill = std::min(longest + 1 - int(line.label.size()), longestLabelFill);
        line.label += QString(std::max(fill, 0), QLatin1Char(' ')) + QStringLiteral(": ");
    }
    // Appended only after the empty texts were sorted out, because the blank alone makes this text
    // non-empty. For the same reason the plan line below is tested by m_PlanNumber and not by its
    // text.
    lines[6].text += QLatin1Char(' ') + m_PlanIndexText;

    PageGeometry& page = koltPage();
    kolt::clearHeadings();
    kolt::prtUeberText(0, listText(m_aLanguageTexts, headTitle), 0, kolt::titleAttribute);
    kolt::endHeading();
    // The print calls do not move the drawing position, so it is lowered here by hand. The title
    // line takes two line heights.
    page.g_CurrentY -= 2 * page.g_LineHeight;
    const auto print = [&](const HeadLine& line) {
        kolt::prtText(0, line.label + line.text);
        kolt::endLine();
        page.g_CurrentY -= page.g_LineHeight;
    };
    const auto printPair = [&](std::size_t first) {
        for (const std::size_t at : {first, first + 1})
            if (!lines[at].text.isEmpty())
                print(lines[at]);
    };
    // The stored count may exceed the entries there are; the smaller of both bounds the loop, and
    // a count of 0 or less prints no lines.
    const int items = std::min(m_PosPlanTextAnzahl, int(m_PosPlanText.size()));
    for (int at = 0; at < items; ++at) {
        switch (m_PosPlanText[std::size_t(at)]) {
        case projectLines: printPair(0); break;
        case componentLines: printPair(2); break;
        case clientLines: printPair(4); break;
        case planLine:
            if (!m_PlanNumber.isEmpty())
                print(lines[6]);
            break;
        case dateLine:
            if (!m_Date.isEmpty())
                print(lines[7]);
            break;
        case segmentLine:
            if (!m_SegmentName.isEmpty())
                print(lines[8]);
            break;
        // This line goes to print directly, without the fill and colon that the labelled lines got
        // above.
        case blankLine: print({QStringLiteral("   "), QString()}); break;
        default: break;
        }
    }
    // The title was a heading line, which would be repeated atop the pages that follow; clearing
    // the set keeps it to this page.
    kolt::clearHeadings();
    page.g_CurrentY -= page.g_LineHeight;
    return 1;
}

int CKoltDoc::PrintRemarks(int kind) {
    PageGeometry& page = koltPage();
    // Each line moves the drawing position down as the page head's do, so that the lists after the remarks reckon
    // their room on the page below them.
    const auto print = [&](const QString& line) {
        kolt::prtText(0, line);
        kolt::endLine();
        page.g_CurrentY -= page.g_LineHeight;
    };
    bool first = true;
    for (const TXA_TXE& text : m_Texts) {
        if (text.kind != kind)
            continue;
        // The blank line ahead of the remarks is printed only once a text of this kind turns up,
        // so a kind without texts leaves the page and the drawing position untouched.
        if (first) {
            print(QStringLiteral("  "));
            first = false;
        }
        print(text.text);
    }
    return 1;
}

// Builds the title in the printer's temporary line and reads it back, at most 255 UTF-16 units of
// it. That line is shared, so it is emptied before the first text and again after reading.
QString CKoltDoc::graphicListTitle(const QString& title, const QString& grade, bool mesh,
                                   GradeInHeading gradeShown) const {
    constexpr int numberLabel = 19;
    qvx_prt_temp_clear();
    if (!title.isEmpty() || gradeShown == GradeInHeading::always) {
        kolt::prtTempText(0, title);
        kolt::prtTempText(0, listText(m_aLanguageTexts, LanguageText::gradeLabel));
        kolt::prtTempText(0, gradeTitle(grade, mesh));
    }
    if (!m_ComponentTexts[0].isEmpty()) {
        kolt::prtTempText(0, QStringLiteral("   ") + listText(m_aLanguageTexts, LanguageText::component) +
                                 QStringLiteral(": ") + m_ComponentTexts[0]);
    }
    if (m_PlanMultiplier > 1) {
        kolt::prtTempText(0, QStringLiteral("   ") + listText(m_aLanguageTexts, numberLabel) +
                                 QString::asprintf("%4i", m_PlanMultiplier));
    }
    const QString line = kolt::prtTempGetLine(255);
    qvx_prt_temp_clear();
    return line;
}
