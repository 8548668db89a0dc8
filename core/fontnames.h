#pragma once

#include <QStringList>

// The font families as the user picks them: each family once, without the foundry the
// font system adds when several foundries offer one ("C059 [urw]"), sorted regardless of
// case.
QStringList pickableFamilies(const QStringList &families);
