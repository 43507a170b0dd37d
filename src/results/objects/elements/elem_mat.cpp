// Materials: one row per key (1, m), filled from the first name, values and bedding records of the key.

#include <qvx/dbo/elem_mat.h>

#include "elements/elem_data.h"

#include <qvx/results/record_layouts.h>

#include <array>
#include <bit>
#include <climits>
#include <cstring>
#include <map>
#include <optional>
#include <utility>

namespace {

namespace qdb = qvx::dbo::qdb;
namespace records = qvx::results::records;
using Word = qdb::Word;

// Answer of columnOf for an own bit that is valid but has no column yet, kept apart from -1, which
// stands for a bit the table does not know.
constexpr int not_laid_out = -99999;
constexpr float undefined = -99999.0F;
constexpr std::int32_t material_high = records::key_high::material;
// 140 bytes make 35 words, the size of the buffer into which readMaterial reads its records.
constexpr std::size_t record_words = 140 / sizeof(Word);
constexpr int title_words = 17;
constexpr int title_offset = offsetof(records::MaterialNameRecord, name);
/// Material kinds of fluids, whose values record gives a viscosity in place of E.
constexpr int first_fluid = 801;
constexpr int last_fluid = 898;

/// The own columns and their widths, in layout order.
constexpr std::array<std::pair<unsigned, int>, 4> own_columns = {{{QVX_DBO_ElemMat::kind_bit, 2},
                                                                  {QVX_DBO_ElemMat::representative_bit, 1},
                                                                  {QVX_DBO_ElemMat::bedding_bit, 2},
                                                                  {QVX_DBO_ElemMat::moduli_bit, 5}}};
/// Words of the moduli column.
enum Modulus { e_modulus, e90_modulus, g_modulus, k_modulus, viscosity };

Word bits_of(float value) {
    return std::bit_cast<Word>(value);
}

}  // namespace

// Holds the material table. The base class keeps the common columns and this class appends its own
// behind them. readTable starts a pass, readMaterials finds or makes the row of a key,
// readMaterial fills it, and the public getters at the end come back through ownWord.
class QVX_DBO_ElemMatData : public QVX_DBO_ElemData {
  public:
    explicit QVX_DBO_ElemMatData(QVX_DBO_Qdb* db) : QVX_DBO_ElemData(db, -10000065) {
        defaultBits = 0x1;
        // 0xF1C001 is 0x1, 0x4000, 0x8000 and 0x10000, plus the four bits from 0x100000 to
        // 0x800000.
        allowedBits = 0xF1C001;
        titleLength = title_words;
        resetTable();
    }

    void clearTable() override {
        QVX_DBO_ElemData::clearTable();
        // The columns must be forgotten together with the rows: layoutColumns passes over a bit
        // that already has an entry, so a leftover one would point into the old layout.
        own.clear();
    }

    // The read takes every key low from 1 on, so every one of them is watched, not only the usual 1 to 999.
    int refreshWatched() override { return watchKeyRange(material_high, 1, INT_MAX, 0); }

    // The base class lays out its columns first and moves the length on; the own columns follow.
    // With a length of 3 after the base, kind and moduli get columns 3 and 5, and the length ends
    // at 10.
    unsigned layoutColumns(unsigned bits, int* length) override {
        const unsigned result = QVX_DBO_ElemData::layoutColumns(bits, length);
        for (const auto& [bit, width] : own_columns) {
            // A bit that already has a column keeps it, so a later read that adds bits widens the
            // rows without moving what they hold.
            if ((result & bit) && !own.contains(bit)) {
                own[bit] = *length;
                *length += width;
            }
        }
        return result;
    }

    // Bits below kind_bit belong to the base class. For the own bits k picks the word inside the
    // column, and a k outside its width falls back to the first word.
    int columnOf(unsigned bit, int k) const override {
        if (bit < QVX_DBO_ElemMat::kind_bit) {
            return QVX_DBO_ElemData::columnOf(bit, k);
        }
        const auto found = own.find(bit);
        if (found == own.end()) {
            // A single own bit without a column is merely not laid out yet; a combination of bits,
            // or one above the moduli, is unknown and gives -1.
            return bit <= QVX_DBO_ElemMat::moduli_bit && std::has_single_bit(bit) ? not_laid_out : -1;
        }
        switch (bit) {
            case QVX_DBO_ElemMat::kind_bit:
            case QVX_DBO_ElemMat::bedding_bit: return found->second + (k == 1 ? 1 : 0);
            case QVX_DBO_ElemMat::moduli_bit: return found->second + (k >= 1 && k <= 4 ? k : 0);
            default: return found->second;
        }
    }

