#pragma once

namespace leafline {

// What the design preview tells the window around it. The main window implements it.
class IDesignHost {
public:
    virtual ~IDesignHost() = default;
    // The player has loaded the book ("de_complete"): the panels that depend on it may
    // be enabled again.
    virtual void DesignMovieCompleted() = 0;
    // The player is closing ("de_quit"). Nothing needs to happen by default.
    virtual void DesignMovieQuit() { }
};

} // namespace leafline
