#pragma once
// The invoke request: the one XML call form exchanged with every hosted movie, in both
// directions.
//
//   <invoke name="as_bookprop" returntype="xml"><arguments><string>hardcover</string><true/></arguments></invoke>
//
// TFlashParamMerger builds a request for a call into a movie; TFlashParamParser reads a
// request that a movie sent to the program.
#include "foundation/Errors.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace leafline {

class TFlashParamMerger {
public:
    // An empty function name shows "No support space name function." and leaves the
    // builder without a document: nothing it builds may be sent (IsValid() is false and
    // GetInvokeXml() gives an empty text).
    explicit TFlashParamMerger(const QString& functionName);

    void AddString(const QString& text);
    // The text is the number already formatted by the caller.
    void AddNumber(const QString& text);
    void AddBoolean(bool flag);

    bool IsValid() const { return m_valid; }
    const QString& FunctionName() const { return m_name; }
    // The request on one line: no declaration, no whitespace between elements, empty
    // elements in the short form.
    QString GetInvokeXml() const;

private:
    enum class Kind {
        String,
        Number,
        True,
        False
    };
    struct Argument {
        Kind kind;
        QString text;
    };
    QString m_name;
    bool m_valid = false;
    std::vector<Argument> m_arguments;
};

// Raised by the page-editor reader for a request it cannot read.
class FlashRequestError : public LeaflineError {
public:
    using LeaflineError::LeaflineError;
};

class TFlashParamParser {
public:
    enum class Variant {
        // Only text-only arguments are taken; empty and nested ones are skipped, so later
        // arguments move up. A malformed request raises FlashRequestError.
        PageEditor,
        // Every argument holds its place ("" for an empty one). Errors never escape: a
        // request without invoke gives an empty function name, an argument with nested
        // content ends the walk and keeps what was read before it.
        DesignWindow,
    };

    TFlashParamParser(const QString& request, Variant variant);

    const QString& GetFunctionName() const { return m_functionName; }
    const QStringList& Params() const { return m_params; }

private:
    void parse(const QString& request);

    Variant m_variant;
    QString m_functionName;
    QStringList m_params;
};

// Standard XML escaping: "&", "<" and ">" in text; also quotes in attribute values.
QString EscapeXmlText(const QString& text);
QString EscapeXmlAttribute(const QString& value);

// The design window ignores every request that mentions "function(" anywhere.
bool IsIgnoredDesignRequest(const QString& request);

} // namespace leafline
