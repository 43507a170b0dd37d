#pragma once

// The table behind the cross-section reader: the row columns of the section bits and the detail model, both
// filled in one walk over the blocks of every section record.

#include <qvx/dbo/elem_cros.h>

#include <array>
#include <cstdint>
#include <optional>

#include "elements/elem_data.h"
#include "sections/section_detail.h"

class QdbSectReader;

class QVX_DBO_ElemCrosData : public QVX_DBO_ElemData {
  public:
    explicit QVX_DBO_ElemCrosData(QVX_DBO_Qdb* db);
    ~QVX_DBO_ElemCrosData() override;

    void clearTable() override;
    int refreshWatched() override;
    unsigned layoutColumns(unsigned bits, int* length) override;
    int columnOf(unsigned bit, int k) const override;
    int readTable(unsigned bits) override;
    /// Type 1 turns the row word at `position` mod 1024 into the section type's text, packed into
    /// `position` / 1024 + 1 words; other types as every table.
    int valueOf(int row, int position, int type, dboReadVal* out, int language) override;

    /// The detail of section `number`, null when there is none.
    const qvx::dbo::sections::SectionDetail* detailOf(int number) const;

    qvx::dbo::sections::SectionModel model;
    /// Counts the times the detail model was emptied: an iterator standing on it stands on nothing once the
    /// count moved on.
    std::uint64_t modelVersion = 0;
    /// The kind bits of every section's detail; -1 until the detail was read.
    int summaryKindBits = -1;

  private:
    void clearModel();

    /// What is known of the section being read: its row and what the first blocks gave.
    struct Reading {
        int row = -1;
        QVX_Point3d centroid{};
        bool centroidSeen = false;
        std::array<float, 4> extents{-1, -1, 1, 1};  ///< y min, z min, y max, z max
        bool extentsSeen = false;
        int valueBlocks = 0;  ///< blocks of type 0 or -1 in the stage parts so far
        bool typeSeen = false;
        bool titleSeen = false;
        bool materialsSeen = false;
    };

    struct Positions {
        int status = -99999;
        int type = -99999;
        int centroid = -99999;
        int shearCentre = -99999;
        int extents = -99999;
        int units = -99999;  ///< the output unit, then the input unit
        int face = -99999;
        int layers = -99999;
    };

    int readSections(Pass& pass);
    int readSection(Pass& pass, QdbSectReader& reader, int number);
    /// Walks the stage parts of a section; answers the last reader code above 3, else 0.
    int readStageParts(Pass& pass, QdbSectReader& reader, int number, qvx::dbo::sections::SectionBuilder* builder);
    void takeRowValues(Pass& pass, int part, std::span<const Word> block);
    void put(Pass& pass, unsigned bit, int position, Word value);
    /// Replaces the words of a block that are no number by -99999: the float in its real words, the integer in
    /// its integer words, its texts left as they are. True when it replaced one.
    static bool cleanNumbers(std::span<Word> block);

    Positions at_;
    std::optional<Reading> reading_;
};
