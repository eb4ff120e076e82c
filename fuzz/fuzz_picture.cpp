// Detection and decoding of any file, as loadPicture sees it.
#include "FuzzInit.h"
#include "imaging/Picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    imaging::decodePicture(bytes);
    return 0;
}
