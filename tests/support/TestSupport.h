#pragma once
// Shared by every test: a test fails on any warning it did not expect.

#include <QRegularExpression>
#include <QTest>

namespace vt::test {

// Call in init(): any qWarning during the test function fails it.
inline void failOnAnyWarning() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

}  // namespace vt::test
