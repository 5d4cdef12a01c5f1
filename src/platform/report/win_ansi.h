/*
 * Translates single characters between Unicode and Windows-1252 in both directions. Codes 0x20 to
 * 0x7E and 0xA0 to 0xFF are equal in both sets and pass straight through; only 0x80 to 0x9F needs
 * a mapping, kept as a switch one way and as a table the other. The two must agree entry by entry,
 * or text would change on a round trip. Zero means "no counterpart" in both functions.
 */
#pragma once

namespace platform::report {

// The Windows-1252 (WinAnsi) byte of a character, or 0 when the code page has
// none (controls included).
inline unsigned char winAnsiByte(char32_t c) {
    // U+0080 to U+009F are controls in Unicode, so they miss this range and end in the default
    // case as 0.
    if ((c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xFF)) return static_cast<unsigned char>(c);
    switch (c) {
        case 0x20AC:
            return 0x80;
        case 0x201A:
            return 0x82;
        case 0x0192:
            return 0x83;
        case 0x201E:
            return 0x84;
        case 0x2026:
            return 0x85;
        case 0x2020:
            return 0x86;
        case 0x2021:
            return 0x87;
        case 0x02C6:
            return 0x88;
        case 0x2030:
            return 0x89;
        case 0x0160:
            return 0x8A;
        case 0x2039:
            return 0x8B;
        case 0x0152:
            return 0x8C;
        case 0x017D:
            return 0x8E;
        case 0x2018:
            return 0x91;
        case 0x2019:
            return 0x92;
        case 0x201C:
            return 0x93;
        case 0x201D:
            return 0x94;
        case 0x2022:
            return 0x95;
        case 0x2013:
            return 0x96;
        case 0x2014:
            return 0x97;
        case 0x02DC:
            return 0x98;
        case 0x2122:
            return 0x99;
        case 0x0161:
            return 0x9A;
        case 0x203A:
            return 0x9B;
        case 0x0153:
            return 0x9C;
        case 0x017E:
            return 0x9E;
        case 0x0178:
            return 0x9F;
        default:
            return 0;
    }
}

// The character a WinAnsi byte stands for (0 for the five unused bytes and controls).
inline char32_t winAnsiCharacter(unsigned char byte) {
    // Indexed by byte minus 0x80: byte 0x99 reads entry 25, U+2122, which winAnsiByte turns back
    // into 0x99.
    static const char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                       0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    if (byte >= 0x80 && byte < 0xA0) return kHigh[byte - 0x80];
    return (byte >= 0x20 && byte != 0x7F) ? char32_t(byte) : 0;
}

}  // namespace platform::report
