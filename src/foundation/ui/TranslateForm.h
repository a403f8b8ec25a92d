#pragma once
// Applies a window's section of the language file to its controls, matched by object name,
// and harvests a window's texts into a language file.
//
// A control's "caption" is its visible text (button and label text, group box and menu
// title, tab caption, window title); its "hint" is its tool tip. Unnamed widgets between
// named ones (layout containers, Qt's own internals) are looked through.
#include <QDomElement>
#include <QString>

class QWidget;

namespace leafline {

// The name a window is filed under in the language file: its class name without namespace.
QString WindowClassName(const QWidget* window);

// Applies section to window. Controls without a matching element keep their texts.
void ApplyFormSection(QWidget* window, const QDomElement& section);
// Looks the window's section up in the process-wide language and applies it.
void TranslateForm(QWidget* window);
// Adds the window's section with its captions and hints to file (created when missing)
// when the file has none yet, and saves it. Failures to save are ignored.
void HarvestForm(const QString& file, QWidget* window);

} // namespace leafline
