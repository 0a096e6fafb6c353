// The product description database open for a scope (a quick-read
// bracket); open() says whether it could be opened.
#pragma once

#include "language/qlg_database.h"

class PselDescriptionScope {
public:
    PselDescriptionScope() : open_(zud_handle() >= 0 && zud_openDOS() >= 0) {}
    ~PselDescriptionScope()
    {
        if (open_)
            zud_closeDOS();
    }
    PselDescriptionScope(const PselDescriptionScope&) = delete;
    PselDescriptionScope& operator=(const PselDescriptionScope&) = delete;
    bool open() const { return open_; }

private:
    bool open_;
};
