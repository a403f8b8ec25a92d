/*
 * Translates between an element's stored effect, which holds names and numbers, and the dialog's
 * choice, which holds positions in the catalogue. ChoiceOf looks the positions up,
 * StoreEffectChoice writes the values found at them back, and the Differ functions tell whether
 * two states are unequal. The positions have meaning only together with the list they were looked
 * up in, so both directions must be given the same one.
 */
#include "pageeditor/TextEffectRules.h"
#include "foundation/Errors.h"
#include "foundation/QelLog.h"
#include "model/BookProj.h"
#include "model/TextEffects.h"

#include <QFileInfo>

#include <cmath>

namespace leafline {

std::unique_ptr<TQtexteffect> LoadTextEffectCatalogue(const QString& path)
{
    auto catalogue = std::make_unique<TQtexteffect>();
    if (!QFileInfo::exists(path)) {
        LogMessage(QStringLiteral("[Text effects]: the effect catalogue %1 is missing").arg(path));
        return catalogue;
    }
    try {
        catalogue->LoadFromFile(path);
    } catch (const LeaflineError& e) {
        LogMessage(QStringLiteral("[Text effects]: ") + e.message());
        // A load that failed midway may have filled part of the catalogue, so a fresh empty one
        // replaces it.
        catalogue = std::make_unique<TQtexteffect>();
    }
    return catalogue;
}

int EffectPosition(const TQeffects& list, const QString& funname)
{
    for (int i = 0; i < list.Count(); ++i) {
        if (list.Effect(i)->funname() == funname)
            return i;
    }
    return 0;
}

int SpeedPosition(const TQeffect* effect, double speed)
{
    if (!effect)
        return 0;
    for (int i = 0; i < effect->Count(); ++i) {
        // Exact comparison of doubles suits values that StoreSpeedItem copied from the catalogue;
        // a speed that differs in the last digit falls back to position 0.
        if (effect->SpeedItem(i)->speed() == speed)
            return i;
    }
    return 0;
}

EffectChoice ChoiceOf(const Teffenter& target, const TQeffects& list)
{
    EffectChoice choice;
    choice.effect = EffectPosition(list, target.funname());
    // EffectPosition answers 0 for an empty list too, so the position is checked before it is
    // used.
    const TQeffect* effect = choice.effect < list.Count() ? list.Effect(choice.effect) : nullptr;
    choice.speed = SpeedPosition(effect, target.speed());
    choice.delay = target.delay();
    choice.loop = target.loop();
    choice.loopdelay = target.loopdelay();
    choice.rollback = target.rollback();
    return choice;
}

void StoreSpeedItem(Teffenter& target, const TQeffects& list, int effect, int speed)
{
    const TQeffect* chosen = effect >= 0 && effect < list.Count() ? list.Effect(effect) : nullptr;
    if (!chosen || speed < 0 || speed >= chosen->Count())
        return;
    // Speed and stagger come from the same item and are stored together, as SpeedPosition later
    // finds the item by its speed alone.
    target.speed = chosen->SpeedItem(speed)->speed();
    target.stagger = chosen->SpeedItem(speed)->stagger();
}

void StoreEffectChoice(Teffenter& target, const TQeffects& list, const EffectChoice& choice)
{
    if (choice.effect >= 0 && choice.effect < list.Count()) {
        const TQeffect* chosen = list.Effect(choice.effect);
        target.funname = chosen->funname();
        target.value = chosen->value();
    }
    target.delay = choice.delay;
    // Halves round away from zero: 2.5 is stored as 3, and -1 stays -1.
    target.loop = int(std::lround(choice.loop));
    target.loopdelay = choice.loopdelay;
    target.rollback = choice.rollback;
    StoreSpeedItem(target, list, choice.effect, choice.speed);
}

void CopyEffect(Teffenter& target, const Teffenter& source)
{
    target.value = source.value();
    target.funname = source.funname();
    target.delay = source.delay();
    target.loop = source.loop();
    target.rollback = source.rollback();
    target.loopdelay = source.loopdelay();
    target.speed = source.speed();
    target.stagger = source.stagger();
}

void CopyTextEffects(Ttxt& target, const Ttxt& source)
{
    // The values are copied into the effect objects target already has; the pointers stay, so the
    // two texts share nothing afterwards.
    CopyEffect(*target.effenter, *source.effenter);
    CopyEffect(*target.effleave, *source.effleave);
}

bool EffectDiffers(const Teffenter& a, const Teffenter& b)
{
    if (a.funname() != b.funname())
        return true;
    // The names are equal at this point, so testing one is enough: leftover timings of an absent
    // effect make no difference.
    if (a.funname().compare(QLatin1String("None"), Qt::CaseInsensitive) == 0)
        return false;
    return a.delay() != b.delay() || a.loop() != b.loop() || a.rollback() != b.rollback() ||
           a.loopdelay() != b.loopdelay() || a.speed() != b.speed() || a.stagger() != b.stagger();
}

bool TextEffectsDiffer(const Ttxt& a, const Ttxt& b)
{
    return EffectDiffers(*a.effenter, *b.effenter) || EffectDiffers(*a.effleave, *b.effleave);
}

} // namespace leafline
