/*
 * Shows the texts of one book language as a tree, one branch per language file, and writes a
 * branch back to its file when a text in it is edited. showProject and editBookLanguages go
 * through fillLanguages, which rebuilds the language box and then has showLanguage rebuild the
 * tree; picking another entry in the box leads to showLanguage directly. An edit reaches writeBack
 * through itemChanged. m_filling is up while the widgets are filled by code, so that their signals
 * are not taken for the user's actions. The live preview is told after these steps, but only while
 * a project is shown.
 */
#include "languages/ui/LanguagesPanel.h"

#include "flash/FlashAdapter.h"
#include "foundation/Errors.h"
#include "foundation/PathGetter.h"
#include "foundation/QelLog.h"
#include "foundation/UILang.h"
#include "languages/BookLanguages.h"
#include "languages/LanguageFile.h"
#include "languages/ui/LanguageCaptions.h"
#include "languages/ui/LanguageEditForm.h"
#include "model/BookXml.h"
#include "model/MainProject.h"
#include "model/SettingsCommit.h"

#include <QComboBox>
#include <QFontComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <functional>

namespace leafline {
namespace {

// Sits on the top-level items, column 0: the path of the file that writeBack saves the group to.
constexpr int FileRole = Qt::UserRole;
// Sits on the child rows, column 0: the text's name, kept apart because the column may show a
// label instead.
constexpr int NameRole = Qt::UserRole + 1;

// showLanguage appends the language code directly to this path, so it has to end with a separator.
QString workLangs() { return paths::workPath(paths::WorkPath::FilesLangs, true); }

// Tells the live preview; a preview that cannot take it only leaves a log line.
void tellPreview(const std::function<void()>& send)
{
    // Only LeaflineError is absorbed here; any other exception goes on to the caller.
    try {
        send();
    } catch (const LeaflineError& e) {
        LogMessage(QStringLiteral("Languages: ") + e.message());
    }
}

} // namespace

LanguagesPanel::LanguagesPanel(DesignContext& context, QWidget* parent) : QWidget(parent), m_context(context)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    auto* grid = new QGridLayout;
    auto* languageLabel = new QLabel(QStringLiteral("Book language"), this);
    languageLabel->setObjectName(QStringLiteral("lb_language"));
    m_language = new QComboBox(this);
    m_language->setObjectName(QStringLiteral("rcb_language"));
    languageLabel->setBuddy(m_language);
    auto* edit = new QPushButton(QStringLiteral("Language"), this);
    edit->setObjectName(QStringLiteral("rbt_language"));
    edit->setToolTip(QStringLiteral("Choose the book's languages"));
    auto* fontLabel = new QLabel(QStringLiteral("Font"), this);
    fontLabel->setObjectName(QStringLiteral("lb_font"));
    m_font = new QFontComboBox(this);
    m_font->setObjectName(QStringLiteral("rfc_language"));
    fontLabel->setBuddy(m_font);
    grid->addWidget(languageLabel, 0, 0);
    grid->addWidget(m_language, 0, 1);
    grid->addWidget(edit, 0, 2);
    grid->addWidget(fontLabel, 1, 0);
    grid->addWidget(m_font, 1, 1, 1, 2);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);

    m_texts = new QTreeWidget(this);
    m_texts->setObjectName(QStringLiteral("lv_texts"));
    m_texts->setAccessibleName(QStringLiteral("Texts"));
    m_texts->setHeaderLabels(
        {LanguageColumnCaption(LanguageColumn::Name), LanguageColumnCaption(LanguageColumn::Text)});
    // The built-in triggers stay off because the editable flag covers the whole row and would let
    // the label in column 0 be edited too. The editor is opened by editText instead.
    m_texts->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_texts->header()->resizeSection(0, 150);
    m_texts->header()->setStretchLastSection(true);
    m_texts->setAlternatingRowColors(true);
    layout->addWidget(m_texts, 1);

    // Opens column 1 whichever column was hit. Top-level items have no parent and are passed over.
    const auto editText = [this](QTreeWidgetItem* item) {
        if (item && item->parent() && (item->flags() & Qt::ItemIsEditable))
            m_texts->editItem(item, 1);
    };
    // Double-click or Enter opens the editor over the text; leaving it writes the file.
    connect(m_texts, &QTreeWidget::itemDoubleClicked, this, editText);
    connect(m_texts, &QTreeWidget::itemActivated, this, editText);
    // Setting a tooltip or text in column 1 also emits itemChanged. Without the m_filling test a
    // group would be saved while showLanguage is still adding its rows, and the file would lose
    // the rest.
    connect(m_texts, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (!m_filling && column == 1)
            writeBack(item);
    });
    connect(m_language, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling)
            showLanguage(m_language->currentData().toString());
    });
    // Takes over the chosen family and style but keeps the tree's point size.
    connect(m_font, &QFontComboBox::currentFontChanged, this, [this](const QFont& font) {
        QFont shown = font;
        shown.setPointSize(m_texts->font().pointSize());
        m_texts->setFont(shown);
    });
    connect(edit, &QPushButton::clicked, this, &LanguagesPanel::editBookLanguages);
    setEnabled(false);
}

// "en" is just the preferred start: a book without it opens with the first language in the box.
void LanguagesPanel::showProject(TProject& project)
{
    m_project = &project;
    setEnabled(true);
    m_font->setCurrentFont(QFont(QStringLiteral("Verdana")));
    fillLanguages(QStringLiteral("en"));
}

