#pragma once

// The cross-sections of a result database (key 9, one record per section number 1 to 9999), one row per
// section, and with bit 0x2000000 the detail model of every section: its construction stages,
// the section values of each stage, its reinforcement layers and its elements grouped by material and kind,
// which `QVX_DBO_IterCros` walks.
//
// - A section is given by its number above 0, or as -row.
// - Row columns by information bit: 0x20 the two material numbers, 0x4000 the title, 0x100000 the status
//   (1 the first values block is of type -1, 2 invalid numbers were replaced by -99999), 0x200000 the section
//   type, 0x400000 the centroid (y, z), 0x800000 the shear centre (y, z), 0x1000000 the extents about the
//   centroid (channels y min, z min, y max, z max), then the units and the face (channels 97 input unit, 98
//   face, 99 output unit), 0x4000000 ten reinforcement layer codes (kind × 1000000 + number).
// - Bit 0x2000000 has no column: it builds the detail model.
// - In the geometry queries a word holding the integer -99999 or the float -99999.0 is undefined.

#include <qvx/dbo/elem.h>

#include <QString>
#include <vector>

class QVX_DBO_IterCros;
class QVX_DBO_IterCrosData;
class QVX_DBO_Item;

class QVX_DBO_ElemCros : public QVX_DBO_Elem {
  public:
    static constexpr int material_bit = 0x20;
    static constexpr int title_bit = 0x4000;
    static constexpr int status_bit = 0x100000;
    static constexpr int type_bit = 0x200000;
    static constexpr int centroid_bit = 0x400000;
    static constexpr int shear_centre_bit = 0x800000;
    static constexpr int extent_bit = 0x1000000;
    static constexpr int detail_bit = 0x2000000;
    static constexpr int layer_bit = 0x4000000;
    /// The channels of the extent bit's position query that answer the units and the face.
    static constexpr int input_unit_channel = 97;
    static constexpr int face_channel = 98;
    static constexpr int output_unit_channel = 99;

    explicit QVX_DBO_ElemCros(QVX_DBO_Qdb* db = nullptr);

    /// The section number of a result record is the request's key low.
    int getErgEnr(strcDBO_Qdb_Get& request) override;
    /// The first row of the request's section with the count of rows carrying it; `x` becomes -0.0001.
    int getErgInr(strcDBO_Qdb_Get& request, int& count, float& x) override;

    /// The y (z) range of the section: the centroid plus the extents. 0 ok, 1 a value undefined, 2 not laid
    /// out, 3 not read, 4 row out of range, or the failure of `getPointCG`.
    int getCoorY(int a, float* min, float* max);
    int getCoorZ(int a, float* min, float* max);
    /// The extents about the centroid. `getMinCoor`: 0, 1 undefined, 2 not laid out, 3 not read, 4 bad row;
    /// `getMaxCoor`: 0, 1 undefined, 2 not read, 3 bad row.
    int getMinCoor(int a, float* y, float* z);
    int getMaxCoor(int a, float* y, float* z);
    /// The larger of the y and the z extent, negative when the y extent is the larger: 0, 1 a value
    /// undefined, 2 the extents could not be had.
    int getMaxSize(int a, float* size);
    /// (0, y, z) of the centroid (shear centre): 0, 1 undefined, 2 not laid out, 3 not read, 4 out of range.
    int getPointCG(int a, QVX_Point3d* point);
    int getPointSC(int a, QVX_Point3d* point);
    /// Fills the undefined coordinates of a viewing box with the section's range and keeps the box within
    /// half the section's size beyond it.
    void correctPoints(int a, QVX_Point3d& low, QVX_Point3d& high);

    /// The section type word; 0 when not read, 1 for a bad row.
    int getSType(int a) const;
    /// The status word times 2 (0 is a clean section); 0 when not read, 1 for a bad row.
    int isValidSection(int a) const;
    /// The unit word: 0 written, 1 undefined, 2 not laid out, 3 bad row; 0 with -1 written without rows.
    int getInputUnit(int a, int* unit) const;
    int getOutputUnit(int a, int* unit) const;
    /// The face code (below 5 in magnitude), or the side (±1) with the stored angle in degrees. Nothing
    /// stored: -1 in a system of problem type 19, else 1; 0 without rows.
    int getFace(int a, float* angle);
    /// The stored face word as code and angle: 0, 1 none stored, 2 not laid out, 3 bad row; 0 without rows.
    int getStoredFace(int a, int* face, float* angle) const;
    /// The frame of the face: the third row is the section's x along the face side, turned by the angle.
    QVX_Trans getFaceTran(int a);

