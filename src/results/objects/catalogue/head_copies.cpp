// Heads made like catalogued heads.

#include "catalogue/head_copies.h"

#include <algorithm>

namespace qvx::dbo::catalogue {

// Builds new item heads modelled on existing ones. headArgsLike gathers a model's values into one
// argument struct, and makePlainHead spreads such a struct over the constructor of the plain
// class. To change selectors on the way, a caller copies them out with of(), edits them with set()
// and then calls applyTo(), which leaves the arguments pointing into three parallel vectors. A
// later set() may reallocate those vectors, so applyTo() comes last before the head is built.
HeadSelectors HeadSelectors::of(const QVX_DBO_ItemHead& head) {
    HeadSelectors selectors;
    int count = 0;
    const int* extras = nullptr;
    const int* codes = head.getSelList(&count, &extras);
    for (int at = 0; at < count; ++at) {
        selectors.codes.push_back(codes[at]);
        selectors.extras.push_back(extras ? extras[at] : 0);
        // getSelStr counts selectors from 1, while the code and extra arrays count from 0.
        selectors.names.push_back(head.getSelStr(at + 1).toStdString());
    }
    return selectors;
}

void HeadSelectors::set(int slot, int code, const std::string& name) {
    // `slot` must be at least 1, because slot - 1 is the index written. With two selectors
    // present, slot 5 grows all three vectors to five, and indexes 2 and 3 stay as
    // qvx_dbo_no_selector with an empty name.
    const auto count = static_cast<std::size_t>(slot);
    if (codes.size() < count) {
        codes.resize(count, qvx_dbo_no_selector);
        names.resize(count);
        extras.resize(count, 0);
    }
    codes[count - 1] = code;
    names[count - 1] = name;
    extras[count - 1] = 0;
}

void HeadSelectors::applyTo(QVX_DBO_HeadArgs& args) const {
    args.nSel = static_cast<int>(codes.size());
    // A head without selectors gets null pointers beside its count of 0.
    args.selCodes = codes.empty() ? nullptr : codes.data();
    args.selNames = names.empty() ? nullptr : names.data();
    args.selExtras = extras.empty() ? nullptr : extras.data();
}

QVX_DBO_ItemHead* makePlainHead(const QVX_DBO_HeadArgs& args) {
    return new QVX_DBO_ItemHead(args.id, args.refShortName, args.defaultShortName, args.refLongName,
                                args.defaultLongName, args.bitsDef, args.minChkLevel, args.etypId, args.kwLen, args.kwh,
                                args.kwlId, args.kwlStr, args.maxRec, args.nSel, args.selCodes, args.selNames,
                                args.selExtras, args.version);
}

QVX_DBO_HeadArgs headArgsLike(const QVX_DBO_ItemHead& model, const strcItemId& record) {
    QVX_DBO_HeadArgs args;
    args.id = record;
    args.refShortName = model.getRefShortName();
    args.defaultShortName = model.getDefaultShortName(false);
    args.refLongName = model.getRefLongName();
    args.defaultLongName = model.getDefaultLongName(false);
    args.bitsDef = model.getBitsDef();
    args.minChkLevel = model.getMinChkLevel();
    args.etypId = model.getEtypId();
    args.kwLen = model.getKwLen();
    args.kwh = model.getKwh();
    args.kwlId = model.getKwlId();
    args.kwlStr = model.getKwlStr();
    args.maxRec = model.getMaxRec();
    int count = 0;
    const int* extras = nullptr;
    args.selCodes = model.getSelList(&count, &extras);
    args.nSel = count;
    args.selExtras = extras;
    args.selNames = count > 0 ? model.getSelStrList().data() : nullptr;
    args.version = model.getVersion();
    return args;
}

}  // namespace qvx::dbo::catalogue
