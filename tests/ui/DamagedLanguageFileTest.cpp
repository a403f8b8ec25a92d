// Collecting a window's texts into an interface-language file never replaces a damaged file
// with one that holds only this window's section.
#include "foundation/ui/TranslateForm.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QLabel>

using namespace leafline;

class DamagedLanguageFileTest : public test::TempFolderTest { };

TEST_F(DamagedLanguageFileTest, HarvestingLeavesADamagedFileAsItIs)
{
    const QString file = root() + "de.xml";
    const QByteArray damaged = "<Language><Constants><A>eins</A><B>zwei</B></Constants><Forms><TOld>";
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(damaged);
    }
    QWidget window;
    auto* label = new QLabel(QStringLiteral("Caption"), &window);
    label->setObjectName(QStringLiteral("lb_caption"));
    HarvestForm(file, &window);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), damaged);
}
