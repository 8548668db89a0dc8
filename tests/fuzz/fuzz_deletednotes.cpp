// Any bytes at the bin's path: the reader takes them without a fault, and the notes it reads,
// once written, read back the same from then on.
#include "core/deletednotes.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<std::vector<DeletedNoteEntry>> read = readDeletedNotes(bytes);
    if (!read)
        return 0;
    // What the file held may be finer than what is written (a time to the millisecond).
    const std::optional<std::vector<DeletedNoteEntry>> written = readDeletedNotes(deletedNotesText(*read));
    const std::optional<std::vector<DeletedNoteEntry>> again =
        written ? readDeletedNotes(deletedNotesText(*written)) : std::nullopt;
    if (!written || written->size() != read->size() || !again || *again != *written) {
        std::fputs("the notes written do not read back the same\n", stderr);
        std::abort();
    }
    return 0;
}
