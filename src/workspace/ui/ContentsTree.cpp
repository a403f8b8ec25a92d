/*
 * Edits a book's table of contents as a tree and writes it back to its file. load reads the file
 * into m_toc and fills the tree; after that the tree leads, and changed has commit rebuild and
 * save the entries before it tells the preview to reload. A change of selection or a finished
 * button action leads there, and text edited in place goes along with the next such write.
 * m_loading silences the selection signal while code alters the tree, and without m_toc the
 * buttons do nothing.
 */
#include "workspace/ui/ContentsTree.h"

#include "flash/FlashAdapter.h"
#include "foundation/Errors.h"
#include "foundation/QelLog.h"
#include "foundation/UILang.h"
#include "import/TocXml.h"
#include "workspace/ui/TPropertyEditLink.h"

#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace leafline {
namespace {

// Adds the entries depth first below parent, or at the top level of tree when parent is null.
void addNodes(QTreeWidgetItem* parent, QTreeWidget* tree, const Tcontent& entries)
{
    for (int i = 0; i < entries.Count(); ++i) {
        const Tcontent* entry = entries.Entry(i);
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
        item->setText(0, entry->title());
        item->setText(1, QString::number(entry->page()));
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        addNodes(item, tree, *entry);
    }
}

// The reverse of addNodes. It walks item's children, not item itself, so the invisible root can be
// passed for the whole tree. Page text that is no number becomes 0.
void addEntries(Tcontent& parent, const QTreeWidgetItem* item)
{
    for (int i = 0; i < item->childCount(); ++i) {
        const QTreeWidgetItem* child = item->child(i);
        Tcontent* entry = parent.AddEntry();
        entry->page = child->text(1).toInt();
        entry->title = child->text(0);
        addEntries(*entry, child);
    }
}

} // namespace

ContentsTree::ContentsTree(TFlashAdapter& adapter, QWidget* parent) : QWidget(parent), m_adapter(adapter)
{
    setObjectName(QStringLiteral("pnl_outline"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* buttons = new QGridLayout; // two a row: the side is narrow
    const struct {
        const char* name;
        const char* caption;
        void (ContentsTree::*action)();
    } actions[] = {
        {"rbt_add_toc", "Add", &ContentsTree::addEntry},
        {"rbt_insert_toc", "Insert", &ContentsTree::insertEntry},
        {"rbt_addchild_toc", "Add Child", &ContentsTree::addChildEntry},
        {"rbt_delete_toc", "Delete", &ContentsTree::deleteSelected},
    };
    int n = 0;
    for (const auto& a : actions) {
        auto* button = new QPushButton(QLatin1String(a.caption), this);
        button->setObjectName(QLatin1String(a.name));
        connect(button, &QPushButton::clicked, this, a.action);
        // n / 2 is the row and n % 2 the column: Add Child, with n = 2, lands in row 1, column 0.
        buttons->addWidget(button, n / 2, n % 2);
        ++n;
    }
    layout->addLayout(buttons);

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("vts_content"));
    m_tree->setColumnCount(2);
    const QStringList columns = GetConstText(QStringLiteral("LANG_TOC_COLUMNS")).split(u',');
    m_tree->setHeaderLabels(columns.size() == 2 ? columns
                                                : QStringList{QStringLiteral("Title"), QStringLiteral("Page")});
    m_tree->header()->setSectionsMovable(true);
    m_tree->header()->setStretchLastSection(false);
    m_tree->setColumnWidth(0, 200);
    m_tree->setColumnWidth(1, 100);
    m_tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_tree->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    m_tree->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_editLink = new TPropertyEditLink(m_tree);
    m_tree->setItemDelegate(m_editLink);
    layout->addWidget(m_tree, 1);
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (!m_loading)
            changed();
    });
}

// Defined here, where TTocXmlEx is complete; the header only declares it, and the unique_ptr needs
// the full type to delete it.
ContentsTree::~ContentsTree() = default;

