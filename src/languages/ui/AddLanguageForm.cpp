/*
 * Collects the code, the source language and the flag of a new book language and hands them to the
 * language store. Each change of the code box runs showFlagOf, which replaces the chosen flag with
 * the one that belongs to the typed code, so a flag picked by hand lasts only until the code
 * changes again. OK runs accept, which checks the code, settles the flag and calls the store. The
 * result code is set only after the store reports success, and Execute returns it to the caller.
 */
#include "languages/ui/AddLanguageForm.h"

#include "foundation/Errors.h"
#include "foundation/UILang.h"
#include "languages/ui/FlagForm.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace leafline {
namespace {

QString message(const char* key, const QString& value = {})
{
    // Every %s in the text is replaced by the value, and by nothing when no value is given.
    return GetConstText(QLatin1String(key)).replace(QLatin1String("%s"), value);
}

} // namespace

// The form keeps a reference to store, not a copy, so the store must outlive the form. The list of
// known languages is read before any control is built, since that is the step that may throw.
TAddLanguageForm::TAddLanguageForm(const LanguageStore& store, const QStringList& existing, QWidget* parent)
    : TBaseForm(parent), m_store(store)
{
    const QList<KnownLanguage> known = store.KnownLanguages();
    setObjectName(QStringLiteral("TAddLanguageForm"));
    setWindowTitle(QStringLiteral("Add Language"));
    resize(380, 230);
    setMinimumSize(340, 210);
    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(20, 12, 20, 12);
    auto* form = new QFormLayout;

    m_known = new QComboBox(body());
    m_known->setObjectName(QStringLiteral("CbxLangs"));
    m_known->setEditable(true);
    // Typed codes are not added to the drop-down list when Enter is pressed; the box is only a
    // text field with suggestions.
    m_known->setInsertPolicy(QComboBox::NoInsert);
    // The line edit belongs to the combo box. Keeping a pointer to it gives one place to read the
    // code, whether it was typed or picked.
    m_code = m_known->lineEdit();
    m_code->setObjectName(QStringLiteral("EdtLang"));
    m_code->setMaxLength(32);
    for (const KnownLanguage& language : known) {
        const QString flag = store.appFlags() + language.code.toLower() + QStringLiteral(".png");
        const QString own = store.userFlags() + language.code.toLower() + QStringLiteral(".png");
        // A picture in the user's flag folder wins over the one in the application's folder; with
        // neither, the entry has no icon. File names use the lower-case code, so code DE looks for
        // de.png.
        const QIcon icon = QFileInfo(own).isFile() ? QIcon(own) : QFileInfo(flag).isFile() ? QIcon(flag) : QIcon();
        m_known->addItem(icon, language.code, language.code);
        m_known->setItemData(m_known->count() - 1, language.name, Qt::ToolTipRole);
    }
    auto* codeLabel = new QLabel(QStringLiteral("Language"), body());
    codeLabel->setObjectName(QStringLiteral("lb_lang"));
    codeLabel->setBuddy(m_known);
    form->addRow(codeLabel, m_known);

    m_copyFrom = new QComboBox(body());
    m_copyFrom->setObjectName(QStringLiteral("CbxCopyFrom"));
    // The code is stored as item data as well, and accept reads the data rather than the shown
    // text.
    for (const QString& code : existing)
        m_copyFrom->addItem(QIcon(store.FlagFile(code)), code, code);
    auto* copyLabel = new QLabel(QStringLiteral("Copy from"), body());
    copyLabel->setObjectName(QStringLiteral("lb_copyfrom"));
    copyLabel->setBuddy(m_copyFrom);
    form->addRow(copyLabel, m_copyFrom);

    auto* flagRow = new QHBoxLayout;
    m_flagView = new QLabel(body());
    m_flagView->setObjectName(QStringLiteral("ImgFlag"));
    m_flagView->setFixedSize(28, 28);
    m_flagView->setAlignment(Qt::AlignCenter);
    auto* chooseFlag = new QPushButton(QStringLiteral("Choose..."), body());
    chooseFlag->setObjectName(QStringLiteral("BtnFlagView"));
    chooseFlag->setAutoDefault(false);
    connect(chooseFlag, &QPushButton::clicked, this, &TAddLanguageForm::chooseFlag);
    flagRow->addWidget(m_flagView);
    flagRow->addWidget(chooseFlag);
    flagRow->addStretch();
    auto* flagLabel = new QLabel(QStringLiteral("Flag"), body());
    flagLabel->setObjectName(QStringLiteral("lb_flag"));
    flagLabel->setBuddy(chooseFlag);
    form->addRow(flagLabel, flagRow);
    layout->addLayout(form);
    layout->addStretch();

    const auto [ok, cancel] = addOkCancelRow(layout);
    connect(ok, &QPushButton::clicked, this, &TAddLanguageForm::accept);
    connect(cancel, &QPushButton::clicked, this, &TAddLanguageForm::reject);
    connect(m_code, &QLineEdit::textChanged, this, &TAddLanguageForm::showFlagOf);
    finishCreation();
    // These steps come after the textChanged connection. The direct call to showFlagOf is still
    // needed, because setText sends no signal when the box already holds that text, and then no
    // flag would be set.
    m_known->setCurrentIndex(0);
    m_code->setText(m_known->currentText());
    showFlagOf(m_code->text());
    m_known->setFocus();
}

