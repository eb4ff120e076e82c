/*
 * Feeds each input to both the BMP file and packed DIB decoders.
 */
#include "FuzzInit.h"
#include "imaging/Decoders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const imaging::Bytes b(data, size);
    imaging::detail::decodeBmpFile(b);
    imaging::detail::decodePackedDib(b);
    return 0;
}
