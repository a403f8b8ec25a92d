#include "foundation/Worker.h"
#include "foundation/ui/ProgressForm.h"
#include "support/TestEnv.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtEndian>

using namespace leafline;

namespace {

// Reports a scripted list of messages and ends.
class ScriptedWorker : public TaskWorker {
public:
    ScriptedWorker(MessageTargetId window, std::vector<std::function<void(ScriptedWorker&)>> steps)
        : TaskWorker(window, NoTarget), m_steps(std::move(steps)) {}
    ~ScriptedWorker() override { requestStop(); wait(); }
    using TaskWorker::reportBegin;
    using TaskWorker::reportCancelled;
    using TaskWorker::reportDone;
    using TaskWorker::reportProgress;
    using TaskWorker::reportProgressHalf2;
    using TaskWorker::reportText;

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

class ProgressFormTest : public test::TempFolderTest {};

TEST_F(ProgressFormTest, ATaskThatEndsBeforeTheWindowShowsClosesItAtOnceWithOk)
{
    TProgressForm form;
    form.setDisplayText(QStringLiteral("Importing: book"));
    ScriptedWorker worker(form.targetId(), {[](auto& w) { w.reportBegin(); }, [](auto& w) { w.reportProgress(3, 4); },
                                             [](auto& w) { w.reportDone(); }});
    worker.start();
    worker.wait(); // everything was posted before the window is shown
    EXPECT_EQ(form.execute(), TBaseForm::mrOk);
    EXPECT_EQ(form.position(), 100);
}

TEST_F(ProgressFormTest, BarRulesTextAndCancellation)
{
    TProgressForm form;
    form.setDisplayText(QString(60, u'a'));
    int positionAfterHalf2 = -1;
    QString labelAfterText;
    ScriptedWorker worker(form.targetId(),
                          {[](auto& w) { w.reportProgress(1, 0); }, // ignored
                           [](auto& w) { w.reportProgressHalf2(1, 4); },
                           [&](auto& w) { w.reportText(QString(70, u'b')); }, // sent: handled when this returns
                           [&](auto&) { positionAfterHalf2 = -2; },
                           [](auto& w) { w.reportCancelled(); }});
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
    form.handleMessage({WM_TASK_PROGRESS_HALF2, 3, 4, {}});
    EXPECT_EQ(form.position(), 88);
    QTimer::singleShot(0, &form, [&] { form.findChild<QPushButton*>("rbt_cancel")->click(); });
    EXPECT_EQ(form.execute(), TBaseForm::mrCancel);
}

TEST_F(ProgressFormTest, VideoRecordsAndCloseText)
{
    TProgressForm form;
    QByteArray record(8, '\0');
    qToLittleEndian<qint32>(10000, record.data());
    qToLittleEndian<qint32>(4250, record.data() + 4);
    form.handleMessage({WM_COPYDATA, 0, 0, record});
    EXPECT_EQ(form.position(), 42);
    form.handleMessage({WM_CLOSE_VIDEO_TOOL, 0, 0, {}}); // no converter running: nothing happens
    form.handleMessage({WM_COPYDATA, 0, 0, QByteArray("Close", 6)});
    EXPECT_EQ(form.execute(), TBaseForm::mrOk);
}
