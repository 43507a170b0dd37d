// The element families of the handle. A family joins by adding its reader here, in revalidation order.

#include "elements/readers.h"

namespace qvx::dbo {

std::vector<std::unique_ptr<QVX_DBO_Elem>> make_readers(QVX_DBO_Qdb*) {
    std::vector<std::unique_ptr<QVX_DBO_Elem>> readers;
    return readers;
}

}  // namespace qvx::dbo
