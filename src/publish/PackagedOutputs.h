#pragma once
// The formats that carry the whole Flash edition in one file: the standalone SWF (the
// preloader with a stored ZIP of the book at its end), the executable and the screen saver
// (the Windows projector LlmPlayer.exe with title, icon and standalone SWF at its end), the
// Linux projector (LlmPlayer, the same layout) and the Mac application folder whose movie is
// that SWF.
#include <QString>

namespace leafline {

class HtmlPublication;
class TProject;

// Writes target + name + ".swf". Throws LeaflineError when it cannot be produced; false when
// a stop was noticed. The temporary book folder and archive are removed in every case.
bool ProduceStandaloneSwf(HtmlPublication& html, const QString& target, const QString& name);
enum class ProjectorKind {
    Windows,     // name + ".exe"
    ScreenSaver, // name + ".scr", the same Windows program
    Linux,       // name alone
};
// Writes the projector program of that kind with the book at its end. The book inside starts
// its slideshow at once and does not repeat it. The window title is the project's ExeTitle,
// or the name when that is empty.
bool ProduceProjector(HtmlPublication& html, TProject& project, const QString& target, const QString& name,
                      ProjectorKind kind);
// Writes target + name + ".app/": the installation's mac folder (whose Info.plist gets the
// title as above) with the standalone SWF as Contents/Resource/movie.swf and the runtime that
// opens it (index.html with this book's page size, js/, the preloader as book.swf) as
// Contents/Resources/runtime.zip.
bool ProduceMacApplication(HtmlPublication& html, TProject& project, const QString& target, const QString& name);

// The projector program of a kind (AppDir/LlmPlayer.exe, AppDir/LlmPlayer) and the icon the
// packaged formats use (AppDir/ico.ico).
QString ProjectorProgram(ProjectorKind kind);
QString ProjectorIcon();

} // namespace leafline
