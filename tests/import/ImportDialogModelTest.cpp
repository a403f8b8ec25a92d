// The import dialog's rules without its window: choosing sources, ranges, the page reader's
// answers with the password loop, sizes, preview files and the start of the worker.
#include "import/ImportDialogModel.h"
#include "foundation/UILang.h"
#include "foundation/UserNotice.h"
#include "support/TestEnv.h"

#include "ImportTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

using namespace leafline;
using namespace leafline::test;

namespace {

// Collects warnings in the order they are raised. The list is not emptied between calls, so a test
// that compares it whole also proves that no other warning came.
class NoticeRecorder : public NoticeSink {
public:
    void warning(const QString& text) override { warnings << text; }
    QStringList warnings;
};

} // namespace

class ImportDialogModelTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        // The base goes first because root() is used below. The language is loaded so that
        // GetConstText has texts to compare with.
        TempFolderTest::SetUp();
        LoadUILanguage();
        previousSink = setNoticeSink(&notices);
        sources = root() + "sources/";
        QDir().mkpath(sources);
    }
    void TearDown() override
    {
        // The sink is a member of this fixture, so it must be unhooked before the fixture is
        // destroyed.
        setNoticeSink(previousSink);
        SetUILanguage(nullptr);
        TempFolderTest::TearDown();
    }
    // Runs the page reader to its end, its answers handled by the model on this thread.
    void readPages(ImportDialogModel& model, const ImportDialogModel::PasswordPrompt& prompt = {})
    {
        // Leaves the steps of the latest run alone in the list, even when a test reads pages
        // several times.
        received.clear();
        runToEnd(*model.StartReader(prompt, [this](ImportDialogModel::ReaderStep step) { received << step; }));
    }

    TProject project;
    NoticeRecorder notices;
    NoticeSink* previousSink = nullptr;
    QString sources;
    QList<ImportDialogModel::ReaderStep> received;
};

TEST_F(ImportDialogModelTest, SelectionsOfEachKind)
{
    ImportDialogModel model(project);
    // A shortcut or an unknown file type is passed over silently; the single warning expected
    // after the mixed selection proves it.
    EXPECT_EQ(model.Select({sources + "a.lnk"}), ImportDialogModel::SelectOutcome::Ignored);
    EXPECT_EQ(model.Select({sources + "notes.txt"}), ImportDialogModel::SelectOutcome::Ignored);

    EXPECT_EQ(model.Select({sources + "x.pdf", sources + "y.jpg"}), ImportDialogModel::SelectOutcome::Mixed);
    EXPECT_EQ(notices.warnings, QStringList({GetConstText("LANG_MORE_FILE")}));
    // Without this check a missing language text would go unnoticed, since both sides of the
    // comparison above would be empty.
    EXPECT_FALSE(notices.warnings.first().isEmpty());

    // The shortcut is taken out and the remaining file decides the kind, so this is not a mixed
    // selection.
    EXPECT_EQ(model.Select({sources + "book.pdf", sources + "link.lnk"}), ImportDialogModel::SelectOutcome::Accepted);
    EXPECT_EQ(model.kind(), SourceKind::Pdf);
    EXPECT_EQ(model.files(), QStringList({sources + "book.pdf"}));
    EXPECT_EQ(model.languages(), QStringList({"en"}));
    // Languages and passwords run parallel to the files: one entry for each, the password empty
    // until one is needed.
    EXPECT_EQ(model.passwords(), QStringList({QString()}));

    // The upper-case ending shows that file types are matched without regard to case; SWF files
    // may be mixed with pictures.
    const QStringList pictures{sources + "1.jpg", sources + "2.JPG", sources + "3.swf"};
    EXPECT_EQ(model.Select(pictures), ImportDialogModel::SelectOutcome::Accepted);
    EXPECT_EQ(model.kind(), SourceKind::ImageOrSwf);
    EXPECT_EQ(model.Select({sources + "4.png"}), ImportDialogModel::SelectOutcome::Accepted);
    EXPECT_EQ(model.imageRows(), pictures + QStringList({sources + "4.png"})); // rows are appended
    EXPECT_EQ(model.files(), QStringList({sources + "4.png"}));                // lists start anew
    // The rows 1, 2, 3, 4 become 4, 1, 2, 3 by the move, and removing index 1 then takes out
    // 1.jpg.
    model.MoveImageRow(3, 0);
    model.RemoveImageRow(1);
    EXPECT_EQ(model.imageRows(), QStringList({sources + "4.png", sources + "2.JPG", sources + "3.swf"}));
}

