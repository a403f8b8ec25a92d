#pragma once
// The contents tree of the design page: the book's table of contents with titles and page
// numbers, edited in place. Every change of the selection and every added or deleted entry
// writes the contents file and tells the preview to read it again.
#include <QWidget>
#include <functional>
#include <memory>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace leafline {

class TFlashAdapter;
class TPropertyEditLink;
class TTocXmlEx;

class ContentsTree : public QWidget {
    Q_OBJECT
public:
    explicit ContentsTree(TFlashAdapter& adapter, QWidget* parent = nullptr);
    ~ContentsTree() override;

    QTreeWidget* tree() const { return m_tree; }
    // The book's page count, for refusing a page number beyond the book.
    void setPageCount(std::function<int()> pageCount);

    // Fills the tree from the contents file at tocFile (nothing when it does not exist).
    void load(const QString& tocFile);
    // Writes the tree into the contents file.
    void commit();
    void clear();

    // The buttons: a new entry at the end, after the focused one, as its last child; and the
    // selected entries deleted with theirs.
    void addEntry();
    void insertEntry();
    void addChildEntry();
    void deleteSelected();

private:
    void fillNew(QTreeWidgetItem* item);
    void changed();

    TFlashAdapter& m_adapter;
    QTreeWidget* m_tree;
    TPropertyEditLink* m_editLink;
    std::unique_ptr<TTocXmlEx> m_toc;
    bool m_loading = false;
};

} // namespace leafline
