#pragma once

class QComboBox;
class QLineEdit;

namespace mdlMain {

// Makes `box` take what every per cent box takes: typed, the digits and one
// decimal point (the keys of the entry grid's figure cells; the moving and
// editing keys, Enter and the shortcuts stay the window's); pasted or
// dropped, a text by the same rule, or it is refused in words and the box
// keeps its text.  The box's text is then read with PercentFigure and
// refused unless it is a per cent from none to 100 (CheckPercentText,
// core/PostedFigures.h) before it is saved or applied.
void MakePercentBox(QLineEdit* box);
// The same for the box of an editable list of per cents, which has the
// focus and hands its keys on to its box past the box's own filters.
void MakePercentBox(QComboBox* list);

}  // namespace mdlMain
