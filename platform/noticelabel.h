#pragma once

#include <QString>

class QLabel;
class QWidget;

// A label whose text a screen reader says as it changes, wherever the keyboard is: news
// about what the keyboard does (how many notes a search leaves), not a name. The toolkit
// tells a screen reader of a changed text or description with no text to speak; a
// notification that shows again is spoken.
QLabel *noticeLabel(QWidget *parent);
// Sets the text, shown while there is one, and has it said.
void tellNotice(QLabel *label, const QString &text);
