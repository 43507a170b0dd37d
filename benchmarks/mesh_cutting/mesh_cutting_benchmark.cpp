// Cutting 1,000 and 2,000 mesh pieces of one type into standard meshes, each beside the fabric bin packer
// placing the same pieces on the same sheets in the same run; the cutting grows no faster than the cube of the
// pieces. And a list with meshes whose report asks for neither the cutting sketch nor a gross weight, against
// the same list without its meshes: no cutting runs for it.

#include <unistd.h>

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "catalogue/kolt_tab.h"
#include "document/kolt_doc.h"
#include "mesh/mesh_cutting.h"
#include "plugin/kolt_globals.h"
#include "qvx/bench/made_folder.h"
#include "qvx/bench/no_dialogs.h"
#include "qvx/bench/side_by_side.h"
#include "qvx/bin_packing/bin_packing.h"
#include "qvx/q/c_api.h"
#include "qvx/q/printer.h"
#include "qvx/q/run_data.h"

namespace {

constexpr float standardLength = 6.0f, standardWidth = 2.3f;
/// Each side of a round of the report comparison runs its report for at least this long, a few reports.
constexpr double reportRoundSeconds = 0.02;

/// `pieces` pieces in positions of one to eight, of any size up to the standard mesh's, the same sizes for the
/// same seed.
kolt::MeshCutJob job(int pieces) {
    std::mt19937 random(4711);
    kolt::MeshCutJob cut{0, QStringLiteral("Q188A"), standardLength, standardWidth, {}, nullptr};
    for (int placed = 0; placed < pieces;) {
        SM_POS position;
        position.kind = 1;
        position.mark = QStringLiteral("M%1").arg(cut.positions.size());
        position.count = std::min(std::uniform_int_distribution(1, 8)(random), pieces - placed);
        position.length = std::uniform_int_distribution(300, 6000)(random) / 1000.0f;
        position.width = std::uniform_int_distribution(300, 2300)(random) / 1000.0f;
        placed += position.count;
        cut.positions.push_back(position);
    }
    return cut;
}

std::vector<qvx::bin_packing::Rectangle> packerPieces(const kolt::MeshCutJob& cut) {
    std::vector<qvx::bin_packing::Rectangle> pieces;
    for (const SM_POS& position : cut.positions)
        for (int piece = 0; piece < position.count; ++piece)
            pieces.push_back({position.mark.toStdString(), position.length, position.width, false});
    return pieces;
}

/// The pieces that the packer's runs placed, kept so that no run's work is left out as unused.
std::size_t packed = 0;

void cutAndCheck(const kolt::MeshCutJob& cut, int pieces) {
    const kolt::MeshTypeCut result = kolt::cutMeshType(cut);
    int cutPieces = 0;
    int meshes = 0;
    for (const B_MAT& entry : result.entries) {
        if (entry.art == CutEntry::standardMesh)
            meshes = entry.anzahl;
        else if (entry.art == CutEntry::piece)
            cutPieces += meshes;
    }
    if (cutPieces != pieces) {
        qvx::bench::fail("mesh cutting: " + std::to_string(cutPieces) + " of " + std::to_string(pieces) +
                         " pieces placed");
    }
}

/// The pieces that the packer places on standard sheets.
std::size_t pack(const std::vector<qvx::bin_packing::Rectangle>& pieces) {
    std::vector<qvx::bin_packing::Rectangle> copy = pieces;
    return qvx::bin_packing::pack(qvx::bin_packing::Width(standardLength), qvx::bin_packing::Height(standardWidth),
                                  copy)
        .size();
}

/// A list of bars, and with `meshes` one mesh line of ten pieces for every twentieth bar line.
QString listText(int positions, bool meshes) {
    static const int diameters[] = {8, 10, 12, 14, 16, 20};
    QString text = "PROG KOLT\r\nKLT-FILE-FORMAT 33.1-1\r\nKOPF Benchmark\r\nPROJ Tower\r\nN4S DIN\r\n";
    for (int i = 0; i < positions; ++i) {
        text += QString("P %1 %2 %3 %4\r\n")
                    .arg(i)
                    .arg(2 + i % 7)
                    .arg(diameters[i % 6])
                    .arg(1.0 + (i % 97) * 0.05, 0, 'f', 2);
        if (meshes && i % 20 == 0)
            text += QString("M M%1 10 Q188A %2 %3\r\n")
                        .arg(i)
                        .arg(0.5 + (i % 17) * 0.1, 0, 'f', 2)
                        .arg(1.0 + (i % 23) * 0.2, 0, 'f', 2);
    }
    return text;
}

/// Writes `text` as the list `path`, in UTF-16 with its byte order mark.
void writeList(const std::string& path, const QString& text) {
    const QByteArray bytes =
        QByteArray("\xFF\xFE", 2) + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    qvx::bench::write_file(QString::fromStdString(path), bytes, "mesh cutting");
}

/// A read list, as the report starts it.
struct ReadList {
    explicit ReadList(const std::string& path) {
        document.LoadCatalogueTables();
        if (!document.ReadKltFile(QString::fromStdString(path)))
            qvx::bench::fail("mesh cutting: the list " + path + " cannot be read");
        document.SumWeightsBySteelGrade();
        document.m_Options.m_Schneideskizze = 0;
        document.m_Options.m_MattenBruttoGewicht = 0;
    }
    CKoltDoc document;
};

/// The lists of a report: the steel list, and the sketch when the list asks for it.
void printReport(CKoltDoc& document) {
    document.m_Options.m_RecomputeSketch = 1;
    document.PrintSteelList();
    if (document.m_Options.m_Schneideskizze)
        document.OutputMeshCutSketch();
    if (document.m_Options.m_RecomputeSketch != 1)
        qvx::bench::fail("report of 2,000 bars: the cutting ran although nothing read it");
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const qvx::bench::NoDialogs dialogs;
    const kolt::MeshCutJob thousand = job(1000), twoThousand = job(2000);
    const auto thousandPieces = packerPieces(thousand), twoThousandPieces = packerPieces(twoThousand);
    const auto small = qvx::bench::compare(
        "cut 1,000 mesh pieces vs the bin packer on them", [&] { cutAndCheck(thousand, 1000); },
        [&] { packed += pack(thousandPieces); }, 3, 0.02);
    const auto large = qvx::bench::compare(
        "cut 2,000 mesh pieces vs the bin packer on them", [&] { cutAndCheck(twoThousand, 2000); },
        [&] { packed += pack(twoThousandPieces); }, 3, 0.02);
    // Timed in alternating rounds of its own, so that a busy machine slows both sizes alike.
    const auto growth = qvx::bench::compare(
        "cutting 2,000 vs 1,000 mesh pieces", [&] { cutAndCheck(twoThousand, 2000); },
        [&] { cutAndCheck(thousand, 1000); }, 3, 0.02);

    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    const std::string suffix = std::to_string(::getpid());
    QVX_KoltGlobals* globals = QVX_KoltGlobals::instance();
    globals->moduleIni = QString::fromStdString((folder / ("mesh-cutting-" + suffix + ".ini")).string());
    const std::filesystem::path catalogue = qvx::q::run_data_folder() / "steellist";
    QVX_CKoltTab::setIniFileNames(QString::fromStdString((catalogue / "DIN_1045.INI").string()),
                                  QString::fromStdString((catalogue / "DIN.INI").string()));
    const std::string withMeshes = (folder / ("meshes-" + suffix + ".klt")).string();
    const std::string withoutMeshes = (folder / ("bars-" + suffix + ".klt")).string();
    writeList(withMeshes, listText(2000, true));
    writeList(withoutMeshes, listText(2000, false));
    long long report_lines = 0;
    qvx::q::set_line_sink([&](std::string_view) { ++report_lines; });
    qvx_q_set_param(200, 9999);
    ReadList meshes(withMeshes), bars(withoutMeshes);
    // A report takes a few milliseconds: the rounds are many and short, so that a neighbour busy for a second slows
    // fewer than half of them. A shared machine also runs both reports at half speed for half a second and more, and
    // the two medians can each fall on another speed, so each round's own ratio is judged: its two halves follow
    // each other within a few hundredths of a second.
    const auto report = qvx::bench::compare_per_round(
        "report of 2,000 bars and 100 meshes, without sketch or gross weight, vs the bars alone",
        [&] { printReport(meshes.document); }, [&] { printReport(bars.document); }, 61, reportRoundSeconds);

    // The cutting's search is about cubic in the pieces and the packer's loop about linear, so these two limits
    // only catch a cutting gone far slower; the growth beside them is the one that matters.
    bool held = qvx::bench::report(small, {.at_most = 2000});
    held &= qvx::bench::report(large, {.at_most = 4000});
    held &= qvx::bench::report(growth, {.at_most = 9});
    held &= qvx::bench::report(report, {.at_most = 1.2});
    // A list of bars prints at least a line for each of them.
    const auto lines_of = [&](CKoltDoc& document) {
        report_lines = 0;
        printReport(document);
        return report_lines;
    };
    const long long with_meshes = lines_of(meshes.document), bars_alone = lines_of(bars.document);
    const bool printed = qvx::bench::report_check("report of 2,000 bars: lines printed",
                                                  std::to_string(with_meshes) + " and " + std::to_string(bars_alone),
                                                  "at least 2000 each", with_meshes >= 2000 && bars_alone >= 2000);
    // Every piece fits on a standard sheet.
    bool placed = qvx::bench::report_produced("the bin packer: pieces of 1,000 placed",
                                              static_cast<long long>(pack(thousandPieces)), 1000);
    placed = qvx::bench::report_produced("the bin packer: pieces of 2,000 placed",
                                         static_cast<long long>(pack(twoThousandPieces)), 2000) &&
             placed;
    std::filesystem::remove(withMeshes);
    std::filesystem::remove(withoutMeshes);
    std::filesystem::remove(globals->moduleIni.toStdString());
    return held && printed && placed ? 0 : 1;
}
