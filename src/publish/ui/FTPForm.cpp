/*
 * Lets the user pick a folder on an FTP server and sends a local folder there. Listing and upload
 * are both workers living on the stack of listServer and accept; runToEnd holds that handler until
 * the worker ends, and m_running points at it meanwhile so that neither can start beside the
 * other. Cancelling in that time sets m_cancelled and stops the worker, and the waiting handler
 * then closes the dialog. The directory line alone decides the target: the tree writes into it,
 * and the upload reads it.
 */
#include "publish/ui/FTPForm.h"
#include "foundation/UILang.h"
#include "publish/FtpUpload.h"

#include <QApplication>
#include <QGridLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <memory>

namespace leafline {

namespace {
const QString kCaption = QStringLiteral("Qelvar Leafline Maker4");
// Each tree item keeps its full server path under this role, because its visible text is just the
// last folder name.
constexpr int kPathRole = Qt::UserRole + 1;
} // namespace

TFTPForm::TFTPForm(const FtpLogin& login, const QString& localFolder, bool deleteAfter, QWidget* parent)
    : TBaseForm(parent), m_login(login), m_local(localFolder), m_deleteAfter(deleteAfter)
{
    setObjectName(QStringLiteral("TFTPForm"));
    setWindowTitle(QStringLiteral("Upload to FTP server"));
    resize(460, 440);
    setMinimumSize(380, 360);

    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(18, 12, 18, 12);
    auto* top = new QGridLayout();
    auto* label = new QLabel(QStringLiteral("Directory"), body());
    label->setObjectName(QStringLiteral("lb_directory"));
    m_directory = new QLineEdit(body());
    m_directory->setObjectName(QStringLiteral("rdt_directory"));
    m_directory->setText(QStringLiteral("/"));
    label->setBuddy(m_directory);
    m_go = new QPushButton(body());
    m_go->setObjectName(QStringLiteral("rbt_go"));
    m_go->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    m_go->setToolTip(QStringLiteral("List the server's folders again"));
    top->addWidget(label, 0, 0);
    top->addWidget(m_directory, 0, 1);
    top->addWidget(m_go, 0, 2);
    layout->addLayout(top);

    auto* treeLabel = new QLabel(QStringLiteral("Server folders"), body());
    treeLabel->setObjectName(QStringLiteral("lb_view"));
    m_tree = new QTreeWidget(body());
    m_tree->setObjectName(QStringLiteral("tv_view"));
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(false);
    m_tree->setItemsExpandable(true);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    treeLabel->setBuddy(m_tree);
    layout->addWidget(treeLabel);
    layout->addWidget(m_tree, 1);

    m_file = new QLabel(body());
    m_file->setObjectName(QStringLiteral("lb_file"));
    m_file->setTextFormat(Qt::PlainText);
    m_bar = new QProgressBar(body());
    m_bar->setObjectName(QStringLiteral("rpb_view"));
    m_bar->setRange(0, 100);
    m_bar->setToolTip(QStringLiteral("Progress of the upload"));
    m_bar->hide();
    layout->addWidget(m_file);
    layout->addWidget(m_bar);

    const auto [ok, cancel] = addOkCancelRow(layout);
    m_ok = ok;
    m_cancel = cancel;
    m_ok->setText(QStringLiteral("Upload"));
    connect(m_ok, &QPushButton::clicked, this, &TFTPForm::accept);
    connect(m_cancel, &QPushButton::clicked, this, &TFTPForm::reject);
    connect(m_go, &QPushButton::clicked, this, &TFTPForm::listServer);
    // Qt passes a null item when the tree is left without a current entry; chooseNode ignores it,
    // so the directory line keeps its text.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { chooseNode(item); });
    connect(m_tree, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* item) { item->setIcon(0, style()->standardIcon(QStyle::SP_DirOpenIcon)); });
    connect(m_tree, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem* item) { item->setIcon(0, style()->standardIcon(QStyle::SP_DirClosedIcon)); });

    finishCreation();
    // Controls without a caption are named by their hint on the accessibility bus.
    m_go->setAccessibleName(m_go->toolTip());
    m_bar->setAccessibleName(m_bar->toolTip());
    m_tree->setFocus();
}

TFTPForm::~TFTPForm() = default;

int TFTPForm::Upload(const FtpLogin& login, const QString& localFolder, bool deleteAfter, QWidget* parent)
{
    // A result other than mrOk counts as cancelled, so callers have two cases to handle.
    TFTPForm form(login, localFolder, deleteAfter, parent);
    return form.exec() == mrOk ? mrOk : mrCancel;
}

void TFTPForm::showEvent(QShowEvent* event)
{
    TBaseForm::showEvent(event);
    // The listing starts once, on the first show. The queued call lets showEvent return before
    // listServer enters runToEnd; a direct call would hold up the showing of the window until the
    // server had answered.
    if (!m_listed) {
        m_listed = true;
        QMetaObject::invokeMethod(this, &TFTPForm::listServer, Qt::QueuedConnection);
    }
}

