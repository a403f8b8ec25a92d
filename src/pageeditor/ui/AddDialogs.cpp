/*
 * Supplies the texts, warnings, file list and media conversion that the add dialogs build on. The
 * file list keeps no copy of its entries: they live as item texts in the list widget, and
 * updateButtons derives the enabled buttons from its current row and count. A conversion is
 * attached to its progress window before it starts and waited for before its outcome is read; the
 * caller gets a path, an empty text or an exception.
 */
#include "pageeditor/ui/AddDialogs.h"

#include "foundation/Errors.h"
#include "foundation/UILang.h"
#include "foundation/ui/ProgressForm.h"
#include "pageeditor/MediaFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace leafline {

QString EditorText(const char* key, const char* fallback)
{
    const QString text = GetConstText(QString::fromLatin1(key));
    return text.isEmpty() ? QString::fromUtf8(fallback) : text;
}

void EditorWarning(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Qelvar Leafline Maker"), text, QMessageBox::Ok, parent);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
}

QString ConvertWithProgress(QWidget* parent, const QString& source, const QString& folder)
{
    TProgressForm progress(parent);
    progress.setDisplayText(EditorText("CONST_PE_CONVERTING", "Converting %1 for the book")
                                .arg(QFileInfo(QDir::fromNativeSeparators(source)).fileName()));
    BrowserConversion conversion(source, folder);
    // Attached before the start, so that the window misses neither early progress nor a quick end.
    progress.follow(conversion);
    conversion.start();
    // Every result but mrOk counts as stopped here, a failure included; the error text tells the
    // two apart further down.
    const bool stopped = progress.execute() != TBaseForm::mrOk;
    if (stopped)
        conversion.stop();
    // The conversion is a local object, so its work has to be over before the results are read and
    // before the return or throw destroys it.
    conversion.wait();
    if (conversion.succeeded() && !stopped)
        return conversion.output();
    if (conversion.succeeded()) // it ended just as the user stopped it
        QFile::remove(conversion.output());
    // A stop gives no reason; a failure closes the window the same way, with its reason.
    if (conversion.errorString().isEmpty())
        return {};
    throw LeaflineError(conversion.errorString());
}

TFileListBox::TFileListBox(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pn_files"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lv_files"));
    m_list->setAccessibleName(QStringLiteral("Files"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_buttons = new QVBoxLayout;
    auto button = [this](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAccessibleName(QString::fromUtf8(caption));
        m_buttons->addWidget(b);
        return b;
    };
    m_add = button("rbt_add", "Add");
    m_delete = button("rbt_delete", "Delete");
    m_up = button("rbt_up", "Move up");
    m_down = button("rbt_down", "Move down");
    m_buttons->addStretch();
    row->addWidget(m_list, 1);
    row->addLayout(m_buttons);
    connect(m_list, &QListWidget::currentRowChanged, this, &TFileListBox::updateButtons);
    connect(m_delete, &QPushButton::clicked, this, [this] {
        // takeItem hands the item over to the caller, hence the delete; without a current row it
        // gives null, which delete ignores.
        delete m_list->takeItem(m_list->currentRow());
        // The row number can stay the same while the count shrinks, so the change signal alone is
        // not relied on.
        updateButtons();
    });
    connect(m_up, &QPushButton::clicked, this, [this] { moveCurrent(-1); });
    connect(m_down, &QPushButton::clicked, this, [this] { moveCurrent(1); });
    updateButtons();
}

QPushButton* TFileListBox::addExtraButton(const char* name, const char* caption)
{
    auto* b = new QPushButton(QString::fromUtf8(caption), this);
    b->setObjectName(QString::fromLatin1(name));
    b->setAccessibleName(QString::fromUtf8(caption));
    // Goes directly under Add, so a later extra button lands above an earlier one: X, then Y,
    // gives Add, Y, X.
    m_buttons->insertWidget(m_buttons->indexOf(m_add) + 1, b);
    return b;
}

QStringList TFileListBox::entries() const
{
    QStringList out;
    for (int i = 0; i < m_list->count(); ++i)
        out << m_list->item(i)->text();
    return out;
}

void TFileListBox::setEntries(const QStringList& entries)
{
    m_list->clear();
    m_list->addItems(entries);
    updateButtons();
}

void TFileListBox::append(const QStringList& entries)
{
    if (entries.isEmpty())
        return;
    m_list->addItems(entries);
    m_list->setCurrentRow(m_list->count() - 1);
    updateButtons();
}

void TFileListBox::updateButtons()
{
    const int row = m_list->currentRow();
    m_delete->setEnabled(row >= 0);
    m_up->setEnabled(row > 0);
    // With three entries the last row is 2, and 2 < 2 turns Down off; a single entry turns off
    // both moves.
    m_down->setEnabled(row >= 0 && row < m_list->count() - 1);
}

void TFileListBox::moveCurrent(int by)
{
    const int row = m_list->currentRow();
    const int target = row + by;
    if (row < 0 || target < 0 || target >= m_list->count())
        return;
    QListWidgetItem* item = m_list->takeItem(row);
    // The target also fits once the item is out: in A, B, C, moving A down takes row 0, leaves B,
    // C and inserts at 1, giving B, A, C.
    m_list->insertItem(target, item);
    // Taking the item out moved the current row elsewhere; selecting it again lets repeated clicks
    // carry the same entry on.
    m_list->setCurrentRow(target);
    updateButtons();
}

bool SameEntries(const QStringList& a, const QStringList& b)
{
    // Equal sizes keep b[i] in range below.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].compare(b[i], Qt::CaseInsensitive) != 0)
            return false;
    return true;
}

} // namespace leafline
