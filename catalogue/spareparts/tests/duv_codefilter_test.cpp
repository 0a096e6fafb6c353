// Code filters as a table of configurations that match and that do not:
// base patterns with "*" and "_", parameter items, functional values, and
// the accessory item.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue_fixture.h"
#include "spareparts/duv_codefilter.h"

namespace {

using duvtest::Configuration;

// MIJ as the filters see it: base values S, D and W, the functional J, the
// extended L and the accessories V1 to V3.
void setUpMij(Configuration& c)
{
    // The order and separators of the parameters shape the base code: S after "/", D and W after
    // "-", J after "(", as in MIJ/S-100-300(R4). L and AC have no separator and appear in the
    // filters only as items after a comma.
    ASSERT_EQ(c.setUp("MIJ", {{"S", QPC_CLASS_NORMAL, QPC_TYPE_SYMBOL, '/', {{"", "S", L""}, {"", "Q", L""}}},
                              {"D", QPC_CLASS_NORMAL, QPC_TYPE_NUMBER, '-', {{"", "100,125", L""}}},
                              {"W", QPC_CLASS_NORMAL, QPC_TYPE_NUMBER, '-', {{"", "300,600", L""}}},
                              {"J", QPC_CLASS_FUNCTIONAL, QPC_TYPE_SYMBOL, '(', {{"", "R4", L""}, {"", "R5", L""}}},
                              {"L", QPC_CLASS_EXTENDED, QPC_TYPE_NUMBER, 0, {{"", "RANGE(100,900,100)", L""}}},
                              {"AC", QPC_CLASS_ACCESSORY, QPC_TYPE_SYMBOL, 0,
                               {{"", "V1", L""}, {"", "V2", L""}, {"", "V3", L""}}}}),
              0);
}

// Values "name=value" joined by " " ("" clears); accessories chosen by index.
void configure(Configuration& c, const std::string& values, const std::string& accessories)
{
    // One configuration serves all the cases, so the values of the previous case must go first. A
    // parameter that the text does not name then has no value, which the "_" rows rely on.
    for (const char* name : {"S", "D", "W", "J", "L"})
        c.set(name, "");
    size_t start = 0;
    while (start < values.size()) {
        size_t end = values.find(' ', start);
        if (end == std::string::npos)
            end = values.size();
        const std::string pair = values.substr(start, end - start);
        const size_t equals = pair.find('=');
        c.set(pair.substr(0, equals).c_str(), pair.substr(equals + 1));
        // Steps over the blank. In "S=S D=100" the first pair ends at 3 and the next starts at 4;
        // the last ends at 9, the size, so start becomes 10 and the loop stops.
        start = end + 1;
    }
    // Clears the whole array, not just V1 to V3, so that no choice of an earlier case is left.
    for (int v = 0; v < QPC_MAX_ACCESSORIES; ++v)
        c.c.accselected[v] = 0;
    // Each character is one digit counted from 1: "12" sets the entries 0 and 1, which are V1 and
    // V2.
    for (char k : accessories)
        c.c.accselected[k - '1'] = 1;
}

TEST(CodeFilters, MatchingAndNonMatchingConfigurations)
{
    Configuration c;
    setUpMij(c);
    // L is left out, so L=_ holds for this text. J has the value R4, yet patterns without a part
    // in parentheses still match it.
    const char* const full = "S=S D=100 W=300 J=R4";
    // Neighbouring rows mostly differ in one thing that turns the result. The pattern (R5) against
    // J=R4 gives -1 in mode 0 and 0 under DUV_FILTER_NO_FUNCTIONAL. Items must all hold: with
    // W=300, "D=100,W=600" fails on its second item, while in "L,W=600" the W is never compared.
    // With V1 and V2 chosen, AC=V1 lists too few and V1&V2&V3 too many, so both fail, but the
    // order and case of the codes do not matter.
    const struct {
        const char* values;
        const char* accessories;  // indexes from 1 of the chosen accessories
        const char* filter;
        int mode;
        int result;
    } cases[] = {
        {full, "", "MIJ/*-*-*", 0, 0},
        {"S=Q D=125 W=600 J=R5", "", "MIJ/*-*-*", 0, 0},
        {full, "", "MIJ/S-*-*", 0, 0},
        {full, "", "MIJ/s-*-*", 0, 0},
        {"S=Q D=100 W=300 J=R4", "", "MIJ/S-*-*", 0, -1},
        {full, "", "MIJ/S-100-300", 0, 0},
        {full, "", "MIJ/S-125-*", 0, -1},
        {full, "", "MIJ/S-*-*(R4)", 0, 0},
        {full, "", "MIJ/S-*-*(R5)", 0, -1},
        {full, "", "MIJ/S-*-*(R5)", DUV_FILTER_NO_FUNCTIONAL, 0},
        {"S=S D=100", "", "MIJ/S-*-_", 0, 0},
        {full, "", "MIJ/S-*-_", 0, -1},
        // The filter of the catalogue's example: only without a value of L.
        {full, "", "MIJ/S-*-*,L=_", 0, 0},
        {"S=S D=100 W=300 J=R4 L=500", "", "MIJ/S-*-*,L=_", 0, -1},
        {"S=Q D=100 W=300 J=R4", "", "MIJ/S-*-*,L=_", 0, -1},
        {"S=S D=100 W=300 J=R4 L=500", "", "MIJ/S-*-*,L=500", 0, 0},
        {"S=S D=100 W=300 J=R4 L=500", "", "MIJ/S-*-*,l =500  ", 0, 0},
        {"S=S D=100 W=300 J=R4 L=500", "", "MIJ/S-*-*,L=*", 0, 0},
        {full, "", "MIJ/S-*-*,D=100,W=600", 0, -1},
        {full, "", "MIJ/S-*-*,XY=1", 0, -1},
        {full, "", "MIJ/S-*-*,L,W=600", 0, 0},  // a malformed item ends the items
        {full, "", "MIJ", 0, -1},                // a pattern that does not parse
        {full, "", "MIJ/S-*-*(R4", 0, -1},
        {full, "", "", 0, -1},
        // Accessories.
        {full, "12", "MIJ/*-*-*,AC=V1&V2", 0, 0},
        {full, "12", "MIJ/*-*-*,AC=v2&V1", 0, 0},
        {full, "12", "MIJ/*-*-*,AC=V1", 0, -1},
        {full, "12", "MIJ/*-*-*,AC=V1&V2&V3", 0, -1},
        {full, "12", "MIJ/*-*-*,AC=V1&V4", 0, -1},
        {full, "12", "MIJ/*-*-*,AC=*", 0, 0},
        {full, "", "MIJ/*-*-*,AC=*", 0, 0},
        {full, "12", "MIJ/*-*-*", 0, -1},
        {full, "12", "MIJ/*-*-*", DUV_FILTER_ANY_ACCESSORIES, 0},
        {full, "", "MIJ/*-*-*,AC=V1", 0, -1},
        {full, "3", "MIJ/*-*-*,AC=V3,L=_", 0, 0},
    };
    for (const auto& t : cases) {
        configure(c, t.values, t.accessories);
        // EXPECT rather than ASSERT lets the remaining rows run after a failure; the message has
        // to name the row, as all of them fail on this one line.
        EXPECT_EQ(duv_codefilter_cmp(&c.c, t.filter, t.mode), t.result)
            << t.filter << " on " << t.values << " with accessories [" << t.accessories << "], mode " << t.mode;
    }
}

// Covers what the MIJ table cannot: a product without accessories, a null filter, a configuration
// without a product and a null configuration.
TEST(CodeFilters, WithoutAccessoryParameterOrProduct)
{
    Configuration c;
    ASSERT_EQ(c.setUp("NUK", {{"D", QPC_CLASS_NORMAL, QPC_TYPE_NUMBER, '-', {{"", "100,125", L""}}}}), 0);
    c.set("D", "125");
    EXPECT_EQ(duv_codefilter_cmp(&c.c, "NUK-125", 0), 0);
    // In the MIJ table AC=* matches even when nothing is chosen; here it fails because NUK has no
    // accessory parameter at all.
    EXPECT_EQ(duv_codefilter_cmp(&c.c, "NUK-*,AC=*", 0), -1) << "no accessory parameter to compare";
    EXPECT_EQ(duv_codefilter_cmp(&c.c, nullptr, 0), -1);
    Configuration empty;
    EXPECT_EQ(duv_codefilter_cmp(&empty.c, "NUK-*", 0), -1);
    EXPECT_EQ(duv_codefilter_cmp(nullptr, "NUK-*", 0), -1);
}

} // namespace
