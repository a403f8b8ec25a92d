#pragma once
// Where an installed book language and its flag are found: the user's own langs/ and flags/
// below UserDataDir lie over AppDir's (the installation folder is never written), and a
// user's copy wins over the shipped one.
#include <QString>

namespace leafline::paths {

QString userLangs(); // UserDataDir + "langs/"
QString userFlags(); // UserDataDir + "flags/"

// An installed book language's folder (trailing "/"): the user's copy when there is one,
// else AppDir's. Empty when the code is installed in neither or is not a plain name.
QString languageFolder(const QString& code);
// The flag picture of a book language: the user's, else AppDir's, else AppDir's
// flags/none.png.
QString flagPicture(const QString& code);

} // namespace leafline::paths
