#pragma once
// How the programs of Leafline Maker read their arguments: QCommandLineParser with a word
// after a single dash read as a long option (-upw, -outlinexml; --name works as well), "--"
// ending the options, and -h or --help asking for the usage.
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QSet>
#include <QStringList>

namespace leafline {

class CommandLine {
public:
    CommandLine();

    void addOption(const QCommandLineOption& option);
    // Everything after the first argument that is not an option is left as it is (for a
    // program whose first argument names a command with options of its own).
    void stopAtFirstArgument();

    // Parses arguments (without the program's name). False when they cannot be used; then
    // errorText() says why, and unknownOption() or optionWithoutValue() name the culprit.
    // The options that were recognised are set even then (so that -h is seen).
    bool parse(const QStringList& arguments);

    bool helpRequested() const { return m_parser.isSet(m_help); }
    bool isSet(const QCommandLineOption& option) const { return m_parser.isSet(option); }
    // The last value given with option (empty when it is absent), or all of them.
    QString value(const QCommandLineOption& option) const { return m_parser.value(option); }
    QStringList values(const QCommandLineOption& option) const { return m_parser.values(option); }
    QStringList positionalArguments() const { return m_parser.positionalArguments(); }

    QString errorText() const { return m_parser.errorText(); }
    // The first unknown option as it was written ("-x", "--colour"), without a value given
    // with "="; empty when every option was known.
    QString unknownOption() const;
    // The last argument as written when it is an option that needs a value (which is missing
    // then); empty otherwise.
    QString optionWithoutValue() const;
    // Whether optionWithoutValue() is one of the names of option.
    bool lacksValue(const QCommandLineOption& option) const;

private:
    QCommandLineParser m_parser;
    QCommandLineOption m_help;
    QSet<QString> m_valueNames; // names of the options that take a value
    QStringList m_arguments;
    bool m_parsed = false;
};

} // namespace leafline
