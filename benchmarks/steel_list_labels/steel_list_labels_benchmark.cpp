// Free forms of many points, for growth with the number of points. A list with a bar bent as a free form of
// 1,000 points is opened through the module, as the report browser opens it, against ten lists of 100 points:
// reading, the steel list and the bending list with the picture and every dimension label, the report and the
// DXF drawing. Ten times the points must take at most twice the time of the ten small lists.
//
// The labels alone grow faster, and must: a picture ten times as long is drawn ten times smaller, so its labels
// crowd ten times as thick, and each label must go further to the nearest place free of those placed before.
// Each place is tried only against the labels placed near it, so it costs the same in any picture; the second
// comparison holds the bending list of such pictures to at most quadratic growth: ten times the points in at
// most ten times the time of ten small forms.

#include <qvx/bench/made_folder.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <filesystem>
#include <memory>
#include <string>

#include "catalogue/kolt_tab.h"
#include "document/kolt_doc.h"
#include "plugin/kolt_globals.h"
#include "plugin/kolt_module_plugin.h"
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

/// The labels of a free form of `points` points: its n - 1 legs and n - 2 bend angles.
std::size_t labelsOf(int points) {
    return std::size_t(2 * points - 3);
}

/// The point k of a zigzag of legs 0.4 m up and 0.5 m down to the right.
XABSCHN zigzagPoint(int k) {
    XABSCHN point;
    point.x = 0.3f * float(k / 2);
    point.y = k % 2 ? 0.4f : 0.0f;
    return point;
}

/// A list of one bar bent as the zigzag of `points` points.
QByteArray freeFormList(int points) {
    QByteArray text = "\xEF\xBB\xBFPROG KOLT\nKLT-FILE-FORMAT 33.1-1\nP 1 4 12 3.00\nBGFM X1 - -\n";
    for (int k = 0; k < points; ++k) {
        const XABSCHN point = zigzagPoint(k);
        text += "BGKO " + QByteArray::number(point.x, 'f', 2) + ' ' + QByteArray::number(point.y, 'f', 2) + " 0\n";
    }
    return text;
}

/// Opens and closes lists through the module, with the profile and the temporary files in a folder of their own.
class ListOpener {
  public:
    ListOpener() {
        qvx::bench::require_folder(folder_, "steel list labels");
        qvx::bench::make_folder(folder_.filePath(QStringLiteral("profile")), "steel list labels");
        qvx::bench::make_folder(folder_.filePath(QStringLiteral("temp")), "steel list labels");
        qputenv("TEMP", folder_.filePath(QStringLiteral("temp")).toUtf8());
        QVX_KoltGlobals* globals = QVX_KoltGlobals::instance();
        globals->localDataFolder = folder_.filePath(QStringLiteral("profile/"));
        globals->supportFolders =
            QStringList{QString::fromStdString((qvx::q::run_data_folder() / "steellist").string())};
        globals->language = QStringLiteral("english");
        plugin_.reset(KOLT_ModulePlugin::create());
    }
    ~ListOpener() { plugin_->terminate(); }
    ListOpener(const ListOpener&) = delete;
    ListOpener& operator=(const ListOpener&) = delete;

    /// Writes the list of a free form of `points` points, to be opened under the name it returns.
    QString write(int points) const {
        const QString path = folder_.filePath(QStringLiteral("form-%1.klt").arg(points));
        qvx::bench::write_file(path, freeFormList(points),
                               "writing the list of a free form of " + std::to_string(points) + " points");
        return path;
    }

    /// Opens the list and closes it again; fails unless its last picture came with every label of the form.
    void open(const QString& path, int points) const {
        if (!plugin_->openFile(path))
            qvx::bench::fail("opening the list of a free form of " + std::to_string(points) + " points");
        const CKoltDoc* document = CKoltDoc::getDocument(path, false);
        const std::size_t labels = document ? document->m_ShapeLabels.labels().size() : 0;
        plugin_->closeFile(path);
        if (labels != labelsOf(points))
            qvx::bench::fail("opening the list of a free form of " + std::to_string(points) +
                             " points: " + std::to_string(labels) + " labels placed");
    }

  private:
    QTemporaryDir folder_;
    std::unique_ptr<KOLT_ModulePlugin> plugin_;
};

/// A document of one bent bar read from `list`, set up to print its bending list with every free-form label.
void prepare(CKoltDoc& document, const QString& list) {
    QVX_KoltGlobals* globals = QVX_KoltGlobals::instance();
    globals->moduleIni = QFileInfo(list).absolutePath() + QStringLiteral("/KOLT.INI");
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
    document.ReadModuleSettings();
    document.LoadCatalogueTables();
    if (!document.ReadKltFile(list))
        qvx::bench::fail("reading the list of the bending list's bar");
    document.PrepareBarTypeTable();
    document.SumWeightsBySteelGrade();
    document.ReadListLayouts();
    document.m_Options.m_Biegeliste = 1;
    document.m_Options.m_XEisenLaengeWinkel = 1;
    document.m_Drawing.printSwitch = 1;
    document.m_Drawing.output = std::make_shared<NoPictureOutput>();
    document.m_ReportOutput = 1;
    document.m_RecordingSwitch = 1;
}

/// Draws the bending list with the bar bent as the zigzag of `points` points.
void drawFreeForm(CKoltDoc& document, int points) {
    document.m_Sections.clear();
    for (int k = 0; k < points; ++k)
        document.m_Sections.push_back(zigzagPoint(k));
    BIEGEFORM shape;
    shape.shapeNumber = 34;
    shape.code = QStringLiteral("34");
    shape.freeForm = 1;
    shape.values[0] = 0;
    shape.values[1] = float(points);
    document.m_Shapes.at(0) = shape;
    document.OutputBendingList();
    if (document.m_ShapeLabels.labels().size() != labelsOf(points))
        qvx::bench::fail("the bending list of a free form of " + std::to_string(points) +
                         " points: " + std::to_string(document.m_ShapeLabels.labels().size()) + " labels placed");
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const qvx::bench::NoDialogs dialogs;
    const ListOpener opener;
    const QString large = opener.write(1000);
    const QString small = opener.write(100);
    const auto opening = qvx::bench::compare(
        "opening a list with a free form of 1,000 points vs ten of 100", [&] { opener.open(large, 1000); },
        [&] {
            for (int list = 0; list < 10; ++list)
                opener.open(small, 100);
        },
        9, 0.0);

    CKoltDoc document;
    prepare(document, small);
    const auto drawing = qvx::bench::compare(
        "bending list of a free form of 1,000 points vs ten of 100", [&] { drawFreeForm(document, 1000); },
        [&] {
            for (int form = 0; form < 10; ++form)
                drawFreeForm(document, 100);
        },
        11, 0.0);
    bool held = qvx::bench::report(opening, {2.0});
    held &= qvx::bench::report(drawing, {10.0});
    return held ? 0 : 1;
}
