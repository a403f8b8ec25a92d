#pragma once
// Per-test folders: every test gets its own per-user folder and temporary folder, and the
// path roots are resolved against them.
#include "foundation/PathGetter.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace leafline::test {

class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        QDir().mkpath(userDir());
        qputenv("LEAFLINE_USER_DIR", userDir().toUtf8());
        qputenv("LEAFLINE_APPDIR", LEAFLINE_TEST_APPDIR);
        qputenv("TMPDIR", tempDir().toUtf8());
        QDir().mkpath(tempDir());
        paths::initialize(QStringLiteral(LEAFLINE_TEST_BINDIR));
    }
    QString root() const { return m_root.path() + u'/'; }
    QString userDir() const { return root() + QStringLiteral("user/"); }
    QString tempDir() const { return root() + QStringLiteral("tmp/"); }
    static QString sourceDir() { return QStringLiteral(LEAFLINE_SOURCE_DIR "/"); }
    static QString binDir() { return QStringLiteral(LEAFLINE_TEST_BINDIR "/"); }

private:
    QTemporaryDir m_root;
};

} // namespace leafline::test
