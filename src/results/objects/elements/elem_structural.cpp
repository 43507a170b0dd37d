// Structural points, areas, volumes and secondary groups: the main record of each element key.

#include <qvx/dbo/elem_structural.h>
#include <qvx/geo/storage/record_layouts.h>
#include <qvx/results/record_layouts.h>

#include <array>
#include <climits>
#include <cstddef>
#include <vector>

#include "elements/elem_data.h"
#include "elements/per_number.h"

namespace {

namespace qdb = qvx::dbo::qdb;
namespace records = qvx::results::records;
namespace geo_records = qvx::geo::records;
using Word = qdb::Word;

/// Where a family's main record keeps what the reader takes, in its read form.
struct Family {
    int kwlId;
    std::int32_t keyHigh;
    // For points this has to hold the long form, from which readElement derives the short one.
    std::size_t bufferWords;
    std::vector<std::size_t> codeWords;  ///< the words of bit 0x100000
    // For points it counts within the short form, the one takeMainRecord receives.
    int titleOffset;                     ///< in bytes
    bool points;                         ///< the point forms, with coordinates under 0x800
    int firstWatched;                    ///< the smallest key low whose changes are watched
};

const Family point_family{-10000001, records::key_high::structural_point,   geo_records::point_long_words,
                          {1},       geo_records::point_short_title_offset, true,
                          0};
const Family area_family{-10000003,
                         geo_records::area_key_high,
                         sizeof(records::AreaHeadRecord) / sizeof(Word),
                         {offsetof(records::AreaHeadRecord, code) / sizeof(Word)},
                         offsetof(records::AreaHeadRecord, title),
                         false,
                         0};
const Family volume_family{-10000004,
                           records::key_high::structural_volume,
                           sizeof(records::VolumeHeadRecord) / sizeof(Word),
                           {offsetof(records::VolumeHeadRecord, code) / sizeof(Word)},
                           offsetof(records::VolumeHeadRecord, title),
                           false,
                           0};
// The family with two code words, type and bits, so its code column is two words wide. Its watched
// keys start at 1'000'000, while the other families watch from 0.
const Family secondary_group_family{-10000005,
                                    records::key_high::secondary_group,
                                    sizeof(records::SecondaryGroupHeadRecord) / sizeof(Word),
                                    {offsetof(records::SecondaryGroupHeadRecord, type) / sizeof(Word),
                                     offsetof(records::SecondaryGroupHeadRecord, bits) / sizeof(Word)},
                                    offsetof(records::SecondaryGroupHeadRecord, title),
                                    false,
                                    1'000'000};

constexpr unsigned coordinates_bit = 0x800;

// One class serves all four families, and what differs between them lies in Family. That is held
// by reference, so it must outlive the table, as the constants above do.
class QVX_DBO_ElemStructuralData : public QVX_DBO_ElemData {
  public:
    QVX_DBO_ElemStructuralData(QVX_DBO_Qdb* db, const Family& family)
        : QVX_DBO_ElemData(db, family.kwlId), family_(family) {
        defaultBits = 0x1;
        titleLength = 17;
        // The coordinates can be requested only from points, the one family whose main record is
        // read for them.
        allowedBits = 0x11C001 | (family.points ? coordinates_bit : 0);
        resetTable();
    }

    void clearTable() override {
        QVX_DBO_ElemData::clearTable();
        // The negative value tells layoutColumns to place the code words anew and columnOf that
        // they have no place.
        codeColumn_ = qvx_dbo_undefined;
    }

    /// The keys the family is read from.
    int refreshWatched() override { return watchKeyRange(family_.keyHigh, family_.firstWatched, INT_MAX, 0); }

    unsigned layoutColumns(unsigned bits, int* length) override {
        const unsigned result = QVX_DBO_ElemData::layoutColumns(bits, length);
        // Code words that have a place keep it, so a later layout with more bits does not move
        // them.
        if ((result & QVX_DBO_ElemKeyed::code_bit) && codeColumn_ < 0) {
            codeColumn_ = *length;
            *length += static_cast<int>(family_.codeWords.size());
        }
        return result;
    }

    int columnOf(unsigned bit, int k) const override {
        if (bit != QVX_DBO_ElemKeyed::code_bit) {
            return QVX_DBO_ElemData::columnOf(bit, k);
        }
        if (codeColumn_ < 0) {
            return codeColumn_;
        }
        // With the code column at 5, a family of two words answers 6 for k = 1 and 5 for any other
        // k; a family of one word always answers 5.
        return codeColumn_ + (family_.codeWords.size() > 1 && k == 1 ? 1 : 0);
    }

