#include "FuzzInit.h"
#include <new>
#include "imaging/Decoders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        const imaging::Bytes b(data, size);
        imaging::detail::decodePcx(b);
    } catch (const std::bad_alloc&) {
        // out of memory is a load failure, not a fault
    }
    return 0;
}
