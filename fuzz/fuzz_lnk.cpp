// The shortcut reader: a damaged file raises an error, nothing else.
#include "platform/Error.h"
#include "platform/Lnk.h"
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        platform::parseShellLink(bytes, QStringLiteral("C:\\Links\\"));
    } catch (const platform::Error&) {
    }
    return 0;
}