TEST_F(ImportDialogModelTest, AnOfficeDocumentIsConvertedIntoTheWorkingFolder)
{
    ImportDialogModel model(project);
    const QString target = paths::WorkDir() + "pages/temp.pdf";
    QString seenTarget;
    // Replaces the real conversion: it receives the document and the target path, and false
    // reports a failure.
    model.setOfficeConverter([&](const QString& source, const QString& to) {
        seenTarget = to;
        EXPECT_FALSE(QFileInfo::exists(to)); // an older result was removed first
        if (source.endsWith("bad.docx"))
            return false;
        MakeTextPdf(to, 2);
        return true;
    });
    QDir().mkpath(paths::WorkDir() + "pages");
    // An older result under the fixed target name, there so that the check inside the converter
    // has something to prove.
    WriteFile(target, "old");

    EXPECT_EQ(model.Select({sources + "Letter.docx"}), ImportDialogModel::SelectOutcome::Accepted);
    EXPECT_EQ(seenTarget, target);
    EXPECT_EQ(model.kind(), SourceKind::Office);
    // The dialog shows the chosen document, while the files to import hold the converted PDF.
    EXPECT_EQ(model.sourceText(), sources + "Letter.docx");
    EXPECT_EQ(model.files(), QStringList({target}));

    EXPECT_EQ(model.Select({sources + "bad.docx"}), ImportDialogModel::SelectOutcome::OfficeFailed);
    EXPECT_EQ(notices.warnings, QStringList({GetConstText("LANG_ERROR_PDF")}));
    // A failed conversion also clears the list left by the successful selection before it.
    EXPECT_TRUE(model.files().isEmpty());
}

TEST_F(ImportDialogModelTest, RangeControls)
{
    ImportDialogModel model(project);
    EXPECT_EQ(model.range(), "all");
    EXPECT_TRUE(model.RangeIsValid());

    // Quick import sets the custom range 1-10 and locks the field; switching it off unlocks the
    // field again.
    model.SetQuickImport(true);
    EXPECT_EQ(model.range(), "1-10");
    EXPECT_TRUE(model.customRange());
    EXPECT_FALSE(model.rangeEditable());
    model.SetQuickImport(false);
    EXPECT_TRUE(model.rangeEditable());

    // "5,a" passes while "a,5" does not, and "3-1" passes although it runs backwards. The text is
    // stored trimmed in either case, so an invalid range can still be read back.
    const struct {
        QString text;
        bool valid;
    } cases[] = {{" 5,a ", true}, {"a,5", false}, {"0-0", false}, {"", false}, {"3-1", true}};
    for (const auto& c : cases) {
        model.SetRangeText(c.text);
        EXPECT_EQ(model.RangeIsValid(), c.valid) << c.text.toStdString();
        EXPECT_EQ(model.range(), c.text.trimmed());
    }
    model.ChooseAllPages();
    EXPECT_EQ(model.range(), "all");
    EXPECT_TRUE(model.RangeIsValid());
    // The typed text survives the switch to all pages: "3-1" from the last row returns.
    model.ChooseCustomRange();
    EXPECT_EQ(model.range(), "3-1");
}

TEST_F(ImportDialogModelTest, TheReaderOffersPageCountAndSizes)
{
    const QString doc = sources + "mixed.pdf";
    // Page 3 repeats the size of page 1, so the list below names that size once, with the first
    // page that has it.
    MakeBoxPdf(doc, {QSizeF(612, 792), QSizeF(595, 842), QSizeF(612, 792)});
    ImportDialogModel model(project);
    ASSERT_EQ(model.Select({doc}), ImportDialogModel::SelectOutcome::Accepted);
    readPages(model);

    using Step = ImportDialogModel::ReaderStep;
    EXPECT_EQ(received,
              QList<Step>({Step::Begun, Step::PageCountReady, Step::FirstPageReady, Step::SizesReady, Step::Done}));
    EXPECT_EQ(model.pageTotal(), 3);
    EXPECT_TRUE(model.startEnabled());
    EXPECT_FALSE(model.loading());
    EXPECT_EQ(model.sizeCaptions(), QStringList({"Custom", "612x792 (Page1)", "595x842 (Page2)"}));
    // Index 0 is "Custom"; the size of the first page is preselected.
    EXPECT_EQ(model.sizeIndex(), 1);
    EXPECT_EQ(model.customSize(), QSize(612, 792));

    model.SelectSize(2);
    EXPECT_FALSE(model.sizeEditable());
    model.SetCustomSize(QSize(1, 1)); // not editable: ignored
    EXPECT_EQ(model.customSize(), QSize(595, 842));
    // Writes the one chosen size to both the cover and the pages of the project.
    model.ApplySize();
    EXPECT_EQ(QSize(project.CoverWidth(), project.CoverHeight()), QSize(595, 842));
    EXPECT_EQ(QSize(project.PageWidth(), project.PageHeight()), QSize(595, 842));

    // The preview of page 2 is made once, in the working folder's pages folder.
    const QString preview = model.PreviewFile(2);
    EXPECT_EQ(QFileInfo(preview).fileName(), "mixed_2_" + model.ImportId() + ".swf");
    EXPECT_EQ(QFileInfo(preview).path() + u'/', paths::WorkDir() + "pages/");
    // A page number beyond the end is brought back to the last page, here 3.
    EXPECT_EQ(model.PreviewFile(99), paths::WorkDir() + "pages/mixed_3_" + model.ImportId() + ".swf");
}

