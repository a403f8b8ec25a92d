#pragma once
// Texts and addresses of the product that documents carry as defaults.
#include <QString>

namespace leafline {

// The short site name shown as the default title of a new book and its title font.
inline QString DefaultSiteName() { return QStringLiteral("Leafline Maker"); }
// The vendor addresses preset in the HTML5 edition's book information.
inline QString VendorProductPage() { return QStringLiteral("https://www.qelvar.example/leafline/"); }
inline QString VendorMailGateway() { return QStringLiteral("https://www.qelvar.example/leafline/mail"); }
inline QString VendorShortName() { return QStringLiteral("Qelvar"); }

} // namespace leafline
