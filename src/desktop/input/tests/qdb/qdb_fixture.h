#pragma once
// What the QDB page and shadow tests share: a fresh core library, QDB files in a temporary folder, and records
// written and read key by key.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "qvx/h/qdb_doc.h"
#include "qvx/q/databases.h"
#include "qvx/q/testkit/fresh_process.h"

class QdbFixture : public ::testing::Test {
  protected:
    using Records = std::vector<qvx::q::Record>;

    /// A new QDB file in the folder, open under the index answered.
    int newQdb(const QString& name) {
        documents_.push_back(std::make_unique<QVX_H_QDBDoc>());
        EXPECT_TRUE(documents_.back()->newQDBase(folder_.filePath(name)));
        return documents_.back()->index();
    }

    static qvx::q::Database& database(int index) { return *qvx::q::databases().find(index); }
    static void put(int index, int high, int low, const Records& records) {
        database(index).replace({high, low}, records);
    }
    static Records get(int index, int high, int low) { return database(index).records({high, low}); }

    QString path(const QString& name) const { return folder_.filePath(name); }

  private:
    qvx::q::testkit::FreshProcess process_;
    QTemporaryDir folder_;
    std::vector<std::unique_ptr<QVX_H_QDBDoc>> documents_;
};
