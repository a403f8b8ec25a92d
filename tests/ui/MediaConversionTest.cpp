// The add dialogs convert media a browser cannot play on a worker: the progress window shows
// how far the conversion is while the program stays responsive, and Stop ends ffmpeg and
// leaves no partial file in the editor's data folder.
#include "foundation/ui/ProgressForm.h"
#include "pageeditor/MediaFiles.h"
#include "pageeditor/ui/AddDialogs.h"
#include "pageeditor/ui/AddMediaForm.h"
#include "pageeditor/ui/AddMusicForm.h"
#include "support/TestEnv.h"
#include "ui/UiFlow.h"

#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>

using namespace leafline;

namespace {

class MediaConversionTest : public test::TempFolderTest {
protected:
    // A film (moving colour bars) or a tone of the given length, made by ffmpeg.
    QString make(const QString& name, const QStringList& codec, bool video, int seconds)
    {
        QString path = tempDir() + name;
        // Both sources are generated by ffmpeg itself, so the tests need no media files. At 25
        // frames a second, 120 seconds of video are 3000 frames.
        const QString source = video ? QStringLiteral("testsrc=size=320x240:rate=25:duration=%1").arg(seconds)
                                     : QStringLiteral("sine=frequency=440:sample_rate=8000:duration=%1").arg(seconds);
        QProcess ffmpeg;
        // The codec options stand after the input and before the output path, because ffmpeg
        // applies options to the next file named. With -y it overwrites an existing file instead
        // of asking.
        ffmpeg.start(QStringLiteral("ffmpeg"),
                     QStringList{QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                                 QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), source}
                         << codec << QStringLiteral("-y") << path);
        // EXPECT and not ASSERT, as the ASSERT macros cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(ffmpeg.waitForFinished(120000));
        EXPECT_EQ(ffmpeg.exitCode(), 0) << ffmpeg.readAllStandardError().toStdString();
        return path;
    }
    // QDir lists a folder that does not exist as empty, so this also works before the first
    // conversion has created it.
    QStringList dataFiles() const { return QDir(data).entryList(QDir::Files); }
    // Stops the next conversion once its progress window has shown some progress; records what
    // it showed.
    void stopWhenUnderway()
    {
        // Waits twice: for the window to open, then for a position above 0. Call it before
        // starting the conversion, which holds its caller while the window is open.
        test::whenModal<TProgressForm>([this](TProgressForm* progress) {
            test::whenReady([progress] { return progress->position() > 0; },
                            [this, progress] {
                                // Read before the click, since Stop ends the conversion and may
                                // close the window.
                                shownPosition = progress->position();
                                shownText = progress->displayText();
                                progress->findChild<QPushButton*>(QStringLiteral("rbt_cancel"))->click();
                            });
        });
    }

    QString data = tempDir() + QStringLiteral("PageEditor/");
    // Stays at -1 if no progress window came up, so the checks for a position above 0 fail in that
    // case as well.
    int shownPosition = -1;
    QString shownText;
};

// Ask does not return until the dialog closes, so the steps run inside the whenModal callback: a
// first OK that is stopped, a look at dialog and folder, and a second OK that runs to the end and
// closes the dialog.
TEST_F(MediaConversionTest, VideoDialogConvertsWithProgressAndStopKeepsTheDialogWithoutAFile)
{
    const QString flv =
        make(QStringLiteral("harbour.flv"), {QStringLiteral("-c:v"), QStringLiteral("flv1")}, true, 120);
    bool stoppedDialogOpen = false;
    // Starts with an entry so that the check for an empty list fails if the callback never ran.
    QStringList filesAfterStop{QStringLiteral("not looked at")};
    bool secondProgressShown = false;
    test::whenModal<TMultiMediaFrm>([&](TMultiMediaFrm* form) {
        form->fileBox()->setText(flv);
        stopWhenUnderway();
        // The click returns once the stopped conversion is over, so the next two lines see the
        // state it left.
        form->findChild<QPushButton*>(QStringLiteral("rbt_ok"))->click();
        stoppedDialogOpen = form->isVisible();
        filesAfterStop = dataFiles();
        // Again, to its end.
        test::whenModal<TProgressForm>([&](TProgressForm*) { secondProgressShown = true; });
        form->findChild<QPushButton*>(QStringLiteral("rbt_ok"))->click();
    });
    const TMultiMediaFrm::Result result =
        TMultiMediaFrm::Ask(nullptr, TMultiMediaFrm::Video, nullptr, data, false, QString());

    EXPECT_GT(shownPosition, 0);
    EXPECT_LT(shownPosition, 100);
    EXPECT_TRUE(shownText.contains(QStringLiteral("harbour.flv"))) << shownText.toStdString();
    EXPECT_TRUE(stoppedDialogOpen) << "a stopped conversion leaves the dialog open";
    EXPECT_TRUE(filesAfterStop.isEmpty()) << filesAfterStop.join(u',').toStdString();
    EXPECT_TRUE(secondProgressShown);
    EXPECT_EQ(result.code, TBaseForm::mrOk);
    // The dialog gives the path with the platform's separators; it is turned back before the
    // comparison.
    EXPECT_EQ(QDir::fromNativeSeparators(result.value), data + QStringLiteral("harbour.mp4"));
    EXPECT_EQ(dataFiles(), QStringList{QStringLiteral("harbour.mp4")});
}

TEST_F(MediaConversionTest, MusicDialogTakesNothingOfAStoppedConversion)
{
    // Half an hour of sound, to keep the conversion running long enough to be stopped.
    const QString wma =
        make(QStringLiteral("lecture.wma"), {QStringLiteral("-c:a"), QStringLiteral("wmav2")}, false, 1800);
    Taddmusicfrm form(nullptr, data);
    form.show();
    stopWhenUnderway();
    // The same file twice: the stop comes during the first, and the second must not be started
    // after it.
    form.addFiles({wma, wma});
    EXPECT_GT(shownPosition, 0);
    EXPECT_EQ(form.files()->list()->count(), 0) << "the stop ends the whole choice";
    EXPECT_TRUE(dataFiles().isEmpty()) << dataFiles().join(u',').toStdString();

    // A damaged file is refused with its reason; nothing of it stays.
    QFile fake(tempDir() + QStringLiteral("album.ape"));
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    // The extension promises audio but the content is plain letters, so the conversion itself has
    // to fail.
    fake.write(QByteArray(4096, 'x'));
    // Closing flushes the buffered bytes, so the conversion finds the complete file on disk.
    fake.close();
    QString warning;
    test::whenModal<QMessageBox>([&warning](QMessageBox* box) {
        warning = box->text();
        box->accept();
    });
    form.addFiles({fake.fileName()});
    EXPECT_TRUE(warning.contains(QStringLiteral("album.ape: "))) << warning.toStdString();
    EXPECT_EQ(form.files()->list()->count(), 0);
    EXPECT_TRUE(dataFiles().isEmpty()) << dataFiles().join(u',').toStdString();
}

} // namespace