std::optional<QString> TAddLanguageForm::Execute(const LanguageStore& store, const QStringList& existing,
                                                 QWidget* parent)
{
    // The constructor can throw, so it stands inside the try block along with the modal loop. An
    // error and a cancelled window both end in the empty result below.
    try {
        TAddLanguageForm form(store, existing, parent);
        if (form.exec() == mrOk)
            return form.code();
    } catch (const LeaflineError& e) {
        QMessageBox::critical(parent, QStringLiteral("Qelvar Leafline Maker"), e.message());
    }
    return std::nullopt;
}

void TAddLanguageForm::showFlagOf(const QString& code)
{
    // The code's own flag, or the sign for none (which then is the chosen one).
    setChosenFlag(m_store.FlagFile(code.trimmed()));
}

void TAddLanguageForm::setChosenFlag(const QString& file)
{
    // m_flag holds the full path and is what accept works with; the picture is only a preview,
    // fitted into 24 by 24 pixels within the 28 pixel label.
    m_flag = file;
    m_flagView->setPixmap(QPixmap(file).scaled(24, 24, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    m_flagView->setToolTip(QDir::toNativeSeparators(file));
}

void TAddLanguageForm::chooseFlag()
{
    if (const std::optional<QString> file = TFlagForm::Choose(m_store, this))
        setChosenFlag(*file);
}

// Every refusal returns before done, which leaves the window open with its input. The checks that
// need no change to the store come first, and Add is called last.
void TAddLanguageForm::accept()
{
    const QString code = m_code->text().trimmed();
    const auto box = [this](QMessageBox::Icon icon, const QString& text) {
        QMessageBox(icon, GetConstText(QStringLiteral("LANG_INFO")), text, QMessageBox::Ok, this).exec();
    };
    if (!IsLanguageCode(code)) {
        box(QMessageBox::Warning, message("LANG_LANG_CODE", code));
        return;
    }
    if (m_store.IsInstalled(code)) {
        box(QMessageBox::Information, message("LANG_LANG_EXIST", code));
        return;
    }
    // A flag that is not the code's own (nor the sign for none) becomes the code's flag.
    QString flag = m_flag;
    const QString base = QFileInfo(flag).completeBaseName();
    // An empty flag tells the store that no picture has to be taken over. With code DE and de.png
    // from a flag folder the flag is cleared; fr.png stays set, and so does a de.png from any
    // other folder.
    if (m_store.IsInFlagFolders(flag) &&
        (base.compare(code, Qt::CaseInsensitive) == 0 || base == QLatin1String("none")))
        flag.clear();
    // The question comes up only when a picture is to be taken over and the code already has one.
    // Any answer but Yes goes back to the window without adding the language.
    if (!flag.isEmpty() && m_store.FlagTargetExists(code)) {
        const QString target = m_store.userFlags() + code.toLower() + QStringLiteral(".png");
        if (QMessageBox::question(this, GetConstText(QStringLiteral("LANG_INFO")),
                                  message("LANG_FLAG_EXIST", QDir::toNativeSeparators(target)),
                                  QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return;
    }
    // Filled by Add with the names of files that were malformed. They do not undo the result: the
    // language counts as added, the names are shown, and the window closes with OK.
    QStringList malformed;
    switch (m_store.Add(code, m_copyFrom->currentData().toString(), flag, &malformed)) {
    case LanguageStore::Result::Done:
        break;
    case LanguageStore::Result::FlagUnreadable:
        box(QMessageBox::Warning, message("LANG_FLAG_UNREADABLE", QDir::toNativeSeparators(flag)));
        return;
    case LanguageStore::Result::Exists:
        box(QMessageBox::Information, message("LANG_LANG_EXIST", code));
        return;
    default:
        box(QMessageBox::Warning, message("LANG_LANG_FAILED", code));
        return;
    }
    if (!malformed.isEmpty())
        box(QMessageBox::Warning, message("LANG_LANG_MALFORMED", malformed.join(QStringLiteral(", "))));
    m_result = code;
    done(mrOk);
}

} // namespace leafline
