#pragma once
// What the page editor's add dialogs share: their warning box and the list of files with
// its buttons that the gallery and music dialogs show.
#include <QString>
#include <QStringList>
#include <QWidget>

class QListWidget;
class QPushButton;
class QVBoxLayout;

namespace leafline {

// The text of an interface key, or fallback when the language has none.
QString EditorText(const char* key, const char* fallback);
// A warning box on top of all windows, captioned with the program's name.
void EditorWarning(QWidget* parent, const QString& text);

// Converts a file a browser does not play into folder (ConvertForBrowser) on a worker while
// the progress window shows its name and how far it is; the window stays responsive. Returns
// the new file, or an empty text when the user stopped it (ffmpeg is ended and the partial
// file removed). Throws LeaflineError with the reason when the file cannot be converted.
QString ConvertWithProgress(QWidget* parent, const QString& source, const QString& folder);

// A list of files or addresses with "Add", "Delete", "Move up" and "Move down" (enabled by
// the selection); extra buttons go below Add. The owner connects Add.
class TFileListBox : public QWidget {
    Q_OBJECT
public:
    explicit TFileListBox(QWidget* parent = nullptr);

    QListWidget* list() const { return m_list; }
    QPushButton* addButton() const { return m_add; }
    // Adds a button below Add (named name).
    QPushButton* addExtraButton(const char* name, const char* caption);
    QStringList entries() const;
    void setEntries(const QStringList& entries);
    // Appends entries and selects the last one.
    void append(const QStringList& entries);

private:
    void updateButtons();
    void moveCurrent(int by);

    QListWidget* m_list;
    QPushButton* m_add;
    QPushButton* m_delete;
    QPushButton* m_up;
    QPushButton* m_down;
    QVBoxLayout* m_buttons;
};

// Whether two lists hold the same entries in the same order, ignoring case.
bool SameEntries(const QStringList& a, const QStringList& b);

} // namespace leafline
