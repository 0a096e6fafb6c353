// Byte layouts of the user types of the sample dictionaries, as the data
// records and their readers rely on them.
#pragma once

#include <stddef.h>

#include <vector>

namespace sampledata {

constexpr unsigned short kText = 201, kU8 = 210, kI16 = 211, kF32 = 215;

struct Member {
    unsigned offset;
    unsigned short type;
};

struct Layout {
    short id;
    unsigned short size;
    std::vector<Member> members;  // a few members that readers take by offset
};

extern const Layout kTechnical[];
extern const size_t kTechnicalCount;
extern const Layout kCatalogue[];
extern const size_t kCatalogueCount;
extern const Layout kProductPages[];
extern const size_t kProductPagesCount;

// The layout of a user type of the technical dictionary; null when not listed.
const Layout* technicalLayout(short id);

} // namespace sampledata
