// The page geometry of a report, from the page layout of the defaults file and the application's printer.

#include <QApplication>
#include <QFont>
#include <cmath>

#include "document/kolt_doc.h"
#include "print/page_geometry.h"
#include "qvx/g/layout_structure.h"
#include "qvx/qt/application.h"
#include "qvx/t/defaults_file.h"
#include "qvx/t/page_layout.h"
#include "qvx/t/print.h"

namespace {

QVX_QT_Printer* applicationPrinter() {
    auto* application = qobject_cast<QVX_QT_Application*>(QCoreApplication::instance());
    return application ? application->getPrinter() : nullptr;
}

}  // namespace

void CKoltDoc::InitPageLayout() {
    OpenQuorvexDef(QVX_T_String());
    QVX_T_PageLayout layout;
    layout.readFromQuorvexDef(QVX_T_String());
    const QFont font = QVX_T_PageLayout::getPrinterFont();
    QVX_QT_Printer* printer = applicationPrinter();
    QVX_T_Print print = printer ? QVX_T_Print(printer) : QVX_T_Print();
    // The browser lays the pages out on the printer's paper, whatever paper the page layout names: the lists are
    // reckoned on the same paper, so that what they fit below a page head stands there.
    QVX_G_LayoutStructure structure(&layout);
    structure.paperExtents(float(print.paperWidthMM()), float(print.paperHeightMM()));
    const QRectF area = structure.queryUsableArea(nullptr);
    print.setUseableArea(area);
    print.setFixedFont(font);
    print.reloadPageLayout();
    // A printer font set in pixels has no point size, which scaled the tables' columns below zero.
    const int points = int(std::lround(QVX_T_PageLayout::printedPoints(font)));
    const PageMeasures measures{print.columnsPerPage(true), print.linesPerPage(true), print.lineHeightMM(), area,
                                points};
    applyPageMeasures(koltPage(), measures, m_SchriftFaktor1, m_SchriftFaktor2);
    CloseQuorvexDef();
}
