// Heads that test records by their leading words and complete them on a copy of their own.

#include <qvx/dbo/record_completion.h>

#include <algorithm>

#include "qvx/dbo/item_head_kinds.h"
#include "qvx/dbo/qdb.h"

namespace {

constexpr int record_skipped = -2;
constexpr int key_ended = 4;
/// Word 1 of beam section records holds four characters.
constexpr std::int32_t packed_text_start = 0x20202020;
constexpr unsigned char section_stress_mark = '|';

}  // namespace

std::unique_ptr<QVX_DBO_ItemData> QVX_DBO_ItemHeadCompletionData::clone() const {
    return std::unique_ptr<QVX_DBO_ItemData>(new QVX_DBO_ItemHeadCompletionData(*this));
}

QVX_DBO_ItemHeadCompleting::QVX_DBO_ItemHeadCompleting(const QVX_DBO_HeadArgs& args,
                                                       std::unique_ptr<QVX_DBO_ItemHeadCompletionData> data,
                                                       int classId)
    : QVX_DBO_ItemHead(
          makeDefinition(args.id, args.refShortName, args.defaultShortName, args.refLongName, args.defaultLongName,
                         args.bitsDef, args.minChkLevel, args.etypId, args.kwLen, args.kwh, args.kwlId, args.kwlStr,
                         args.maxRec, args.nSel, args.selCodes, args.selNames, args.selExtras, args.version),
          std::move(data), classId) {}

QVX_DBO_ItemHeadCompleting::QVX_DBO_ItemHeadCompleting(std::unique_ptr<QVX_DBO_ItemHeadCompletionData> data,
                                                       int classId)
    : QVX_DBO_ItemHead(nullptr, std::move(data), classId) {}

std::int32_t* QVX_DBO_ItemHeadCompleting::ownCopy(strcDBO_Qdb_Get& request, int length) {
    std::vector<std::int32_t>& copy = completionData().record;
    const int words = request.buffer ? std::max(request.recordWords, 0) : 0;
    const auto size = static_cast<std::size_t>(std::max(length, words));
    if (copy.size() < size) {
        copy.resize(size);
    }
    // As a fetch does, the words behind the record read as 0 until the completion sets them.
    const auto* fetched = static_cast<const std::int32_t*>(request.buffer);
    if (fetched != copy.data()) {
        std::fill(std::copy(fetched, fetched + words, copy.begin()), copy.end(), 0);
    }
    request.buffer = copy.data();
    return copy.data();
}

std::int32_t QVX_DBO_ItemHeadCompleting::wordOf(const strcDBO_Qdb_Get& request, int at) {
    return request.buffer && at < request.recordWords ? static_cast<const std::int32_t*>(request.buffer)[at] : 0;
}

bool QVX_DBO_ItemHeadCompleting::endsScan(const strcDBO_Qdb_Get& request, bool forScan) const {
    return forScan && getMaxRecScan() && wordOf(request, 0) != 0;
}

int QVX_DBO_ItemHeadCompleting::read(strcDBO_Qdb_Get& request) {
    const Completion completion = complete(request, false);
    if (completion.length <= 0) {
        return completion.answer;
    }
    request.recordWords = completion.length;
    request.length = completion.length * 4;
    return QVX_DBO_ItemHead::read(request);
}

int QVX_DBO_ItemHeadCompleting::scan(strcDBO_Qdb_Get& request) {
    const Completion completion = complete(request, true);
    if (completion.length <= 0) {
        return completion.answer;
    }
    request.recordWords = completion.length;
    request.length = completion.length * 4;
    return QVX_DBO_ItemHead::scan(request);
}

template <int Family>
QVX_DBO_ItemHeadFamily<Family>::QVX_DBO_ItemHeadFamily(const QVX_DBO_HeadArgs& args)
    : QVX_DBO_ItemHeadCompleting(args, std::make_unique<QVX_DBO_ItemHeadCompletionData>(), Family) {}

template <int Family>
QVX_DBO_ItemHeadFamily<Family>::QVX_DBO_ItemHeadFamily(QVX_DBO_ItemHeadFamily* origin)
    : QVX_DBO_ItemHeadCompleting(std::make_unique<QVX_DBO_ItemHeadCompletionData>(origin), Family) {}

