#pragma once
// The movie host: the control that shows one movie (the design player, the page-editing
// movie, a preview) and carries invoke requests between it and the program.
//
// Subclasses supply the actual player (a web engine page, or a scripted fake in tests).
// This base keeps the state every host shares: the movie path, the properties, the
// events, and the rules that decide which mouse and key input reaches the movie.
#include "foundation/Errors.h"

#include <QPoint>
#include <QString>
#include <Qt>
#include <functional>

namespace leafline {

// Raised by CallFunction when the movie could not answer: no movie, the runtime is not
// ready, the function failed, or the time limit ran out.
class FlashCallError : public LeaflineError {
public:
    using LeaflineError::LeaflineError;
};

// Input that reaches the host, in the order the host checks it.
enum class FlashInput {
    KeyDown,
    MouseMove,
    LeftButtonDown,
    LeftButtonUp,
    LeftButtonDoubleClick,
    RightButtonDown,
    RightButtonUp,
    RightButtonDoubleClick,
    MiddleButtonDown,
    MiddleButtonUp,
    MouseWheel,
    MouseEnter,
    MouseLeave,
    Other,
};

class TShockwaveFlashEx {
public:
    // The movie name that names no file: writing it unloads the current movie.
    static QString NoMovie() { return QStringLiteral("None.swf"); }

    TShockwaveFlashEx() = default;
    virtual ~TShockwaveFlashEx() = default;
    TShockwaveFlashEx(const TShockwaveFlashEx&) = delete;
    TShockwaveFlashEx& operator=(const TShockwaveFlashEx&) = delete;

    // The path of the loaded movie ("None.swf" or empty when none).
    QString Movie() const { return m_movie; }
    // Loads the movie at path; a path that names no existing file ("None.swf") unloads.
    // Writing the same path again reloads.
    void SetMovie(const QString& path);
    // Loads the current movie again: "None.swf" first, then the path it had.
    void Reload();
    // True when a real movie is loaded (not "None.swf", not empty).
    bool HasMovie() const;

    // Runs the named movie function of the request and returns the movie's answer.
    // Synchronous for the caller; events the movie raises meanwhile are delivered.
    // Throws FlashCallError on failure.
    virtual QString CallFunction(const QString& request) = 0;

    // Whether the player's own context menu is enabled.
    bool Menu() const { return m_menu; }
    void SetMenu(bool enabled) { m_menu = enabled; }
    // Background colour of the movie's stage, in the screen's blue-green-red order.
    quint32 BackgroundColor() const { return m_backgroundColor; }
    void SetBackgroundColor(quint32 color);
    // While set, button presses and releases do not reach the movie.
    bool LockMouseClick() const { return m_lockMouseClick; }
    void SetLockMouseClick(bool lock) { m_lockMouseClick = lock; }

    // Events. OnFlashCall gets every call the movie makes (an invoke request); the movie
    // always receives an empty answer.
    std::function<void(const QString& request)> OnFlashCall;
    std::function<void(Qt::KeyboardModifiers, int x, int y)> OnMouseDown;
    std::function<void(Qt::KeyboardModifiers, int x, int y)> OnMouseUp;
    std::function<void(Qt::KeyboardModifiers, int x, int y)> OnMouseMove;
    std::function<void()> OnClick;
    std::function<void()> OnMouseEnter;
    std::function<void()> OnMouseLeave;
    std::function<void(int key, Qt::KeyboardModifiers)> OnKeyDown;

    // Runs the input rules for one piece of input: fires the events and returns true
    // when the input must be kept from the movie. position is in host coordinates; key
    // is used for KeyDown only.
    bool HandleInput(FlashInput input, Qt::KeyboardModifiers modifiers = Qt::NoModifier, QPoint position = {},
                     int key = 0);

protected:
    // Delivers a request from the movie to OnFlashCall. A handler that throws is caught
    // here and logged, so that a bad request never reaches the player.
    void DeliverFlashCall(const QString& request);

    // A subclass loads (or, for an empty path, unloads) its player here.
    virtual void LoadMovie(const QString& path) = 0;
    virtual void ApplyBackgroundColor(quint32 /*color*/) { }
    // Popup menu for the right button; the base has none.
    virtual bool HasPopupMenu() const { return false; }
    virtual void ShowPopupMenu(QPoint /*position*/) { }

private:
    QString m_movie;
    bool m_menu = true; // the player's own menu is on unless a window turns it off
    bool m_lockMouseClick = false;
    bool m_pressed = false;
    quint32 m_backgroundColor = 0xFFFFFF;
};

} // namespace leafline
