// Ordering of the results, the column keys of the result list and the
// number of combinations a search visits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/quickselect/tests/qsel_test_double.h"
#include "gwarray.h"

using namespace qseltest;

// Three results whose every field orders them differently: the expected
// order of each key is written out by hand.
TEST_F(QselTest, EachSortKeyOrdersByItsField)
{
    struct Row {
        const char* name;
        float adjustment, damper, airflow, dpst, dp, lpa, capacity, massflow, outlet;
    };
    const Row rows[] = {
        {"beta", 3.0f, 1.0f, 20.0f, 30.0f, 10.0f, 40.0f, 500.0f, 0.03f, 16.0f},
        {"Alpha", 1.0f, 2.0f, 30.0f, 10.0f, 30.0f, 35.0f, 700.0f, 0.01f, 17.0f},
        {"gamma", 2.0f, 3.0f, 10.0f, 20.0f, 20.0f, 45.0f, 600.0f, 0.02f, 15.0f},
    };
    const char* expected[10] = {"Alpha beta gamma", "Alpha gamma beta", "beta Alpha gamma", "gamma beta Alpha",
                                "Alpha gamma beta", "beta gamma Alpha", "Alpha beta gamma", "beta gamma Alpha",
                                "Alpha gamma beta", "gamma beta Alpha"};
    for (int16_t key = 0; key < 10; ++key) {
        gwarray list;
        gwarray_init(&list, sizeof(qsel_resulttype));
        for (const Row& row : rows) {
            qsel_resulttype r = candidate(row.airflow);
            std::strcpy(r.name, row.name);
            r.adjustment = row.adjustment;
            r.damper = row.damper;
            r.dpst = row.dpst;
            r.dp = row.dp;
            r.lpa = row.lpa;
            r.design.capacity = row.capacity;
            r.design.massflow = row.massflow;
            r.design.toutlet = row.outlet;
            gwarray_append(&list, &r);
        }
        qsel_sort_results(&list, key);
        std::string order;
        for (int32_t i = 0; i < list.count; ++i) {
            qsel_resulttype r;
            gwarray_get(&list, i, &r);
            order += (i ? " " : "") + std::string(r.name);
        }
        EXPECT_EQ(order, expected[key]) << "key " << key;
        gwarray_release(&list);
    }
}

// Differences are scaled by the key's factor and truncated: what is below
// one unit of the scaled value counts as equal.
TEST_F(QselTest, ComparisonTruncatesTheScaledDifference)
{
    struct Case {
        int16_t key;
        float a, b;
        int sign;
    };
    const Case cases[] = {
        {1, 1.004f, 1.0f, 0}, {1, 1.02f, 1.0f, 1},  {3, 20.05f, 20.0f, 0}, {3, 20.0f, 20.2f, -1},
        {7, 600.9f, 600.0f, 0}, {7, 602.0f, 600.0f, 1}, {8, 0.0205f, 0.02f, 0}, {8, 0.022f, 0.02f, 1},
    };
    for (const Case& c : cases) {
        qsel_resulttype a = candidate(0.0f), b = candidate(0.0f);
        // The records are packed: fields are set by value, never through a pointer.
        auto set = [](qsel_resulttype& r, int16_t key, float v) {
            switch (key) {
            case 1: r.adjustment = v; break;
            case 3: r.airflow = v; break;
            case 7: r.design.capacity = v; break;
            default: r.design.massflow = v; break;
            }
        };
        set(a, c.key, c.a);
        set(b, c.key, c.b);
        const int d = qsel_compare_results(&a, &b, c.key);
        EXPECT_EQ((d > 0) - (d < 0), c.sign) << c.key << " " << c.a << " " << c.b;
    }
    qsel_resulttype a = candidate(0.0f), b = candidate(0.0f);
    std::strcpy(a.name, "MIJ A");
    std::strcpy(b.name, "mij a");
    EXPECT_EQ(qsel_compare_results(&a, &b, 0), 0);
}

// The keys of the list's columns, as the dialog makes them. For adjustable
// QUM products the extra "Damper opening" column shows the damper position
// and every later column the value of its own heading.
TEST_F(QselTest, ColumnKeysFollowTheColumnsOfTheProduct)
{
    struct Case {
        const char* cls;
        const char* code;
        int16_t adjustable;
        uint8_t plenums;
        std::vector<int16_t> keys;
    };
    const Case cases[] = {
        {"MEZ", "MIJ-100", 1, 1, {0, 1, 2, 3, 5, 6}},
        {"MEZ", "MIJ-100", 1, 0, {0, 1, 3, 5, 6}},
        {"MEZ", "MIJ-100", 0, 1, {0, 2, 3, 5, 6}},
        {"MEZ", "MIJ-100", 0, 0, {0, 3, 5, 6}},
        {"MEZ", "MIZ-100", 1, 1, {0, 1, 2, 3, 4, 5, 6}},
        {"MEZ", "wen-100", 0, 0, {0, 3, 4, 5, 6}},
        {"QUN", "QUM-125", 1, 0, {0, 2, 1, 3, 5, 6}},
        {"QUN", "QUM-125", 1, 1, {0, 2, 1, 2, 3, 5, 6}},
        {"QUN", "QUM-125", 0, 0, {0, 3, 5, 6}},
        {"NEJ", "JEN-300", 1, 0, {0, 1, 2, 3, 5, 6, 7, 8, 9}},
        {"NEJ", "JEN-300", 0, 0, {0, 2, 3, 5, 6, 7, 8, 9}},
    };
    for (const Case& c : cases) {
        std::strcpy(dsg_st.tdclass, c.cls);
        std::strcpy(dsg_st.code, c.code);
        qsel_st.adjustable = c.adjustable;
        qsel_st.preset.flag_a = c.plenums;
        std::vector<int16_t> keys;
        for (int32_t col = 0; qsel_column_key(col) >= 0; ++col)
            keys.push_back(qsel_column_key(col));
        EXPECT_EQ(keys, c.keys) << c.cls << " " << c.code << " " << c.adjustable << int(c.plenums);
    }
}

// The product over the lists in use of the selected entries, or of the
// entries less "All" (and the extra entry) when nothing is selected.
TEST_F(QselTest, CombinationCount)
{
    struct Case {
        int16_t nlists;
        int16_t entries[4];
        int16_t selected[4];
        int16_t extralist;
        int32_t count;
    };
    const Case cases[] = {
        {2, {4, 3, 0, 0}, {0, 0, 0, 0}, -1, 6},
        {2, {4, 3, 0, 0}, {2, 0, 0, 0}, -1, 4},
        {3, {4, 3, 5, 0}, {1, 1, 2, 0}, -1, 2},
        {2, {4, 4, 0, 0}, {0, 0, 0, 0}, 1, 6},
        {2, {4, 4, 0, 0}, {0, 1, 0, 0}, 1, 3},
        {2, {4, 1, 0, 0}, {0, 0, 0, 0}, -1, 0},   // a list of "All" only visits nothing
        {4, {3, 3, 3, 3}, {0, 0, 0, 0}, -1, 16},
        {0, {0, 0, 0, 0}, {0, 0, 0, 0}, -1, 1},
    };
    for (const Case& c : cases) {
        qsel_st.nlists = c.nlists;
        qsel_st.extralist = c.extralist;
        for (int i = 0; i < 4; ++i) {
            qsel_st.nentries[i] = c.entries[i];
            qsel_st.nselected[i] = c.selected[i];
        }
        EXPECT_EQ(qsel_combination_count(), c.count) << c.nlists << " " << c.entries[0];
    }
}

