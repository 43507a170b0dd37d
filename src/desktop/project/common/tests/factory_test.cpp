// The factory through which programs get a project database without naming its implementation.

#include <qvx/project/project_db.h>

#include <gtest/gtest.h>

namespace {

int factory_calls = 0;

QVX_CProjectDB* counting_factory() {
    ++factory_calls;
    return nullptr;
}

// Reaches the protected registration as an implementation would.
class Registration : public QVX_CProjectDB_for_M {
  public:
    static void registerFactory(Factory factory) { setFactory(factory); }
};

TEST(ProjectDatabaseFactory, HandsOutNothingUntilAnImplementationRegisters) {
    EXPECT_EQ(QVX_CProjectDB::createProjectDB(), nullptr);
    Registration::registerFactory(&counting_factory);
    QVX_CProjectDB::createProjectDB();
    QVX_CProjectDB::createProjectDB();
    EXPECT_EQ(factory_calls, 2);
    Registration::registerFactory(nullptr);  // a registered factory cannot be removed
    QVX_CProjectDB::createProjectDB();
    EXPECT_EQ(factory_calls, 3);
}

}  // namespace
