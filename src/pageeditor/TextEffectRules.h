#pragma once
// The rules of the text-effect dialog that need no window: reading the effect catalogue,
// finding an element's effect and speed in it, storing a choice in an element's effect and
// telling whether the dialog changed the effects at all.
#include <QString>

#include <memory>

namespace leafline {

class TQeffect;
class TQeffects;
class TQtexteffect;
class Teffenter;
class Ttxt;

// The catalogue of the file at path; empty lists when the file is missing or unreadable
// (the reason is logged).
std::unique_ptr<TQtexteffect> LoadTextEffectCatalogue(const QString& path);

// The position of the first effect of list whose funname equals funname exactly; 0 (the
// first) when none does.
int EffectPosition(const TQeffects& list, const QString& funname);
// The position of the first speed item of effect whose speed equals speed; 0 when none
// does (or effect is nullptr).
int SpeedPosition(const TQeffect* effect, double speed);

// What one group of the dialog shows.
struct EffectChoice {
    int effect = 0; // position in the catalogue list
    int speed = 0;  // position in the speed drop-down ("Fast", "Normal", "Slow")
    double delay = 0;
    double loop = 0; // the "Repeat" field; stored rounded, -1 repeats without end
    double loopdelay = 0;
    bool rollback = false;
};
// The choice that shows target: its effect and speed found in list, its own numbers.
EffectChoice ChoiceOf(const Teffenter& target, const TQeffects& list);
// Stores choice in target: funname and value of the chosen effect, the speed item at the
// chosen position, delay, loop (rounded), loopdelay and rollback. Without a catalogue entry
// (or speed item) at the position the effect's name (or speed) stays as it is.
void StoreEffectChoice(Teffenter& target, const TQeffects& list, const EffectChoice& choice);
// Stores the speed item at position of the effect target names (the load rule).
void StoreSpeedItem(Teffenter& target, const TQeffects& list, int effect, int speed);

// Copies the effect's values (name, timing, speed) from one effect into another.
void CopyEffect(Teffenter& target, const Teffenter& source);
// Copies both effects of source into target.
void CopyTextEffects(Ttxt& target, const Ttxt& source);

// Whether two effects differ: their funnames differ (exactly), or they are equal, not
// "None" (ignoring case), and any of delay, loop, rollback, loopdelay, speed, stagger differs.
bool EffectDiffers(const Teffenter& a, const Teffenter& b);
// Whether the entrance or the leave effect of two texts differ.
bool TextEffectsDiffer(const Ttxt& a, const Ttxt& b);

} // namespace leafline
