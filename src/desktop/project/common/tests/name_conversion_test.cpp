#include <qvx/project/database_path.h>

#include <gtest/gtest.h>

namespace {

TEST(DatabaseNames, EncodeAndDecodeTheCharactersAFileNameCannotHold) {
    struct Case {
        QString given;
        bool decode;
        QString result;
        int changed;
    };
    const Case cases[] = {
        {"a*b/c\\d~e", false, "a~.b~(c~)d~~e", 1},
        {"a~.b~(c~)d~~e", true, "a*b/c\\d~e", 1},
        {"plain", false, "plain", 0},
        {"plain", true, "plain", 0},
        {"x~", true, "x~", 0},
        {"~z", true, "~z", 0},
        {"~~~", true, "~~", 1},
        {"", false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given.toStdString());
        QString name = c.given;
        EXPECT_EQ(qvx_konvMDBName(&name, c.decode), c.changed);
        EXPECT_EQ(name, c.result);
    }
}

}  // namespace
