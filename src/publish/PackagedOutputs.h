#pragma once
// The formats that carry the whole Flash edition in one file: the standalone SWF (the
// preloader with a stored ZIP of the book at its end), the executable and the screen saver
// (the projector LlmPlayer with title, icon and standalone SWF at its end) and the Mac
// application folder whose movie is that SWF.
#include <QString>

namespace leafline {

class HtmlPublication;
class TProject;

// Writes target + name + ".swf". Throws LeaflineError when it cannot be produced; false when
// a stop was noticed. The temporary book folder and archive are removed in every case.
bool ProduceStandaloneSwf(HtmlPublication& html, const QString& target, const QString& name);
// Writes target + name + ".exe" (or ".scr" for the screen saver). The book inside starts its
// slideshow at once and does not repeat it. The window title is the project's ExeTitle, or
// the name when that is empty.
bool ProduceProjector(HtmlPublication& html, TProject& project, const QString& target, const QString& name,
                      bool screenSaver);
// Writes target + name + ".app/": the installation's mac folder with the standalone SWF as
// Contents/Resource/movie.swf.
bool ProduceMacApplication(HtmlPublication& html, const QString& target, const QString& name);

// The projector program and the icon the packaged formats use (AppDir/LlmPlayer,
// AppDir/ico.ico).
QString ProjectorProgram();
QString ProjectorIcon();

} // namespace leafline
