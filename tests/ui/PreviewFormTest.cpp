// The preview end to end through the main window: the design page's "Preview" button prepares
// the HTML5 edition under the progress window and opens the preview window, whose three views
// show the book's first page in the real runtime (the HTML edition from the working folder,
// the HTML5 edition as a tablet and a phone get it from the preview's web server).
#include "workspace/ui/PreviewForm.h"
#include "foundation/UILang.h"
#include "foundation/ui/BaseForm.h"
#include "model/MainProject.h"
#include "support/TestEnv.h"
#include "ui/UiFlow.h"
#include "workspace/PreviewServer.h"
#include "workspace/ui/DesignPage.h"
#include "workspace/ui/MainForm.h"

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QScreen>
#include <QTcpSocket>
#include <QWebEnginePage>
#include <QWebEngineView>

using namespace leafline;
using test::waitFor;
using test::whenImportDialogReady;
using test::whenModal;

namespace {

// Runs script in the view's page and waits for its result.
QVariant evaluate(QWebEngineView* view, const QString& script)
{
    QVariant result;
    bool done = false;
    view->page()->runJavaScript(script, [&](const QVariant& value) {
        result = value;
        done = true;
    });
    waitFor([&] { return done; }, 10000);
    return result;
}

// What the runtime shows once its first pages are drawn: the numbers of the visible pages.
QString shownPages(QWebEngineView* view, const char* stage)
{
    return evaluate(view, QStringLiteral("(() => { const s = document.querySelector('%1');"
                                         " return s && s.dataset.ready === '1' ? s.dataset.pages || '' : ''; })()")
                              .arg(QLatin1String(stage)))
        .toString();
}

// The colour in the middle of the first page's picture, read back from the runtime's page.
QColor firstPageColour(QWebEngineView* view, const char* picture)
{
    const QString rgb =
        evaluate(view,
                 QStringLiteral("(() => { const img = document.querySelector('%1');"
                                " if (!img || !img.complete || !img.naturalWidth) return '';"
                                " try { const c = document.createElement('canvas'); c.width = 8; c.height = 8;"
                                " const g = c.getContext('2d'); g.drawImage(img, 0, 0, 8, 8);"
                                " const d = g.getImageData(4, 4, 1, 1).data; return d[0] + ',' + d[1] + ',' + d[2];"
                                " } catch (e) { return 'unreadable'; } })()")
                     .arg(QLatin1String(picture)))
            .toString();
    const QStringList parts = rgb.split(u',');
    return parts.size() == 3 ? QColor(parts[0].toInt(), parts[1].toInt(), parts[2].toInt()) : QColor();
}

bool isRed(const QColor& c) { return c.isValid() && c.red() > 200 && c.green() < 60 && c.blue() < 60; }

class PreviewFormTest : public test::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        LoadUILanguage();
    }
    void TearDown() override { SetUILanguage(nullptr); }
    void shoot(QWidget* window, const char* name)
    {
        const QString folder = qEnvironmentVariable("LEAFLINE_SCREENSHOT_DIR");
        if (!folder.isEmpty()) {
            waitFor([] { return false; }, 2500); // the page turns and fades settle
            EXPECT_TRUE(window->grab().save(folder + u'/' + QLatin1String(name) + QStringLiteral(".png")));
        }
    }
};

} // namespace

