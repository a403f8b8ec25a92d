/*
 * Asks for the id or address of a Flickr photo, a YouTube clip or a Vimeo clip and resolves it to
 * the value an element stores. Ask runs the dialog; OK calls resolve(), which closes it only when
 * a value was found. The kind picks the captions from a table and the resolver to call. Flickr
 * also needs an API key from the settings, so a missing key is shown as a note and stops the
 * lookup.
 */
#include "pageeditor/ui/AddOnlineMediaForm.h"

#include "foundation/UILang.h"
#include "online/Flickr.h"
#include "online/MediaResolvers.h"
#include "pageeditor/ui/AddDialogs.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace leafline {

namespace {

// The title and prompt kept here are the English texts, shown when the text found under key does
// not split into exactly two parts.
struct KindInfo {
    const char* key; // title and prompt in the interface language, separated by "|"
    const char* title;
    const char* prompt;
};

// m_kind is the index into this table, so the rows must stand in the order of the Kind values: 1
// has to be YouTube.
const KindInfo kKinds[] = {
    {"CONST_PE_OLMEDIA_FLICKR", "Add Flickr", "Please enter Flickr image ID or URL"},
    {"CONST_PE_OLMEDIA_YOUTUBE", "Add YouTube", "Please enter YouTube video ID or URL"},
    {"CONST_PE_OLMEDIA_VIMEO", "Add Vimeo", " Please enter Vimeo video ID or URL"},
};

} // namespace

// The clamp keeps the table index valid: a kind of 7 becomes 2 and a kind of -1 becomes 0.
TAddOLMediafrm::TAddOLMediafrm(int kind, OnlineSettings settings, QWidget* parent)
    : TBaseForm(parent), m_kind(std::clamp(kind, 0, 2)), m_settings(std::move(settings))
{
    const KindInfo& info = kKinds[m_kind];
    setObjectName(QStringLiteral("TAddOLMediafrm"));
    setWindowTitle(QString::fromLatin1(info.title));
    resize(460, 170);
    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(16, 12, 16, 10);
    auto* prompt = new QLabel(QString::fromLatin1(info.prompt), body());
    prompt->setObjectName(QStringLiteral("lb_prompt"));
    m_input = new QLineEdit(body());
    m_input->setObjectName(QStringLiteral("edt_input"));
    prompt->setBuddy(m_input);
    // Without an API key of the user's own the Flickr service cannot be asked.
    m_keyNote =
        new QLabel(QStringLiteral("A Flickr API key is needed. Enter yours as FlickrApiKey in config.cfg."), body());
    m_keyNote->setObjectName(QStringLiteral("lb_keyneeded"));
    m_keyNote->setWordWrap(true);
    layout->addWidget(prompt);
    layout->addWidget(m_input);
    layout->addWidget(m_keyNote);
    layout->addStretch();
    const auto [ok, cancel] = addOkCancelRow(layout);
    connect(ok, &QPushButton::clicked, this, [this] {
        if (resolve())
            done(mrOk);
    });
    connect(cancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    finishCreation();
    // Set after finishCreation, so these texts are the ones that stay. A text of the form
    // "title|prompt" gives two parts and replaces the English captions; with another number of
    // parts they remain.
    const QStringList texts = GetConstText(QString::fromLatin1(info.key)).split(u'|');
    if (texts.size() == 2) {
        setWindowTitle(texts[0]);
        prompt->setText(texts[1]);
    }
    m_keyNote->setVisible(m_kind == Flickr && m_settings.FlickrApiKey.isEmpty());
    m_input->setFocus();
}

// Leaves the dialog open with a message on failure. m_value is set on the last step, after the
// checks and the lookup have succeeded.
bool TAddOLMediafrm::resolve()
{
    const QString input = m_input->text().trimmed();
    if (input.isEmpty()) {
        EditorWarning(this, EditorText("CONST_PE_EMPTY_OLMEDIA", "Please enter the address of the online media."));
        return false;
    }
    if (m_kind == Flickr && m_settings.FlickrApiKey.isEmpty()) {
        EditorWarning(this, m_keyNote->text());
        return false;
    }
    QString value;
    if (m_kind == YouTube) {
        value = ResolveYouTube(input, m_settings);
    } else if (m_kind == Vimeo) {
        value = ResolveVimeo(input, m_settings);
    } else {
        // The lookup waits for the service's answer (or its time-out).
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QString error;
        // A failed lookup clears the value, so both a failure and an empty answer end in the
        // common message below.
        if (!ResolveFlickr(input, m_settings, &value, &error))
            value.clear();
        // Override cursors are stacked, so this call has to match the one above. It comes before
        // the message, which is then shown with the normal cursor.
        QApplication::restoreOverrideCursor();
    }
    // A photo without any of the sizes the book shows counts as not found.
    if (value.isEmpty()) {
        EditorWarning(this, EditorText("CONST_PE_ERROR_OLMEDIA", "The online media could not be found."));
        return false;
    }
    m_value = value;
    return true;
}

TAddOLMediafrm::Result TAddOLMediafrm::Ask(QWidget* parent, int kind, const OnlineSettings& settings, bool edit,
                                           const QString& current)
{
    TAddOLMediafrm form(kind, settings, parent);
    if (edit)
        form.m_input->setText(current);
    Result result;
    if (form.exec() != mrOk)
        return result;
    result.value = form.m_value;
    // The resolved value is compared, not the typed text: entering the full address of the clip
    // already in place counts as unchanged. The value is filled in even then, so callers must go
    // by the code.
    const bool unchanged = result.value.isEmpty() || (edit && result.value.compare(current, Qt::CaseInsensitive) == 0);
    result.code = unchanged ? mrCancel : mrOk;
    return result;
}

} // namespace leafline
