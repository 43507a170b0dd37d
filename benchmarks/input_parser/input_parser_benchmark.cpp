// Parsing an input file of program blocks of 1,000 lines, with comments and END lines, beside reading the same
// file into a text list: the parse must stay within five times the read, and its cost per line must not grow
// with the size of the input (100,000 lines within 1.5 times ten runs of 10,000).

#include <qvx/bench/made_folder.h>
#include <qvx/bench/side_by_side.h>
#include <qvx/t/parser.h>
#include <qvx/t/text_list.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {

constexpr int block_lines = 1'000;
constexpr int rounds = 5;

QByteArray input_text(int lines) {
    QByteArray text;
    for (int line = 0; line < lines; ++line) {
        const int in_block = line % block_lines;
        if (in_block == 0)
            text += "+PROG SLAB urs:" + QByteArray::number(line / block_lines) + "\n";
        else if (in_block == block_lines - 1)
            text += "END\n";
        else if (in_block % 10 == 0)
            text += "! a comment line\n";
        else
            text += "NODE " + QByteArray::number(line) + " X 1.5 Y 2.5  $ a note\n";
    }
    return text;
}

QString write_input(const QTemporaryDir& folder, int lines) {
    const QString name = folder.filePath(QStringLiteral("input_%1.dat").arg(lines));
    qvx::bench::write_file(name, input_text(lines), "input parser");
    return name;
}

/// Reads the file into a text list; answers its lines.
int read(const QString& name) {
    QVX_T_Liste list(name);
    list.ReadTxtFile(nullptr, 8);
    return list.GetCount();
}

/// Reads and parses the file; answers the program blocks the parse found, or -1 when it failed.
int read_and_parse(const QString& name) {
    QVX_T_Liste list(name);
    list.ReadTxtFile(nullptr, 8);
    QVX_T_Parser parser;
    parser.init(&list);
    if (parser.parse() != 0) {
        return -1;
    }
    int programs = 0;
    for (QVX_T_Zeile* line = parser.getNextProg(list.GetFirst(), 1); line != nullptr;) {
        ++programs;
        line = line->GetNext() != nullptr ? parser.getNextProg(line->GetNext(), 1) : nullptr;
    }
    return programs;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QTemporaryDir folder;
    qvx::bench::require_folder(folder, "input parser");
    const QString large = write_input(folder, 100'000);
    const QString small = write_input(folder, 10'000);
    const bool beside_read = qvx::bench::report(qvx::bench::compare(
                                                    "reading and parsing 100,000 input lines vs reading them",
                                                    [&] { read_and_parse(large); }, [&] { read(large); }, rounds),
                                                {5.0});
    const bool per_line =
        qvx::bench::report(qvx::bench::compare(
                               "parsing 100,000 input lines vs ten times 10,000", [&] { read_and_parse(large); },
                               [&] {
                                   for (int run = 0; run < 10; ++run)
                                       read_and_parse(small);
                               },
                               rounds, 0),
                           {1.5});
    bool produced = qvx::bench::report_produced("input parser: lines read", read(large), 100'000);
    produced = qvx::bench::report_produced("input parser: program blocks parsed", read_and_parse(large),
                                           100'000 / block_lines) &&
               produced;
    return beside_read && per_line && produced ? 0 : 1;
}
