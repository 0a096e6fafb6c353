/*
 * Bounds records in place, so that later code can treat their fields as C texts and walk their
 * arrays by count. The bound functions overwrite what they are given; cadfamily_bounded_copy
 * leaves the caller's member as it was and works on a heap copy that the result owns.
 */
#include "base/cadfamily_bounds.h"

#include <cstring>

namespace cadfamily_bounds_detail {

template <size_t N>
void endText(char (&field)[N])
{
    // A full 61-byte name keeps its first 60 characters; a text already ended reads the same as
    // before.
    field[N - 1] = '\0';
}

int16_t clampCount(int16_t count, int max)
{
    // With a maximum of 100, a count of 120 becomes 100 and -3 becomes 0.
    return count < 0 ? 0 : count > max ? static_cast<int16_t>(max) : count;
}

void boundDescs(cadfamily_desc* descs, int16_t* count)
{
    *count = clampCount(*count, CADFAMILY_DESC_MAX);
    // Ends all 30 texts whatever the count says, so even an entry beyond it holds an ended text.
    for (int i = 0; i < CADFAMILY_DESC_MAX; ++i)
        descs[i].text[CADFAMILY_DESC_CHARS - 1] = L'\0';
}

} // namespace cadfamily_bounds_detail

void cadfamily_bound_def(cadfamily_def* def)
{
    namespace bd = cadfamily_bounds_detail;
    bd::endText(def->name);
    bd::endText(def->qtdclass);
    bd::endText(def->qpdclass);
    bd::endText(def->type);
    bd::endText(def->picname);
    def->nshape = bd::clampCount(def->nshape, CADFAMILY_SHAPE_MAX);
}

void cadfamily_bound_group(cadfamily_group* group)
{
    cadfamily_bounds_detail::boundDescs(group->descs, &group->ndescs);
}

void cadfamily_bound_member(cadfamily_member* member)
{
    namespace bd = cadfamily_bounds_detail;
    bd::endText(member->name);
    bd::endText(member->codetext);
    bd::endText(member->code);
    bd::endText(member->plenumcode);
    bd::endText(member->modelname);
    bd::endText(member->modelname2);
    bd::endText(member->partext);
    bd::endText(member->plenumpartext);
    // Pair names and values may fill their fields; their readers stop at the field's end.
    member->pairs.count = bd::clampCount(member->pairs.count, CADFAMILY_PAIRS_MAX);
    member->plenumpairs.count = bd::clampCount(member->plenumpairs.count, CADFAMILY_PAIRS_MAX);
    bd::boundDescs(member->descs, &member->ndescs);
}

std::unique_ptr<cadfamily_member> cadfamily_bounded_copy(const cadfamily_member* member)
{
    auto copy = std::make_unique<cadfamily_member>(*member);
    cadfamily_bound_member(copy.get());
    return copy;
}

std::string cadfamily_text(const char* text, size_t size)
{
    // strnlen stops at size, so a field without a zero is not read past its end.
    return std::string(text, strnlen(text, size));
}