void ContentsTree::setPageCount(std::function<int()> pageCount) { m_editLink->setPageCount(std::move(pageCount)); }

void ContentsTree::load(const QString& tocFile)
{
    // Clearing the tree drops its selection, and with the signal live that would write the emptied
    // tree to the file loaded before.
    m_loading = true;
    m_tree->clear();
    m_toc = std::make_unique<TTocXmlEx>(tocFile);
    try {
        // A failed read is logged, and the tree then shows whatever entries m_toc holds.
        m_toc->LoadToc();
    } catch (const LeaflineError& e) {
        LogMessage(QStringLiteral("toc.xml is not right"));
        LogMessage(e.message());
    }
    addNodes(nullptr, m_tree, m_toc->Contents());
    m_tree->expandAll();
    m_loading = false;
}

void ContentsTree::clear()
{
    m_loading = true;
    m_tree->clear();
    m_toc.reset();
    m_loading = false;
}

// A LeaflineError is logged and goes no further, so changed still refreshes the preview after a
// failed save.
void ContentsTree::commit()
{
    if (!m_toc)
        return;
    const QString path = m_toc->Path();
    try {
        // Replaced, never removed first: the preview may be reading the file at this moment,
        // and a moment without it would fail that read.
        if (QFileInfo::exists(path))
            ResetToc(m_toc, path);
        // Fetched after ResetToc, which is given m_toc itself, so no reference from before that
        // call is used.
        Tcontent& root = m_toc->Contents();
        root.ClearItems();
        addEntries(root, m_tree->invisibleRootItem());
        m_toc->SaveToc();
    } catch (const LeaflineError& e) {
        LogMessage(e.message());
    }
}

void ContentsTree::changed()
{
    commit();
    m_adapter.RefreshToc();
}

// The caller has already put item into the tree. Making it current here also makes it the place
// where the next insert or child goes.
void ContentsTree::fillNew(QTreeWidgetItem* item)
{
    item->setText(0, GetConstText(QStringLiteral("LANG_BKMARK_DEF")));
    item->setText(1, QStringLiteral("1"));
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    m_loading = true; // one write for the whole step
    m_tree->clearSelection();
    m_tree->setCurrentItem(item);
    item->setSelected(true);
    m_loading = false;
    changed();
}

void ContentsTree::addEntry()
{
    if (!m_toc)
        return;
    fillNew(new QTreeWidgetItem(m_tree));
}

void ContentsTree::insertEntry()
{
    QTreeWidgetItem* focused = m_tree->currentItem();
    if (!m_toc || !focused)
        return;
    // A top-level item has a null parent(), so the invisible root takes that part.
    QTreeWidgetItem* parent = focused->parent() ? focused->parent() : m_tree->invisibleRootItem();
    auto* item = new QTreeWidgetItem;
    parent->insertChild(parent->indexOfChild(focused) + 1, item);
    fillNew(item);
}

void ContentsTree::addChildEntry()
{
    QTreeWidgetItem* focused = m_tree->currentItem();
    if (!m_toc || !focused)
        return;
    auto* item = new QTreeWidgetItem(focused);
    focused->setExpanded(true);
    fillNew(item);
}

void ContentsTree::deleteSelected()
{
    if (!m_toc)
        return;
    m_loading = true;
    const QList<QTreeWidgetItem*> selected = m_tree->selectedItems();
    // A selected entry inside another selected one goes with it.
    QList<QTreeWidgetItem*> outermost;
    for (QTreeWidgetItem* item : selected) {
        bool inside = false;
        for (QTreeWidgetItem* p = item->parent(); p && !inside; p = p->parent())
            inside = selected.contains(p);
        if (!inside)
            outermost << item;
    }
    // Deleting an item deletes its children too, so an inner entry left in this list would be
    // deleted twice.
    qDeleteAll(outermost);
    m_loading = false;
    changed();
}

} // namespace leafline
