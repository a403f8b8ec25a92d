/*
 * Looks up toolbar buttons by name in a loaded configuration and writes a changed visibility back
 * to its file.
 */
#include "model/ButtonConfig.h"

#include "foundation/Errors.h"

#include <QDir>
#include <QFile>

namespace leafline {

Tbuttoncfg* Tbuttoncfgs::FindButton(const QString& name) const
{
    for (int i = 0; i < Count(); ++i) {
        // Items that are not buttons come back null and are skipped.
        if (Tbuttoncfg* button = TryItemAs<Tbuttoncfg>(i); button && button->name() == name)
            return button;
    }
    return nullptr;
}

QString SetToolbarButtonVisible(const QString& file, const QString& name, bool visible)
{
    Tbuttoncfgs config;
    config.LoadFromFile(file);
    if (Tbuttoncfg* button = config.FindButton(name))
        button->visible = visible;
    config.SaveToFile(file);
    // The text is read back from disk, so the caller gets exactly what was saved, not a second
    // rendering.
    QFile written(file);
    if (!written.open(QIODevice::ReadOnly))
        throw LeaflineError(
            QStringLiteral("Cannot open file \"%1\". %2").arg(QDir::toNativeSeparators(file), written.errorString()));
    return QString::fromUtf8(written.readAll());
}

} // namespace leafline