    // read_per_number finds or appends the row of each element key and then calls readElement,
    // which adds what only the main record holds.
    int readTable(unsigned bits) override {
        return readWith(bits, [this](Pass& pass) {
            return qvx::dbo::read_per_number(pass, family_.keyHigh,
                                             [this](Pass& p, qdb::Key key, int r) { readElement(p, key, r); });
        });
    }

  private:
    void readElement(Pass& pass, qdb::Key key, int r);
    void takeMainRecord(Pass& pass, int r, std::span<const Word> record, int bytes);

    const Family& family_;
    int codeColumn_ = qvx_dbo_undefined;
};

// Walks the records under one element key up to the first whose leading word is 0, the main
// record. Taking it ends the walk; records before it are passed over.
void QVX_DBO_ElemStructuralData::readElement(Pass& pass, qdb::Key key, int r) {
    std::vector<Word> buffer(family_.bufferWords, 0);
    pass.eachRecord(key, buffer, [&](const qdb::Fetch& fetch) {
        if (buffer[0] != 0) {
            return true;
        }
        if (!family_.points) {
            takeMainRecord(pass, r, buffer, fetch.bytes());
            return false;
        }
        // A point record of the long form is mapped onto the short one; its title starts 40 bytes later.
        std::array<Word, geo_records::point_short_words> form{};
        geo_records::point_short_form(buffer, fetch.length, form);
        const bool longForm = fetch.length > geo_records::point_short_words;
        const int shift = longForm ? geo_records::point_long_title_offset - geo_records::point_short_title_offset : 0;
        // The byte count belongs to the record as stored, while the title offset counts in the
        // short form, so the shift is taken off. A long record of 120 bytes counts as 80, which
        // keeps the title's end in the right place.
        takeMainRecord(pass, r, form, fetch.bytes() - shift);
        return false;
    });
}

// `record` must have the layout the family's offsets describe, which for points is the short form.
// `bytes` is the length that was really read and limits the title.
void QVX_DBO_ElemStructuralData::takeMainRecord(Pass& pass, int r, std::span<const Word> record, int bytes) {
    const std::span<Word> target = row(r);
    if (pass.bits & QVX_DBO_ElemKeyed::code_bit) {
        for (std::size_t k = 0; k < family_.codeWords.size(); ++k) {
            target[static_cast<std::size_t>(codeColumn_) + k] = record[family_.codeWords[k]];
        }
    }
    if (family_.points && (pass.bits & coordinates_bit)) {
        for (int k = 0; k < 3; ++k) {
            // Coordinates are words 2 to 4 of the short form, copied as they are without
            // conversion.
            target[static_cast<std::size_t>(columnOf(coordinates_bit, k))] = record[2 + static_cast<std::size_t>(k)];
        }
    }
    if (pass.bits & 0x4000) {
        qvx::dbo::copy_title(*this, r, record, family_.titleOffset, bytes);
    }
}

}  // namespace

int QVX_DBO_ElemKeyed::getErgEnr(strcDBO_Qdb_Get& request) {
    return request.kwl;
}

// The row is looked up by the same number that getErgEnr answers; `x` is not computed but set to a
// constant.
int QVX_DBO_ElemKeyed::getErgInr(strcDBO_Qdb_Get& request, int& count, float& x) {
    x = -0.0001F;
    return getInr(request.kwl, &count);
}

// Answers 0 both when the codes have not been read and when the element yields no word, so a
// caller cannot tell these from a stored 0.
int QVX_DBO_ElemKeyed::codeWord(int element, int k) const {
    const QVX_DBO_ElemData& table = *data();
    if (!(table.readBits & code_bit)) {
        return 0;
    }
    return table.wordAt(table.rowOfElement(element), table.columnOf(code_bit, k)).value_or(0);
}

QVX_DBO_ElemSpt::QVX_DBO_ElemSpt(QVX_DBO_Qdb* db)
    : QVX_DBO_ElemKeyed(std::make_unique<QVX_DBO_ElemStructuralData>(db, point_family)) {}
QVX_DBO_ElemSar::QVX_DBO_ElemSar(QVX_DBO_Qdb* db)
    : QVX_DBO_ElemKeyed(std::make_unique<QVX_DBO_ElemStructuralData>(db, area_family)) {}
QVX_DBO_ElemSvo::QVX_DBO_ElemSvo(QVX_DBO_Qdb* db)
    : QVX_DBO_ElemKeyed(std::make_unique<QVX_DBO_ElemStructuralData>(db, volume_family)) {}
QVX_DBO_ElemSgrp::QVX_DBO_ElemSgrp(QVX_DBO_Qdb* db)
    : QVX_DBO_ElemKeyed(std::make_unique<QVX_DBO_ElemStructuralData>(db, secondary_group_family)) {}
