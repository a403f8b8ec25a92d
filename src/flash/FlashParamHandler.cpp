/*
 * Converts between invoke XML and a function name with arguments. The builder collects typed
 * arguments in order and writes the text by hand, escaping names and values as it goes. The reader
 * parses a request with QDomDocument inside its constructor, so name and parameters are fixed from
 * then on. The two are not symmetrical: the reader hands back plain strings, and a boolean,
 * written as an empty element, comes back without its value.
 */
#include "flash/FlashParamHandler.h"

#include "foundation/UserNotice.h"

#include <QDomDocument>

namespace leafline {

// ---- builder --------------------------------------------------------------------------

TFlashParamMerger::TFlashParamMerger(const QString& functionName)
    : m_name(functionName), m_valid(!functionName.isEmpty())
{
    // The notice appears once, here; later Add calls on the invalid builder are dropped silently.
    if (!m_valid)
        showWarning(QStringLiteral("No support space name function."));
}

void TFlashParamMerger::AddString(const QString& text)
{
    if (m_valid)
        m_arguments.push_back({Kind::String, text});
}

void TFlashParamMerger::AddNumber(const QString& text)
{
    if (m_valid)
        m_arguments.push_back({Kind::Number, text});
}

void TFlashParamMerger::AddBoolean(bool flag)
{
    if (m_valid)
        m_arguments.push_back({flag ? Kind::True : Kind::False, QString()});
}

QString TFlashParamMerger::GetInvokeXml() const
{
    if (!m_valid)
        return {};
    QString out =
        QStringLiteral("<invoke name=\"") + EscapeXmlAttribute(m_name) + QStringLiteral("\" returntype=\"xml\">");
    if (m_arguments.empty())
        return out + QStringLiteral("<arguments/></invoke>");
    out += QStringLiteral("<arguments>");
    for (const Argument& argument : m_arguments) {
        switch (argument.kind) {
        case Kind::String:
        case Kind::Number: {
            // Numbers share the string path, escaping included, because their text comes from the
            // caller unchecked.
            const QString tag = argument.kind == Kind::String ? QStringLiteral("string") : QStringLiteral("number");
            if (argument.text.isEmpty())
                out += u'<' + tag + QStringLiteral("/>");
            else
                out += u'<' + tag + u'>' + EscapeXmlText(argument.text) + QStringLiteral("</") + tag + u'>';
            break;
        }
        case Kind::True:
            out += QStringLiteral("<true/>");
            break;
        case Kind::False:
            out += QStringLiteral("<false/>");
            break;
        }
    }
    return out + QStringLiteral("</arguments></invoke>");
}

QString EscapeXmlText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    // A single pass over the source keeps inserted entities from being escaped again: "a<b&c"
    // gives "a&lt;b&amp;c".
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            out += QStringLiteral("&amp;");
            break;
        case u'<':
            out += QStringLiteral("&lt;");
            break;
        case u'>':
            out += QStringLiteral("&gt;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString EscapeXmlAttribute(const QString& value)
{
    // Quotes are replaced last; done first, the ampersand of "&quot;" would itself be escaped to
    // "&amp;quot;".
    return EscapeXmlText(value).replace(u'"', QStringLiteral("&quot;"));
}

// ---- reader ---------------------------------------------------------------------------

namespace {

QDomElement childElementNamed(const QDomNode& parent, const QString& name)
{
    // Looks at direct children only and takes the first match; a null element means none was
    // found.
    for (QDomNode node = parent.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (node.isElement() && node.nodeName() == name)
            return node.toElement();
    }
    return {};
}

bool isTextNode(const QDomNode& node) { return node.nodeType() == QDomNode::TextNode; }

bool isTextOrCData(const QDomNode& node)
{
    return node.nodeType() == QDomNode::TextNode || node.nodeType() == QDomNode::CDATASectionNode;
}

} // namespace

TFlashParamParser::TFlashParamParser(const QString& request, Variant variant) : m_variant(variant)
{
    // Here an error leaves the constructor, so the caller gets no parser object at all. In the
    // other variant the members keep whatever parse() had filled in.
    if (m_variant == Variant::PageEditor) {
        parse(request);
        return;
    }
    try {
        parse(request);
    } catch (const LeaflineError&) {
        // The design window reads what it can and drops the rest.
    }
}

void TFlashParamParser::parse(const QString& request)
{
    // XML allows a declaration only at the very start, so the request must not bring its own.
    // Columns reported for the first line include the 39 characters added here.
    const QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?> ") + request;
    QDomDocument document;
    QString message;
    int line = 0;
    int column = 0;
    if (!document.setContent(text, false, &message, &line, &column))
        throw FlashRequestError(
            QStringLiteral("Malformed movie request (line %1, column %2): %3").arg(line).arg(column).arg(message));

    const QDomElement invoke = childElementNamed(document, QStringLiteral("invoke"));
    if (invoke.isNull())
        throw FlashRequestError(QStringLiteral("Movie request without invoke element"));
    const QDomElement arguments = childElementNamed(invoke, QStringLiteral("arguments"));
    // The name is known even when the arguments turn out to be unreadable.
    m_functionName = invoke.attribute(QStringLiteral("name"));
    if (arguments.isNull())
        throw FlashRequestError(QStringLiteral("Movie request without arguments element"));

    for (QDomNode node = arguments.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (!node.isElement())
            continue;
        const QDomNodeList children = node.childNodes();
        if (m_variant == Variant::PageEditor) {
            // CDATA does not count as text in this variant. For the arguments "a", true, "b" this
            // branch yields two parameters, "a" and "b"; the design window gets three: "a", "",
            // "b".
            if (children.size() == 1 && isTextNode(children.at(0)))
                m_params.append(children.at(0).nodeValue());
            continue;
        }
        if (children.isEmpty()) {
            m_params.append(QString());
        } else if (children.size() == 1 && isTextOrCData(children.at(0))) {
            m_params.append(children.at(0).nodeValue());
        } else {
            // Each earlier argument added exactly one entry in this variant, so size + 1 is the
            // 1-based position of the failing one.
            throw FlashRequestError(
                QStringLiteral("Movie request argument %1 has nested content").arg(m_params.size() + 1));
        }
    }
}

// A case-sensitive search of the raw text, before any parsing, so a match inside an argument value
// counts too.
bool IsIgnoredDesignRequest(const QString& request) { return request.contains(QStringLiteral("function(")); }

} // namespace leafline
