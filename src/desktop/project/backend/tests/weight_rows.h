#pragma once
// Weight rows for the tests that write project databases.

#include <qvx/project/records.h>

/// A weight row of one bar of B500B weighing `weight`.
inline QVX_CRCData weight_row(double weight) {
    QVX_CRCData row;
    row.setType(QVX_CRCData::RCBarSteel);
    row.setMaterial("B500B");
    row.setWeight(weight);
    row.setQuantity(1);
    return row;
}
