// The music dialog with real sound: a short WAV made here is listed with its length, played
// until the position moves, and written to sounds.xml on OK; files that are no sound stay
// listed but marked; Cancel changes nothing.
#include "workspace/ui/MusicForm.h"
#include "foundation/PathGetter.h"
#include "foundation/UILang.h"
#include "model/MainProject.h"
#include "support/ModalAnswers.h"
#include "support/TestEnv.h"
#include "ui/UiFlow.h"
#include "workspace/ui/MusicPlayer.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QtMath>

using namespace leafline;

using test::waitFor;
using test::whenModal;

namespace {

// A mono 16-bit WAV of a 440 Hz tone.
void writeTone(const QString& path, int seconds)
{
    const int rate = 8000;
    // Three seconds give 24000 samples, that is 48000 bytes of sound at two bytes a sample.
    const int samples = rate * seconds;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QDataStream out(&file);
    // WAV numbers are little-endian while QDataStream writes big-endian by default; without this
    // the sizes and samples would be stored byte-swapped.
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    // Counts what follows this field: 36 bytes of headers and the samples, 48036 for a
    // three-second tone.
    out << quint32(36 + samples * 2);
    out.writeRawData("WAVEfmt ", 8);
    // The format chunk: 16 bytes long, PCM, one channel, then the sample rate, bytes per second,
    // bytes per frame and bits per sample. Bytes per second has to stay rate times the two bytes
    // of a frame, or a length worked out from it would be wrong.
    out << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2) << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(samples * 2);
    for (int i = 0; i < samples; ++i)
        out << qint16(8000 * qSin(2 * M_PI * 440 * i / rate));
}

// A file that cannot be opened reads as an empty text.
QString fileText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class MusicFormTest : public test::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        LoadUILanguage();
        QDir().mkpath(paths::workPath(paths::WorkPath::Data, true));
        writeTone(root() + "tone.wav", 3);
        QFile text(root() + "notes.mp3"); // a text file dressed as sound
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("these are no sounds\n");
    }
    void TearDown() override
    {
        // The language and the work folder are set for the whole process, so both are put back for
        // the next test.
        SetUILanguage(nullptr);
        paths::ClearWorkDir();
    }
};

} // namespace

TEST_F(MusicFormTest, PlaysAGeneratedToneAndWritesThePlaylist)
{
    TProject project;
    // Added before the form is built, so it is the row the form starts with.
    project.Playlist->AddMusic()->src = root() + "gone.mp3"; // missing since the project was saved
    TMusicForm form(project);
    form.show();
    ASSERT_EQ(form.rows().size(), 1);
    EXPECT_FALSE(form.rows()[0].readable);

    QString warning;
    // The answer is set up first because the warning is modal: addFiles goes on only once it is
    // closed.
    test::PressInNextMessageBox(QMessageBox::Ok, &warning);
    form.addFiles({root() + "tone.wav", root() + "notes.mp3"});
    // Only the file just added is named, not the missing one already listed.
    EXPECT_EQ(warning, GetConstText("LANG_MUSIC_UNREADABLE").arg(root() + "notes.mp3"));
    auto* list = form.findChild<QTreeWidget*>("rlv_music");
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(form.rows()[1].length, 3);
    EXPECT_EQ(list->topLevelItem(1)->text(1), QStringLiteral("00:00:03"));
    EXPECT_FALSE(form.rows()[2].readable);

    // Up on the first row and Down on the last change nothing; Down moves the tone last.
    const auto order = [&] {
        QStringList names;
        for (const auto& row : form.rows())
            names << QFileInfo(row.path).fileName();
        return names;
    };
    list->setCurrentItem(list->topLevelItem(0));
    EXPECT_FALSE(form.findChild<QPushButton*>("rbt_up")->isEnabled());
    // Called directly, past the disabled button, to show that the method itself keeps the row
    // inside the list.
    form.moveSelected(-1);
    list->setCurrentItem(list->topLevelItem(2));
    EXPECT_FALSE(form.findChild<QPushButton*>("rbt_down")->isEnabled());
    form.moveSelected(1);
    EXPECT_EQ(order(), QStringList({"gone.mp3", "tone.wav", "notes.mp3"}));
    list->setCurrentItem(list->topLevelItem(1));
    form.findChild<QPushButton*>("rbt_down")->click();
    EXPECT_EQ(order(), QStringList({"gone.mp3", "notes.mp3", "tone.wav"}));

    // The tone plays: the position moves on.
    ASSERT_EQ(list->currentItem(), list->topLevelItem(2));
    // The selection has followed the moved tone to the last row, so Play starts that file.
    form.findChild<QPushButton*>("rbt_play")->click();
    EXPECT_TRUE(form.isPlaying());
    EXPECT_FALSE(form.findChild<QPushButton*>("rbt_play")->isEnabled());
    auto* position = form.findChild<QLabel*>("lb_pos");
    // The label may carry a trailing blank, so both forms of zero count as not started; the wait
    // ends at the first other text or fails after 15 seconds.
    EXPECT_TRUE(waitFor(
        [&] {
            return position->text() != QStringLiteral("00:00:00 ") && position->text() != QStringLiteral("00:00:00");
        },
        15000))
        << position->text().toStdString();
    form.findChild<QPushButton*>("rbt_stop")->click();
    EXPECT_FALSE(form.isPlaying());
    // A row that cannot be played does not start.
    list->setCurrentItem(list->topLevelItem(1));
    form.play();
    EXPECT_FALSE(form.isPlaying());

    form.findChild<QPushButton*>("rbt_ok")->click();
    EXPECT_EQ(form.result(), TBaseForm::mrOk);
    ASSERT_EQ(project.Playlist->Count(), 3);
    EXPECT_EQ(project.Playlist->Music(2)->src(), root() + "tone.wav");
    EXPECT_EQ(project.Playlist->Music(2)->name(), QStringLiteral("tone"));
    // Read back into a playlist of its own, so the check sees the file on disk and not the
    // project's memory.
    Tplaylist written;
    written.LoadFromFile(paths::workPath(paths::WorkPath::SoundsXml, true));
    ASSERT_EQ(written.Count(), 3);
    EXPECT_EQ(written.Music(2)->name(), QStringLiteral("tone"));
}

TEST_F(MusicFormTest, CancelLeavesPlaylistAndSoundsFile)
{
    TProject project;
    project.Playlist->AddMusic()->src = root() + "tone.wav";
    const QString sounds = paths::workPath(paths::WorkPath::SoundsXml, true);
    project.Playlist->SaveToFile(sounds);
    const QString before = fileText(sounds);
    // Set up before Execute, which returns only when the dialog is closed. A file is added first
    // so that Cancel has a change to throw away.
    whenModal<TMusicForm>([this](TMusicForm* form) {
        form->addFiles({root() + "tone.wav"});
        form->findChild<QPushButton*>("rbt_cancel")->click();
    });
    EXPECT_NE(TMusicForm::Execute(project, nullptr), TBaseForm::mrOk);
    EXPECT_EQ(project.Playlist->Count(), 1);
    EXPECT_EQ(fileText(sounds), before);
}

TEST(MusicPlayTime, IsShownAsHoursMinutesSeconds)
{
    // 3725 seconds are 1 hour (3600), 2 minutes (120) and 5 seconds; a negative time is shown as
    // zero.
    const std::pair<qint64, const char*> cases[] = {
        {0, "00:00:00"}, {59, "00:00:59"}, {3725, "01:02:05"}, {36000, "10:00:00"}, {-4, "00:00:00"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(FormatPlayTime(seconds), QString::fromLatin1(text)) << seconds;
}
