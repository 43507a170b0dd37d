#pragma once

// Reading single values through element items of the shipped catalogue, as a list over a database would.

#include <gtest/gtest.h>
#include <qvx/dbo/item_elem.h>
#include <qvx/dbo/item_list.h>

#include <memory>
#include <string>
#include <vector>

namespace qvx::dbo::test {

/// What a reference of the catalogued element item `name`, bound to `list`, answers when it reads row `row`
/// of its element reader into `cells`; -1 when the item is missing or finds no reader.
inline int read_catalogued_element(QVX_DBO_ItemList& list, const char* name, int row, std::vector<dboReadVal>& cells) {
    QVX_DBO_Item* catalogued = QVX_DBO_ItemList::getStaticPtList()->getItem(name);
    std::unique_ptr<QVX_DBO_Item> reference(catalogued ? catalogued->newRef() : nullptr);
    auto* item = dynamic_cast<QVX_DBO_ItemElem*>(reference.get());
    if (!item) {
        ADD_FAILURE() << name << " is no element item of the catalogue";
        return -1;
    }
    item->setPtList(&list);
    item->setNewInputLevel(143);
    if (!item->generalScan(0)) {
        ADD_FAILURE() << name << " finds no element reader";
        return -1;
    }
    item->setCurResultPos(0);
    cells.assign(static_cast<std::size_t>(std::max(item->getLenVal(), 1)), dboReadVal{});
    return item->read(row, cells.data(), 1);
}

/// The words that a reference of the catalogued element item `name`, bound to `list`, reads at row `row` of
/// its element reader; empty when the item is missing or reads nothing.
inline std::vector<dboReadVal> catalogued_element_value(QVX_DBO_ItemList& list, const char* name, int row) {
    std::vector<dboReadVal> cells;
    const int answer = read_catalogued_element(list, name, row, cells);
    if (answer != 0) {
        if (answer != -1) {
            ADD_FAILURE() << name << " reads nothing at row " << row;
        }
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
