// The background gallery shipped in the installation folder, through its dialog.
#include "workspace/ui/BackgroundForm.h"
#include "foundation/PathGetter.h"
#include "foundation/UILang.h"
#include "support/ModalAnswers.h"
#include "support/TestEnv.h"
#include "ui/UiFlow.h"
#include "workspace/BackgroundGallery.h"

#include <QFileInfo>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>

using namespace leafline;

using test::whenModal;

namespace {

// Loads the interface language before each test and unloads it afterwards, because the tests
// compare dialog texts and messages with language-dependent strings.
class BackgroundFormTest : public test::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        LoadUILanguage();
    }
    void TearDown() override { SetUILanguage(nullptr); }
};

} // namespace

TEST_F(BackgroundFormTest, TheShippedGalleryOffersItsCategoriesAndReturnsPictureAndFill)
{
    const QString root = BackgroundGalleryRoot();
    const QStringList categories = GalleryCategories(root);
    // An ASSERT, so that a gallery with too few categories ends the test before the dialog is
    // opened and driven.
    ASSERT_GE(categories.size(), 3);
    int shown = 0;
    QString chosenThumbnail;
    // Registered before Execute, which blocks until the dialog closes. The captures are by
    // reference, so the count and the thumbnail path are filled in by the time Execute returns.
    whenModal<TBackgroundForm>([&](TBackgroundForm* form) {
        for (int i = 0; i < categories.size(); ++i) {
            form->findChild<QPushButton*>(QStringLiteral("btn_%1").arg(i))->click();
            EXPECT_EQ(form->findChild<QPushButton*>(QStringLiteral("btn_%1").arg(i))->text(), categories[i]);
            // The click has to come first: the grid shows one category at a time, and the counts
            // are summed over all of them.
            shown += form->grid()->count();
            for (int k = 0; k < form->grid()->count(); ++k)
                EXPECT_TRUE(QFileInfo::exists(form->grid()->item(k)->data(Qt::UserRole).toString()));
        }
        // The last category's second background, taken by a double-click.
        QListWidgetItem* item = form->grid()->item(1);
        form->grid()->setCurrentItem(item);
        // The path is copied before the double-click, since the item belongs to the form's grid
        // and the form ends with that signal.
        chosenThumbnail = item->data(Qt::UserRole).toString();
        emit form->grid()->itemDoubleClicked(item);
    });
    BackgroundChoice choice;
    ASSERT_EQ(TBackgroundForm::Execute(root, nullptr, choice), TBaseForm::mrOk);
    EXPECT_GE(shown, 12);
    // A thumbnail named x_thumb.jpg must come back as x.jpg. The extra QString copy is there
    // because replace edits in place.
    EXPECT_EQ(choice.picture, QString(chosenThumbnail).replace("_thumb.jpg", ".jpg"));
    EXPECT_TRUE(QFileInfo(choice.picture).isFile());
    EXPECT_TRUE(QStringList({"Tile", "Stretch", "Center"}).contains(choice.fill)) << choice.fill.toStdString();

    // Cancel gives nothing; a gallery that cannot be read is reported and shows no dialog.
    whenModal<TBackgroundForm>([](TBackgroundForm* form) { form->findChild<QPushButton*>("rbt_cancel")->click(); });
    BackgroundChoice none;
    EXPECT_EQ(TBackgroundForm::Execute(root, nullptr, none), TBaseForm::mrCancel);
    EXPECT_TRUE(none.picture.isEmpty());
    QString message;
    test::PressInNextMessageBox(QMessageBox::Ok, &message);
    // mrNone tells an unreadable gallery apart from the mrCancel of a user who backed out.
    EXPECT_EQ(TBackgroundForm::Execute(root + "missing/", nullptr, none), TBaseForm::mrNone);
    EXPECT_TRUE(message.startsWith(GetConstText("LANG_BG_GALLERY")));
}
