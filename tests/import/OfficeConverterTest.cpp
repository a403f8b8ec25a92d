// Runs the real LibreOffice, and a stand-in for the route through OpenDocument.
#include "import/OfficeConverter.h"
#include "import/pdf/QuickPDF.h"
#include "support/TestEnv.h"

#include "ImportTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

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
    make.start(FindOfficeProgram(), {"-env:UserInstallation=file://" + root() + "profile", "--headless", "--convert-to",
                                     "docx", "--outdir", docDir, sourceDir() + "appdata/data/samples/sample.fodt"});
    ASSERT_TRUE(make.waitForFinished(120000));
    const QString docx = docDir + "/Bericht \"über\" Книга.docx";
    ASSERT_TRUE(QFile::rename(docDir + "/sample.docx", docx));

    const QString target = root() + "work/pages/temp.pdf";
    QDir().mkpath(root() + "work/pages");
    ASSERT_TRUE(ConvertOfficeToPdf(docx, target));
    TQuickPDF pdf;
    ASSERT_TRUE(pdf.Open(target));
    EXPECT_EQ(pdf.PageCount(), 6);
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
    stopped.stop.stop();
    EXPECT_FALSE(ConvertOfficeToPdf(sourceDir() + "appdata/data/samples/sample.fodt", root() + "out.pdf", stopped));
}

TEST_F(OfficeConverterTest, WhenTheDirectExportFailsTheSecondRouteGoesThroughOpenDocument)
{
    // An office program that cannot export this document to PDF directly, but can save it as
    // OpenDocument and export that. It notes every conversion it is asked for.
    const QString office = root() + "office";
    const QString asked = root() + "asked.txt";
    QFile script(office);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\n"
                 "format=$6; out=$8; in=$9; name=$(basename \"$in\"); base=${name%.*}; ext=${name##*.}\n"
                 "echo \"$ext>$format\" >> '" +
                 asked.toUtf8() +
                 "'\n"
                 "if [ \"$format\" = pdf ] && [ \"$ext\" = docx ]; then exit 1; fi\n"
                 "cp \"$in\" \"$out/$base.$format\"\n");
    script.close();
    QFile::setPermissions(office, QFile::permissions(office) | QFileDevice::ExeOwner);
    const QString docx = root() + "Brief – Книга.docx";
    test::WriteFile(docx, "a document");

    OfficeConversionOptions options;
    options.officeProgram = office;
    QList<int> steps;
    options.progress = [&steps](int percent) { steps << percent; };
    const QString target = root() + "pages/temp.pdf";
    QDir().mkpath(root() + "pages");
    ASSERT_TRUE(ConvertOfficeToPdf(docx, target, options));
    EXPECT_EQ(test::ReadFile(target), QByteArray("a document"));
    EXPECT_EQ(test::ReadFile(asked), QByteArray("docx>pdf\ndocx>odt\nodt>pdf\n"));
    EXPECT_EQ(steps, QList<int>({10, 50, 100}));
    EXPECT_TRUE(QFileInfo::exists(docx)); // the source stays untouched
}
