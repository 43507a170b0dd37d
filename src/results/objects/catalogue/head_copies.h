#pragma once

// What the builders need to make a head like a catalogued one: its constructor arguments and its selectors.

#include <string>
#include <vector>

#include "qvx/dbo/item_head_kinds.h"

namespace qvx::dbo::catalogue {

/// The selectors of a head, to change before they go into a new head.
struct HeadSelectors {
    std::vector<int> codes;
    std::vector<std::string> names;
    std::vector<int> extras;

    static HeadSelectors of(const QVX_DBO_ItemHead& head);
    /// Sets selector `slot` (from 1), adding empty selectors up to it; its extra value becomes 0.
    void set(int slot, int code, const std::string& name);
    /// Points `args` at these selectors; they must outlive the head's construction.
    void applyTo(QVX_DBO_HeadArgs& args) const;
};

/// A new head of class `Head` made from `args`.
template <class Head>
QVX_DBO_ItemHead* makeHead(const QVX_DBO_HeadArgs& args) {
    return new Head(args);
}

/// A new plain head made from `args`; the plain head class takes its arguments one by one.
QVX_DBO_ItemHead* makePlainHead(const QVX_DBO_HeadArgs& args);

/// The constructor arguments of a head like `model` under `record`: its texts, definition bits, minimum check
/// level, element kind, record length, keying, record count, selectors and version. The selector and keying
/// pointers point into `model`.
QVX_DBO_HeadArgs headArgsLike(const QVX_DBO_ItemHead& model, const strcItemId& record);

}  // namespace qvx::dbo::catalogue
