// The bending list of a free form of 1,000 points against ten free forms of 100, for growth with the number of
// points. Each dimension label is tried only against the labels placed near it, so a step of a label costs
// the same in any picture; but a picture ten times as long is drawn ten times smaller, its labels crowd ten
// times as thick, and a label steps past that many more before it is free. The limit holds that growth to
// at most quadratic: ten times the points in at most ten times the time of ten small forms.

#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "catalogue/kolt_tab.h"
#include "document/kolt_doc.h"
#include "plugin/kolt_globals.h"
#include "print/display_list.h"
#include "print/page_geometry.h"
#include "qvx/bench/no_dialogs.h"
#include "qvx/bench/side_by_side.h"
#include "qvx/q/c_api.h"
#include "qvx/q/printer.h"
#include "qvx/q/run_data.h"
#include "qvx/report/c_api.h"
#include "settings/string_table.h"

namespace {

std::string tempPath(const char* name) {
    return (std::filesystem::temp_directory_path() / (std::string(name) + std::to_string(::getpid()))).string();
}

/// A document of one bent bar, set up to print its bending list with pictures and every free-form label.
void prepare(CKoltDoc& document, const std::string& list) {
    document.ReadModuleSettings();
    QFile file(QString::fromStdString(list));
    if (!file.open(QIODevice::WriteOnly) ||
        file.write("\xEF\xBB\xBFPROG KOLT\nKLT-FILE-FORMAT 33.1-1\nP 1 4 12 3.00\nBGFM A3 - - 0.5 2.0 0.5\n") < 0)
        std::abort();
    file.close();
    document.LoadCatalogueTables();
    if (!document.ReadKltFile(QString::fromStdString(list)))
        std::abort();
    document.PrepareBarTypeTable();
    document.SumWeightsBySteelGrade();
    document.ReadListLayouts();
    document.m_Options.m_Biegeliste = 1;
    document.m_Options.m_BendingshapeStab = 1;
    document.m_Options.m_XEisenLaengeWinkel = 1;
    document.m_Drawing.printSwitch = 1;
    document.m_Drawing.output = std::make_shared<NoPictureOutput>();
    document.m_ReportOutput = 1;
    document.m_RecordingSwitch = 1;
}

/// Draws the bending list with the bar bent as a zigzag of `points` points, legs of 0.3 m and 0.5 m.
void drawFreeForm(CKoltDoc& document, int points) {
    document.m_Sections.clear();
    for (int k = 0; k < points; ++k) {
        XABSCHN point;
        point.x = 0.3f * float(k / 2);
        point.y = k % 2 ? 0.4f : 0.0f;
        document.m_Sections.push_back(point);
    }
    BIEGEFORM shape;
    shape.shapeNumber = 34;
    shape.code = QStringLiteral("34");
    shape.freeForm = 1;
    shape.values[0] = 0;
    shape.values[1] = float(points);
    document.m_Shapes.at(0) = shape;
    document.OutputBendingList();
    if (document.m_ShapeLabels.labels().size() < std::size_t(points))
        std::abort();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const qvx::bench::NoDialogs dialogs;
    QVX_KoltGlobals* globals = QVX_KoltGlobals::instance();
    const std::string folder = tempPath("steel-list-labels-");
    std::filesystem::create_directories(folder);
    globals->moduleIni = QString::fromStdString(folder + "/KOLT.INI");
    globals->localDataFolder = QString::fromStdString(folder + "/");
    globals->language = QStringLiteral("english");
    setCurrentStringTable(KoltStringTable::load(koltLibraryPath(koltOwnSlot)));
    const std::filesystem::path catalogue = qvx::q::run_data_folder() / "steellist";
    QVX_CKoltTab::setIniFileNames(QString::fromStdString((catalogue / "DIN_1045.INI").string()),
                                  QString::fromStdString((catalogue / "DIN.INI").string()));
    qvx::q::set_line_sink([](std::string_view) {});
    for (const auto& [setting, value] : {std::pair{210, 0}, {200, 9999}, {206, 0}, {910, 0}})
        qvx_q_set_param(setting, value);
    qvx_prt_init();
    qvx_prt_ueber_init();
    applyPageMeasures(koltPage(), PageMeasures{101, 60, 4.23, QRectF(0, 0, 180, 260), 10}, 1.0f, 0.7f);

    CKoltDoc document;
    prepare(document, folder + "/labels.klt");
    const auto growth = qvx::bench::compare(
        "bending list of a free form of 1,000 points vs ten of 100", [&] { drawFreeForm(document, 1000); },
        [&] {
            for (int form = 0; form < 10; ++form)
                drawFreeForm(document, 100);
        },
        11, 0.0);
    const bool held = qvx::bench::report(growth, {10.0});
    std::filesystem::remove_all(folder);
    return held ? 0 : 1;
}
