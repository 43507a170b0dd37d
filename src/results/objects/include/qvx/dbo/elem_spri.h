#pragma once

// The springs of a result database (170/0): each joins a node to a second node or to the ground along a
// direction, with up to three stiffnesses. Besides the record's words the reader gives the node rows, the
// group, the distance between the nodes, two local frames and a type word.
//
// Type word bits: 1, 2, 4 stiffness 1, 2, 3 given; 8 no second node; 0x10 record word 11 not 0; 0x20 a record
// of at least 52 bytes; 0x40 of at least 80 bytes; 0x100 a work law (174/0); 0x200 record word 7 negative;
// 0x400 word 7 not 0.

#include <qvx/dbo/elem.h>

class QVX_DBO_ElemSpri : public QVX_DBO_Elem {
  public:
    static constexpr int type_bit = 0x100000;
    static constexpr int stiffness_bit = 0x200000;

    explicit QVX_DBO_ElemSpri(QVX_DBO_Qdb* db = nullptr);

    /// The type word; 0 when the spring is not found or the type is not read.
    int getType(int element) const;
    bool initType() { return initInformation(type_bit); }
};
