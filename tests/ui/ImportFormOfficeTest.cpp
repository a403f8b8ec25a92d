// The import dialog converts an Office document on a worker under the progress window: the
// window stays responsive and Cancel ends the conversion.
#include "foundation/ui/ProgressForm.h"
#include "import/ImportTestSupport.h"
#include "import/ui/ImportForm.h"
#include "model/MainProject.h"
#include "support/ModalAnswers.h"
#include "support/TestEnv.h"

#include <QPushButton>

#include <atomic>
#include <chrono>
#include <thread>

using namespace leafline;

class ImportFormOfficeTest : public test::TempFolderTest { };

TEST_F(ImportFormOfficeTest, ConversionRunsOffTheWindowAndCancelEndsIt)
{
    const QString doc = root() + "letter.docx";
    // Plain text is enough: both conversions set below ignore the source path they are given.
    test::WriteFile(doc, "a document");
    const QString sample = root() + "sample.pdf";
    test::MakeTextPdf(sample, 3);

    TProject project;
    TImportForm form(project);
    const std::thread::id windowThread = std::this_thread::get_id();
    // Atomic because the conversion sets these on the worker while the test reads them on the
    // window's thread.
    std::atomic<bool> offTheWindow{false};
    std::atomic<bool> stopSeen{false};
    form.setOfficeConversion([&](const QString&, const QString&, const OfficeConversionOptions& options) {
        offTheWindow = std::this_thread::get_id() != windowThread;
        // Ends at the stop request or after 1000 waits of 10 ms, about ten seconds, so a Cancel
        // that never arrives fails the stopSeen check instead of hanging the test.
        for (int i = 0; i < 1000 && !options.stop.stopRequested(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        stopSeen = options.stop.stopRequested();
        return false;
    });
    bool progressShown = false;
    // Must be in place before chooseFiles, which runs the progress window and returns only when
    // the conversion is over.
    test::AnswerNextModal([&](QWidget* modal) {
        progressShown = qobject_cast<TProgressForm*>(modal) != nullptr;
        if (auto* cancel = modal->findChild<QPushButton*>("rbt_cancel"))
            cancel->click();
    });
    EXPECT_FALSE(form.chooseFiles({doc}));
    EXPECT_TRUE(progressShown);
    EXPECT_TRUE(offTheWindow);
    EXPECT_TRUE(stopSeen) << "Cancel must end the converter";

    // A conversion that finishes hands its PDF to the page reader.
    form.setOfficeConversion([&](const QString&, const QString& target, const OfficeConversionOptions&) {
        // QFile::copy does not overwrite, so this also relies on the cancelled run having left no
        // file at the target path.
        return QFile::copy(sample, target);
    });
    EXPECT_TRUE(form.chooseFiles({doc}));
    EXPECT_EQ(form.model().kind(), SourceKind::Office);
}
