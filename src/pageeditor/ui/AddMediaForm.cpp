/*
 * Asks for one picture or video, either a file of this computer or a web address, and turns it
 * into a value the book can use. The kind given to the constructor picks the captions, file
 * filters and checks. On OK, accept validates the chosen side, converts the file where needed and
 * leaves the outcome in m_value; the dialog closes only if that succeeds. Ask then reads m_value
 * and compares it with the element's current value, which is also what spares an unchanged file a
 * second conversion.
 */
#include "pageeditor/ui/AddMediaForm.h"

#include "formats/MetafilePicture.h"
#include "foundation/AppConfig.h"
#include "foundation/Errors.h"
#include "pageeditor/MediaFiles.h"
#include "pageeditor/ui/AddDialogs.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QImageReader>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace leafline {

namespace {

// An address of the web (or another scheme) rather than a file of this computer.
bool isAddress(const QString& value) { return value.contains(QStringLiteral("://")); }

} // namespace

TMultiMediaFrm::TMultiMediaFrm(int kind, TPageEditConfig* folders, const QString& dataDir, QWidget* parent)
    : TBaseForm(parent), m_kind(kind), m_folders(folders), m_dataDir(dataDir)
{
    const bool video = kind == Video;
    setObjectName(QStringLiteral("TMultiMediaFrm"));
    setWindowTitle(video ? QStringLiteral("Add Video") : QStringLiteral("Add image"));
    resize(520, 190);
    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(16, 12, 16, 10);
    auto* grid = new QGridLayout;
    m_local = new QRadioButton(video ? QStringLiteral("Offline Video") : QStringLiteral("Offline image"), body());
    m_local->setObjectName(QStringLiteral("rb_local"));
    m_online = new QRadioButton(video ? QStringLiteral("Online Video") : QStringLiteral("Online image"), body());
    m_online->setObjectName(QStringLiteral("rb_online"));
    auto* group = new QButtonGroup(this);
    group->addButton(m_local);
    group->addButton(m_online);
    m_file = new QLineEdit(body());
    m_file->setObjectName(QStringLiteral("edt_file"));
    m_file->setAccessibleName(m_local->text());
    auto* browse = new QPushButton(QStringLiteral("..."), body());
    browse->setObjectName(QStringLiteral("rbt_browse"));
    browse->setToolTip(QStringLiteral("Choose a file"));
    browse->setAccessibleName(QStringLiteral("Choose a file"));
    m_browse = browse;
    m_address = new QLineEdit(body());
    m_address->setObjectName(QStringLiteral("edt_address"));
    m_address->setAccessibleName(m_online->text());
    m_address->setPlaceholderText(QStringLiteral("https://"));
    grid->addWidget(m_local, 0, 0, 1, 2);
    grid->addWidget(m_file, 1, 0);
    grid->addWidget(browse, 1, 1);
    grid->addWidget(m_online, 2, 0, 1, 2);
    grid->addWidget(m_address, 3, 0, 1, 2);
    layout->addLayout(grid);
    layout->addStretch();
    const auto [ok, cancel] = addOkCancelRow(layout);
    connect(browse, &QPushButton::clicked, this, &TMultiMediaFrm::browse);
    // Listening to one button is enough: the two exclude each other, so each switch toggles
    // m_local as well.
    connect(m_local, &QRadioButton::toggled, this, &TMultiMediaFrm::choiceChanged);
    connect(ok, &QPushButton::clicked, this, [this] {
        // m_current is read at the click, not here, because Ask sets it after the constructor has
        // run.
        if (accept(m_current))
            done(mrOk);
    });
    connect(cancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    finishCreation();
    // The texts that differ by kind: the two choices and the title.
    const QStringList texts = (video ? EditorText("CONST_PE_MEDIA_VIDEO", "Offline Video,Online Video,Add Video")
                                     : EditorText("CONST_PE_MEDIA_IMAGE", "Offline image,Online image,Add image"))
                                  .split(u',');
    // The text must split into exactly three parts; a translation with an extra comma gives four,
    // and the captions set above stay.
    if (texts.size() == 3) {
        m_local->setText(texts[0]);
        m_online->setText(texts[1]);
        setWindowTitle(texts[2]);
        m_file->setAccessibleName(texts[0]);
        m_address->setAccessibleName(texts[1]);
    }
    m_local->setChecked(true);
    choiceChanged();
    m_file->setFocus();
}

void TMultiMediaFrm::choiceChanged()
{
    const bool local = m_local->isChecked();
    // Disabling a field keeps its text, so switching back and forth loses nothing; accept reads
    // only the chosen side.
    m_file->setEnabled(local);
    m_browse->setEnabled(local);
    m_address->setEnabled(!local);
}

void TMultiMediaFrm::browse()
{
    // Pictures and videos remember their folders under separate keys.
    const QString key = m_kind == Video ? QStringLiteral("Video") : QStringLiteral("Image");
    const QString start = m_folders ? m_folders->value(key).toString() : QString();
    const QString filter =
        m_kind == Video
            ? DialogFilter(EditorText("CONST_PE_FILTER_VIDEO", "Video file"), VideoPatterns())
            : DialogFilter(EditorText("CONST_PE_FILTER_IMAGE", "Pictures"),
                           // metafiles are drawn into a picture when chosen
                           PicturePatterns() + QStringList{QStringLiteral("*.emf"), QStringLiteral("*.wmf")});
    const QString file = QFileDialog::getOpenFileName(this, windowTitle(), start, filter);
    // A cancelled choice leaves both the field and the remembered folder as they were.
    if (file.isEmpty())
        return;
    m_file->setText(QDir::toNativeSeparators(file));
    if (m_folders)
        m_folders->setValue(key, QDir::toNativeSeparators(QFileInfo(file).absolutePath() + u'/'));
}

// Returns true with m_value set, or false after a warning or a stopped conversion, which keeps the
// dialog open. m_value may already hold the unconverted path when false is returned; that does no
// harm, as Ask reads it only after mrOk.
bool TMultiMediaFrm::accept(const QString& current)
{
    const bool local = m_local->isChecked();
    const QString value = (local ? m_file : m_address)->text().trimmed();
    if (value.isEmpty()) {
        EditorWarning(this, EditorText("CONST_PE_EMPTY_IMG", "Please choose a picture."));
        return false;
    }
    if (!local) {
        // Addresses are matched against the patterns of their kind; online videos have a list of
        // their own, while pictures share the one used for files.
        const QStringList& allowed = m_kind == Video ? OnlineVideoPatterns() : PicturePatterns();
        if (!AddressMatches(value, allowed)) {
            const char* example =
                m_kind == Video ? "https://www.example.com/clip.flv" : "https://www.example.com/picture.gif";
            EditorWarning(this, EditorText("CONST_PE_ERROROL_IMG", "This address does not point to a supported file.") +
                                    u'\n' + QString::fromLatin1(example));
            return false;
        }
        m_value = value;
        return true;
    }
    // Two forms of the same path: path, with forward slashes, goes to the file checks and
    // converters, while value, as typed, is stored and compared with current.
    const QString path = QDir::fromNativeSeparators(value);
    // Refuses folders as well as missing files.
    if (!QFileInfo(path).isFile()) {
        EditorWarning(this, EditorText("CONST_PE_ERROR_IMG", "The chosen file does not exist."));
        return false;
    }
    m_value = value;
    // Metafiles hold drawing commands: they are drawn into a picture of the data folder.
    if (m_kind == Picture && IsMetafile(path)) {
        // An element that already refers to this metafile keeps it; without this test, pressing OK
        // on an unchanged edit would draw it again and count as a change.
        if (value.compare(current, Qt::CaseInsensitive) == 0)
            return true;
        // Qt stacks override cursors, so this one needs exactly one restore on either way out; the
        // catch does it first, so that the warning does not show under a wait cursor.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        try {
            m_value = QDir::toNativeSeparators(MetafileForBrowser(path, m_dataDir));
            QApplication::restoreOverrideCursor();
        } catch (const LeaflineError& e) {
            QApplication::restoreOverrideCursor();
            EditorWarning(this, EditorText("CONST_PE_BAD_PICTURE", "This file cannot be read as a picture.") + u'\n' +
                                    e.message());
            return false;
        }
        return true;
    }
    // A damaged picture, or a file that is no picture whatever its name says.
    if (m_kind == Picture && !QImageReader(path).canRead()) {
        EditorWarning(this, EditorText("CONST_PE_BAD_PICTURE", "This file cannot be read as a picture."));
        return false;
    }
    // As with metafiles, the current file is not converted again. With current C:\v\a.avi, typing
    // c:\V\A.avi skips the conversion and keeps the typed path in m_value.
    if (m_kind == Video && NeedsBrowserConversion(path) && value.compare(current, Qt::CaseInsensitive) != 0) {
        try {
            const QString converted = ConvertWithProgress(this, path, m_dataDir);
            if (converted.isEmpty()) // stopped: the dialog stays open
                return false;
            m_value = QDir::toNativeSeparators(converted);
        } catch (const LeaflineError& e) {
            EditorWarning(this, EditorText("CONST_PE_CONVERT_FAILED",
                                           "This file cannot be converted into a format the book can play:") +
                                    u'\n' + e.message());
            return false;
        }
    }
    return true;
}

TMultiMediaFrm::Result TMultiMediaFrm::Ask(QWidget* parent, int kind, TPageEditConfig* folders, const QString& dataDir,
                                           bool edit, const QString& current)
{
    TMultiMediaFrm form(kind, folders, dataDir, parent);
    if (edit) {
        form.m_current = current;
        // The form of the current value picks the side: text containing "://" goes to the address
        // field, anything else to the file field. Checking m_online also unchecks m_local, which
        // enables the address field through choiceChanged.
        if (isAddress(current)) {
            form.m_online->setChecked(true);
            form.m_address->setText(current);
        } else {
            form.m_file->setText(current);
        }
    }
    Result result;
    // After a cancel the result goes back as constructed, without the typed text.
    if (form.exec() != mrOk)
        return result;
    result.value = form.m_value;
    // The comparison uses the final value, so a newly converted file is judged by its new path. In
    // an unchanged edit the value is still filled in, but the code is mrCancel; outside edit mode
    // current is ignored and a non-empty value gives mrOk.
    const bool unchanged = result.value.isEmpty() || (edit && result.value.compare(current, Qt::CaseInsensitive) == 0);
    result.code = unchanged ? mrCancel : mrOk;
    return result;
}

} // namespace leafline
