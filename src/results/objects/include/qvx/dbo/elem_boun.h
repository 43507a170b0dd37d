#pragma once

// The boundary elements of a result database: elastic or rigid supports along chains of nodes, stored as
// range records (180/0) of a first and last node, a step, a support type, a value at each end and a
// direction. Each range becomes one element per pair of consecutive nodes; elements that several records
// place on one pair merge. Reading ORs the supported degrees of freedom into both nodes' support columns.
//
// Own columns of bit 0x100000 (`getPosition(0x100000, k)`): k = 0 the support bits, with 0x400 / 0x800 for a
// positive / negative value at the element's first node and 0x1000 / 0x2000 at its second; 1 the support
// types (a merged second and third type as type x 100 and type x 10000); 2 to 4 the transformation index of
// each type's local system; 5 a zero.

#include <qvx/dbo/elem.h>

class QVX_DBO_ElemBoun : public QVX_DBO_Elem {
  public:
    static constexpr int support_bit = 0x100000;

    explicit QVX_DBO_ElemBoun(QVX_DBO_Qdb* db = nullptr);
};
