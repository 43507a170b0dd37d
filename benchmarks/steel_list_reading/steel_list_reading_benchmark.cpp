// Reading a steel list of 5,000 positions into a document, beside a bare pass that reads the same lines and
// cuts them into tokens; and a list of 10,000 positions against it, for growth with the size: a repeated
// position line finds the earlier one in one look-up, not by a walk over the positions read. Reading and
// printing the two lists in every table form grows with the size too: the tables sort with a Shell sort and
// find each grade's positions in one pass. A member line finds its member by name in one look-up as well.

#include <unistd.h>

#include <QCoreApplication>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "catalogue/kolt_tab.h"
#include "document/kolt_doc.h"
#include "plugin/kolt_globals.h"
#include "qvx/bench/kept_memory.h"
#include "qvx/bench/made_folder.h"
#include "qvx/bench/no_dialogs.h"
#include "qvx/bench/side_by_side.h"
#include "qvx/q/c_api.h"
#include "qvx/q/printer.h"
#include "qvx/q/run_data.h"
#include "reader/line_reader.h"
#include "reader/tokens.h"

namespace {

std::string listPath(int positions) {
    return (std::filesystem::temp_directory_path() /
            ("steel-list-" + std::to_string(positions) + "-" + std::to_string(::getpid()) + ".klt"))
        .string();
}

/// A list of `positions` positions as the CAD side writes them: bars of every diameter with remarks, shapes and
/// connecting elements, meshes, spacers and mount parts, every tenth bar line repeating an earlier one.
void writeList(const std::string& path, int positions) {
    static const int diameters[] = {6, 8, 10, 12, 14, 16, 20, 25, 28, 32, 40};
    QString text = "PROG KOLT\r\nKLT-FILE-FORMAT 33.1-1\r\nKOPF Benchmark\r\nPROJ Tower\r\nN4S DIN\r\n";
    for (int i = 0; i < positions; ++i) {
        // Every tenth line repeats the bar line five lines before it, which has the same mark, diameter and length.
        const int mark = i % 10 == 7 ? i - 5 : i;
        const int diameter = diameters[mark % 11];
        switch (i % 5) {
            case 0:
            case 1:
            case 2:
                text += QString("P %1 %2 %3 %4\r\nBEM remark of %1\r\n")
                            .arg(mark)
                            .arg(2 + mark % 7)
                            .arg(diameter)
                            .arg(1.0 + (mark % 97) * 0.05, 0, 'f', 2);
                text += QString("BGFM A3 2 - 0.30 %1 0.30 0 0 0.1 0.1\r\n").arg(0.4 + (mark % 13) * 0.1, 0, 'f', 2);
                if (mark % 20 == 0)
                    text += "VERB A G Coupler_M" + QString::number(diameter) + " B500B\r\n";
                break;
            case 3:
                text += QString("M M%1 %2 Q188A 2.30 %3\r\n").arg(mark).arg(1 + mark % 3).arg(2.0 + (mark % 7) * 0.5);
                break;
            default:
                text += QString("A S%1 %2 DS25 0.012\r\nEBT E%1 %2 Stk Anchor_%%c16 Steel\r\n").arg(mark % 50).arg(4);
        }
    }
    const QByteArray bytes =
        QByteArray("\xFF\xFE", 2) + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    qvx::bench::write_file(QString::fromStdString(path), bytes, "reading a steel list");
}

/// A list of `members` members, each named only past the characters a member's name keeps, with a bar each.
void writeMemberList(const std::string& path, int members) {
    QString text = "PROG KOLT\r\nKLT-FILE-FORMAT 33.1-1\r\n";
    for (int i = 0; i < members; ++i)
        text += QString("MEMB %1 FLOOR-SLAB-AXIS-ROW-%2\r\nP %3 2 12 1.50\r\n").arg(1 + i % 9).arg(i).arg(1 + i % 50);
    const QByteArray bytes =
        QByteArray("\xFF\xFE", 2) + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    qvx::bench::write_file(QString::fromStdString(path), bytes, "reading a steel list of members");
}

void readList(const std::string& path) {
    CKoltDoc document;
    document.LoadCatalogueTables();
    if (!document.ReadKltFile(QString::fromStdString(path)) || document.m_BarPositions.empty())
        qvx::bench::fail("reading a steel list: no bar positions read from " + path);
}

/// The list read and printed in all three forms of the bar schedule and of the mesh list.
void readAndPrintList(const std::string& path) {
    CKoltDoc document;
    document.LoadCatalogueTables();
    if (!document.ReadKltFile(QString::fromStdString(path)) || document.m_BarPositions.empty())
        qvx::bench::fail("reading and printing a steel list: no bar positions read from " + path);
    document.SumWeightsBySteelGrade();
    document.m_Options.m_DruckformStab = 0;
    document.m_Options.m_DruckformMatte = 0;
    document.SortSpacersByMark();
    document.BuildMountPartKeys();
    document.PrintSteelList();
}

/// The same lines read and cut into tokens, with nothing stored.
void bareLines(const std::string& path) {
    std::optional<kolt::LineReader> lines = kolt::LineReader::open(QString::fromStdString(path));
    if (!lines)
        qvx::bench::fail("tokenizing a steel list: " + path + " cannot be opened");
    std::size_t characters = 0;
    while (std::optional<QString> line = lines->line())
        for (QString rest = *line; !rest.isEmpty();)
            characters += kolt::getNextToken(rest).size();
    if (characters == 0)
        qvx::bench::fail("tokenizing a steel list: no tokens in " + path);
}

/// Every comparison runs each side for at least 20 ms a round, a read or a few, in enough rounds that a neighbour
/// busy for a second slows fewer than half of them, so that neither median moves. The two sizes are timed by
/// processor time, one read of each in turn, so that both meet the machine alike from moment to moment, and judged
/// by the median of the rounds' own ratios: counted in instructions, the larger list is twice the work of the
/// smaller, read or printed.
constexpr int rounds = 61;

}  // namespace

