#pragma once
// A shown nextGen table over the beams of the application stand-in, with the helpers its tests click with.

#include <bounded_wait.h>
#include <gtest/gtest.h>
#include <modal_answer.h>
#include <qvx/environment/environment.h>

#include <QApplication>
#include <QMenu>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <cstdlib>
#include <functional>

#include "next_gen/table_model.h"
#include "next_gen_objects.h"

namespace qvx::properties::testing {

/// Finds the style sheets and the icon font in the run folder, as a program does at start-up.
inline void use_run_folder_data() {
    auto& folders = app::Environment::instance().getPaths("").directories;
    const char* run = std::getenv("QVX_RUN_DIR");
    if (run && folders.empty()) {
        folders.push_back(std::filesystem::path(run) / "data" / "properties");
        folders.push_back(std::filesystem::path(run) / "data" / "fonts");
    }
}

struct ShownTable : Beams {
    std::unique_ptr<nextGen::QtTableView> view;

    explicit ShownTable(const std::vector<int>& numbers, bool mark_writable = false, bool named = false)
        : Beams(mark_writable, named) {
        use_run_folder_data();
        view.reset(nextGen::QtTableView::create(context, nullptr));
        add(numbers);
        view->resize(420, 300);
        view->show();
        EXPECT_TRUE(qvx::testing::exposed(view.get()));
    }

    QTableView& table() const { return view->table(); }
    QAbstractItemModel& shown() const { return *table().model(); }

    void click(int row, int column, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::mouseClick(table().viewport(), Qt::LeftButton, modifiers,
                          table().visualRect(shown().index(row, column)).center());
    }

    void key(QKeySequence::StandardKey sequence) {
        const QKeySequence keys(sequence);
        QTest::keyClick(&table(), Qt::Key(keys[0] & ~Qt::KeyboardModifierMask),
                        Qt::KeyboardModifiers(keys[0] & Qt::KeyboardModifierMask));
    }

    /// The beam id of each view row.
    std::vector<int> view_ids() const {
        std::vector<int> ids;
        for (int row = 0; row < shown().rowCount(); ++row) {
            ids.push_back(*key_value<int>(row_key(row)));
        }
        return ids;
    }

    ObjectKey row_key(int row) const {
        const auto& proxy = static_cast<const QSortFilterProxyModel&>(shown());
        const auto& table_model = static_cast<const nextGen::QtTableModelBase&>(*proxy.sourceModel());
        return *table_model.index_to_key(proxy.mapToSource(proxy.index(row, 0)));
    }

    std::vector<QString> row_texts(int row) const {
        std::vector<QString> texts;
        for (int column = 0; column < shown().columnCount(); ++column) {
            texts.push_back(shown().index(row, column).data().toString());
        }
        return texts;
    }
};

/// Runs `inspect` on the pop-up menu that opens during `open`, then closes it; fails at the caller's line when
/// none opens.
inline void with_menu(const std::function<void()>& open, const std::function<void(QWidget&)>& inspect,
                      qvx::testing::CallSite where = qvx::testing::CallSite::here()) {
    const auto answer = qvx::testing::ModalAnswer::popup(
        [&](QWidget* menu) {
            inspect(*menu);
            menu->close();
        },
        where);
    open();
}

/// Runs `inspect` on the modal dialog that opens during `open`, then closes it; fails at the caller's line when
/// none opens.
inline void with_modal(const std::function<void()>& open, const std::function<void(QWidget&)>& inspect,
                       qvx::testing::CallSite where = qvx::testing::CallSite::here()) {
    const qvx::testing::ModalAnswer answer(
        [&](QWidget* dialog) {
            inspect(*dialog);
            qvx::testing::close_modal(*dialog);
        },
        where);
    open();
}

}  // namespace qvx::properties::testing
