/*
 * Shows the installed languages as a checked list in which the order and the check marks form the
 * result. The tree itself is the only store of that state: rows are added, moved and deleted in
 * it, and checkedCodes reads the answer back from top to bottom. Adding and deleting go through
 * the language store while the window is open, whereas the caller's code list changes only in
 * Execute after OK. Adding hides this window, so exec loops around the base modal loop to show it
 * again.
 */
#include "languages/ui/LanguageEditForm.h"

#include "foundation/UILang.h"
#include "languages/ui/AddLanguageForm.h"
#include "languages/ui/LanguageCaptions.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace leafline {
namespace {

QString codeOf(const QTreeWidgetItem* item) { return item->data(0, Qt::UserRole).toString(); }

} // namespace

// The store is kept by reference and must outlive the form, since adding, deleting and the flag
// icons use it later.
TLanguageEditForm::TLanguageEditForm(const QStringList& codes, const QString& workLangs, const LanguageStore& store,
                                     QWidget* parent)
    : TBaseForm(parent), m_store(store)
{
    setObjectName(QStringLiteral("TLanguageEditForm"));
    setWindowTitle(QStringLiteral("Book Languages"));
    resize(400, 360);
    setMinimumSize(320, 280);
    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(18, 12, 18, 12);
    auto* row = new QHBoxLayout;
    m_list = new QTreeWidget(body());
    m_list->setObjectName(QStringLiteral("LVLangs"));
    m_list->setHeaderLabels({LanguageColumnCaption(LanguageColumn::Language)});
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->header()->setStretchLastSection(true);
    row->addWidget(m_list, 1);

    auto* side = new QVBoxLayout;
    // Captures by reference because it is used only inside this constructor; each button lands in
    // the side column in the order of the calls.
    const auto addButton = [&](const char* name, const char* caption) {
        auto* button = new QPushButton(QLatin1String(caption), body());
        button->setObjectName(QLatin1String(name));
        button->setAutoDefault(false);
        side->addWidget(button);
        return button;
    };
    connect(addButton("rbt_add", "Add"), &QPushButton::clicked, this, &TLanguageEditForm::addLanguage);
    connect(addButton("rbt_del", "Delete"), &QPushButton::clicked, this, &TLanguageEditForm::deleteSelected);
    connect(addButton("rbt_up", "Up"), &QPushButton::clicked, this, [this] { moveSelected(-1); });
    connect(addButton("rbt_down", "Down"), &QPushButton::clicked, this, [this] { moveSelected(+1); });
    side->addStretch();
    row->addLayout(side);
    layout->addLayout(row, 1);

    const auto [ok, cancel] = addOkCancelRow(layout);
    connect(ok, &QPushButton::clicked, this, &TLanguageEditForm::accept);
    connect(cancel, &QPushButton::clicked, this, &TLanguageEditForm::reject);
    // The close button ends the window like OK, without asking for a checked language.
    disconnect(closeButton(), nullptr, this, nullptr);
    // Earlier connections from the close button to this form are dropped above, so this handler
    // alone answers. With nothing checked it ends as Cancel, which leaves the caller's codes
    // unchanged; accept would show a warning instead.
    connect(closeButton(), &QPushButton::clicked, this, [this] { done(checkedCodes().isEmpty() ? mrCancel : mrOk); });

    // Must run before InstalledCodes is read below, so that languages installed here already count
    // as installed when the rows are built. An empty workLangs skips this step.
    for (const QString& code : codes) {
        if (!store.IsInstalled(code) && !workLangs.isEmpty())
            store.InstallFromWork(code, workLangs);
    }
    for (const LanguageChoice& choice : LanguageChoices(codes, store.InstalledCodes()))
        addRow(choice.code, choice.checked);
    finishCreation();
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
    m_list->setFocus();
}

int TLanguageEditForm::Execute(QStringList& codes, const QString& workLangs, QWidget* parent)
{
    // Declared before the form, and so destroyed after it, because the form holds a reference to
    // it.
    const LanguageStore store;
    TLanguageEditForm form(codes, workLangs, store, parent);
    if (form.exec() != mrOk)
        return mrCancel;
    codes = form.checkedCodes();
    return mrOk;
}

