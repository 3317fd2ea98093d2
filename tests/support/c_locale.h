// The C library's reading of numbers and blanks in the C locale, whatever
// locale the program is in: the references' own reader.
#ifndef TARNSPLIT_TESTS_SUPPORT_C_LOCALE_H
#define TARNSPLIT_TESTS_SUPPORT_C_LOCALE_H

#include <cstdlib>
#include <ctype.h>
#include <locale.h>

namespace reference {

#ifdef _WIN32
// Windows has no locale_t: the test programs there never leave the C
// locale, in which MinGW-w64's own strtod (correctly rounded, unlike
// msvcrt's) reads. Where it reads nothing ("--5") it may give -0, where
// glibc and the standard give 0.
inline int cIsSpace(int c) { return isspace(c); }
inline double cStrtod(const char* text, char** end) {
    char* stop = nullptr;
    const double value = __mingw_strtod(text, &stop);
    if (end != nullptr) *end = stop;
    return stop == text ? 0.0 : value;
}
#else
inline locale_t cLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return c;
}
inline int cIsSpace(int c) { return isspace_l(c, cLocale()); }
inline double cStrtod(const char* text, char** end) { return strtod_l(text, end, cLocale()); }
#endif

}  // namespace reference

#endif