TEST_F(ImportDialogModelTest, PicturesGiveTheirPixelSizes)
{
    ASSERT_TRUE(MakePicture(sources + "a.png", 640, 480));
    ASSERT_TRUE(MakePicture(sources + "b.jpg", 1024, 768));
    ASSERT_TRUE(MakePicture(sources + "c.jpg", 640, 480));
    ImportDialogModel model(project);
    model.Select({sources + "a.png", sources + "b.jpg"});
    readPages(model);
    // A second selection adds to the rows, so the total is 2 + 1 = 3. Its picture has the size of
    // a.png and adds no new caption.
    model.Select({sources + "c.jpg"});
    readPages(model);

    EXPECT_EQ(model.pageTotal(), 3); // picture counts add up
    // Picture captions carry no page number, but the blank after the size remains.
    EXPECT_EQ(model.sizeCaptions(), QStringList({"Custom", "640x480 ", "1024x768 "}));
    EXPECT_EQ(model.customSize(), QSize(640, 480));

    const QString preview = model.PreviewFile(2);
    EXPECT_TRUE(preview.startsWith(paths::WorkDir() + "pages/"));
    // Row 2 is b.jpg with 1024 x 768; scaled to a width of 300, its height is 768 * 300 / 1024 =
    // 225.
    EXPECT_EQ(QImageReader(preview).size(), QSize(300, 225));
}

TEST_F(ImportDialogModelTest, ThePasswordLoopAsksUntilTheDocumentOpensOrTheUserGivesUp)
{
    const QString plain = sources + "plain.pdf";
    MakeTextPdf(plain, 4);
    const QString locked = sources + "locked.pdf";
    ASSERT_TRUE(EncryptPdf(plain, locked, "open sesame", "owner"));

    ImportDialogModel model(project);
    model.Select({locked});
    // Holds exactly two answers. A third question would call takeFirst on an empty list, so the
    // loop must end with the password that opens the document.
    QStringList answers{"wrong", "open sesame"};
    int asked = 0;
    readPages(model, [&]() -> std::optional<QString> {
        ++asked;
        return answers.takeFirst();
    });
    EXPECT_EQ(asked, 2);
    // The accepted password takes the place of the empty entry, and MakeJob passes it on to the
    // import.
    EXPECT_EQ(model.passwords(), QStringList({"open sesame"}));
    EXPECT_EQ(model.pageTotal(), 4);
    EXPECT_FALSE(model.passwordRefused());
    EXPECT_EQ(model.MakeJob().Passwords, QStringList({"open sesame"}));

    ImportDialogModel cancelled(project);
    cancelled.Select({locked});
    // An empty optional means that the user gave up: one question is asked, then the reader ends
    // without a page count.
    readPages(cancelled, []() -> std::optional<QString> { return std::nullopt; });
    EXPECT_TRUE(cancelled.passwordRefused());
    using Step = ImportDialogModel::ReaderStep;
    EXPECT_EQ(received, QList<Step>({Step::Begun, Step::PasswordAsked, Step::PasswordRefused}));
    EXPECT_EQ(cancelled.pageTotal(), 0);
}

TEST_F(ImportDialogModelTest, ADamagedPdfIsSaidToBeDamagedWithoutAPasswordQuestion)
{
    const QString damaged = sources + "damaged.pdf";
    // The header and file name look like a PDF, but there are no objects to read, so the failure
    // must be told apart from a locked document.
    WriteFile(damaged, "%PDF-1.4\nnothing of a document follows\n");

    ImportDialogModel model(project);
    model.Select({damaged});
    int asked = 0;
    readPages(model, [&]() -> std::optional<QString> {
        ++asked;
        // Giving up here would set passwordRefused, so a wrongly asked question would show in the
        // checks below as well as in the counter.
        return std::nullopt;
    });
    using Step = ImportDialogModel::ReaderStep;
    EXPECT_EQ(received, QList<Step>({Step::Begun, Step::SourceDamaged}));
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(model.sourceDamaged());
    EXPECT_FALSE(model.passwordRefused());
    EXPECT_FALSE(model.loading()) << "the dialog must not stay at \"Loading\"";
    EXPECT_FALSE(model.startEnabled());

    // A page the document cannot describe is offered all the same, at the document's page size.
    const QString holed = sources + "holed.pdf";
    WriteFile(holed, PdfWithUnreadablePage());
    ImportDialogModel readable(project);
    readable.Select({holed});
    readPages(readable);
    EXPECT_FALSE(readable.sourceDamaged());
    // The page tree counts three pages although its second entry is a null object; the total
    // follows the count.
    EXPECT_EQ(readable.pageTotal(), 3);
    EXPECT_TRUE(readable.startEnabled());
}

