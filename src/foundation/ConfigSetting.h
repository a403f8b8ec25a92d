#pragma once
// Settings of config.cfg that only one window uses, read by their element name (the
// settings object keeps the ones the whole program uses).
#include <QString>

namespace leafline {

// The text of the setting key as last written (TConfig::WriteSetting); empty when config.cfg
// has none.
QString ReadSetting(const QString& key);

} // namespace leafline
