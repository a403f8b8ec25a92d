/*
 * Checks the progress window from two sides: some tests let it follow a worker that runs a
 * scripted list of steps, others hand it messages directly. The order of worker and window
 * matters: the worker is either finished before execute() or started by a zero timer inside its
 * event loop. Results are read from execute()'s return value, position() and displayText().
 */
#include "foundation/ui/ProgressForm.h"
#include "foundation/Worker.h"
#include "support/TestEnv.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtEndian>

using namespace leafline;

namespace {

// Reports a scripted list of steps and ends.
class ScriptedWorker : public Worker {
public:
    explicit ScriptedWorker(std::vector<std::function<void(ScriptedWorker&)>> steps) : m_steps(std::move(steps)) { }
    ~ScriptedWorker() override
    {
        // The steps are a member of this class, so the run must have ended before they are
        // destroyed.
        stop();
        wait();
    }
    using Worker::fail;
    using Worker::reportBegin;
    using Worker::reportProgress;
    using Worker::reportProgressHalf2;
    using Worker::reportText;
    using Worker::succeed;

protected:
    void run() override
    {
        for (auto& step : m_steps)
            step(*this);
    }

private:
    std::vector<std::function<void(ScriptedWorker&)>> m_steps;
};

} // namespace

class ProgressFormTest : public test::TempFolderTest { };

TEST_F(ProgressFormTest, ATaskThatEndsBeforeTheWindowShowsClosesItAtOnceWithOk)
{
    TProgressForm form;
    form.setDisplayText(QStringLiteral("Importing: book"));
    ScriptedWorker worker(
        {[](auto& w) { w.reportBegin(); }, [](auto& w) { w.reportProgress(3, 4); }, [](auto& w) { w.succeed(); }});
    form.follow(worker);
    worker.start();
    worker.wait(); // everything was emitted before the window is shown
    EXPECT_EQ(form.execute(), TBaseForm::mrOk);
    EXPECT_EQ(form.position(), 100);
}

TEST_F(ProgressFormTest, BarRulesTextAndCancellation)
{
    TProgressForm form;
    form.setDisplayText(QString(60, u'a'));
    int positionAfterHalf2 = -1;
    QString labelAfterText;
    ScriptedWorker worker({[](auto& w) { w.reportProgress(1, 0); }, // ignored
                           [](auto& w) { w.reportProgressHalf2(1, 4); },
                           [&](auto& w) { w.reportText(QString(70, u'b')); }, [&](auto&) { positionAfterHalf2 = -2; },
                           [](auto& w) { w.fail(QStringLiteral("gave up")); }});
    form.follow(worker);
    // The timer fires inside execute()'s event loop, so the text is read with the window open.
    QTimer::singleShot(0, &form, [&] {
        EXPECT_EQ(form.displayText(), QString(50, u'a') + QStringLiteral("...")); // shortened when shown
        worker.start();
    });
    EXPECT_EQ(form.execute(), TBaseForm::mrCancel);
    EXPECT_EQ(positionAfterHalf2, -2);
    EXPECT_EQ(form.displayText(), QString(70, u'b')); // later texts are not shortened
    EXPECT_EQ(form.position(), 0);
}

TEST_F(ProgressFormTest, TheCancelButtonEndsWithCancel)
{
    TProgressForm form;
    // 3 of 4 fills the upper half of the bar: 50 + 50 * 3 / 4 = 87.5, expected as 88.
    form.handleMessage({WM_TASK_PROGRESS_HALF2, 3, 4, {}});
    EXPECT_EQ(form.position(), 88);
    QTimer::singleShot(0, &form, [&] { form.findChild<QPushButton*>("rbt_cancel")->click(); });
    EXPECT_EQ(form.execute(), TBaseForm::mrCancel);
}

TEST_F(ProgressFormTest, VideoRecordsAndCloseText)
{
    TProgressForm form;
    QByteArray record(8, '\0');
    // The total lies at offset 0 and the position at offset 4, both little-endian; 4250 of 10000
    // is 42.5 percent, expected as 42.
    qToLittleEndian<qint32>(10000, record.data());
    qToLittleEndian<qint32>(4250, record.data() + 4);
    form.handleMessage({WM_COPYDATA, 0, 0, record});
    EXPECT_EQ(form.position(), 42);
    form.handleMessage({WM_CLOSE_VIDEO_TOOL, 0, 0, {}}); // no converter running: nothing happens
    // Length 6 includes the literal's terminating zero.
    form.handleMessage({WM_COPYDATA, 0, 0, QByteArray("Close", 6)});
    EXPECT_EQ(form.execute(), TBaseForm::mrOk);
}
