#pragma once

#include <QTranslator>

// The toolkit's own texts in the program's language: the buttons of message boxes, the
// text area's context menu, the save dialog. The toolkit ships them for German; without
// its translation files they stay English.
class ToolkitTexts
{
public:
    void follow(qint16 language);

private:
    QTranslator m_german;
    bool m_installed = false;
};
