#pragma once

// The database-wide facts of a QDB result database: the kind of system, the axis order of the model, the
// group divisor, the node count, the model's box, the release and language that wrote the database, and the
// labels of the partial-safety and combination factors. The reader has no rows; its one information bit
// 0x100000 stands for "read". Every getter reads first when the facts are not read yet.

#include <qvx/dbo/elem.h>

#include <array>

class QVX_DBO_ElemMainData;

class QVX_DBO_ElemMain : public QVX_DBO_Elem {
  public:
    static constexpr int read_bit = 0x100000;

    explicit QVX_DBO_ElemMain(QVX_DBO_Qdb* db = nullptr);

    /// The kind of system: |system word 0| mod 1000.
    int getIprob();
    /// The language of the program that wrote the database.
    int getLangua();
    /// The release of the program that wrote the database; `second` (may be null) its second release word.
    int getRel_vers(int* second);
    /// The element bits the readers of boundaries (0x80), nodes (0x100) and beams (0x800) set.
    int getBitElem();

    QString getStringGama();
    QString getStringGamf();
    QString getStringGamu();
    QString getStringPsi0();
    QString getStringPsi1();
    QString getStringPsi1s();
    QString getStringPsi2();

    /// The kind of system's group (iprob / 10) and subtype (iprob mod 10).
    int problemGroup();
    int problemSubtype();
    /// The axis code, -3 to 3.
    int axisCode();
    /// The axis order, e.g. (1, 2, 3); a negative entry is a reversed axis.
    std::array<int, 3> axisOrder();
    /// The group word of the system record (-1 none) and the element-number divisor of groups.
    int groupWord();
    int groupDivisor();
    int nodeCount();
    /// The largest node number: as the system record gives it until a full node read, then the largest node
    /// number that read found.
    int nodeNumberBound();
    void setNodeNumberBound(int number);
    /// The degrees of freedom of nodes: translations (bits 1, 2, 4) and rotations (8, 16, 32, 64 ...).
    int translationMask();
    int rotationMask();
    /// The model's box: minimum x, y, z, maximum x, y, z; and its largest span.
    std::array<float, 6> box();
    float extent();
    void addBitElem(int bits);
    void addPropertyBits(int bits);
    int propertyBits();

  private:
    QVX_DBO_ElemMainData& main();
};
