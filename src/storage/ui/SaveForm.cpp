/*
 * Builds the save window and turns its fields into a save target. OK leads to accept(), which
 * passes the raw fields to ResolveSaveTarget and closes the window only with a target that is free
 * or that the user agreed to overwrite. After mrOk the caller reads target(), overwrite() and
 * category(); before that, target() holds no accepted choice.
 */
#include "storage/ui/SaveForm.h"
#include "catalogue/ui/AddCataForm.h"
#include "foundation/UILang.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace leafline {

TSaveForm::TSaveForm(const QString& defaultName, const QStringList& categories, QWidget* parent) : TBaseForm(parent)
{
    setObjectName(QStringLiteral("TSaveForm"));
    setWindowTitle(QStringLiteral("Save Project"));
    setMinimumWidth(480);
    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(18, 12, 18, 12);

    auto* nameGroup = new QGroupBox(QStringLiteral("FileName"), body());
    nameGroup->setObjectName(QStringLiteral("grp_name"));
    auto* nameRow = new QHBoxLayout(nameGroup);
    auto* nameLabel = new QLabel(QStringLiteral("File Name"), nameGroup);
    nameLabel->setObjectName(QStringLiteral("lb_name"));
    nameRow->addWidget(nameLabel);
    m_name = new QLineEdit(defaultName, nameGroup);
    m_name->setObjectName(QStringLiteral("rdt_name"));
    nameLabel->setBuddy(m_name);
    // The same limit that ResolveSaveTarget cuts to, so the name is not shortened behind the
    // user's back. A longer default name is cut here as well.
    m_name->setMaxLength(kMaxProjectNameLength);
    nameRow->addWidget(m_name, 1);
    layout->addWidget(nameGroup);

    auto* pathGroup = new QGroupBox(QStringLiteral("Path"), body());
    pathGroup->setObjectName(QStringLiteral("grp_path"));
    auto* grid = new QGridLayout(pathGroup);
    m_toManager = new QRadioButton(QStringLiteral("To Project Manager"), pathGroup);
    m_toManager->setObjectName(QStringLiteral("rrb_bookcase"));
    // Radio buttons with one parent exclude each other, so accept() needs to read only this one.
    m_toManager->setChecked(true);
    m_category = new QComboBox(pathGroup);
    m_category->setObjectName(QStringLiteral("rcb_bookcase"));
    m_category->addItems(categories);
    auto* newCategory = new QPushButton(QStringLiteral("NEW"), pathGroup);
    newCategory->setObjectName(QStringLiteral("rbt_advance"));
    connect(newCategory, &QPushButton::clicked, this, [this] {
        // The dialog works on a local list, so cancelling leaves the box as it was. After OK the
        // box is refilled and the last entry selected; an empty list gives index -1, no selection.
        QStringList list = this->categories();
        TAddCataForm dialog(list, this);
        if (dialog.exec() == mrOk) {
            m_category->clear();
            m_category->addItems(list);
            m_category->setCurrentIndex(static_cast<int>(list.size()) - 1);
        }
    });
    m_toDirectory = new QRadioButton(QStringLiteral("To Directory"), pathGroup);
    m_toDirectory->setObjectName(QStringLiteral("rrb_path"));
    m_path = new QLineEdit(pathGroup);
    m_path->setObjectName(QStringLiteral("rbdt_path"));
    auto* browse = new QPushButton(QStringLiteral("..."), pathGroup);
    browse->setObjectName(QStringLiteral("rbt_path"));
    browse->setStyleSheet(QStringLiteral("min-width: 0; padding: 5px 10px;"));
    connect(browse, &QPushButton::clicked, this, [this] {
        // Set before the folder dialog opens: cancelling that dialog keeps the old path but leaves
        // "To Directory" chosen.
        m_toDirectory->setChecked(true);
        const QString dir =
            QFileDialog::getExistingDirectory(this, GetConstText(QStringLiteral("LANG_SELECT_DIR")), m_path->text());
        if (!dir.isEmpty())
            m_path->setText(dir);
    });
    grid->addWidget(m_toManager, 0, 0);
    grid->addWidget(m_category, 0, 1);
    grid->addWidget(newCategory, 0, 2);
    grid->addWidget(m_toDirectory, 1, 0);
    grid->addWidget(m_path, 1, 1);
    grid->addWidget(browse, 1, 2);
    layout->addWidget(pathGroup);

    const auto [ok, cancel] = addOkCancelRow(layout);
    connect(ok, &QPushButton::clicked, this, &TSaveForm::accept);
    connect(cancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    finishCreation();
}

void TSaveForm::chooseDirectory(const QString& folder)
{
    // The path counts only while the project manager is not chosen, so both are set together.
    m_toDirectory->setChecked(true);
    m_path->setText(folder);
}

QString TSaveForm::category() const { return m_category->currentText(); }

QStringList TSaveForm::categories() const
{
    // Read back from the box, which is the only place where this form keeps the names, including
    // those added with NEW.
    QStringList list;
    for (int i = 0; i < m_category->count(); ++i)
        list << m_category->itemText(i);
    return list;
}

void TSaveForm::accept()
{
    const SaveTarget target = ResolveSaveTarget({m_name->text(), m_toManager->isChecked(), m_path->text()});
    if (target.outcome == SaveTarget::Outcome::Refused)
        return;
    // Cleared first, so that a yes from an earlier use of this window does not carry over to a
    // file that is new.
    m_overwrite = false;
    if (target.outcome == SaveTarget::Outcome::Exists) {
        // Cancelling or closing the question returns to the open window with m_target unchanged.
        if (QMessageBox::question(this, QStringLiteral("Qelvar Leafline Maker"),
                                  GetConstText(QStringLiteral("LANG_INPUT_INVALID")),
                                  QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
            return;
        m_overwrite = true;
    }
    m_target = target;
    done(mrOk);
}

} // namespace leafline
