// The family records come from another module: before they are read, a
// copy has every text ended within its field and every count clamped to its
// array, whatever the caller passed.
#pragma once

#include <memory>
#include <string>

#include "base/cadfamily_records.h"

void cadfamily_bound_def(cadfamily_def* def);
void cadfamily_bound_group(cadfamily_group* group);
void cadfamily_bound_member(cadfamily_member* member);
// A bounded copy of the caller's member.
std::unique_ptr<cadfamily_member> cadfamily_bounded_copy(const cadfamily_member* member);

// A zero-terminated text of at most size bytes (a full field without its zero
// is taken whole).
std::string cadfamily_text(const char* text, size_t size);
template <size_t N>
std::string cadfamily_text(const char (&field)[N])
{
    return cadfamily_text(field, N);
}
