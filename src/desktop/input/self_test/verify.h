#pragma once
// A failed check reports its expression text with the given source name and the line, then ends the test slot.

#include <QTest>

#define QVX_H_SELF_CHECK(source, expression)                                                      \
    do {                                                                                            \
        if (!QTest::qVerify(static_cast<bool>(expression), #expression, "", source, __LINE__)) \
            return;                                                                                 \
    } while (false)
