// Runs the real LibreOffice.
#include "import/OfficeConverter.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <poppler-qt6.h>

using namespace leafline;

class OfficeConverterTest : public test::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        if (FindOfficeProgram().isEmpty())
            GTEST_SKIP() << "LibreOffice is not installed";
    }
};

TEST_F(OfficeConverterTest, ADocxBecomesAPdfWithItsPages)
{
    // A .docx made from the bundled sample, under a name with blanks, quotes and non-Latin letters.
    const QString docDir = root() + "docs";
    QDir().mkpath(docDir);
    QProcess make;
    make.start(FindOfficeProgram(), {"-env:UserInstallation=file://" + root() + "profile", "--headless",
                                     "--convert-to", "docx", "--outdir", docDir,
                                     sourceDir() + "appdata/data/samples/sample.fodt"});
    ASSERT_TRUE(make.waitForFinished(120000));
    const QString docx = docDir + "/Bericht \"über\" Книга.docx";
    ASSERT_TRUE(QFile::rename(docDir + "/sample.docx", docx));

    const QString target = root() + "work/pages/temp.pdf";
    QDir().mkpath(root() + "work/pages");
    ASSERT_TRUE(ConvertOfficeToPdf(docx, target));
    std::unique_ptr<Poppler::Document> pdf(Poppler::Document::load(target));
    ASSERT_TRUE(pdf);
    EXPECT_EQ(pdf->numPages(), 6);
    EXPECT_TRUE(QFileInfo::exists(docx)); // the source stays untouched
}

TEST_F(OfficeConverterTest, AnUnreadableDocumentFailsOnBothRoutesAndAStopEndsAtOnce)
{
    const QString bad = root() + "broken.docx"; // a ZIP cut short after its first header
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("PK\x03\x04garbage-truncated"));
    f.close();
    EXPECT_FALSE(ConvertOfficeToPdf(bad, root() + "out.pdf"));
    EXPECT_FALSE(QFileInfo::exists(root() + "out.pdf"));
    EXPECT_FALSE(ConvertOfficeToPdf(root() + "missing.docx", root() + "out.pdf"));

    OfficeConversionOptions stopped;
    stopped.stop.requestStop();
    EXPECT_FALSE(ConvertOfficeToPdf(sourceDir() + "appdata/data/samples/sample.fodt", root() + "out.pdf", stopped));
}
