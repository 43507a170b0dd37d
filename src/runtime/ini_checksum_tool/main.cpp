// ini_checksum_tool: seals an INI file with a "[SECURE]" section holding the checksum of its text.
//   ini_checksum_tool <file.ini>                 seals the file in its place
//   ini_checksum_tool -c <file.ini> <new.ini>    writes a sealed copy

#include <QtCore/QFile>
#include <QtCore/QString>
#include <cstdio>
#include <optional>

#include "sealing.h"

namespace {

constexpr int exit_sealed = 0;
constexpr int exit_failed = 1;

// The text other tools of the suite print; its spelling is kept as it stands.
void print_usage() {
    std::printf("%s\n", QByteArray(56, '*').constData());
    std::printf(
        "This tool claculates the checksum of an inputfile.\n"
        "Then it adds the checksum at the end fo the file or create a copy and add the checksum.\n"
        "It uses qvx_lib_crc32() to calculate the checksum.\n\n");
    std::printf("usage 1: ini_checksum_tool <test.ini>\n");
    std::printf("usage 2: ini_checksum_tool -c <test.ini> <new.ini>\n\n");
    std::printf("%s\n\n", QByteArray(57, '*').constData());
}

bool is_copy_option(const char* argument) {
    return argument[0] == '-' && argument[1] == 'c';
}

int finish(const std::optional<std::int32_t>& checksum) {
    if (checksum)
        return exit_sealed;
    std::printf("Failed to calculate checksum. Aborting.");
    return exit_failed;
}

// File names are UTF-8 on this system; the message shows the name as it was given.
bool report_missing(const QString& input, const char* given_name) {
    if (QFile::exists(input))
        return false;
    std::printf("File not found: %s", given_name);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        print_usage();
        return exit_failed;
    }
    if (is_copy_option(argv[1])) {
        if (argc != 4) {
            print_usage();
            return exit_failed;
        }
        const QString input = QString::fromUtf8(argv[2]);
        if (report_missing(input, argv[2]))
            return exit_failed;
        return finish(qvx::ini_checksum::seal_copy(input, QString::fromUtf8(argv[3])));
    }
    const QString input = QString::fromUtf8(argv[1]);
    if (report_missing(input, argv[1]))
        return exit_failed;
    return finish(qvx::ini_checksum::seal_file(input));
}
