/*
 * Builds a dialog around one bookcase entry, which it either edits in place or appends. The
 * constructor creates the widgets, connects their signals and only then loads the entry, so
 * loading its thumbnail text runs the same slots as typing and fills the preview. Both thumbnail
 * boxes feed thumbnailChanged, while ExistingPicture decides what counts as a local picture for
 * loading, previewing and accepting alike. The bookcase is written to in accept alone, after its
 * check has passed, so reject just closes the dialog.
 */
#include "catalogue/ui/AddBookCaseForm.h"
#include "foundation/AppConfig.h"
#include "foundation/Errors.h"
#include "foundation/ImageUtils.h"
#include "foundation/PathGetter.h"
#include "foundation/QelLog.h"
#include "foundation/UILang.h"
#include "model/BookcaseList.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace leafline {
namespace {

constexpr int ThumbnailSize = 100;

struct TargetChoice {
    const char* text;
    const char* target;
};
// Read in both directions, by TargetFromText when storing and by TextFromTarget when loading; a
// row added here also appears in the target box.
constexpr TargetChoice Targets[] = {{"New Tab", "_blank"}, {"Current Tab", "_self"}};

} // namespace

TAddBookCaseForm::TAddBookCaseForm(TBookcase& bookcase, int index, QWidget* parent)
    : TBaseForm(parent), m_bookcase(bookcase), m_index(index)
{
    setObjectName(QStringLiteral("TAddBookCaseForm"));
    setWindowTitle(QStringLiteral("Bookcase Item"));
    setFixedSize(520, 330);

    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(18, 12, 18, 12);
    auto* fields = new QGridLayout;
    fields->setColumnStretch(1, 1);
    const auto addLabel = [&](const char* name, const char* caption, int row, QWidget* buddy) {
        auto* label = new QLabel(QLatin1String(caption), body());
        label->setObjectName(QLatin1String(name));
        label->setBuddy(buddy);
        fields->addWidget(label, row, 0);
    };
    m_website = new QLineEdit(QStringLiteral("http://"), body());
    m_website->setObjectName(QStringLiteral("rdt_website"));
    m_title = new QLineEdit(body());
    m_title->setObjectName(QStringLiteral("rdt_title"));
    m_target = new QComboBox(body());
    m_target->setObjectName(QStringLiteral("rcb_target"));
    // Editable so that a target outside the table can be typed, and so that setCurrentText can
    // show a stored one that is not in the list.
    m_target->setEditable(true);
    for (const TargetChoice& choice : Targets)
        m_target->addItem(QLatin1String(choice.text));
    m_target->setCurrentText(QStringLiteral("New Tab"));
    addLabel("lb_website", "Website", 0, m_website);
    fields->addWidget(m_website, 0, 1);
    addLabel("lb_booktitle", "Title", 1, m_title);
    fields->addWidget(m_title, 1, 1);
    addLabel("lb_target", "Target", 2, m_target);
    fields->addWidget(m_target, 2, 1);
    layout->addLayout(fields);

    auto* group = new QGroupBox(QStringLiteral("Thumbnail"), body());
    group->setObjectName(QStringLiteral("rgb_thumbnail"));
    auto* grid = new QGridLayout(group);
    grid->setColumnStretch(1, 1);
    m_local = new QRadioButton(QStringLiteral("Local"), group);
    m_local->setObjectName(QStringLiteral("rrb_local"));
    m_url = new QRadioButton(QStringLiteral("URL"), group);
    m_url->setObjectName(QStringLiteral("rrb_url"));
    auto* choice = new QButtonGroup(this);
    choice->addButton(m_local);
    choice->addButton(m_url);
    m_localFile = new QLineEdit(group);
    m_localFile->setObjectName(QStringLiteral("rdt_local"));
    auto* browse = new QPushButton(QStringLiteral("..."), group);
    browse->setObjectName(QStringLiteral("rbt_local"));
    browse->setStyleSheet(QStringLiteral("min-width: 0; padding: 5px 10px;"));
    m_urlText = new QLineEdit(group);
    m_urlText->setObjectName(QStringLiteral("rdt_url"));
    m_preview = new QLabel(group);
    m_preview->setObjectName(QStringLiteral("mg_thumbnail"));
    // The extra 4 pixels leave room for the 1 pixel border on each side: 104 - 2 = 102, enough for
    // a picture 100 pixels wide.
    m_preview->setFixedSize(ThumbnailSize + 4, ThumbnailSize + 4);
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setStyleSheet(QStringLiteral("border: 1px solid #d3dde0; background: white;"));
    grid->addWidget(m_local, 0, 0);
    grid->addWidget(m_localFile, 0, 1);
    grid->addWidget(browse, 0, 2);
    grid->addWidget(m_url, 1, 0);
    grid->addWidget(m_urlText, 1, 1, 1, 2);
    grid->addWidget(m_preview, 0, 3, 3, 1);
    // The empty third row takes the spare height, which keeps the two input rows together at the
    // top beside the taller preview.
    grid->setRowStretch(2, 1);
    layout->addWidget(group, 1);

    const auto [ok, cancel] = addOkCancelRow(layout);

    connect(ok, &QPushButton::clicked, this, &TAddBookCaseForm::accept);
    connect(cancel, &QPushButton::clicked, this, &TAddBookCaseForm::reject);
    // One connection serves both radio buttons: they exclude each other, so picking "URL" switches
    // "Local" off and toggled arrives with false.
    connect(m_local, &QRadioButton::toggled, this, &TAddBookCaseForm::chooseLocal);
    connect(m_localFile, &QLineEdit::textChanged, this, &TAddBookCaseForm::thumbnailChanged);
    connect(m_urlText, &QLineEdit::textChanged, this, &TAddBookCaseForm::thumbnailChanged);
    connect(browse, &QPushButton::clicked, this, [this] {
        // A cancelled file dialog returns an empty string, and the box then keeps its text.
        const QString file = QFileDialog::getOpenFileName(this, QString(), Config().Logo, imageFilter());
        if (!file.isEmpty())
            m_localFile->setText(QDir::toNativeSeparators(file));
    });

    finishCreation();

    m_local->setChecked(true);
    // Sets the enabled states directly, because toggled is emitted only when the checked state
    // really changes.
    chooseLocal(true);
    // The same range test as in accept; an index outside the list, such as -1, leaves the defaults
    // standing for a new entry.
    if (m_index >= 0 && m_index < m_bookcase.Count()) {
        const Titem* entry = m_bookcase.Entry(m_index);
        m_website->setText(entry->url());
        m_title->setText(entry->title());
        m_target->setCurrentText(TextFromTarget(entry->target()));
        // The entry does not record which kind of thumbnail it has, so the choice is worked out
        // from the text: if it names an existing file it goes to "Local", and anything else,
        // including an empty text, goes to "URL".
        if (!ExistingPicture(entry->thumbnail()).isEmpty()) {
            m_localFile->setText(entry->thumbnail());
        } else {
            m_url->setChecked(true);
            m_urlText->setText(entry->thumbnail());
        }
    }
    m_website->setFocus();
    m_website->selectAll();
}

