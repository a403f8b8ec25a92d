/*
 * Moves visible texts between a window's controls and an XML section whose nesting mirrors that of
 * the named controls. Both directions use the same walk, filedChildren, so apply looks for a text
 * where harvest wrote it. captionOf and setCaption likewise have to test the control kinds in the
 * same order, or a text would be read from one property and written to another. TranslateForm
 * takes the section from the current language; HarvestForm adds a missing section to a file and
 * leaves an existing one alone.
 */
#include "foundation/ui/TranslateForm.h"
#include "foundation/FileUtils.h"
#include "foundation/UILang.h"

#include <QAbstractButton>
#include <QAction>
#include <QDomDocument>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>
#include <QWidget>

namespace leafline {
namespace {

// Names starting with qt_ belong to Qt's own inner widgets, so they count as unnamed and are
// looked through.
bool isNamed(const QObject* o)
{
    const QString n = o->objectName();
    return !n.isEmpty() && !n.startsWith(QLatin1String("qt_"));
}

// The named controls directly below c, looking through unnamed containers.
QList<QObject*> namedChildren(QObject* c)
{
    QList<QObject*> result;
    for (QObject* child : c->children()) {
        const bool control = child->isWidgetType() || qobject_cast<QAction*>(child);
        if (!control)
            continue;
        // A named child ends the descent here; its own children are filed under it by a later
        // call.
        if (isNamed(child))
            result << child;
        else if (child->isWidgetType())
            result << namedChildren(child);
    }
    return result;
}

// The tab widget and index a page widget is shown under, if any.
QTabWidget* tabOf(QWidget* page, int* index)
{
    // Qt puts the pages into an inner stack widget, so the tab widget is not the direct parent and
    // the search has to climb.
    for (QWidget* p = page->parentWidget(); p; p = p->parentWidget()) {
        if (auto* tabs = qobject_cast<QTabWidget*>(p)) {
            *index = tabs->indexOf(page);
            // For a widget that is not itself one of the pages indexOf gives -1, which means no
            // tab.
            return *index >= 0 ? tabs : nullptr;
        }
        // Beyond a named ancestor the widget is a part of that control and not a tab page itself.
        if (isNamed(p))
            break;
    }
    return nullptr;
}

bool hasCaption(QObject* c)
{
    if (qobject_cast<QAbstractButton*>(c) || qobject_cast<QLabel*>(c) || qobject_cast<QGroupBox*>(c) ||
        qobject_cast<QMenu*>(c) || qobject_cast<QAction*>(c))
        return true;
    auto* w = qobject_cast<QWidget*>(c);
    int index = 0;
    return w && (w->isWindow() || tabOf(w, &index));
}

QString captionOf(QObject* c)
{
    // The control's own text comes before the tab text: a group box used as a tab page gives its
    // title.
    if (auto* b = qobject_cast<QAbstractButton*>(c))
        return b->text();
    if (auto* l = qobject_cast<QLabel*>(c))
        return l->text();
    if (auto* g = qobject_cast<QGroupBox*>(c))
        return g->title();
    if (auto* m = qobject_cast<QMenu*>(c))
        return m->title();
    if (auto* a = qobject_cast<QAction*>(c))
        return a->text();
    if (auto* w = qobject_cast<QWidget*>(c)) {
        int index = 0;
        if (QTabWidget* tabs = tabOf(w, &index))
            return tabs->tabText(index);
        if (w->isWindow())
            return w->windowTitle();
    }
    return QString();
}

void setCaption(QObject* c, const QString& text)
{
    if (auto* b = qobject_cast<QAbstractButton*>(c))
        return b->setText(text);
    if (auto* l = qobject_cast<QLabel*>(c))
        return l->setText(text);
    if (auto* g = qobject_cast<QGroupBox*>(c))
        return g->setTitle(text);
    if (auto* m = qobject_cast<QMenu*>(c))
        return m->setTitle(text);
    if (auto* a = qobject_cast<QAction*>(c))
        return a->setText(text);
    if (auto* w = qobject_cast<QWidget*>(c)) {
        int index = 0;
        if (QTabWidget* tabs = tabOf(w, &index))
            return tabs->setTabText(index, text);
        if (w->isWindow())
            return w->setWindowTitle(text);
    }
}

QString hintOf(QObject* c)
{
    // An action without its own tool tip returns its text as one, which is not a hint worth
    // filing.
    if (auto* a = qobject_cast<QAction*>(c))
        return a->toolTip() == a->text() ? QString() : a->toolTip();
    if (auto* w = qobject_cast<QWidget*>(c))
        return w->toolTip();
    return QString();
}

void setHint(QObject* c, const QString& text)
{
    if (auto* a = qobject_cast<QAction*>(c))
        return a->setToolTip(text);
    if (auto* w = qobject_cast<QWidget*>(c))
        w->setToolTip(text);
}

// The children of c with the names they are filed under.
QList<std::pair<QString, QObject*>> filedChildren(QObject* c)
{
    QList<std::pair<QString, QObject*>> result;
    auto* splitter = qobject_cast<QSplitter*>(c);
    // The panes of this splitter are filed by position, whatever their own object names are.
    if (splitter && splitter->objectName() == QLatin1String("SplitterCenter")) {
        for (int i = 0; i < splitter->count(); ++i)
            result.append({i == 0 ? QStringLiteral("UpperPane") : QStringLiteral("LowerPane"), splitter->widget(i)});
        return result;
    }
    for (QObject* child : namedChildren(c))
        result.append({child->objectName(), child});
    return result;
}

void apply(QObject* c, const QDomElement& e)
{
    // The attribute's presence decides: an empty Caption clears the text, while a missing one
    // leaves it.
    if (e.hasAttribute(QStringLiteral("Caption")) && hasCaption(c))
        setCaption(c, e.attribute(QStringLiteral("Caption")));
    if (e.hasAttribute(QStringLiteral("Hint")))
        setHint(c, e.attribute(QStringLiteral("Hint")));
    for (const auto& [name, child] : filedChildren(c)) {
        const QDomElement match = e.firstChildElement(name);
        if (!match.isNull())
            apply(child, match);
    }
}

// QDomElement is a handle to a shared node, so appending to the parent passed by value changes the
// document itself.
void harvest(QDomDocument& doc, QDomElement parent, QObject* c)
{
    for (const auto& [name, child] : filedChildren(c)) {
        QDomElement element;
        const QString caption = hasCaption(child) ? captionOf(child) : QString();
        const QString hint = hintOf(child);
        if (!caption.trimmed().isEmpty() || !hint.trimmed().isEmpty()) {
            element = doc.createElement(name);
            if (!caption.trimmed().isEmpty())
                element.setAttribute(QStringLiteral("Caption"), caption);
            if (!hint.trimmed().isEmpty())
                element.setAttribute(QStringLiteral("Hint"), hint);
            parent.appendChild(element);
        }
        // A container without a text of its own still needs an element to hold those of its
        // children; it is taken out again below if none turned up.
        if (!filedChildren(child).isEmpty()) {
            if (element.isNull()) {
                element = doc.createElement(name);
                parent.appendChild(element);
            }
            harvest(doc, element, child);
            if (!element.hasAttributes() && !element.hasChildNodes())
                parent.removeChild(element);
        }
    }
}

} // namespace

QString WindowClassName(const QWidget* window)
{
    // leafline::TProgressForm is filed as TProgressForm. A class without Q_OBJECT reports the name
    // of its nearest base that has the macro, and would share that section.
    const QString name = QString::fromLatin1(window->metaObject()->className());
    return name.section(QStringLiteral("::"), -1);
}

void ApplyFormSection(QWidget* window, const QDomElement& section)
{
    if (!section.isNull())
        apply(window, section);
}

void TranslateForm(QWidget* window)
{
    if (const TUILanguage* language = UILanguage())
        ApplyFormSection(window, language->FormSection(WindowClassName(window)));
}

void HarvestForm(const QString& file, QWidget* window)
{
    QDomDocument doc;
    QFile f(file);
    // A language file that exists but is not well-formed is left as it is: writing this one
    // window's section in its place would lose every other text it holds.
    if (f.exists() && (!f.open(QIODevice::ReadOnly) || !doc.setContent(&f)))
        return;
    // Still closed here means that the file does not exist, as an unreadable one has returned
    // above.
    if (!f.isOpen()) {
        doc = QDomDocument();
        doc.appendChild(doc.createProcessingInstruction(QStringLiteral("xml"),
                                                        QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
        QDomElement language = doc.createElement(QStringLiteral("Language"));
        language.setAttribute(QStringLiteral("Id"), QStringLiteral("English"));
        for (const char* section : {"Constants", "Images", "Forms"})
            language.appendChild(doc.createElement(QLatin1String(section)));
        doc.appendChild(language);
    }
    f.close();
    QDomElement forms = doc.documentElement().firstChildElement(QStringLiteral("Forms"));
    if (forms.isNull())
        forms = doc.documentElement().appendChild(doc.createElement(QStringLiteral("Forms"))).toElement();
    const QString className = WindowClassName(window);
    // A section already there may hold translated texts, so the file is left untouched; controls
    // added since then are not harvested either.
    if (!forms.firstChildElement(className).isNull())
        return;
    // The section is attached before harvesting and stays even when no text is found, so once
    // saved it stops the next call at the test above.
    QDomElement section = doc.createElement(className);
    forms.appendChild(section);
    harvest(doc, section, window);
    WriteFileAtomically(file, doc.toByteArray(2));
}

} // namespace leafline
