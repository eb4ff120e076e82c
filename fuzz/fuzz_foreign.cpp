// Pictures other programs hand over (the clipboard's file data), PNG included.
#include "FuzzInit.h"
#include <new>
#include "imaging/Picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
        imaging::decodeForeignPicture(bytes);
    } catch (const std::bad_alloc&) {
        // out of memory is a load failure, not a fault
    }
    return 0;
}
