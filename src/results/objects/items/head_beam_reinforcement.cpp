// The head of beam reinforcement records: section headers bind the cross-sections of the records after them.

#include <qvx/dbo/elem_cros.h>
#include <qvx/dbo/item_list.h>
#include <qvx/dbo/iter_cros.h>
#include <qvx/dbo/qdb.h>
#include <qvx/dbo/record_completion.h>

#include "qvx/dbo/item_head_kinds.h"

namespace {

constexpr int completed_words = 314;
constexpr int record_skipped = -2;
/// The reinforcement texts are English.
constexpr int text_language = 1;

}  // namespace

QVX_DBO_SectionBinding::QVX_DBO_SectionBinding() = default;
QVX_DBO_SectionBinding::~QVX_DBO_SectionBinding() = default;
QVX_DBO_SectionBinding::QVX_DBO_SectionBinding(const QVX_DBO_SectionBinding&) {}

void QVX_DBO_SectionBinding::clear() {
    header = 0;
    bound = nullptr;
}

std::unique_ptr<QVX_DBO_ItemData> QVX_DBO_ItemHeadBEAM_RFCData::clone() const {
    return std::unique_ptr<QVX_DBO_ItemData>(new QVX_DBO_ItemHeadBEAM_RFCData(*this));
}

QVX_DBO_ItemHeadBEAM_RFC::QVX_DBO_ItemHeadBEAM_RFC(const QVX_DBO_HeadArgs& args)
    : QVX_DBO_ItemHeadCompleting(args, std::make_unique<QVX_DBO_ItemHeadBEAM_RFCData>(), head_beam_rfc_class) {}

QVX_DBO_ItemHeadBEAM_RFC::QVX_DBO_ItemHeadBEAM_RFC(QVX_DBO_ItemHeadBEAM_RFC* origin)
    : QVX_DBO_ItemHeadCompleting(std::make_unique<QVX_DBO_ItemHeadBEAM_RFCData>(origin), head_beam_rfc_class) {}

QVX_DBO_Item* QVX_DBO_ItemHeadBEAM_RFC::newRef() {
    return new QVX_DBO_ItemHeadBEAM_RFC(this);
}

void QVX_DBO_ItemHeadBEAM_RFC::reinitNextKwl() {
    // A key's records use only the sections its own headers bind, of the database read now.
    rfcData().reading.clear();
    rfcData().scanning.clear();
}

void QVX_DBO_ItemHeadBEAM_RFC::bind(QVX_DBO_SectionBinding& binding, const strcDBO_Qdb_Get& request) {
    binding.header = wordOf(request, 1);
    binding.bound = nullptr;
    QVX_DBO_Qdb* database = getPtList() ? getPtList()->getDatabase() : nullptr;
    QVX_DBO_ElemCros* sections = database ? database->getElemCros() : nullptr;
    // The layers' reinforcement sums come from the sections' detail, which the reader reads on demand.
    if (!sections || !sections->initCSLayerValues()) {
        return;
    }
    if (!binding.iterator) {
        binding.iterator = std::make_unique<QVX_DBO_IterCros>();
    }
    sections->initIterator(binding.iterator.get(), 0);
    binding.bound = binding.iterator.get();
}

auto QVX_DBO_ItemHeadBEAM_RFC::complete(strcDBO_Qdb_Get& request, bool forScan) -> Completion {
    QVX_DBO_SectionBinding& binding = forScan ? rfcData().scanning : rfcData().reading;
    if (wordOf(request, 0) == 0) {
        bind(binding, request);
        return {record_skipped};
    }
    const int words = request.recordWords;
    completeBEAM_RFC(ownCopy(request, completed_words), words, binding.header, binding.bound, text_language);
    return {0, completed_words};
}