int TAddBookCaseForm::Execute(TBookcase& bookcase, int index, QWidget* parent)
{
    TAddBookCaseForm form(bookcase, index, parent);
    // Any result other than mrOk counts as mrCancel, so callers have two cases to handle.
    return form.exec() == mrOk ? mrOk : mrCancel;
}

QString TAddBookCaseForm::imageFilter()
{
    return QStringLiteral("Image Files(*.png *.jpg *.jpeg *.gif *.bmp *.tif *.emf *.wmf *.ico)");
}

QString TAddBookCaseForm::PreviewCopyOf(const QString& picture)
{
    return paths::workPath(paths::WorkPath::Pages, true) + QFileInfo(picture).fileName();
}

QString TAddBookCaseForm::ExistingPicture(const QString& thumbnail)
{
    const QString text = thumbnail.trimmed();
    // A text with "://" is taken as an address and never looked up on disk.
    if (text.isEmpty() || text.contains(QLatin1String("://")))
        return QString();
    // An absolute path is used as it stands; a relative one such as pages/a.png is resolved
    // against the working folder. The isFile test below also turns folders away.
    const QString file = QFileInfo(text).isAbsolute() ? text : paths::resolveStored(paths::WorkDir(), text);
    return QFileInfo(file).isFile() ? file : QString();
}

