#pragma once
// What the result table tests share: reading a column as the table shows it, a click on a title, and a
// cantilever's result file with an item list over it.

#include <qvx/dbo/item_id.h>
#include <qvx/dbo/item_list.h>
#include <qvx/q/c_api.h>
#include <qvx/results/testkit/qdb_fixture.h>

#include <QHeaderView>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "qvx/h/dbo_table_view.h"

/// The trimmed texts of a column from top to bottom; "?" where the table gives no text.
inline QStringList column_texts(const QVX_H_DboTableView& table, int column) {
    QStringList texts;
    QString text;
    for (int row = 0; row < table.rowCount(); ++row)
        texts << (table.cellText(row, column, text) ? text.trimmed() : QString("?"));
    return texts;
}

inline void click_title(QVX_H_DboTableView& table, int column) {
    QHeaderView* header = table.horizontalHeader();
    const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
}

/// Clicks the cell (`row`, `column`) with `keys` held.
inline void click_cell(QVX_H_DboTableView& table, int row, int column, Qt::KeyboardModifiers keys = {}) {
    const QRect cell = table.visualRect(table.model()->index(row, column));
    QTest::mouseClick(table.viewport(), Qt::LeftButton, keys, cell.center());
}

inline strcItemId item_id(const QString& name) {
    strcItemId id;
    id.setFromString(name);
    return id;
}

/// The beam forces at the stations: load case, beam, station, normal force and bending moment.
inline const QString beam_forces = QStringLiteral("beam_for.nr,x,n,my");

/// A cantilever's result file, open, with an item list over it. The test's fresh process comes first.
struct CantileverFile {
    QTemporaryDir folder;
    qvx::results::testkit::QdbFixture fixture;
    int index = -1;
    std::unique_ptr<QVX_DBO_ItemList> list;

    explicit CantileverFile(const qvx::results::testkit::CantileverOptions& options = {})
        : fixture(qvx::results::testkit::cantilever(options)) {
        const QString file = folder.filePath("cantilever.qdb");
        fixture.write(file.toStdString());
        index = qvx_qdb_init(file.toUtf8().constData(), 99);
        list = std::make_unique<QVX_DBO_ItemList>(index);
    }
    ~CantileverFile() {
        list.reset();
        qvx_qdb_close(index);
    }
};
