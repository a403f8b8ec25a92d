// Names from the user or from documents that become parts of paths.
#include "foundation/FileCopy.h"
#include "publish/PublishRequest.h"

#include <gtest/gtest.h>

using namespace leafline;

TEST(PublishNames, OutputNamesAFileSystemAccepts)
{
    const struct {
        const char* name;
        bool ok;
    } cases[] = {
        {"Book7", true},  {"Mein Buch (2024)", true},
        {"книга", true},  {"", false},
        {"  ", false},    {".", false},
        {"..", false},    {"a/b", false},
        {"a\\b", false},  {"what?", false},
        {"x:y", false},   {"tab\there", false},
        {"ends.", false}, {"ends ", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsAcceptableOutputName(QString::fromUtf8(c.name)), c.ok) << c.name;
}

TEST(PublishNames, NamesFromDocumentsStayOneSegment)
{
    const struct {
        const char* name;
        bool ok;
    } cases[] = {
        {"en", true},  {"zh-TW", true},   {"pt_BR", true}, {"ring", true},  {"", false},
        {"..", false}, {"../etc", false}, {"a/b", false},  {"/abs", false}, {"a b", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsPlainName(QString::fromUtf8(c.name)), c.ok) << c.name;
}

TEST(PublishNames, PublicationFolder)
{
    PublishRequest request;
    request.outputFolder = QStringLiteral("/out");
    request.outputName = QStringLiteral("Book7");
    EXPECT_EQ(request.PublicationFolder(), QStringLiteral("/out/Book7/"));
    request.outputFolder = QStringLiteral("/out/");
    EXPECT_EQ(request.PublicationFolder(), QStringLiteral("/out/Book7/"));
}
