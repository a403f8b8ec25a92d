#pragma once
// Music playlists: the book's background music and the sound lists of music elements.
#include "model/BaseProj.h"

namespace leafline {

class Tmusic : public TBaseObjList {
    LEAFLINE_DOCUMENT_CLASS(Tmusic, TBaseObjList)
public:
    Str name{this, "name", OmitWhenEmpty}; // title
    Str src{this, "src", OmitWhenEmpty};   // sound file
    Str lrc{this, "lrc", OmitWhenEmpty};   // lyrics file
};

class Tplaylist : public TBaseProj {
    LEAFLINE_DOCUMENT_CLASS(Tplaylist, TBaseProj)
public:
    static constexpr const char* RootElement = "playlist";

    Str skin{this, "skin"};
    Str miniskin{this, "miniskin"};
    Bool startmini{this, "startmini", false};
    Bool onlywhenactive{this, "onlywhenactive", false};
    Int playmode{this, "playmode", 1};
    Int loopmode{this, "loopmode", 1};

    Tmusic* AddMusic() { return AddNew<Tmusic>(); }
    Tmusic* Music(int index) const { return ItemAs<Tmusic>(index); }
};

} // namespace leafline
