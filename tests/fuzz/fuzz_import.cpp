// Any bytes as another program's store: each reader takes them without a fault, and every
// note it gives fits a note of this program, in the palette's colours.
#include "core/import/knotesmail.h"
#include "core/import/peers.h"

#include <QDir>
#include <QFile>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

void fail(const char *what)
{
    std::fputs(what, stderr);
    std::abort();
}

void check(const Imported &imported)
{
    if (imported.refused && !imported.notes.isEmpty())
        fail("a refused store gave notes\n");
    for (const ImportedNote &note : imported.notes) {
        if (note.record.text.size() > ImportRules::noteLength)
            fail("a note longer than a note holds\n");
        for (const std::optional<qint16> &color : {note.record.backcolor, note.record.forecolor})
            if (color && (*color < 0 || *color >= paletteSize))
                fail("a colour outside the palette\n");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const std::optional<NoteMail> mail = readNoteMail(bytes); mail && mail->text.contains(QChar(0)))
        fail("a mail's text holds a NUL\n");
    richTextToPlain(QString::fromUtf8(bytes));

    // One file, written over for every input: the readers take paths.
    static const QString file = QDir::temp().filePath(QStringLiteral("quillos-fuzz-import-%1").arg(getpid()));
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size())
        fail("the input could not be written\n");
    out.close();
    for (Imported (*read)(const QString &) :
         {readKNotesCalendar, readMintSticky, readIndicatorStickynotes, readTextFiles})
        check(read(file));
    return 0;
}
