// Any bytes at the store's path: the reader takes them without a fault, and what it writes
// of them reads back as the same values.
#include "core/inifile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const IniText read = parseIni(bytes);
    const IniText again = parseIni(serializeIni(read.file));
    if (!again.clean || !(again.file == read.file)) {
        std::fputs("the values written do not read back the same\n", stderr);
        std::abort();
    }
    return 0;
}
