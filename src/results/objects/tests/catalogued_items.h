#pragma once

// Reading single values through element items of the shipped catalogue, as a list over a database would.

#include <gtest/gtest.h>
#include <qvx/dbo/item_elem.h>
#include <qvx/dbo/item_list.h>

#include <memory>
#include <string>
#include <vector>

namespace qvx::dbo::test {

/// The words that a reference of the catalogued element item `name`, bound to `list`, reads at row `row` of
/// its element reader; empty when the item is missing or reads nothing.
inline std::vector<dboReadVal> catalogued_element_value(QVX_DBO_ItemList& list, const char* name, int row) {
    QVX_DBO_Item* catalogued = QVX_DBO_ItemList::getStaticPtList()->getItem(name);
    std::unique_ptr<QVX_DBO_Item> reference(catalogued ? catalogued->newRef() : nullptr);
    auto* item = dynamic_cast<QVX_DBO_ItemElem*>(reference.get());
    if (!item) {
        ADD_FAILURE() << name << " is no element item of the catalogue";
        return {};
    }
    item->setPtList(&list);
    item->setNewInputLevel(143);
    if (!item->generalScan(0)) {
        ADD_FAILURE() << name << " finds no element reader";
        return {};
    }
    item->setCurResultPos(0);
    std::vector<dboReadVal> cells(static_cast<std::size_t>(std::max(item->getLenVal(), 1)));
    if (item->read(row, cells.data(), 1) != 0) {
        ADD_FAILURE() << name << " reads nothing at row " << row;
        return {};
    }
    return cells;
}

/// The text that the cells of a text item hold, its packed characters word after word up to the first NUL,
/// without trailing blanks.
inline std::string cell_text(const std::vector<dboReadVal>& cells) {
    std::string text;
    for (const dboReadVal& cell : cells) {
        const auto* bytes = reinterpret_cast<const char*>(cell.words);
        text.append(bytes, bytes + sizeof cell.words);
    }
    text = text.substr(0, text.find('\0'));
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

}  // namespace qvx::dbo::test