// m_filling keeps the emptied box from calling showLanguage.
void LanguagesPanel::clear()
{
    m_project = nullptr;
    m_filling = true;
    m_language->clear();
    m_texts->clear();
    m_shown.clear();
    m_filling = false;
    setEnabled(false);
}

// wanted may refer to m_shown itself (editBookLanguages passes it), so it is used up before
// showLanguage replaces m_shown.
void LanguagesPanel::fillLanguages(const QString& wanted)
{
    if (!m_project)
        return;
    const LanguageStore store;
    const QStringList codes = BookLanguagesInWork(SplitLanguageCodes(m_project->BookLangs()), workLangs(), store);
    m_filling = true;
    m_language->clear();
    for (const QString& code : codes)
        m_language->addItem(QIcon(store.FlagFile(code)), code, code);
    // findData gives -1 for a language that is no longer there, which becomes 0, the first entry:
    // with en, de in the box, a wanted "fr" selects en.
    const int index = std::max(0, m_language->findData(wanted));
    m_language->setCurrentIndex(codes.isEmpty() ? -1 : index);
    m_filling = false;
    // The box's signal was held back by m_filling, so the tree is filled by hand. An empty box
    // gives an empty code, which just empties the tree.
    showLanguage(m_language->currentData().toString());
}

void LanguagesPanel::showLanguage(const QString& code)
{
    m_filling = true;
    m_texts->clear();
    m_shown = code;
    const QString folder = workLangs() + code + u'/';
    if (!code.isEmpty()) {
        for (const LanguageGroup& group : LanguageGroups()) {
            const QString file = LanguageGroupFile(folder, group);
            if (file.isEmpty())
                continue;
            // The group's position comes from pointer subtraction, which holds only as long as
            // LanguageGroups() hands out the same contiguous storage on each call.
            const int groupIndex = static_cast<int>(&group - LanguageGroups().data());
            auto* top = new QTreeWidgetItem(m_texts, {LanguageCaption("CONST_LANG_GROUPS", groupIndex, group.caption)});
            top->setData(0, FileRole, file);
            top->setFirstColumnSpanned(false);
            // The file is loaded completely before the first row is made, so an unreadable one
            // leaves its group without children. writeBack starts from a child and therefore
            // cannot reach that file.
            try {
                for (const LanguageText& text : LoadLanguageTexts(file)) {
                    auto* row = new QTreeWidgetItem(top, {text.label.isEmpty() ? text.name : text.label, text.text});
                    row->setData(0, NameRole, text.name);
                    row->setToolTip(1, text.text);
                    row->setFlags(row->flags() | Qt::ItemIsEditable);
                }
            } catch (const LeaflineError& e) {
                // Shown as it is, never written: editing it could only lose what it holds.
                LogMessage(e.message());
                top->setText(1, GetConstText(QStringLiteral("LANG_LANGFILE_UNREADABLE")));
                top->setToolTip(1, e.message());
                top->setFlags(top->flags() & ~Qt::ItemIsEnabled);
            }
            // Groups of 1 to 16 texts start open; one with 17 starts closed.
            top->setExpanded(top->childCount() > 0 && top->childCount() <= 16);
        }
    }
    m_filling = false;
    if (m_project)
        tellPreview([this] { m_context.adapter.RefreshLang(); });
}

// Saves the whole group, not just the edited row, since the file is written from the full list of
// its texts. A null or top-level item is ignored.
void LanguagesPanel::writeBack(QTreeWidgetItem* item)
{
    QTreeWidgetItem* top = item ? item->parent() : nullptr;
    if (!top)
        return;
    QList<LanguageText> rows;
    for (int i = 0; i < top->childCount(); ++i) {
        const QTreeWidgetItem* row = top->child(i);
        rows.append({row->data(0, NameRole).toString(), row->text(0), row->text(1)});
    }
    try {
        SaveLanguageTexts(top->data(0, FileRole).toString(), rows);
    } catch (const LeaflineError& e) {
        // The edited text stays in the tree although the file was not written; the next edit in
        // the same group sends it along again.
        LogMessage(e.message());
        QMessageBox::warning(this, QStringLiteral("Qelvar Leafline Maker"), e.message());
        return;
    }
    if (m_project)
        tellPreview([this] { m_context.adapter.RefreshLang(); });
}

// The window starts from the languages in the box, which may differ from the project's own list.
void LanguagesPanel::editBookLanguages()
{
    if (!m_project)
        return;
    QStringList codes;
    for (int i = 0; i < m_language->count(); ++i)
        codes << m_language->itemData(i).toString();
    if (TLanguageEditForm::Execute(codes, workLangs(), window()) != TBaseForm::mrOk)
        return;
    // Codes en and de are stored as "en,de", the form fillLanguages splits again. This comes
    // before the commit and the book XML, which both take the project.
    m_project->BookLangs = codes.join(u',');
    m_project->SetModified(true);
    CommitSettings(*m_project);
    try {
        WriteBookXml(*m_project, paths::workPath(paths::WorkPath::BookXml, true));
    } catch (const LeaflineError& e) {
        // A failed write is only logged; the project keeps its new languages.
        LogMessage(e.message());
    }
    // Stays on the language shown so far if the book still has it.
    fillLanguages(m_shown);
    tellPreview([this] { m_context.adapter.RefreshFlags(m_project->BookLangs()); });
}

} // namespace leafline