    int readTable(unsigned bits) override {
        return readWith(bits, [this](Pass& pass) { return readMaterials(pass); });
    }

    /// An own column word of a material, when its bit is read.
    std::optional<Word> ownWord(int material, unsigned bit, int k) const {
        // Columns can be laid out without having been filled, so the test is on the bits read and
        // not on the column.
        if (!(readBits & bit)) {
            return std::nullopt;
        }
        return wordAt(rowOfElement(material), columnOf(bit, k));
    }

    std::map<unsigned, int> own;

  private:
    /// The first material of each (type, class) met in this read: its number (negative until a second one
    /// is met) and row.
    using Representatives = std::map<std::pair<Word, Word>, std::pair<int, int>>;

    int readMaterials(Pass& pass);
    void readMaterial(Pass& pass, int number, std::span<Word> target, int row, Representatives& representatives);
    // There is no range check: a negative answer of columnOf would turn into a huge index. Callers
    // therefore test the bit in pass.bits first.
    Word& at(std::span<Word> target, unsigned bit, int k) { return target[static_cast<std::size_t>(columnOf(bit, k))]; }
};

int QVX_DBO_ElemMatData::readMaterials(Pass& pass) {
    Representatives representatives;
    pass.eachKeyLow(material_high, 0, [&](std::int32_t low) {
        // rowCount is taken before appendRow, so on a full pass r is the index of the row about to
        // be made. Otherwise the row is looked up by number, and a key without a row is passed
        // over.
        const int r = pass.full ? rowCount : firstRowOf(low, nullptr);
        if (r >= 0) {
            readMaterial(pass, low, pass.full ? pass.appendRow() : row(r), r, representatives);
        }
        return true;
    });
    return 0;
}

// Fills one row from the records of its key. The first record of a kind counts, and later ones of
// the same kind are ignored.
void QVX_DBO_ElemMatData::readMaterial(Pass& pass, int number, std::span<Word> target, int r,
                                       Representatives& representatives) {
    if (pass.bits & 0x1) at(target, 0x1, 0) = number;
    if (pass.bits & 0x10000) at(target, 0x10000, 0) = pass.updateNumber({material_high, number});
    if (pass.bits & 0x8000) at(target, 0x8000, 0) = 0;
    std::array<Word, record_words> buffer{};
    std::array<bool, 8> seen{};
    // The negative number stays if the key has no name record or if no earlier material shares its
    // type and class.
    int representative = -number;
    pass.eachRecord({material_high, number}, buffer, [&](const qdb::Fetch& fetch) {
        const Word kind = buffer[0];
        // The kind is tested before it serves as an index, so seen needs just the places 0 to 7.
        // Skipping repeats also keeps a second name record from meeting the material's own entry
        // in representatives, which would make it look shared.
        if ((kind != 0 && kind != 1 && kind != 7) || seen[static_cast<std::size_t>(kind)]) {
            return true;
        }
        seen[static_cast<std::size_t>(kind)] = true;
        if (kind == records::material_kind::name) {
            const auto name = records::from_bytes<records::MaterialNameRecord>(buffer.data(), sizeof buffer);
            if (pass.bits & QVX_DBO_ElemMat::kind_bit) {
                at(target, QVX_DBO_ElemMat::kind_bit, 0) = name.type;
                at(target, QVX_DBO_ElemMat::kind_bit, 1) = name.material_class;
            }
            // A record may end inside the title or before it. One that reaches 20 bytes past the
            // title's offset gives 20 bytes, and at most 68 are copied into the 17 title columns.
            if ((pass.bits & 0x4000) && fetch.bytes() > title_offset) {
                const auto count = static_cast<std::size_t>(std::min(title_words * 4, fetch.bytes() - title_offset));
                std::memcpy(&at(target, 0x4000, 0), buffer.data() + title_offset / 4, count);
            }
            if (pass.bits & QVX_DBO_ElemMat::representative_bit) {
                // Take materials 3, 5 and 8 with the same type and class. Material 3 enters -3;
                // material 5 finds it, turns it into 3 and takes 3 for itself; material 8 takes 3
                // too. A material alone in its class keeps its negative number.
                auto [pair, added] = representatives.try_emplace({name.type, name.material_class}, -number, r);
                if (!added && pair->second.first < 0) {
                    pair->second.first = -pair->second.first;
                    // The first material's row was finished with the negative number, so it is
                    // corrected here. The map keeps a row index rather than a span, because rows
                    // have been appended since.
                    row(pair->second.second)[static_cast<std::size_t>(columnOf(QVX_DBO_ElemMat::representative_bit, 0))] =
                        pair->second.first;
                }
                representative = pair->second.first;
            }
        } else if (kind == records::material_kind::data && (pass.bits & QVX_DBO_ElemMat::moduli_bit)) {
            const auto data = records::from_bytes<records::MaterialDataRecord>(buffer.data(), sizeof buffer);
            // Both limits count as fluid: kind 800 puts the value into the E word, kind 801 into
            // the viscosity word. The other of the two words is not written.
            const bool fluid = data.material >= first_fluid && data.material <= last_fluid;
            at(target, QVX_DBO_ElemMat::moduli_bit, fluid ? viscosity : e_modulus) = bits_of(data.emod);
            at(target, QVX_DBO_ElemMat::moduli_bit, e90_modulus) = bits_of(data.further[0]);
            at(target, QVX_DBO_ElemMat::moduli_bit, g_modulus) = bits_of(data.gmod);
            at(target, QVX_DBO_ElemMat::moduli_bit, k_modulus) = bits_of(data.kmod);
        } else if (kind == records::bedding_material_kind && (pass.bits & QVX_DBO_ElemMat::bedding_bit)) {
            const auto bedding = records::from_bytes<records::MaterialBeddingRecord>(buffer.data(), sizeof buffer);
            at(target, QVX_DBO_ElemMat::bedding_bit, 0) = bits_of(bedding.bedding[0]);
            at(target, QVX_DBO_ElemMat::bedding_bit, 1) = bits_of(bedding.bedding[1]);
        }
        return true;
    });
    // Written after the walk, since the name record that decides it may come late or not at all.
    if (pass.bits & QVX_DBO_ElemMat::representative_bit) {
        at(target, QVX_DBO_ElemMat::representative_bit, 0) = representative;
    }
}