TEST_F(PreviewFormTest, TheThreeViewsShowTheFirstPageFromTheRealRuntime)
{
    // A book of two pictures: the first page red, the second blue.
    QStringList pictures;
    for (const auto& [name, colour] : {std::pair{"first", QColor(Qt::red)}, std::pair{"second", QColor(Qt::blue)}}) {
        QImage picture(600, 800, QImage::Format_RGB32);
        picture.fill(colour);
        pictures << root() + name + ".png";
        ASSERT_TRUE(picture.save(pictures.last()));
    }
    TMainForm main;
    main.show();
    whenImportDialogReady([](TImportForm* dialog) { dialog->findChild<QPushButton*>("rbt_ok")->click(); });
    main.newProject(pictures);
    ASSERT_NE(main.project(), nullptr);
    ASSERT_TRUE(waitFor([&] { return main.designComplete(); }, 90000)) << "the design preview never loaded";
    auto* previewButton = main.designPage()->findChild<QPushButton*>("rbt_preview");
    ASSERT_NE(previewButton, nullptr);
    ASSERT_FALSE(previewButton->isHidden());

    int port = -1;
    bool checked = false;
    whenModal<TPreviewForm>([&](TPreviewForm* form) {
        port = form->port();
        const QString token = form->server()->token();
        EXPECT_GT(port, 0);
        auto* box = form->padAddresses();
        ASSERT_GT(box->count(), 0);
        EXPECT_FALSE(box->isEditable());
        for (int i = 0; i < box->count(); ++i)
            EXPECT_TRUE(box->itemText(i).endsWith(QStringLiteral(":%1/%2/mobile/").arg(port).arg(token)));
        EXPECT_EQ(box->itemText(box->count() - 1), PreviewAddress(QStringLiteral("127.0.0.1"), port, token));
        const QSize screen = form->screen()->size();
        EXPECT_EQ(std::max(form->width(), form->height()),
                  int(std::lround(0.7 * std::max(screen.width(), screen.height()))));

        // The HTML edition, from the working folder.
        EXPECT_TRUE(form->findChild<QPushButton*>("rbt_html")->isChecked());
        EXPECT_TRUE(waitFor([&] { return shownPages(form->htmlView(), ".ll-stage").split(u',').contains("1"); }, 60000))
            << "the HTML view never showed page 1";
        EXPECT_TRUE(waitFor([&] { return isRed(firstPageColour(form->htmlView(), ".ll-leaf img.ll-pic")); }, 20000))
            << "the HTML view's first page is not the first picture";
        shoot(form, "preview-html");

        // The tablet and the phone, from the server.
        const struct {
            const char* button;
            QWebEngineView* view;
            QSize css;
            const char* shot;
        } devices[] = {
            {"rbt_pad", form->padView(), TPreviewForm::PadSize(), "preview-pad"},
            {"rbt_phone", form->phoneView(), TPreviewForm::PhoneSize(), "preview-phone"},
        };
        for (const auto& d : devices) {
            form->findChild<QPushButton*>(d.button)->click();
            EXPECT_TRUE(waitFor([&] { return shownPages(d.view, ".lr-stage") == QLatin1String("1"); }, 60000))
                << d.button << " never showed page 1";
            EXPECT_TRUE(
                waitFor([&] { return isRed(firstPageColour(d.view, ".lr-leaf[data-page=\"1\"] img.lr-pic")); }, 20000))
                << d.button << ": the first page is not the first picture";
            EXPECT_EQ(d.view->url().toString(), form->padAddresses()->currentText());
            // The device's CSS size and touch.
            EXPECT_NEAR(evaluate(d.view, "window.innerWidth").toInt(), d.css.width(), 2) << d.button;
            EXPECT_NEAR(evaluate(d.view, "window.innerHeight").toInt(), d.css.height(), 2) << d.button;
            EXPECT_EQ(evaluate(d.view, "navigator.maxTouchPoints").toInt(), 5);
            EXPECT_TRUE(evaluate(d.view, "navigator.userAgent").toString().contains("Mobile"));
            EXPECT_EQ(form->htmlView()->url().toString(), QStringLiteral("about:blank"));
            shoot(form, d.shot);
        }
        checked = true;
        form->closeButton()->click();
    });
    previewButton->click();
    EXPECT_TRUE(checked);
    ASSERT_GT(port, 0);

    // The window is closed: nothing listens any more, and the design preview is back.
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
    EXPECT_FALSE(socket.waitForConnected(2000));
    EXPECT_TRUE(waitFor([&] { return main.designComplete(); }, 60000));
}
