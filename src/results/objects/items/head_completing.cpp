// Heads that complete their records on a copy of their own.

#include <algorithm>

#include "qvx/dbo/item_head_kinds.h"
#include "qvx/dbo/qdb.h"

std::unique_ptr<QVX_DBO_ItemData> QVX_DBO_ItemHeadCompletionData::clone() const {
    return std::unique_ptr<QVX_DBO_ItemData>(new QVX_DBO_ItemHeadCompletionData(*this));
}

QVX_DBO_ItemHeadCompleting::QVX_DBO_ItemHeadCompleting(const QVX_DBO_HeadArgs& args,
                                                       std::unique_ptr<QVX_DBO_ItemHeadCompletionData> data,
                                                       int classId)
    : QVX_DBO_ItemHead(makeDefinition(args.id, args.refShortName, args.defaultShortName, args.refLongName,
                                      args.defaultLongName, args.bitsDef, args.minChkLevel, args.etypId, args.kwLen,
                                      args.kwh, args.kwlId, args.kwlStr, args.maxRec, args.nSel, args.selCodes,
                                      args.selNames, args.selExtras, args.version),
                       std::move(data), classId) {}

QVX_DBO_ItemHeadCompleting::QVX_DBO_ItemHeadCompleting(QVX_DBO_ItemHead* /*origin*/,
                                                       std::unique_ptr<QVX_DBO_ItemHeadCompletionData> data,
                                                       int classId)
    : QVX_DBO_ItemHead(nullptr, std::move(data), classId) {}

std::int32_t* QVX_DBO_ItemHeadCompleting::ownCopy(strcDBO_Qdb_Get& request, int length) {
    std::vector<std::int32_t>& copy = completionData().record;
    const int words = request.buffer ? std::max(request.recordWords, 0) : 0;
    const auto size = static_cast<std::size_t>(std::max(length, words));
    if (copy.size() < size) {
        copy.resize(size);
    }
    const auto* fetched = static_cast<const std::int32_t*>(request.buffer);
    if (fetched != copy.data()) {
        std::copy(fetched, fetched + words, copy.begin());
    }
    request.buffer = copy.data();
    return copy.data();
}

int QVX_DBO_ItemHeadCompleting::completed(strcDBO_Qdb_Get& request, int length, bool forScan) {
    request.recordWords = length;
    request.length = length * 4;
    return forScan ? QVX_DBO_ItemHead::scan(request) : QVX_DBO_ItemHead::read(request);
}
