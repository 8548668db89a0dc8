#pragma once

#include "core/import/importednote.h"
#include "core/language.h"
#include "core/questions.h"

#include <QString>

// What the import and the export tell, in the language they are shown in.

// One line for a store: which program, where, and how many notes it holds.
QString foundStoreLine(const QString &path, const Imported &read, Language language);
// What an import took from a store: the notes added, those imported before, the parts
// left out; or why the store was refused.
QString importedLine(const QString &path, const Imported &read, int added, int known, Language language);
// Why a store was refused, naming it.
QString refusalText(const QString &path, const Imported &read, Language language);

// The import's and the export's message boxes.
Question importDoneMessage(const QString &lines, Language language);
Question exportDoneMessage(const QString &folder, int written, const QStringList &failed, Language language);
// The first start's offer to bring in the notes of the stores found.
Question importOffer(const QString &lines, Language language);