void TLanguageEditForm::addRow(const QString& code, bool checked)
{
    auto* item = new QTreeWidgetItem(m_list, {code});
    // codeOf reads the code from this data, so the lookup does not depend on the caption shown in
    // the cell.
    item->setData(0, Qt::UserRole, code);
    item->setIcon(0, QIcon(m_store.FlagFile(code)));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

QStringList TLanguageEditForm::checkedCodes() const
{
    QStringList codes;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        if (m_list->topLevelItem(i)->checkState(0) == Qt::Checked)
            codes << codeOf(m_list->topLevelItem(i));
    }
    return codes;
}

QStringList TLanguageEditForm::shownCodes() const
{
    QStringList codes;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        codes << codeOf(m_list->topLevelItem(i));
    return codes;
}

void TLanguageEditForm::selectCode(const QString& code)
{
    // The position in shownCodes is also the row number, because both follow the list from the
    // top. An unknown code gives -1 and leaves the selection alone.
    const int index = shownCodes().indexOf(code);
    if (index >= 0)
        m_list->setCurrentItem(m_list->topLevelItem(index));
}

void TLanguageEditForm::accept()
{
    if (checkedCodes().isEmpty()) {
        QMessageBox::warning(this, QStringLiteral("Qelvar Leafline Maker"),
                             GetConstText(QStringLiteral("LANG_NO_LANG")));
        return;
    }
    done(mrOk);
}

int TLanguageEditForm::exec()
{
    // "Add" hides the list while the add window is open. Hiding a dialog ends its modal loop,
    // so the loop is entered again once the add window has closed.
    m_inExec = true;
    int result = mrNone;
    for (;;) {
        // Cleared before every pass, so that after the loop returns the flag tells a hide caused
        // by addLanguage from a real end of the window. A flag left set would open the add window
        // again and again.
        m_addRequested = false;
        result = TBaseForm::exec();
        if (!m_addRequested)
            break;
        runAddLanguage();
    }
    m_inExec = false;
    return result;
}

void TLanguageEditForm::addLanguage()
{
    // The detour through exec is taken only when its loop is running and can pick up the request.
    // Otherwise, as when the form is shown without exec, the add window runs at once.
    if (m_inExec && isVisible()) {
        m_addRequested = true;
        hide();
        return;
    }
    runAddLanguage();
}

void TLanguageEditForm::runAddLanguage()
{
    // The shown codes become the choices to copy texts from. The parent is this form's own parent,
    // since this form may be hidden at the time.
    if (const std::optional<QString> code = TAddLanguageForm::Execute(m_store, shownCodes(), parentWidget())) {
        // The new language goes to the end of the list unchecked: it is installed, but joins the
        // book only when the user checks it.
        addRow(*code, false);
        selectCode(*code);
    }
}

void TLanguageEditForm::deleteSelected()
{
    QTreeWidgetItem* item = m_list->currentItem();
    if (!item)
        return;
    const QString code = codeOf(item);
    // The text is chosen ahead but used only for the Shipped result; en has a message of its own.
    const QString key =
        code == QLatin1String("en") ? QStringLiteral("LANG_DELENG_ERROR") : QStringLiteral("LANG_DELSHIPPED_ERROR");
    // The row goes only after the store reports Done, so a refused removal leaves the list as it
    // was. The removal is carried out here and does not wait for OK.
    switch (m_store.Remove(code)) {
    case LanguageStore::Result::Done:
        // Deleting a tree item also takes it out of its list.
        delete item;
        return;
    case LanguageStore::Result::Shipped:
        QMessageBox::warning(this, QStringLiteral("Qelvar Leafline Maker"),
                             GetConstText(key).replace(QLatin1String("%s"), code));
        return;
    default:
        QMessageBox::warning(this, QStringLiteral("Qelvar Leafline Maker"),
                             GetConstText(QStringLiteral("LANG_LANG_FAILED")).replace(QLatin1String("%s"), code));
        return;
    }
}

void TLanguageEditForm::moveSelected(int step)
{
    QTreeWidgetItem* item = m_list->currentItem();
    if (!item)
        return;
    const int index = m_list->indexOfTopLevelItem(item);
    const int other = index + step;
    if (other < 0 || other >= m_list->topLevelItemCount())
        return;
    // The target index holds for both directions because the row is taken out first. With a, b, c
    // and b moved down, index is 1 and other is 2: taking b leaves a, c, and inserting at 2 gives
    // a, c, b. Moving b up inserts at 0 and gives b, a, c.
    m_list->takeTopLevelItem(index);
    m_list->insertTopLevelItem(other, item);
    // Taking the row out moved the selection elsewhere; setting it again lets repeated presses
    // move the same row.
    m_list->setCurrentItem(item);
}

} // namespace leafline