    /// The used layers (code modulo 1000 above 0) of `kind` (all for a negative kind), their indexes in
    /// `layers` (cleared first): the count, 0 without rows, -3 bad row, -2 not laid out.
    int getLayerList(int a, std::vector<int>* layers, int kind) const;
    /// The layer's kind, with code modulo 1000 in `first` and the thousands in `second`: -1 without rows, -3
    /// layer below 0, -2 above 9, -4 bad row, -5 not laid out.
    int getLayerProp(int a, int layer, int* first, int* second) const;

    /// Construction stages of the section: -3 the detail not read, -2 section not found, -1 no detail.
    int getNumberCS(int a) const;
    /// The start stage of the stage entry holding `stage`, its end through `end`; the stage lookup's codes.
    int getStartCS(int a, int stage, int* end) const;
    QString getNameCS(int a, int stage) const;
    /// The stage entry of `stage` as a position: 0 the whole section, -k the k-th stage; -1 none, -2 no such
    /// section. Reads the detail when needed (0 when that fails).
    int getCSinternal(int number, int stage);
    /// The largest highest (lowest) temperature over the stages; -99999 when none.
    float getMaxTemperature(int a) const;
    float getMinTemperature(int a) const;
    float getMaxTemperatureCS(int a, int stage) const;
    float getMinTemperatureCS(int a, int stage) const;
    /// The polygon kind bits (1 positive, 2 negative polygon numbers) over the stages; 0 detail not read.
    int getTypePoly(int a) const;
    /// The same of one stage entry; -99999 when none.
    int getTypePolyCS(int a, int stage) const;
    bool hasShearResistance(int a) const;
    bool hasShearResistanceCS(int a, int stage) const;
    /// Null: the kind bits of every section; else those of the section `*a` names: -1 not found, -2 no detail.
    int getSumMrf(int* a) const;
    int id2matRefBit(int kind, int number, int flags) const;
    int id2matRef(int bit) const;
    int id2matRef(int kind, int number, int flags) const;
    /// Whether the row exists and (for bits above 0) the detail at its position has one of the kind bits.
    bool validKwl(int row, int bits) const;
    bool initCSMainValues() { return initInformation(detail_bit); }
    bool initCSLayerValues() { return initInformation(detail_bit); }
    bool initStructure() { return initInformation(detail_bit); }

    /// A point on the element at the iterator's member, at parameter `t`, with its direction and length: 0,
    /// 1 without an iterator or an outline, 2 without a current member.
    int getSPoint(QVX_DBO_IterCros* iterator, int mode, float t, QVX_Point3d* point, QVX_Point3d* direction,
                  float* length);

    /// A value of the section of `row`: `position` is a value code (below), `type` the section-value channel.
    /// A temporary iterator stands on the row's section when it has a detail. Answers 2 or 256.
    int getVal(int row, int position, int type, dboReadVal* out, int language) override;

    /// Writes one result line per position of a section walk for the items of the current-values record,
    /// in `language`: 0, or 1 without a record, 3 without a result view, 4 without items, 5 when the view
    /// gave no line.
    int readValues(int language, void* ignored) override;

  protected:
    friend class QVX_DBO_ItemElemCros;
    /// The value of code `code` for an item: 2 written into `out[index]`, 256 none (the slot holds 0,
    /// -99999 or the code's failure value). A code splits into a modifier m = ((-c) mod 6400) / 400 and a
    /// base b = c + 400 m: b of -1 to -53 a value of the iterator's member, b of -6400 and below the word
    /// -b - 6400 of `words` when the first word equals `a`, other codes the channel values of the stage.
    /// Texts are packed into `w` words; `language` 1 English, 0 German.
    int readVal(QVX_DBO_Item* item, QVX_DBO_IterCros* iterator, int row, int a, int code, const int* words,
                int count, dboReadVal* out, int index, int w, int language);

  private:
    int rowOf(int a) const;
    int valueFor(QVX_DBO_Item* item, QVX_DBO_IterCros* iterator, int row, int a, int code, int channel,
                 const int* words, int count, dboReadVal* out, int index, int w, int language);
    /// Hands the member's block to the item's reader as if it were a record: 2 when the item read it.
    int readRaw(QVX_DBO_Item* item, QVX_DBO_IterCros* iterator, dboReadVal* slot);
    int channelValue(QVX_DBO_IterCros* iterator, int row, int code, int channel, dboReadVal* out, int language);
};
