// An Office document through LibreOffice and the PDF import into a book.
#include "import/ImportDialogModel.h"
#include "import/OfficeConverter.h"
#include "import/SearchIndex.h"
#include "support/TestEnv.h"

#include "ImportTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

using namespace leafline;
using namespace leafline::test;

class OfficeImportTest : public TempFolderTest { };

TEST_F(OfficeImportTest, ADocxBecomesABookWithContents)
{
    // The skip also returns from the test body, so nothing below runs without the program.
    if (FindOfficeProgram().isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    // A .docx made from the bundled sample (six chapters, one per page, with headings).
    const QString docs = root() + "docs/";
    QDir().mkpath(docs);
    QProcess make;
    // A profile of its own under the test folder keeps this run apart from a LibreOffice the user
    // may have open, which could otherwise take over the request or block it.
    make.start(FindOfficeProgram(), {"-env:UserInstallation=file://" + root() + "profile", "--headless", "--convert-to",
                                     "docx", "--outdir", docs, sourceDir() + "appdata/data/samples/sample.fodt"});
    ASSERT_TRUE(make.waitForFinished(180000));
    const QString docx = docs + "Handbuch – Книга.docx";
    // The converter names its output after the input, so the non-Latin name can be given only
    // afterwards.
    ASSERT_TRUE(QFile::rename(docs + "sample.docx", docx));

    TProject project;
    ImportDialogModel model(project);
    QList<int> conversionSteps;
    model.setOfficeProgress([&conversionSteps](int percent) { conversionSteps << percent; });
    ASSERT_EQ(model.Select({docx}), ImportDialogModel::SelectOutcome::Accepted);
    EXPECT_TRUE(conversionSteps.isEmpty()); // the first route did it, in one step
    EXPECT_EQ(model.files(), QStringList({paths::WorkDir() + "pages/temp.pdf"}));
    // Select has already converted the document, so the job started here reads the temporary PDF.
    StartedImport started = model.StartImport();
    ASSERT_TRUE(started.pdf);
    started.worker().wait();

    EXPECT_EQ(ChapterLayout(*project.book), QList<int>({2, 2, 2}));
    // The project remembers the document the user chose, not the temporary PDF.
    EXPECT_EQ(project.QuickFile(), docx);
    EXPECT_TRUE(started.worker().succeeded());
    Tcontent toc;
    toc.LoadFromFile(paths::FilesDir(true) + "data/toc.xml");
    ASSERT_EQ(toc.Count(), 6);
    EXPECT_EQ(toc.Entry(5)->page(), 6);

    // The index is built from the finished book, so this has to follow the wait for the worker.
    BuildSearchIndex(project, paths::WorkDir());
    const QString index = QString::fromUtf8(ReadFile(paths::FilesDir(true) + "search_index/en.txt"));
    // Form feeds separate the pages: six pages mean five of them.
    EXPECT_EQ(index.split(u'\f').size(), 6);
    EXPECT_TRUE(index.contains(toc.Entry(1)->title().left(6))) << index.left(200).toStdString();
}
