// The process's user silencer list emptied for one test and put back after
// it.
#pragma once

#include <vector>

#include "gwarray.h"
#include "silencers/qpsi.h"

namespace qsel320test {

// Holds copies of the silencers from construction to destruction. The destructor first drops
// whatever the test appended, then appends the copies in their old order.
class UserSilencersScope {
public:
    UserSilencersScope()
    {
        gwarray* list = qpsi_get_silencers_pointer();
        saved_.resize(static_cast<std::size_t>(list->count));
        for (int32_t i = 0; i < list->count; ++i)
            gwarray_get(list, i, &saved_[static_cast<std::size_t>(i)]);
        gwarray_reset(list);
    }
    ~UserSilencersScope()
    {
        gwarray* list = qpsi_get_silencers_pointer();
        gwarray_reset(list);
        for (const qpsi_silencertype& s : saved_)
            gwarray_append(list, &s);
    }
    // Copying is ruled out because each copy's destructor would empty and refill the list again,
    // possibly in the middle of a test.
    UserSilencersScope(const UserSilencersScope&) = delete;
    UserSilencersScope& operator=(const UserSilencersScope&) = delete;

private:
    std::vector<qpsi_silencertype> saved_;
};

} // namespace qsel320test
