#pragma once
#include <QString>
#include <stdexcept>

namespace leafline {

// The one exception type of the program: carries a user-readable message.
class LeaflineError : public std::runtime_error {
public:
    explicit LeaflineError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) { }
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// Raised when a text does not hold the number it should.
inline LeaflineError invalidIntegerError(const QString& text)
{
    return LeaflineError(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

} // namespace leafline
