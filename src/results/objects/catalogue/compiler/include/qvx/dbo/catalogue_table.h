#pragma once

// The catalogue's source: one text table of record heads, their texts and their items, which the build
// compiles into the records of the catalogue database ("qdbase.qdb"). docs/result-catalogue.md describes the
// table. Each line is one record:
//
//   head KWH KWL RECORD KEYWORD [SEL1 [SEL2]] [type=2] [version=N]
//   item KEY TYPE [n=COUNT] [repeat=N] [extreme=!max] [storage=2|3] [system=1|2|3]
//   text short|codes|de|en TEXT
//
// A head goes under the catalogue key (KWH, KWL); its items follow it in the record from word 0 on, each where
// the one before ends ("-" as KEY holds words without an item). TYPE is `real`, `int`, `chars`, `text`,
// `words` or a unit number of 2 and up. "#" starts a comment; "-" stands for an empty selector.

#include <qvx/q/key.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qvx::dbo::catalogue {

/// The version the catalogue's readers expect, under key (-999, -999).
inline constexpr int catalogue_version = 233455;
inline constexpr q::Key version_key{-999, -999};

/// A line of the table that cannot be compiled.
class TableError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// One head of the table and the word position of each of its items, as the reader will place them.
struct TableHead {
    std::string record;
    int kwh = 0;
    int kwl = 0;
    std::vector<std::pair<std::string, int>> positions;
    int words = 0;  ///< the record length the items give
};

/// The compiled catalogue: its keys in the order they are first named, with their records.
struct CompiledCatalogue {
    std::vector<std::pair<q::Key, std::vector<q::Record>>> keys;
    std::vector<TableHead> heads;
};

/// Compiles the table. Throws `TableError` naming the line for an unknown record kind or word, a malformed
/// number, an item before any head, key (0, 0), a record key used twice, an item key used twice in a head, or
/// a head of largest values (first selector "0", items with extreme codes) that its data head does not follow
/// under the same key with a first selector of data records.
CompiledCatalogue compileCatalogueTable(std::string_view table);

/// The version key, then every key of the catalogue.
std::vector<std::pair<q::Key, std::vector<q::Record>>> catalogueRecords(const CompiledCatalogue& catalogue);

}  // namespace qvx::dbo::catalogue
