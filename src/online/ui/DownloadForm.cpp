/*
 * Shows the local resource list as rows and lets the user download and install each package. The
 * constructor starts a list fetch if none was made and fills the rows from the copy on disk; a
 * newer fetched list fills them again. A row number is at once the index into m_rows, the position
 * of the tree item and the number given to the row's download thread. The button's "action"
 * property decides whether a click downloads or installs. Threads stay in m_threads until the
 * window is destroyed.
 */
#include "online/ui/DownloadForm.h"
#include "foundation/PathGetter.h"
#include "foundation/UILang.h"
#include "online/DownloadThread.h"
#include "online/TemplatePackage.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QUuid>
#include <QVBoxLayout>

namespace leafline {
namespace {

enum Column {
    ResourceColumn = 0,
    DownloadColumn = 1
};

QString localList() { return paths::userPath(paths::UserPath::UpdateList); }
QString downloadFolder() { return paths::userPath(paths::UserPath::Download); }

} // namespace

TDownloadForm::TDownloadForm(const OnlineSettings& settings, bool listFetched, QWidget* parent)
    : TBaseForm(parent), m_settings(settings)
{
    setObjectName(QStringLiteral("TDownloadForm"));
    setWindowTitle(QStringLiteral("Template Downloads"));
    resize(560, 440);
    setMinimumSize(460, 360);
    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(16, 8, 16, 12);
    auto* listLabel = new QLabel(QStringLiteral("Resources"), body());
    listLabel->setObjectName(QStringLiteral("lb_resource"));
    m_list = new QTreeWidget(body());
    m_list->setObjectName(QStringLiteral("rlv_resource"));
    m_list->setHeaderLabels(
        {GetConstText(QStringLiteral("LANG_DL_RESOURCE")), GetConstText(QStringLiteral("LANG_DL_DOWNLOAD"))});
    m_list->setRootIsDecorated(false);
    m_list->header()->setSectionResizeMode(ResourceColumn, QHeaderView::Stretch);
    // Qt would otherwise stretch the last column, and the fixed width set for the button column
    // would not hold.
    m_list->header()->setStretchLastSection(false);
    m_list->setColumnWidth(DownloadColumn, 150);
    listLabel->setBuddy(m_list);
    // Connected before fill(), so that selecting the first row there also fills the description.
    connect(m_list, &QTreeWidget::currentItemChanged, this, &TDownloadForm::showDescription);
    auto* viewLabel = new QLabel(QStringLiteral("Description"), body());
    viewLabel->setObjectName(QStringLiteral("lb_view"));
    m_view = new QPlainTextEdit(body());
    m_view->setObjectName(QStringLiteral("mm_view"));
    m_view->setReadOnly(true);
    m_view->setMaximumHeight(90);
    viewLabel->setBuddy(m_view);
    m_overall = new QProgressBar(body());
    m_overall->setObjectName(QStringLiteral("rpb_download"));
    m_overall->setAccessibleName(QStringLiteral("List download"));
    m_overall->setRange(0, 100);
    m_overall->hide();
    layout->addWidget(listLabel);
    layout->addWidget(m_list, 1);
    layout->addWidget(viewLabel);
    layout->addWidget(m_view);
    layout->addWidget(m_overall);
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* close = new QPushButton(QStringLiteral("Close"), body());
    close->setObjectName(QStringLiteral("rbt_cancel"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    row->addWidget(close);
    layout->addLayout(row);
    finishCreation();

    // fetchList() returns once its thread is started, so fill() shows the list already on disk in
    // the meantime.
    if (!listFetched)
        fetchList();
    fill();
}

// Defined here because m_threads needs the complete TDownloadThread to delete its elements, and
// the header only declares that class.
TDownloadForm::~TDownloadForm() = default;

void TDownloadForm::Execute(const OnlineSettings& settings, bool listFetched, QWidget* parent)
{
    // exec() blocks until the window is closed; the form and the threads it owns are destroyed on
    // return.
    TDownloadForm form(settings, listFetched, parent);
    form.exec();
}

bool TDownloadForm::busy() const
{
    // Finished threads are not taken out of m_threads, so a non-empty vector alone does not mean
    // busy.
    for (const auto& thread : m_threads)
        if (!thread->isFinished())
            return true;
    return false;
}

// Fetches the list into a temporary file and adopts it if it is newer. Without a list address, or
// when the fetch fails, the window keeps the rows of the local list and shows no message.
void TDownloadForm::fetchList()
{
    if (m_settings.UpdateListUrl.isEmpty())
        return;
    // A random name keeps this fetch apart from the start-up check and "Check For Update", which
    // use the same folder. It is a member because the finished handler needs it after this method
    // has returned.
    m_fetchedList = QDir::temp().filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".xml"));
    // Package downloads pass their row here; -1 is no row.
    auto thread = std::make_unique<TDownloadThread>(-1);
    thread->Add(m_settings.UpdateListUrl, m_fetchedList);
    connect(thread.get(), &TDownloadThread::downloadStarted, this, [this] {
        m_overall->setValue(0);
        m_overall->show();
    });
    connect(thread.get(), &TDownloadThread::downloadProgress, m_overall, &QProgressBar::setValue);
    connect(thread.get(), &Worker::finished, this, [this] {
        m_overall->setValue(100);
        m_overall->hide();
        // Without the existence test, a fetch that left no file would be logged by
        // CompareResourceLists as a wrong list.
        if (QFileInfo::exists(m_fetchedList) && AdoptFetchedList(localList(), m_fetchedList).newer)
            fill();
        // AdoptFetchedList has already deleted the file if it ran; removing a missing file does
        // nothing but return false.
        QFile::remove(m_fetchedList);
    });
    thread->start();
    // Moving the unique_ptr does not move the thread object, so the connections made above stay
    // valid.
    m_threads.push_back(std::move(thread));
}

// Rebuilds the tree and m_rows together from the local list. A missing or unreadable list leaves
// the window empty without a message.
void TDownloadForm::fill()
{
    m_list->clear();
    m_rows.clear();
    TUpdate list;
    QString error;
    // m_rows is complete before the first tree item exists, since setRowButton and showDescription
    // look rows up in it.
    if (QFileInfo::exists(localList()) && ReadUpdateList(localList(), &list, &error))
        m_rows = DownloadRows(list, downloadFolder());
    for (int i = 0; i < m_rows.size(); ++i) {
        auto* item = new QTreeWidgetItem(m_list, {m_rows[i].item.value});
        // Each cell is a stack of two pages: 0 the button, 1 the progress bar. rowButton and
        // rowProgress find them by these numbers, so the order of the addWidget calls matters.
        auto* cell = new QStackedWidget(m_list);
        auto* button = new QPushButton(cell);
        button->setObjectName(QStringLiteral("rbt_row_%1").arg(i));
        auto* bar = new QProgressBar(cell);
        bar->setObjectName(QStringLiteral("rpb_row_%1").arg(i));
        bar->setAccessibleName(m_rows[i].item.value);
        bar->setRange(0, 100);
        cell->addWidget(button);
        cell->addWidget(bar);
        m_list->setItemWidget(item, DownloadColumn, cell);
        // Must follow setItemWidget: setRowButton reaches the button through the cell and returns
        // without doing anything while the tree has none.
        setRowButton(i, m_rows[i].ready ? QStringLiteral("LANG_DL_SETUP") : QStringLiteral("LANG_DL_DOWNLOAD"));
        connect(button, &QPushButton::clicked, this, [this, i] { rowClicked(i); });
    }
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
    emit listFilled();
}

QPushButton* TDownloadForm::rowButton(int row) const
{
    auto* cell = qobject_cast<QStackedWidget*>(m_list->itemWidget(m_list->topLevelItem(row), DownloadColumn));
    return cell ? qobject_cast<QPushButton*>(cell->widget(0)) : nullptr;
}

QProgressBar* TDownloadForm::rowProgress(int row) const
{
    auto* cell = qobject_cast<QStackedWidget*>(m_list->itemWidget(m_list->topLevelItem(row), DownloadColumn));
    return cell ? qobject_cast<QProgressBar*>(cell->widget(1)) : nullptr;
}

// Gives the button its label and its meaning, and brings it back to the front of the cell in place
// of the progress bar. The row must exist in m_rows.
void TDownloadForm::setRowButton(int row, const QString& key)
{
    QPushButton* button = rowButton(row);
    if (!button)
        return;
    button->setText(GetConstText(key));
    // The language key is kept beside the translated label, so rowClicked does not depend on the
    // language in use.
    button->setProperty("action", key);
    button->setAccessibleName(GetConstText(key) + u' ' + m_rows[row].item.value);
    qobject_cast<QStackedWidget*>(button->parentWidget())->setCurrentIndex(0);
}

void TDownloadForm::rowClicked(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    if (rowButton(row)->property("action").toString() == QLatin1String("LANG_DL_SETUP"))
        setup(row);
    else
        startDownload(row);
}

// Starts a thread that fetches the row's package into its file. The row shows its bar until the
// finished handler calls setRowButton, so it cannot be clicked again meanwhile.
void TDownloadForm::startDownload(int row)
{
    QDir().mkpath(downloadFolder());
    const DownloadRow& entry = m_rows[row];
    QProgressBar* bar = rowProgress(row);
    bar->setValue(0);
    qobject_cast<QStackedWidget*>(bar->parentWidget())->setCurrentIndex(1);
    auto thread = std::make_unique<TDownloadThread>(row);
    // The expected size and hash go along for the check of the download; the size is -1 when the
    // list gives none.
    thread->Add(entry.item.url, entry.file, entry.item.size, entry.item.sha256);
    // With bar as the context object, the connection ends when the bar is destroyed.
    connect(thread.get(), &TDownloadThread::downloadProgress, bar, [bar](int, int percent) { bar->setValue(percent); });
    // The handler needs the thread after the unique_ptr has been moved away; m_threads keeps the
    // object alive.
    TDownloadThread* raw = thread.get();
    connect(raw, &Worker::finished, this, [this, raw, row] {
        const bool ok = raw->lastSucceeded();
        // Written only on success: this note is what makes DownloadRows offer "Setup" the next
        // time.
        if (ok)
            RecordDownloadedVersion(m_rows[row].file, m_rows[row].item.version);
        else if (!raw->errorString().isEmpty())
            QMessageBox::warning(this, windowTitle(), raw->errorString());
        setRowButton(row, ok ? QStringLiteral("LANG_DL_SETUP") : QStringLiteral("LANG_DL_DOWNLOAD"));
        emit rowFinished(row, ok);
    });
    thread->start();
    m_threads.push_back(std::move(thread));
}

// Installs the downloaded package. On success the button is disabled and the package stays in the
// download folder with its note, so a later fill() offers "Setup" again. On failure both files go
// and the row returns to "Download".
void TDownloadForm::setup(int row)
{
    DownloadRow& entry = m_rows[row];
    QString error;
    if (InstallTemplatePackage(entry.file, UserTemplatesFolder(), &error)) {
        // Changes only the copy in m_rows; the local list on disk keeps the entry's state.
        entry.item.state = 2;
        QPushButton* button = rowButton(row);
        button->setText(GetConstText(QStringLiteral("LANG_DL_INSTALLED")));
        button->setEnabled(false);
        QMessageBox::information(this, windowTitle(),
                                 GetConstText(QStringLiteral("LANG_DL_INSTALL_DONE")).arg(entry.item.value));
        emit rowFinished(row, true);
        return;
    }
    // A package that cannot be installed is not kept: the next click fetches it again.
    QFile::remove(entry.file);
    // A note left behind would vouch for the next file stored under this name.
    QFile::remove(entry.file + QStringLiteral(".version"));
    setRowButton(row, QStringLiteral("LANG_DL_DOWNLOAD"));
    QMessageBox::warning(this, windowTitle(), error);
    emit rowFinished(row, false);
}

void TDownloadForm::showDescription()
{
    // The index is -1 when no item is current, as after clearing the tree.
    const int row = m_list->indexOfTopLevelItem(m_list->currentItem());
    if (row < 0 || row >= m_rows.size()) {
        m_view->clear();
        return;
    }
    const TUpdateItem& item = m_rows[row].item;
    // One arg() call with all four texts replaces the markers in a single pass, so a "%2" inside a
    // name or address is left alone.
    m_view->setPlainText(QStringLiteral("%1\n%2 %3\n%4")
                             .arg(item.value, GetConstText(QStringLiteral("LANG_DL_VERSION")), item.version, item.url));
}

} // namespace leafline