namespace {

bool is_section_text(std::int32_t word) {
    return word >= packed_text_start;
}

bool starts_with_mark(std::int32_t word) {
    return (static_cast<std::uint32_t>(word) & 0xFFu) == section_stress_mark;
}

/// The word-1 range of the three beam stress families.
constexpr std::pair<std::uint32_t, std::uint32_t> stress_range(int classId) {
    switch (classId) {
        case QVX_DBO_Item::head_beam_sm_class:
            return {1024, 2047};
        case QVX_DBO_Item::head_beam_st_class:
            return {2048, 3071};
        default:
            return {3072, 4095};
    }
}

}  // namespace

template <int Family>
auto QVX_DBO_ItemHeadFamily<Family>::complete(strcDBO_Qdb_Get& request, bool forScan) -> Completion {
    const std::int32_t w0 = wordOf(request, 0);
    const std::int32_t w1 = wordOf(request, 1);
    const int words = request.recordWords;
    const auto completedAs = [&](int length, void (*completion)(std::int32_t*, int)) {
        completion(ownCopy(request, length), words);
        return Completion{0, length};
    };
    if constexpr (Family == QVX_DBO_Item::head_quad_rei_class) {
        return w0 == 0 ? Completion{record_skipped} : completedAs(87, completeQUAD_REI);
    } else if constexpr (Family == QVX_DBO_Item::head_quad_nri_class) {
        return w1 == 0 ? Completion{record_skipped} : completedAs(88, completeQUAD_NRI);
    } else if constexpr (Family == QVX_DBO_Item::head_beam_des_class) {
        return completedAs(50, completeBEAM_DES);
    } else if constexpr (Family == QVX_DBO_Item::head_beam_str_class) {
        if (endsScan(request, forScan)) {
            return {key_ended};
        }
        const bool beamStress = static_cast<std::uint32_t>(w1) < 1024;
        return (forScan || w0 != 0) && beamStress ? Completion{0, words} : Completion{record_skipped};
    } else if constexpr (Family == QVX_DBO_Item::head_beam_sm_class || Family == QVX_DBO_Item::head_beam_st_class ||
                         Family == QVX_DBO_Item::head_beam_sr_class) {
        // The stress records m, t and r, told apart by the range of word 1.
        if (endsScan(request, forScan)) {
            return {key_ended};
        }
        const auto [low, high] = stress_range(Family);
        const auto index = static_cast<std::uint32_t>(w1);
        if ((!forScan && w0 == 0) || index < low || index > high) {
            return {record_skipped};
        }
        return completedAs(30, completeBeamStressRecord);
    } else {
        // The stress points p and the shear cuts c, whose word 1 holds four characters.
        if (endsScan(request, forScan)) {
            return {key_ended};
        }
        constexpr bool sectionStresses = Family == QVX_DBO_Item::head_beam_sc_class;
        if (w0 == 0 || !is_section_text(w1) || starts_with_mark(w1) != sectionStresses) {
            return {record_skipped};
        }
        return sectionStresses ? completedAs(30, completeBEAM__SC) : completedAs(31, completeBEAM__SP);
    }
}

template class QVX_DBO_ItemHeadFamily<QVX_DBO_Item::head_quad_rei_class>;
template class QVX_DBO_ItemHeadFamily<QVX_DBO_Item::head_quad_nri_class>;
template class QVX_DBO_ItemHeadFamily<QVX_DBO_Item::head_beam_des_class>;
template class QVX_DBO_ItemHeadFamily<QVX_DBO_Item::head_beam_str_class>;
template class QVX_DBO_ItemHeadFamily<QVX_DBO_Item::head_beam_sm_class>;
template class QVX_DBO_ItemHeadFamily<QVX_DBO_Item::head_beam_st_class>;
template class QVX_DBO_ItemHeadFamily<QVX_DBO_Item::head_beam_sr_class>;
template class QVX_DBO_ItemHeadFamily<QVX_DBO_Item::head_beam_sp_class>;
template class QVX_DBO_ItemHeadFamily<QVX_DBO_Item::head_beam_sc_class>;