int main(int argc, char** argv) {
    // Else the larger list meets fresh pages on every read and the smaller one reuses those it left.
    qvx::bench::keep_freed_memory();
    QCoreApplication application(argc, argv);
    const qvx::bench::NoDialogs dialogs;
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    QVX_KoltGlobals* globals = QVX_KoltGlobals::instance();
    globals->moduleIni =
        QString::fromStdString((folder / ("steel-list-" + std::to_string(::getpid()) + ".ini")).string());
    const std::filesystem::path catalogue = qvx::q::run_data_folder() / "steellist";
    QVX_CKoltTab::setIniFileNames(QString::fromStdString((catalogue / "DIN_1045.INI").string()),
                                  QString::fromStdString((catalogue / "DIN.INI").string()));
    const std::string list = listPath(5000);
    const std::string large = listPath(10000);
    writeList(list, 5000);
    writeList(large, 10000);
    const std::string members = listPath(-10000);
    const std::string moreMembers = listPath(-20000);
    writeMemberList(members, 10000);
    writeMemberList(moreMembers, 20000);
    const auto reading = qvx::bench::compare(
        "reading a steel list of 5,000 positions vs reading and tokenizing its lines", [&] { readList(list); },
        [&] { bareLines(list); }, rounds);
    const auto growth = qvx::bench::compare_processor_time_per_round(
        "reading 10,000 vs 5,000 positions", [&] { readList(large); }, [&] { readList(list); }, rounds, 0);
    const auto memberGrowth = qvx::bench::compare_processor_time_per_round(
        "reading 20,000 vs 10,000 members", [&] { readList(moreMembers); }, [&] { readList(members); }, rounds, 0);
    // The printed lines go nowhere, on pages without end.
    qvx::q::set_line_sink([](std::string_view) {});
    qvx_q_set_param(200, 9999);
    const auto printing = qvx::bench::compare_processor_time_per_round(
        "reading and printing 10,000 vs 5,000 positions", [&] { readAndPrintList(large); },
        [&] { readAndPrintList(list); }, rounds, 0);
    bool held = qvx::bench::report(reading, {4.0});
    held &= qvx::bench::report(growth, {2.3});
    held &= qvx::bench::report(printing, {2.3});
    held &= qvx::bench::report(memberGrowth, {2.3});
    std::filesystem::remove(list);
    std::filesystem::remove(large);
    std::filesystem::remove(members);
    std::filesystem::remove(moreMembers);
    std::filesystem::remove(globals->moduleIni.toStdString());
    return held ? 0 : 1;
}
