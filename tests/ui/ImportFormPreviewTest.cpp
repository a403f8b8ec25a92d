// The import dialog's page preview is drawn on a worker: the window stays free while the
// converter runs, and moving on to another page stops the drawing of the earlier one.
#include "import/ImportTestSupport.h"
#include "import/PagePreview.h"
#include "import/ui/ImportForm.h"
#include "model/MainProject.h"
#include "support/TestEnv.h"

#include "UiFlow.h"

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QThread>

using namespace leafline;

class ImportFormPreviewTest : public test::TempFolderTest { };

TEST_F(ImportFormPreviewTest, PagesAreDrawnOffTheWindowAndALaterPageStopsAnEarlierOne)
{
    const QString pdf = root() + "three.pdf";
    test::MakeTextPdf(pdf, 3);
    TProject project;
    TImportForm form(project);
    form.show();
    ASSERT_TRUE(form.chooseFiles({pdf}));
    auto* start = form.findChild<QPushButton*>("rbt_ok");
    ASSERT_TRUE(test::waitFor([start] { return start->isEnabled(); }, 60000));
    auto* preview = form.findChild<QLabel*>("img_display");
    auto* width = form.findChild<QLabel*>("rl_width");
    auto* page = form.findChild<QSpinBox*>("rnt_page");
    const Qt::HANDLE windowThread = QThread::currentThreadId();

    for (const int wanted : {1, 3, 2}) {
        SCOPED_TRACE(wanted);
        if (page->value() != wanted) {
            page->setValue(wanted == 1 ? 3 : wanted - 1); // one page asked for on the way
            const TPagePreviewThread* onTheWay = form.previewWorker();
            page->setValue(wanted);
            EXPECT_TRUE(onTheWay->stopRequested()) << "the page left behind is not drawn to its end";
        }
        const TPagePreviewThread* drawing = form.previewWorker();
        ASSERT_NE(drawing, nullptr);
        EXPECT_EQ(drawing->request().page, wanted);
        ASSERT_TRUE(test::waitFor([drawing] { return drawing->isFinished(); }, 60000));
        EXPECT_TRUE(drawing->succeeded());
        EXPECT_NE(drawing->drawnOn(), windowThread);
        // The window shows what the worker drew.
        const QImage drawn = drawing->picture().convertToFormat(QImage::Format_ARGB32);
        EXPECT_TRUE(test::waitFor(
            [&] { return preview->pixmap().toImage().convertToFormat(QImage::Format_ARGB32) == drawn; }, 5000));
        EXPECT_FALSE(width->text().isEmpty());
    }
}
