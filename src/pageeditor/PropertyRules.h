#pragma once
// The rules behind the page editor's property panels that need no window: the values a panel
// shows for an element, the appliers that copy a panel's values back into the element, the
// text panel's case and spacing menus, and the shortening of label texts.
//
// A panel reads its values with the ...ValuesOf function of its kind and writes them with
// the matching Apply... function; the editor window takes the undo snapshots around it.
#include <QColor>
#include <QString>

#include <array>
#include <functional>

namespace leafline {

class TBaseElem;
class Tarea;
class Timg;
class Tpage;
class Ttxt;

// ---- text ---------------------------------------------------------------------------------

// The case menu of the text panel.
enum class TextCase {
    Sentences, // the first letter of the text and of every line upper case, all other A-Z lower case
    Words,     // the same, a blank also starting a word
    Upper,     // every a-z upper case
    Lower,     // every A-Z lower case
    Toggle,    // A-Z and a-z swapped
};
// Only ASCII letters change; every other character stays as it is.
QString ChangeCase(const QString& text, TextCase mode);

// The entries of the spacing menu ("Compact", "Dense", "Regular", "Sparse", "Loose") and
// their values; the menu's last entry asks for any other value.
inline constexpr std::array<int, 5> SpacingValues{-5, -2, 0, 2, 10};
inline constexpr int SpacingMinimum = -5;
// The entry of the menu that value selects, -1 when it is none of them.
int SpacingEntry(int value);

// The size field: digits only, an emptied field reads "12".
QString SizeFieldText(const QString& typed);
inline constexpr std::array<int, 19> FontSizes{12, 14, 16, 18, 20, 22, 24, 28, 32, 36,
                                               40, 44, 48, 56, 64, 72, 80, 90, 100};

// The four alignment buttons: 0 left, 1 centre, 2 right, 3 justify. Any value that is none
// of "left", "center", "right" selects justify.
int AlignButton(const QString& align);
QString AlignValue(int button);

// What the text panel shows and writes.
struct TextValues {
    QString font;
    int size = 12;
    quint32 color = 0; // 0xRRGGBB
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QString align;
    bool selectable = false;
    int leading = 0;
    int letterspacing = 0;
    QString content;
};
TextValues TextValuesOf(const Ttxt& text);
void ApplyTextValues(Ttxt& text, const TextValues& values);

// The entrance and leave effects' names joined by "," (an effect named "None" counts as
// none); empty when the text has neither.
QString EffectLabelText(const Ttxt& text);

// ---- common to every element ------------------------------------------------------------

struct CommonValues {
    QString caption;
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};
// Position fields take -5000 .. 5000, size fields 0 .. 5000; all are rounded.
inline constexpr int PositionLimit = 5000;
CommonValues CommonValuesOf(const TBaseElem& element);
void ApplyCommonValues(TBaseElem& element, const CommonValues& values);

// The "Alpha" sliders (0 .. 100) of the picture and SWF panels.
int AlphaPosition(double alpha);
double AlphaOfPosition(int position);

struct ImageValues {
    bool keepAspect = false;
    int alphaPosition = 100;
};
ImageValues ImageValuesOf(const Timg& image);
void ApplyImageValues(Timg& image, const ImageValues& values);
// The picture's current mask style: srcorg, else mask.
QString ImageStyleOf(const Timg& image);

struct ShapeValues {
    quint32 color = 0;
    double alpha = 1;
    quint32 borderColor = 0;
    double borderAlpha = 1;
    int borderSide = 0;
};
ShapeValues ShapeValuesOf(const Tarea& shape);
void ApplyShapeValues(Tarea& shape, const ShapeValues& values);

// ---- colours ------------------------------------------------------------------------------

// Colours are stored as 0xRRGGBB; the pickers work with QColor.
QColor PickerOfRgb(quint32 rgb);
quint32 RgbOfPicker(const QColor& color);

// ---- the page ---------------------------------------------------------------------------

// The page's bgcolor holds the colour in its low 24 bits and the opacity in its top byte
// (0 transparent .. 255 opaque), as the design settings write it and the player draws it.
// The panel's "Opacity" slider runs 0 .. 100.
int PageOpacity(qint64 bgcolor);
qint64 PageBackground(quint32 rgb, int opacity);

// The nine fixed values of the page picture's "Position" drop-down, in its order.
inline constexpr std::array<const char*, 9> PagePositions{"left top",   "left middle",   "left bottom",
                                                          "center top", "center middle", "center bottom",
                                                          "right top",  "right middle",  "right bottom"};
// The entry of a stored position; 0 (the first) for any other value.
int PagePositionEntry(const QString& position);

struct PageValues {
    quint32 color = 0xCCCCCC;
    int opacity = 100;
    int positionEntry = 0;
    bool landscape = false;
    bool stiff = false;
    int foldPosition = 50;   // 0 .. 100
    int shadowPosition = 25; // 0 .. 100
};
// The page and its page picture (element 0, when there is one).
PageValues PageValuesOf(const Tpage& page);
// Turning the page landscape doubles the page picture's width, turning it portrait halves it.
void ApplyPageValues(Tpage& page, const PageValues& values);

// ---- labels -------------------------------------------------------------------------------

// The text shown in a label of width available: the text itself when it fits, else its
// longest prefix that fits with "..." appended (found by halving). width measures a text.
QString FitLabelText(const QString& text, int available, const std::function<int(const QString&)>& width);

// The caption of a click action's kind (0 .. 10) in the panels' action label, in English;
// the panels translate it.
QString ActionKindCaption(int actionid);

} // namespace leafline
