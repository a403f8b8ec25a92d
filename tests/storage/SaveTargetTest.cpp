/*
 * Checks how a typed project name and folder become the path of a project file, when the choice is
 * refused and when an existing file is reported. ResolveSaveTarget is called directly, without a
 * dialog.
 */
#include "storage/SaveTarget.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>

using namespace leafline;

class SaveTargetTest : public test::TempFolderTest { };

TEST_F(SaveTargetTest, TargetsNamesAndRefusals)
{
    using O = SaveTarget::Outcome;
    struct Case {
        SaveChoice choice;
        O outcome;
        QString file;
    };
    const QString dir = root() + "books";
    // My.Book.v2 loses only its last suffix, so folder and file are both called My.Book. A refused
    // choice leaves the file path empty.
    const Case cases[] = {
        {{"  Manual ", true, {}}, O::Ready, userDir() + "project/Manual/Manual.ll"},
        {{"Manual.ll", false, dir}, O::Ready, dir + "/Manual/Manual.ll"},
        {{"My.Book.v2", false, dir + "/"}, O::Ready, dir + "/My.Book/My.Book.ll"},
        {{"   ", true, {}}, O::Refused, {}},
        {{"Manual", false, "  "}, O::Refused, {}},
        {{"../evil", true, {}}, O::Refused, {}},
        {{"a/b", false, dir}, O::Refused, {}},
    };
    for (const Case& c : cases) {
        const SaveTarget t = ResolveSaveTarget(c.choice);
        EXPECT_EQ(t.outcome, c.outcome) << c.choice.name.toStdString();
        EXPECT_EQ(t.file, c.file) << c.choice.name.toStdString();
    }
    // An overlong name is not refused: 40 characters come back at the permitted length.
    EXPECT_EQ(ResolveSaveTarget({QString(40, u'x'), true, {}}).name.size(), kMaxProjectNameLength);
}

TEST_F(SaveTargetTest, AnExistingFileAsksFirst)
{
    QDir().mkpath(root() + "d/Manual");
    QFile f(root() + "d/Manual/Manual.ll");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // An empty file is enough to count as existing.
    f.close();
    const SaveTarget t = ResolveSaveTarget({"Manual", false, root() + "d"});
    EXPECT_EQ(t.outcome, SaveTarget::Outcome::Exists);
    EXPECT_FALSE(t.inProjectManager);
    EXPECT_EQ(CoverPictureOf(t.file), root() + "d/Manual/Manual.jpg");
}
