/*
 * Wraps QCommandLineParser and finds the argument at fault as the user typed it. parse keeps the
 * raw arguments; unknownOption and optionWithoutValue then compare them with the parser's findings
 * and with the value-taking names that addOption collects. Options must therefore be added before
 * parse is called.
 */
#include "foundation/CommandLine.h"

namespace leafline {

namespace {

// "--name=value" -> "name"; "-f" -> "f"; "" for what is not an option.
QString optionName(const QString& argument)
{
    if (argument.size() < 2 || !argument.startsWith(u'-') || argument == QLatin1String("--"))
        return QString();
    return argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1).section(u'=', 0, 0);
}

} // namespace

CommandLine::CommandLine()
    : m_help(QStringList{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help and exit."))
{
    m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    m_parser.addOption(m_help);
}

void CommandLine::addOption(const QCommandLineOption& option)
{
    m_parser.addOption(option);
    if (!option.valueName().isEmpty())
        for (const QString& name : option.names())
            m_valueNames.insert(name);
}

void CommandLine::stopAtFirstArgument()
{
    m_parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
}

bool CommandLine::parse(const QStringList& arguments)
{
    m_arguments = arguments;
    // The parser takes the first entry for the program's name and skips it, so without this
    // placeholder the first real argument would be lost.
    m_parsed = m_parser.parse(QStringList{QStringLiteral("program")} + arguments);
    return m_parsed;
}

QString CommandLine::unknownOption() const
{
    const QStringList unknown = m_parser.unknownOptionNames();
    if (unknown.isEmpty())
        return QString();
    for (const QString& argument : m_arguments) {
        // What follows "--" is not an option, even if it looks like the unknown one.
        if (argument == QLatin1String("--"))
            break;
        const QString name = optionName(argument);
        if (!name.isEmpty() && name == unknown.first())
            return argument.section(u'=', 0, 0);
    }
    // No argument matched the reported name, so the dashes are rebuilt from its length: "x" gives
    // "-x", "colour" gives "--colour".
    return (unknown.first().size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + unknown.first();
}

QString CommandLine::optionWithoutValue() const
{
    if (m_parsed || m_arguments.isEmpty())
        return QString();
    const QString& last = m_arguments.last();
    const QString name = optionName(last);
    // An "=" counts as a value even with nothing after it, and once "--" occurs the last argument
    // cannot be an option.
    if (name.isEmpty() || last.contains(u'=') || !m_valueNames.contains(name) ||
        m_arguments.contains(QLatin1String("--")))
        return QString();
    return last;
}

bool CommandLine::lacksValue(const QCommandLineOption& option) const
{
    const QString written = optionWithoutValue();
    return !written.isEmpty() && option.names().contains(optionName(written));
}

} // namespace leafline
