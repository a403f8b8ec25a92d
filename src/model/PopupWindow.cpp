/*
 * Keeps the window's file: an existing one replaces the values in memory.
 */
#include "model/PopupWindow.h"

#include <QFileInfo>

namespace leafline {

void TQwindow::LoadOrCreate(const QString& path)
{
    if (QFileInfo::exists(path))
        LoadFromFile(path);
    else
        SaveToFile(path);
}

} // namespace leafline
