#pragma once

namespace vt {

// Space, tab, CR and LF: white space to XML, and what separates tuples.
inline bool isBlank(char c)
{
    // All four lie at or below the space, so most characters take one comparison.
    return static_cast<unsigned char>(c) <= ' ' && (c == ' ' || c == '\t' || c == '\r' || c == '\n');
}

// Past the blanks from p, to the first other character or end.
inline const char* skipBlanks(const char* p, const char* end)
{
    while (p < end && isBlank(*p))
        ++p;
    return p;
}

} // namespace vt
