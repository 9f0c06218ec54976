// The lead bytes of code page 932 (Shift JIS), for portable tests of texts cut between whole characters. In it
// U+8868 is 0x95 0x5C and U+30BD is 0x83 0x5C: the second byte is a backslash.
#pragma once

inline bool IsLeadByte932(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
