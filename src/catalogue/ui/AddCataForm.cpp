/*
 * Asks for one category name and hands it to TCatalogXml::AddCategory together with the caller's
 * list. That call makes the decision: true closes the dialog with mrOk, false shows a message and
 * leaves it open for another try.
 */
#include "catalogue/ui/AddCataForm.h"
#include "foundation/UILang.h"
#include "model/CatalogXml.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace leafline {

// The list is held by reference, so it must outlive the dialog.
TAddCataForm::TAddCataForm(QStringList& categories, QWidget* parent) : TBaseForm(parent), m_categories(categories)
{
    setObjectName(QStringLiteral("TAddCataForm"));
    setWindowTitle(QStringLiteral("Add Category"));
    setFixedSize(340, 150);
    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(20, 12, 20, 12);
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Category"), body());
    label->setObjectName(QStringLiteral("lb_cata"));
    m_name = new QLineEdit(body());
    m_name->setObjectName(QStringLiteral("rdt_cata"));
    row->addWidget(label);
    row->addWidget(m_name, 1);
    layout->addLayout(row);
    const auto [ok, cancel] = addOkCancelRow(layout);
    connect(ok, &QPushButton::clicked, this, &TAddCataForm::accept);
    connect(cancel, &QPushButton::clicked, this, &TAddCataForm::reject);
    finishCreation();
}

void TAddCataForm::accept()
{
    // The name is passed on exactly as typed; any checking of it is left to AddCategory.
    if (!TCatalogXml::AddCategory(m_categories, m_name->text())) {
        QMessageBox::information(this, QStringLiteral("Qelvar Leafline Maker"),
                                 GetConstText(QStringLiteral("LANG_CATA_BLANK")));
        return;
    }
    done(mrOk);
}

// The list is passed to AddCategory from accept alone, so cancelling has nothing to restore here.
void TAddCataForm::reject() { done(mrCancel); }

} // namespace leafline