void TFTPForm::message(const char* key, const QString& detail)
{
    QString text = GetConstText(QLatin1String(key));
    if (!detail.isEmpty())
        text += QStringLiteral("\n\n") + detail;
    QMessageBox::information(this, kCaption, text);
}

// Rebuilds the tree from the server's folder list. The old tree stays until the worker has ended,
// so a cancelled listing changes nothing in it.
void TFTPForm::listServer()
{
    if (m_running)
        return;
    FtpFolderTree tree(m_login);
    // The worker lives in this stack frame, so m_running has to be cleared again before the method
    // returns.
    m_running = &tree;
    m_ok->setEnabled(false);
    m_go->setEnabled(false);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    runToEnd(tree);
    QApplication::restoreOverrideCursor();
    m_running = nullptr;
    m_ok->setEnabled(true);
    m_go->setEnabled(true);
    // reject has left the closing to this handler; the tree is not filled any more.
    if (m_cancelled) {
        done(mrCancel);
        return;
    }

    m_tree->clear();
    auto* top = new QTreeWidgetItem(m_tree, {QStringLiteral("/")});
    top->setData(0, kPathRole, QStringLiteral("/"));
    top->setIcon(0, style()->standardIcon(QStyle::SP_DirClosedIcon));
    // Maps each path to its node, starting with the root, so that a folder finds its parent
    // without a search through the tree.
    QHash<QString, QTreeWidgetItem*> nodes{{QStringLiteral("/"), top}};
    const QStringList folders = tree.folders();
    for (const QString& folder : folders) {
        // Folder paths end in a slash, so the search for the parent's slash starts before the last
        // character: "/a/b/" gives "/a/", and "/a/" gives "/".
        const QString parentPath = folder.left(folder.lastIndexOf(u'/', -2) + 1);
        // A folder whose parent has no node yet is hung under the root, so parents must come
        // before their children in the list to be nested.
        QTreeWidgetItem* parent = nodes.value(parentPath, top);
        // The part before the closing slash is the name shown: "b" for "/a/b/".
        auto* item = new QTreeWidgetItem(parent, {folder.section(u'/', -2, -2)});
        item->setData(0, kPathRole, folder);
        item->setIcon(0, style()->standardIcon(QStyle::SP_DirClosedIcon));
        nodes.insert(folder, item);
    }
    if (m_tree->topLevelItemCount() > 0 && top->childCount() > 0)
        top->setExpanded(true);
    // The node of the folder typed or chosen before stays chosen.
    const QString wanted = FtpFolderPath(m_directory->text());
    // Selecting a node runs chooseNode, which overwrites the directory line. For a typed folder
    // that is not in the tree this selects the root and writes "/", so the wanted path is put back
    // afterwards.
    m_tree->setCurrentItem(nodes.value(wanted, top));
    m_directory->setText(wanted);
    if (!tree.succeeded())
        message("LANG_BUTREE_ERROR", tree.errorString());
}

void TFTPForm::chooseNode(QTreeWidgetItem* item)
{
    if (item)
        m_directory->setText(item->data(0, kPathRole).toString());
}

// Reads the line and not the tree, so a folder that was typed and has no node can be the target
// too.
QString TFTPForm::targetFolder() const { return FtpFolderPath(m_directory->text()); }

void TFTPForm::accept()
{
    if (m_running)
        return;
    // The target folder is read here once; the tree and the directory line are disabled below
    // until the worker has ended.
    FtpUpload upload(m_login, m_local, targetFolder(), m_deleteAfter);
    m_running = &upload;
    m_ok->setEnabled(false);
    m_go->setEnabled(false);
    m_tree->setEnabled(false);
    m_directory->setEnabled(false);
    m_bar->setValue(0);
    m_bar->show();
    connect(&upload, &Worker::progress, this, [this](qint64 done, qint64 total) {
        // A total of 0 leaves the bar alone and avoids a division by zero. The product is formed
        // in 64 bits before dividing: 1500 of 6000 bytes gives 150000 / 6000 = 25.
        if (total > 0)
            m_bar->setValue(static_cast<int>(done * 100 / total));
    });
    connect(&upload, &Worker::textChanged, m_file, &QLabel::setText);
    runToEnd(upload);
    m_running = nullptr;
    m_bar->hide();
    m_file->clear();
    m_ok->setEnabled(true);
    m_go->setEnabled(true);
    m_tree->setEnabled(true);
    m_directory->setEnabled(true);
    // Success is looked at first: an upload that finished although Cancel was pressed still
    // returns mrOk.
    if (upload.succeeded() || m_cancelled) {
        done(upload.succeeded() ? mrOk : mrCancel);
        return;
    }
    // A failure says where it stopped; "Upload" again sends only what is missing.
    if (!upload.errorString().isEmpty())
        message("LANG_FTP_UPLOAD_ERROR", upload.errorString());
}

// Closes at once when idle; during a listing or an upload it merely asks the worker to stop,
// because the worker still belongs to a handler further up the stack.
void TFTPForm::reject()
{
    if (m_running) {
        // The handler that started the task closes the dialog once the task has ended.
        m_cancelled = true;
        m_running->stop();
        return;
    }
    done(mrCancel);
}

} // namespace leafline