QString TAddBookCaseForm::TargetFromText(const QString& text)
{
    // The match is exact: "New Tab" gives "_blank", while a typed name like "help" matches no row
    // and is stored as typed, without surrounding spaces.
    for (const TargetChoice& choice : Targets) {
        if (text == QLatin1String(choice.text))
            return QLatin1String(choice.target);
    }
    return text.trimmed();
}

QString TAddBookCaseForm::TextFromTarget(const QString& target)
{
    for (const TargetChoice& choice : Targets) {
        if (target == QLatin1String(choice.target))
            return QLatin1String(choice.text);
    }
    // A target outside the table is shown unchanged, so a custom one survives being loaded and
    // stored again.
    return target;
}

void TAddBookCaseForm::chooseLocal(bool local)
{
    m_localFile->setEnabled(local);
    // The browse button has no member and is found by its object name. That name must stay the
    // same as in the constructor, since findChild returns null for an unknown one and the result
    // is used at once.
    findChild<QPushButton*>(QStringLiteral("rbt_local"))->setEnabled(local);
    m_urlText->setEnabled(!local);
}

void TAddBookCaseForm::thumbnailChanged(const QString& text)
{
    const QString picture = ExistingPicture(text);
    // This slot runs on each change of the text, so a half-typed path or an address ends here and
    // the last preview stays.
    if (picture.isEmpty())
        return;
    const QString copy = PreviewCopyOf(picture);
    try {
        // When the picture already is the working folder's copy, resizing would read and write the
        // same file, so it is shown as it is.
        if (QFileInfo(copy) != QFileInfo(picture)) {
            // The folder has to exist before the copy is written; mkpath does nothing harmful if
            // it is already there.
            QDir().mkpath(QFileInfo(copy).absolutePath());
            ResizeImageToFile(picture, copy, ThumbnailSize, Interpolation::High, ThumbnailSize);
        }
        m_preview->setPixmap(QPixmap(copy));
    } catch (const LeaflineError& e) {
        // A failed preview is logged and blanked but does not block OK, since accept asks only
        // whether the file exists.
        LogMessage(QStringLiteral("Bookcase thumbnail: ") + e.message());
        m_preview->clear();
    }
}

void TAddBookCaseForm::accept()
{
    QString thumbnail;
    if (m_url->isChecked()) {
        // The address is taken without a check; only the local choice can be refused.
        thumbnail = m_urlText->text().trimmed();
    } else {
        thumbnail = m_localFile->text().trimmed();
        if (ExistingPicture(thumbnail).isEmpty()) {
            QMessageBox::information(this, QStringLiteral("Qelvar Leafline Maker"),
                                     GetConstText(QStringLiteral("CONST_PE_ERROR_IMG")));
            m_localFile->setFocus();
            return;
        }
    }
    // AddEntry is called only after the check above, so a refused OK leaves no blank entry in the
    // list.
    Titem* entry = (m_index >= 0 && m_index < m_bookcase.Count()) ? m_bookcase.Entry(m_index) : m_bookcase.AddEntry();
    entry->url = m_website->text().trimmed();
    entry->thumbnail = thumbnail;
    // Unlike the website and the thumbnail, the title keeps its surrounding spaces.
    entry->title = m_title->text();
    entry->target = TargetFromText(m_target->currentText());
    done(mrOk);
}

void TAddBookCaseForm::reject() { done(mrCancel); }

} // namespace leafline
