// Feeds arbitrary bytes to the result layer as a QDB file opened for reading: the structural system of the file
// is loaded with its groups, nodes, element tables and sections, the elements are looked up, and every element
// reader of the result objects reads its table and the rows a result view shows. A damaged file may give
// empty tables or messages, but must not crash, hang or read outside what it holds.

#include <algorithm>
#include <array>
#include <cstdio>
#include <span>

#include <QCoreApplication>
#include <QString>

#include "fuzz_support.h"
#include "qt_fuzz_support.h"
#include "qvx/d/structure/elements.h"
#include "qvx/d/structure/groups.h"
#include "qvx/d/structure/lookup.h"
#include "qvx/d/structure/node_tables.h"
#include "qvx/d/structure/section_reader.h"
#include "qvx/d/structure/system_table.h"
#include "qvx/dbo/elem.h"
#include "qvx/dbo/qdb.h"
#include "qvx/q/databases.h"
#include "qvx/q/messages.h"

namespace {

using namespace qvx::d::structure;

/// Rows read of each element table: more than a seed holds.
constexpr int most_rows = 64;
constexpr int most_sections = 8;
constexpr int first_family = -10000001;
constexpr int family_count = 85;
constexpr int all_bits = 0x1 | 0x4 | 0x8 | 0x80 | 0x200 | 0x4000;

void loadStructure(int index) {
    QDB_INI_SYST(-index);
    QDB_INI_SYST_GRP(index);
    QDB_INI_NODEX(node_option::octree);
    QDB_INI_BEAM();
    QDB_INI_TRUS();
    QDB_INI_CABL();
    QDB_INI_SPRI();
    QDB_INI_DAMP();
    QDB_INI_QUAD(std::nullopt, std::nullopt, true);
    QDB_INI_BRIC(std::nullopt, std::nullopt, true);
    QDB_INI_GRP(2, 2);
    QDB_INI_SGRP();
    std::array<float, 6> box{};
    INQUIRE_QDB_BOX(box);
    INQUIRE_QDB_IPROB();
    for (int section = 1; section <= most_sections; ++section) {
        SectionExtents extents;
        QDB_SECT_GET_EXTENT(index, section, extents);
        QDB_SECT_BTYP(index, section);
    }
    for (int number = 1; number <= most_rows; ++number) {
        FIND_BEAM(number);
        FIND_QUAD(number);
        FIND_BRIC(number);
        IS_IN_GRP(number);
        std::array<float, 3> point{};
        INFO_NODE(number, &point);
    }
    QDB_CLOSE_SYST(index);
}

void readRows(QVX_DBO_Elem& reader) {
    if (!reader.initInformation(all_bits)) {
        return;
    }
    const int rows = std::min(reader.getAnz(), most_rows);
    for (int row = 0; row < rows; ++row) {
        const int element = reader.getNr(-row);
        for (const int at : {-row, element}) {
            reader.getTitle(at, 0);
            reader.getGroup(at);
            reader.getTran(at);
            const int nodes = std::min(reader.getNodesNumber(at), 32);
            for (int k = 0; k < nodes; ++k) {
                reader.getNode(at, k);
            }
        }
        reader.getInr(element, nullptr);
        reader.indxOfNode(1, row);
    }
}

void readElements(QVX_DBO_Qdb& qdb) {
    qdb.update();
    qdb.getIprob();
    qdb.checkVersionQdbase();
    qdb.checkForLinearQUADResults();
    for (int family = 0; family < family_count; ++family) {
        if (QVX_DBO_Elem* reader = qdb.getElem(first_family - family)) {
            readRows(*reader);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qvx::fuzz::make_application<QCoreApplication>(argc, argv);
    qvx::q::set_message_sink([](const qvx::q::Message&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto path = qvx::fuzz::write_file(qvx::fuzz::process_folder() / "damaged.qdb", qvx::fuzz::text_of(data, size));
    {
        QVX_DBO_Qdb qdb(QString::fromStdString(path.string()));
        if (qdb.getStatus() == 0 && qdb.getIndex() > 0) {
            loadStructure(qdb.getIndex());
            readElements(qdb);
        }
    }
    reset_system_table();
    qvx::q::databases().reset();
    std::error_code ignored;
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        std::filesystem::remove(path.string() + suffix, ignored);
    }
    return 0;
}
