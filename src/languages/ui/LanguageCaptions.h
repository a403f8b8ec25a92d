#pragma once
// Texts of the language windows that are not captions of their own controls: the columns of
// the lists and the group captions of the language files, from the interface language.
#include "foundation/UILang.h"

#include <QStringList>

namespace leafline {

enum class LanguageColumn {
    Language = 0,
    Filename = 1,
    Name = 2,
    Text = 3,
};

// Entry index of the comma-separated constant key, or fallback when it is missing.
inline QString LanguageCaption(const char* key, int index, const QString& fallback)
{
    const QString text = GetConstText(QLatin1String(key)).split(u',').value(index).trimmed();
    return text.isEmpty() ? fallback : text;
}

inline QString LanguageColumnCaption(LanguageColumn column)
{
    static const char* const fallback[] = {"Language", "Filename", "Name", "Text"};
    const int index = static_cast<int>(column);
    return LanguageCaption("CONST_LANG_COLUMNS", index, QLatin1String(fallback[index]));
}

} // namespace leafline
