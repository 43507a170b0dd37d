#pragma once

// The element readers a database handle owns, one per element family.

#include <qvx/dbo/elem.h>

#include <memory>
#include <vector>

class QVX_DBO_Qdb;

namespace qvx::dbo {

/// The readers of every element family this library reads, in the order the handle revalidates them.
std::vector<std::unique_ptr<QVX_DBO_Elem>> make_readers(QVX_DBO_Qdb* db);

}  // namespace qvx::dbo
