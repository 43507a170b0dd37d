// Parsing an input file of program blocks of 1,000 lines, with comments and END lines, beside reading the same
// file into a text list: the parse must stay within five times the read, and its cost per line must not grow
// with the size of the input (100,000 lines within 1.5 times ten runs of 10,000).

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
    QFile file(name);
    file.open(QIODevice::WriteOnly);
    file.write(input_text(lines));
    return name;
}

void read(const QString& name) {
    QVX_T_Liste list(name);
    list.ReadTxtFile(nullptr, 8);
}

void read_and_parse(const QString& name) {
    QVX_T_Liste list(name);
    list.ReadTxtFile(nullptr, 8);
    QVX_T_Parser parser;
    parser.init(&list);
    parser.parse();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QTemporaryDir folder;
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
    return beside_read && per_line ? 0 : 1;
}
