#pragma once

// The process's table of element transformations: every distinct rotation gets one index, the identity 0.
// Two rotations are the same when their first and third rows agree within 0.001, entry by entry.

#include <qvx/dbo/elem.h>

namespace qvx::dbo {

/// The index of `transformation`'s rotation, entered when new.
int transformation_index(const QVX_Trans& transformation);
/// The transformation under `index`; the identity outside the table.
QVX_Trans transformation_at(int index);
/// The number of transformations entered.
int transformation_count();

}  // namespace qvx::dbo
