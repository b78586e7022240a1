// The module has no converter of encodings: the browser's TextDecoder turns
// every input into UTF-8 before it comes here (decode.mjs), so the C
// library's iconv, with its tables of every encoding it knows (more than
// half of the module's weight), is left out by defining its three entry
// points here. A name that still reaches one is an encoding unknown here.
#include <iconv.h>

#include <cerrno>
#include <cstddef>

extern "C" {

iconv_t iconv_open(const char*, const char*) {
    errno = EINVAL;
    return reinterpret_cast<iconv_t>(-1);
}

size_t iconv(iconv_t, char**, size_t*, char**, size_t*) {
    errno = EBADF;
    return static_cast<size_t>(-1);
}

int iconv_close(iconv_t) { return 0; }

}  // extern "C"
