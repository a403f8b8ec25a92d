/*
 * Asks for the path of an SWF file, typed or picked with the browse button. Ask fills the field in
 * edit mode, runs the dialog and reports whether another file was accepted. OK passes through
 * check(), which keeps the dialog open with a message until the path names an existing file. The
 * folder of a picked file is remembered under "SWF" for the next browse.
 */
#include "pageeditor/ui/AddSwfForm.h"

#include "foundation/AppConfig.h"
#include "foundation/UILang.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace leafline {

namespace {

// Looks up a text of the interface language and uses the fallback when there is none.
QString constText(const char* key, const char* fallback)
{
    const QString text = GetConstText(QString::fromLatin1(key));
    return text.isEmpty() ? QString::fromUtf8(fallback) : text;
}

} // namespace

// folders may be null; browse() then starts without a remembered folder and stores none.
TaddSWFfrm::TaddSWFfrm(TPageEditConfig* folders, QWidget* parent) : TBaseForm(parent), m_folders(folders)
{
    setObjectName(QStringLiteral("TaddSWFfrm"));
    setWindowTitle(QStringLiteral("Add SWF"));
    resize(460, 150);
    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(16, 12, 16, 10);
    auto* prompt = new QLabel(QStringLiteral("Please import or select SWF file"), body());
    prompt->setObjectName(QStringLiteral("lb_prompt"));
    auto* row = new QHBoxLayout;
    m_path = new QLineEdit(body());
    m_path->setObjectName(QStringLiteral("edt_path"));
    prompt->setBuddy(m_path);
    auto* browse = new QPushButton(QStringLiteral("..."), body());
    browse->setObjectName(QStringLiteral("rbt_browse"));
    browse->setToolTip(QStringLiteral("Choose a SWF file"));
    browse->setAccessibleName(QStringLiteral("Choose a SWF file"));
    row->addWidget(m_path, 1);
    row->addWidget(browse);
    layout->addWidget(prompt);
    layout->addLayout(row);
    layout->addStretch();
    const auto [ok, cancel] = addOkCancelRow(layout);
    connect(browse, &QPushButton::clicked, this, &TaddSWFfrm::browse);
    connect(ok, &QPushButton::clicked, this, [this] {
        if (check())
            done(mrOk);
    });
    connect(cancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    finishCreation();
    m_path->setFocus();
}

void TaddSWFfrm::browse()
{
    const QString start = m_folders ? m_folders->value(QStringLiteral("SWF")).toString() : QString();
    const QString file = QFileDialog::getOpenFileName(this, windowTitle(), start, QStringLiteral("SWF file (*.swf)"));
    if (file.isEmpty())
        return;
    // The field shows the separators of the platform; check() turns them back before it looks for
    // the file.
    m_path->setText(QDir::toNativeSeparators(file));
    if (m_folders)
        m_folders->setValue(QStringLiteral("SWF"), QDir::toNativeSeparators(QFileInfo(file).absolutePath() + u'/'));
}

// problem stays null for a path that passes, and that decides the result. The path is trimmed in
// the same way as in Ask, so the one tested here is the one returned.
bool TaddSWFfrm::check()
{
    const QString path = m_path->text().trimmed();
    const char* problem = nullptr;
    const char* fallback = nullptr;
    if (path.isEmpty()) {
        problem = "CONST_PE_EMPTY_IMG";
        // isFile() is false for a folder as well as for a missing path, so both are refused.
        fallback = "Please choose a picture.";
    } else if (!QFileInfo(QDir::fromNativeSeparators(path)).isFile()) {
        problem = "CONST_PE_ERROR_IMG";
        fallback = "The chosen file does not exist.";
    }
    if (!problem)
        return true;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Qelvar Leafline Maker"), constText(problem, fallback),
                    QMessageBox::Ok, this);
    // Keeps the message above other windows, so the dialog waiting for it is not blocked by a
    // message out of sight.
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
    return false;
}

// The result starts as mrCancel and is returned like that when the dialog is not accepted. In edit
// mode a path equal to the current one, letter case ignored, also gives mrCancel, but with the
// path filled in.
TaddSWFfrm::Result TaddSWFfrm::Ask(QWidget* parent, TPageEditConfig* folders, bool edit, const QString& current)
{
    TaddSWFfrm form(folders, parent);
    if (edit)
        form.m_path->setText(current);
    Result result;
    if (form.exec() != mrOk)
        return result;
    result.path = form.m_path->text().trimmed();
    const bool unchanged = edit && result.path.compare(current, Qt::CaseInsensitive) == 0;
    result.code = unchanged ? mrCancel : mrOk;
    return result;
}

} // namespace leafline
