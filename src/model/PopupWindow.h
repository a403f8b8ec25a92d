#pragma once
// The player's popup "about" window (files\data\about.xml). Its root element is the class
// name.
#include "model/BaseProj.h"
#include "model/BookProj.h"

namespace leafline {

class TQwindow : public TBaseProj {
    LEAFLINE_DOCUMENT_CLASS(TQwindow, TBaseProj)
public:
    static constexpr bool NoItems = true;

    Obj<Twincontents> wincontents{this, "wincontents"}; // the window's text
    Int height{this, "height", 300};
    Int width{this, "width", 400};
    Str title{this, "title", QStringLiteral("About")};

    // Loads path when it exists; otherwise writes this window's values there at once.
    void LoadOrCreate(const QString& path);
};

} // namespace leafline