QVX_DBO_ElemMat::QVX_DBO_ElemMat(QVX_DBO_Qdb* db) : QVX_DBO_Elem(std::make_unique<QVX_DBO_ElemMatData>(db)) {}

namespace {

// The cast holds because the constructor above gives QVX_DBO_ElemMat this data class.
const QVX_DBO_ElemMatData& materials_of(const QVX_DBO_ElemData* data) {
    return *static_cast<const QVX_DBO_ElemMatData*>(data);
}

// A word that was not read gives -99999 and not 0, so a caller comparing a bedding with 0 does not
// take an unread one for a zero one.
float real_of(const QVX_DBO_ElemData* data, int material, unsigned bit, int k) {
    const auto word = materials_of(data).ownWord(material, bit, k);
    return word ? std::bit_cast<float>(*word) : undefined;
}

}  // namespace

int QVX_DBO_ElemMat::getType(int material) const {
    return materials_of(data()).ownWord(material, kind_bit, 0).value_or(0);
}

int QVX_DBO_ElemMat::getClass(int material) const {
    return materials_of(data()).ownWord(material, kind_bit, 1).value_or(0);
}

// Positive when the type and class are shared, negative for a material without a partner, 0 when
// the column was not read.
int QVX_DBO_ElemMat::getRepresentative(int material) const {
    return materials_of(data()).ownWord(material, representative_bit, 0).value_or(0);
}

float QVX_DBO_ElemMat::getEM(int material) const { return real_of(data(), material, moduli_bit, e_modulus); }
float QVX_DBO_ElemMat::getEM90(int material) const { return real_of(data(), material, moduli_bit, e90_modulus); }
float QVX_DBO_ElemMat::getGM(int material) const { return real_of(data(), material, moduli_bit, g_modulus); }
float QVX_DBO_ElemMat::getKM(int material) const { return real_of(data(), material, moduli_bit, k_modulus); }
float QVX_DBO_ElemMat::getViscosity(int material) const { return real_of(data(), material, moduli_bit, viscosity); }
float QVX_DBO_ElemMat::getBedding(int material) const { return real_of(data(), material, bedding_bit, 0); }
float QVX_DBO_ElemMat::getTangBed(int material) const { return real_of(data(), material, bedding_bit, 1); }

// Rows are made per key low, so the key low of a request is the material number itself.
int QVX_DBO_ElemMat::getErgEnr(strcDBO_Qdb_Get& request) {
    return request.kwl;
}
