// Saves a small cross-section into the QDB file named on the command line, for a check of the stored
// records from outside.

#include <bit>
#include <cstdio>
#include <variant>

#include "qvx/h/sections/section_save.h"
#include "section_fixtures.h"

int main(int argc, char** argv) {
    using namespace qvx::h::sections;
    using namespace qvx::h::sections::fixtures;
    namespace q = qvx::q;
    if (argc != 2) {
        std::fprintf(stderr, "usage: section_save_sample FILE.qdb\n");
        return 2;
    }
    q::Record long_header = header(7, 8);
    long_header.resize(12, 5);
    // A plate split in two halves: the first holds words 19 and 20, the second is the shorter record.
    q::Record first_half = plate("W1", 1, 2, 5, 2, 0.25f);
    first_half[2] = 2 << 8;
    first_half.resize(21);
    first_half[19] = std::bit_cast<Word>(0.75f);
    first_half[20] = std::bit_cast<Word>(1.5f);
    q::Record second_half = plate("W1", 3, 2, 5, 4, 0.25f);
    second_half[2] = 1 << 8;
    store_section(0, 1,
                  {long_header, kind_record(4, 6), words({1, 1, 1}), point("P1", 1, 2), circle("C0", 50, 50, 0.00005f),
                   circle("C1", 0, 0, 1, 2), item(190, 0, 0, "N", {1, 2, 3}), item(110, 0, 0, "X", {}), first_half,
                   second_half});
    const auto opened = q::databases().open(argv[1], q::Access::read_write);
    if (!std::holds_alternative<int>(opened)) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 1;
    }
    const int target = std::get<int>(opened);
    auto state = std::make_unique<ReferenceState>();
    SaveRecords save;
    OND_SAVE_TEMPLATE(*state, 0, target, 2, 0, 1, save.info, save.geometry);
    std::printf("%d %d\n", save.info.words[info_word::status], save.info.words[info_word::circles]);
    q::databases().close(target);
    return save.info.words[info_word::status];
}
