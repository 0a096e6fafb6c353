// Matching record ids against a full search code, and their precedence.
#include <string.h>

#include "recset/qpdrecset.h"

namespace {

bool isOneOf(char c, const char* characters)
{
    // strchr also finds the terminating zero, so a zero character has to be ruled out first.
    return c != 0 && strchr(characters, c) != nullptr;
}

int countOf(const char* id, const char* characters)
{
    int n = 0;
    for (const char* p = id; *p; ++p)
        n += isOneOf(*p, characters);
    return n;
}

// For each wildcard of the id, the separators at or before it, summed: the
// further right the wildcards, the larger.
int wildcardDepth(const char* id, const char* wildchars, const char* separators)
{
    // With the default characters "NEJ-1200-*" gives 2, "NEJ-*-A" gives 1 and "NEJ-*-*" gives 1 +
    // 2 = 3.
    int sum = 0;
    int separatorsSoFar = 0;
    for (const char* p = id; *p; ++p) {
        separatorsSoFar += isOneOf(*p, separators);
        if (isOneOf(*p, wildchars))
            sum += separatorsSoFar;
    }
    return sum;
}

} // namespace

bool qpdrecset_id_matches(const char* id, const char* code, const char* wildchars, const char* separators,
                          bool exact)
{
    if (!id || !*id || !code || !*code)
        return false;
    const size_t n = strlen(code);
    size_t at = 0;
    for (const char* c = id; *c; ++c) {
        if (isOneOf(*c, wildchars)) {
            // Takes everything up to the next separator, possibly nothing, and never gives any
            // back: in "NEJ-*-*X" the second "*" uses up the "A" of "NEJ-1200-A", so "X" fails.
            while (at < n && !isOneOf(code[at], separators))
                ++at;
        } else if (at < n && code[at] == *c) {
            ++at;
        } else if (!(at == n && isOneOf(*c, separators))) {
            // A separator is let through once the code is used up, so "NEJ-*-*-*" still matches
            // "NEJ-1200-A".
            return false;
        }
    }
    return !exact || at == n;
}

int qpdrecset_compare(const qpdrecitemtype& a, const qpdrecitemtype& b, const char* fullcode, const char* wildchars,
                      const char* separators)
{
    if (!a.matched)
        return 1;
    if (!b.matched)
        return -1;
    if (strcmp(a.id, fullcode) == 0)
        return -1;
    if (strcmp(b.id, fullcode) == 0)
        return 1;
    if (strcmp(a.id, b.id) == 0)
        return 0;
    const int wildA = countOf(a.id, wildchars);
    const int wildB = countOf(b.id, wildchars);
    if (wildA != wildB)
        return wildA < wildB ? -1 : 1;
    const int depthA = wildcardDepth(a.id, wildchars, separators);
    const int depthB = wildcardDepth(b.id, wildchars, separators);
    // Reached only with equal wildcard counts: "NEJ-1200-*" (2) goes before "NEJ-*-A" (1).
    if (depthA != depthB)
        return depthA > depthB ? -1 : 1;
    // "NEJ-*1-A" and "NEJ-1*-A" tie on count and depth; at index 4 the first has the wildcard, so
    // the second wins.
    for (size_t i = 0; a.id[i] && b.id[i]; ++i) {
        const bool aWild = isOneOf(a.id[i], wildchars);
        const bool bWild = isOneOf(b.id[i], wildchars);
        if (aWild != bWild)
            return aWild ? 1 : -1;
    }
    return 0;
}
