// A tap on a page, anywhere but on a text field, ends typing: the text field that holds the
// keyboard focus lets it go, as a phone closes its keyboard when one taps beside the field.
#pragma once

class QWidget;

// Whether `widget` is a text field or a part of one (the line of a spin box, the viewport of a
// text editor).
bool isTextField(const QWidget* widget);

// From now on, a mouse press or touch anywhere in `page` that does not land on a text field takes
// the focus away from the text field of `page` that holds it. Ends with `page`.
void releaseTextFocusOnTap(QWidget* page);
