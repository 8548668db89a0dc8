#pragma once

#include <QString>

// The numbered texts of the user interface (resources/strings.tsv). Every text has one id
// for its English and another for its German version. An id the table lacks gives an empty
// text and a warning in the logging category "quillos.texts.missing".
QString LoadText(quint16 id);

// The German text when the language is 1, the English one for any other value.
QString pickText(qint16 language, quint16 englishId, quint16 germanId);
