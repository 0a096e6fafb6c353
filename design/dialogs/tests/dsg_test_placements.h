// Placement lists built by hand for the layout and placement tests.
#pragma once

#include <initializer_list>

#include "gwarray.h"
#include "views/layout_place.h"

namespace dsgdlgtest {

// A device at (x, y) m blowing towards a clock position.
inline layout_placetype at(double x, double y, int16_t blow)
{
    layout_placetype p{};
    p.x = x;
    p.y = y;
    p.direction_count = 1;
    p.directions[0] = blow;
    return p;
}

// A gwarray of placements, released when it goes.
class Placements {
public:
    Placements(std::initializer_list<layout_placetype> items)
    {
        gwarray_init(&list_, sizeof(layout_placetype));
        for (const auto& p : items)
            gwarray_append(&list_, &p);
    }
    ~Placements() { gwarray_release(&list_); }
    Placements(const Placements&) = delete;
    Placements& operator=(const Placements&) = delete;
    gwarray* get() { return &list_; }
    layout_placetype item(int i)
    {
        layout_placetype p;
        gwarray_get(&list_, i, &p);
        return p;
    }

private:
    gwarray list_;
};

} // namespace dsgdlgtest
