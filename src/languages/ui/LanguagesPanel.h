#pragma once
// The "Languages" tab of the design page: the player's texts in each of the book's languages,
// edited in place and written to the working folder's language files, the font of the lists,
// and the book-language window behind the "Language" button.
#include "workspace/ui/DesignPanel.h"

#include <QWidget>

class QComboBox;
class QFontComboBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace leafline {

class LanguagesPanel : public QWidget, public DesignPanel {
    Q_OBJECT
public:
    explicit LanguagesPanel(DesignContext& context, QWidget* parent = nullptr);

    void showProject(TProject& project) override;
    void clear() override;

    QComboBox* languageBox() const { return m_language; }
    QFontComboBox* fontBox() const { return m_font; }
    // One top-level item per language file, one child per text (label, text).
    QTreeWidget* texts() const { return m_texts; }
    // The language whose texts are shown.
    QString shownLanguage() const { return m_shown; }

    // Shows the texts of code from the working folder's files/langs/.
    void showLanguage(const QString& code);
    // The book-language window over the box's languages; on OK they become the book's.
    void editBookLanguages();
    // Writes the texts of the group that holds item back into its file.
    void writeBack(QTreeWidgetItem* item);

private:
    void fillLanguages(const QString& wanted);

    DesignContext& m_context;
    TProject* m_project = nullptr;
    QComboBox* m_language;
    QFontComboBox* m_font;
    QTreeWidget* m_texts;
    QString m_shown;
    bool m_filling = false;
};

} // namespace leafline