TEST_F(ImportDialogModelTest, StartHandsAJobToTheRightWorker)
{
    const QString doc = sources + "start.pdf";
    MakeTextPdf(doc, 3);
    ImportDialogModel model(project);
    EXPECT_TRUE(model.BookSizeShown());
    EXPECT_TRUE(model.AdvancedSizeEnabled());
    model.Select({doc});
    model.SetRangeText("2-3");
    model.SetQuality(70);
    // The job takes over the range, quality and import id set in the model, so they have to be
    // chosen before it is made.
    const ImportJob job = model.MakeJob();
    EXPECT_EQ(job.PageRange, "2-3");
    EXPECT_EQ(job.Quality, 70);
    EXPECT_EQ(job.ImportId, model.ImportId());
    EXPECT_TRUE(job.Notify);

    std::unique_ptr<BookWorkerSpies> spies;
    // The callback receives the worker before it runs; spies connected after the start could miss
    // the first signals.
    StartedImport started = model.StartImport([&spies](BookWorker& worker) {
        spies = std::make_unique<BookWorkerSpies>(worker); // connected before it starts
    });
    ASSERT_TRUE(started.pdf);
    EXPECT_EQ(&started.worker(), started.pdf.get());
    // The progress line ends with the file name without its folder and extension.
    EXPECT_EQ(started.progressText, GetConstText("LANG_PROCESS_FILE") + "start");
    started.worker().wait();
    ASSERT_TRUE(spies);
    EXPECT_EQ(spies->begun.size(), 1);
    // Range 2-3 of the three-page document gives two thumbnails and two book pages.
    EXPECT_EQ(spies->thumbnails.size(), 2);
    EXPECT_EQ(project.book->PageCount(), 2);
    EXPECT_EQ(project.QuickFile(), doc);
    // Once the project has pages, its book size can no longer be chosen in the dialog.
    EXPECT_FALSE(model.BookSizeShown());
    EXPECT_FALSE(model.AdvancedSizeEnabled());

    ImportDialogModel pictures(project);
    bool setUp = false;
    // With nothing to import the result converts to false and the callback is not called, so no
    // worker needs to be handled.
    EXPECT_FALSE(pictures.StartImport([&setUp](BookWorker&) { setUp = true; })); // no rows: nothing starts
    EXPECT_FALSE(setUp);
}

TEST_F(ImportDialogModelTest, AdvancedSizesForCoverAndPages)
{
    // The entries are written differently from the dialog's own captions and may hold fractions:
    // 595.276 x 841.89 matches the project's 595 x 842 after rounding.
    const QStringList sizes{"Custom", "612 x 792(Page1)", "595.276 x 841.89(Page2)"};
    project.CoverWidth = 612;
    project.CoverHeight = 792;
    project.PageWidth = 595;
    project.PageHeight = 842;
    AdvancedSizeModel advanced(sizes, true, project);
    EXPECT_FALSE(advanced.same()); // cover and pages differ
    EXPECT_EQ(advanced.coverIndex(), 1);
    EXPECT_EQ(advanced.pageIndex(), 2);
    EXPECT_FALSE(advanced.coverEditable());
    advanced.SetCoverSize(QSize(1, 1)); // read-only while an entry is chosen
    EXPECT_EQ(advanced.coverSize(), QSize(612, 792));

    // Entry 0 is "Custom", which makes the size fields accept values.
    advanced.SelectCover(0);
    advanced.SetCoverSize(QSize(800, 1000));
    // Copies the cover size to the pages and locks the page fields while it is set.
    advanced.SetSame(true);
    EXPECT_FALSE(advanced.pageEditable());
    EXPECT_EQ(advanced.pageSize(), QSize(800, 1000));

    ImportDialogModel model(project);
    model.AcceptAdvancedSize(advanced);
    EXPECT_EQ(QSize(project.PageWidth(), project.PageHeight()), QSize(800, 1000));
    // The accepted size goes to the project, and the dialog itself switches to "Custom" with the
    // same numbers.
    EXPECT_EQ(model.sizeIndex(), 0);
    EXPECT_EQ(model.customSize(), QSize(800, 1000));

    AdvancedSizeModel reopened(sizes, true, project);
    // The "same" state is worked out from the project, where cover and pages now both measure 800
    // x 1000.
    EXPECT_TRUE(reopened.same());
    EXPECT_EQ(reopened.coverIndex(), 0); // no entry of that size: "Custom"
}
