#pragma once
// The bookmark list of the design page: title, page and colour of every bookmark, edited in
// place by three editors laid over the row. Every change goes into the project's bookmarks
// and to the running preview.
#include <QWidget>

class QComboBox;
class QLineEdit;
class QTableWidget;

namespace leafline {

class TFlashAdapter;
class TProject;

class BookmarkList : public QWidget {
    Q_OBJECT
public:
    explicit BookmarkList(TFlashAdapter& adapter, QWidget* parent = nullptr);

    QTableWidget* list() const { return m_list; }

    // Fills the list from the project's bookmarks; the list edits them from now on.
    void load(TProject& project);
    // Writes the list into the project's bookmarks.
    void commit();
    void clear();

    void addBookmark();
    void insertBookmark();
    void deleteBookmark();
    // Opens the editor of column over row (as a double-click there does).
    void editCell(int row, int column);

    // The row's colour as a screen colour.
    quint32 rowColor(int row) const;

private:
    void appendRow(int at, const QString& title, int page, quint32 screenColor);
    void endEdit(QWidget* editor);
    static quint32 randomColor();

    TFlashAdapter& m_adapter;
    TProject* m_project = nullptr;
    QTableWidget* m_list;
    QLineEdit* m_title;
    QLineEdit* m_page;
    QComboBox* m_color;
    bool m_filling = false;
};

} // namespace leafline
