#include "foundation/AppConfig.h"
#include "publish/ui/PublishForm.h"
#include "support/TestEnv.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

using namespace leafline;

class PublishFormTest : public test::TempFolderTest {};

TEST_F(PublishFormTest, OffersAFreeNameAndFollowsTheFormatRules)
{
    QDir().mkpath(root() + "out/MyBook");
    QDir().mkpath(root() + "out/MyBook1");
    Config().Load(userDir());
    Config().WriteSetting("Output", root() + "out/");
    EXPECT_EQ(UniqueOutputName(root() + "out/", "MyBook"), QStringLiteral("MyBook2"));

    TPublishForm form(TPublishForm::Mode::Normal);
    EXPECT_EQ(form.choice().name, QStringLiteral("MyBook2"));
    EXPECT_EQ(form.choice().folder, root() + "out/");
    auto* support = form.findChild<QCheckBox*>("rck_support");
    EXPECT_TRUE(support->isChecked());
    form.chooseFormat(1);
    EXPECT_TRUE(support->isChecked());
    EXPECT_FALSE(support->isEnabled());
    form.chooseFormat(3);
    EXPECT_TRUE(support->isHidden());
    EXPECT_TRUE(form.findChild<QPushButton*>("rbt_advance")->isHidden());
    EXPECT_EQ(form.choice().format, 3);

    auto* upload = form.findChild<QCheckBox*>("rck_upload");
    auto* remove = form.findChild<QCheckBox*>("rck_delete");
    upload->setChecked(true);
    remove->setChecked(true);
    upload->setChecked(false);
    EXPECT_FALSE(remove->isChecked());
    EXPECT_FALSE(remove->isEnabled());
}

TEST_F(PublishFormTest, BatchModeNeedsSourcesAndNamesStayInTheirFolder)
{
    TPublishForm batch(TPublishForm::Mode::Batch);
    batch.accept();
    EXPECT_EQ(batch.result(), 0); // an empty list: nothing happens
    batch.addSource(sourceDir() + "appdata/data/samples/sample.pdf");
    batch.addSource(root() + "missing.pdf"); // files that do not exist are not listed
    EXPECT_EQ(batch.choice().files.size(), 1);
    EXPECT_EQ(batch.choice().ranges, QStringList{"all"});
    batch.setName("../escape");
    batch.accept();
    EXPECT_EQ(batch.result(), 0);
    batch.setName("Books");
    batch.accept();
    EXPECT_EQ(batch.result(), TBaseForm::mrOk);
}
