/*
 * Completes the mobile nodes whose start values differ from their field defaults: it switches on
 * menu buttons, links the info button, and sets or resolves element names. The loops run in the
 * constructor bodies, when the button fields already exist.
 */
#include "model/MobileProj.h"

namespace leafline {

TMleftmenu::TMleftmenu(TBaseObj* parent) : TMnode(parent)
{
    for (TMbasebutton* button : {toc.get(), thumbs.get(), sns.get(), print.get(), setting.get(), about.get()})
        button->visible = true;
}

TMbottommenu::TMbottommenu(TBaseObj* parent) : TMnode(parent)
{
    for (TMbasebutton* button : {help.get(), info.get(), zoom.get(), autoflip.get(), search.get(), hightlight.get(),
                                 bookmark.get(), notes.get(), fullscreen.get(), sound.get(), back.get(), next.get()})
        button->visible = true;
    info->url = VendorProductPage();
}

TMsearchpage::TMsearchpage(TBaseObj* parent) : TMnode(parent) { ElementName = QStringLiteral("page"); }

const ClassInfo* TMeBook::ItemClassFor(QStringView elementName) const
{
    // The match ignores case, so "Page" also gives a search page; other names go to the base
    // class.
    if (elementName.compare(u"page", Qt::CaseInsensitive) == 0)
        return &TMsearchpage::staticClassInfo();
    return TBaseProj::ItemClassFor(elementName);
}

TMSpages::TMSpages(TBaseObj* parent) : TMnode(parent) { ElementName = QStringLiteral("soundpages"); }

} // namespace leafline
