/*
 * Implements the part of a movie host that needs no player. Path changes end in LoadMovie, movie
 * requests go out through OnFlashCall, and HandleInput fires events before it decides whether the
 * movie may see the input. Callbacks are optional, so each is tested before use.
 */
#include "flash/ShockwaveFlashEx.h"

#include "foundation/QelLog.h"

#include <QFileInfo>
#include <exception>

namespace leafline {

bool TShockwaveFlashEx::HasMovie() const
{
    // The disk is checked on each call, so the answer turns false if the file disappears after
    // loading.
    return !m_movie.isEmpty() && m_movie != NoMovie() && QFileInfo(m_movie).isFile();
}

void TShockwaveFlashEx::SetMovie(const QString& path)
{
    // Stored first because HasMovie() reads it; a path without a file is still kept and returned
    // by Movie().
    m_movie = path;
    LoadMovie(HasMovie() ? QFileInfo(path).absoluteFilePath() : QString());
}

void TShockwaveFlashEx::Reload()
{
    // The path is saved because the unload overwrites m_movie.
    const QString path = Movie();
    SetMovie(NoMovie());
    SetMovie(path);
}

void TShockwaveFlashEx::SetBackgroundColor(quint32 color)
{
    m_backgroundColor = color;
    ApplyBackgroundColor(color);
}

void TShockwaveFlashEx::DeliverFlashCall(const QString& request)
{
    if (!OnFlashCall)
        return;
    try {
        OnFlashCall(request);
    } catch (const LeaflineError& e) {
        LogMessage(QStringLiteral("[Movie call]: Error: ") + e.message());
    } catch (const std::exception& e) {
        LogMessage(QStringLiteral("[Movie call]: Error: ") + QString::fromLocal8Bit(e.what()));
    }
}

bool TShockwaveFlashEx::HandleInput(FlashInput input, Qt::KeyboardModifiers modifiers, QPoint position, int key)
{
    switch (input) {
    case FlashInput::KeyDown:
        if (OnKeyDown)
            OnKeyDown(key, modifiers);
        return false;
    case FlashInput::MouseEnter:
        if (OnMouseEnter)
            OnMouseEnter();
        return false;
    case FlashInput::MouseLeave:
        if (OnMouseLeave)
            OnMouseLeave();
        return false;
    case FlashInput::Other:
        return false;
    case FlashInput::MouseMove:
        if (OnMouseMove)
            OnMouseMove(modifiers, position.x(), position.y());
        break;
    case FlashInput::LeftButtonDown:
        if (OnMouseDown)
            OnMouseDown(modifiers, position.x(), position.y());
        m_pressed = true;
        break;
    case FlashInput::RightButtonDown:
        m_pressed = true;
        break;
    case FlashInput::LeftButtonUp:
        if (OnMouseUp)
            OnMouseUp(modifiers, position.x(), position.y());
        if (m_pressed && OnClick)
            OnClick();
        // Cleared after OnClick, so a release without a new press gives no second click.
        m_pressed = false;
        break;
    case FlashInput::RightButtonUp:
        if (HasPopupMenu() && m_pressed) {
            // Reset before the menu opens, so the press is already used up while ShowPopupMenu
            // runs.
            m_pressed = false;
            ShowPopupMenu(position);
        }
        break;
    case FlashInput::LeftButtonDoubleClick:
    case FlashInput::RightButtonDoubleClick:
    case FlashInput::MiddleButtonDown:
    case FlashInput::MiddleButtonUp:
    case FlashInput::MouseWheel:
        break;
    }

    // With the player's menu off, the right press is withheld, but m_pressed is already set, so
    // the release can still open the popup menu.
    if (input == FlashInput::RightButtonDown && !m_menu)
        return true;
    // The lock affects only what the movie receives; the events above have already fired.
    if (m_lockMouseClick) {
        switch (input) {
        case FlashInput::LeftButtonDown:
        case FlashInput::LeftButtonUp:
        case FlashInput::LeftButtonDoubleClick:
        case FlashInput::RightButtonUp:
            return true;
        default:
            break;
        }
    }
    return false;
}

} // namespace leafline
