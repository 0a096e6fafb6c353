// The node model: layout, growth steps, copy rules, index checks and out-of-memory handling.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "geometry/kernel/gm_model.h"
#include "geometry/kernel/gm_module.h"

namespace {

// Checks how the node model stores, grows, copies and deletes its nodes, and what remains after a
// failed allocation. It also covers the kernel's memory blocks, item array, temporary points and
// small pen, angle and flag helpers. Test nodes carry a running number in x, which xs() reads
// back, so one vector comparison proves both order and content. Capacities are checked as exact
// numbers because each way of adding nodes has its own growth rule.
gm_node node(uint16_t type, double x = 0)
{
    gm_node n;
    gm_node_init(&n, type, 7, x, x + 1, x + 2);
    return n;
}

// A model of n point nodes whose x counts from first.
void fill(gm_model& m, int n, double first = 0)
{
    for (int i = 0; i < n; ++i) {
        gm_node nd = node(1001, first + i);
        // ASSERT in a helper leaves only this helper, so the test calling it goes on with fewer
        // nodes.
        ASSERT_EQ(gm_model_append_node(&m, &nd), 0);
    }
}

std::vector<double> xs(const gm_model& m)
{
    std::vector<double> out;
    for (int i = 0; i < m.count; ++i) {
        out.push_back(double(m.nodes[i].x)); // a copy: packed fields take no references
    }
    return out;
}

// Owns a model for one test.
struct Model {
    gm_model m;
    Model() { gm_model_init(&m); }
    ~Model() { gm_model_release(&m); }
};

// Global because the warning callback is a plain function without a context argument. A test must
// clear it before it counts warnings.
std::vector<std::string> g_warnings;

void recordWarning(const char* text)
{
    // Stores a copy of the text, so nothing depends on how long the caller's string lives.
    g_warnings.push_back(text);
}

} // namespace

TEST(GmModel, PackedNodeLayout)
{
    gm_node nodes[2] = {node(1001, 1), node(2001, 5)};
    // A node is 2 bytes type, 2 bytes pen and three doubles, 28 bytes without padding. With normal
    // alignment it would be 32, and the second node would be read from the wrong place.
    const unsigned char* raw = reinterpret_cast<const unsigned char*>(nodes);
    uint16_t type;
    double x;
    // memcpy, because the fields of a packed node need not be aligned.
    std::memcpy(&type, raw + 28, 2);
    std::memcpy(&x, raw + 28 + 4, 8);
    EXPECT_EQ(type, 2001);
    EXPECT_EQ(x, 5.0);
}

TEST(GmModel, AppendGrowsByHundredAndInsertByTen)
{
    Model mm;
    gm_model& m = mm.m;
    EXPECT_EQ(m.nodes, nullptr);
    // The first append makes room for 100 nodes, and only the 101st makes it grow again, to 200.
    fill(m, 1);
    EXPECT_EQ(m.count, 1);
    EXPECT_EQ(m.capacity, 100);
    fill(m, 99);
    EXPECT_EQ(m.capacity, 100);
    fill(m, 1);
    EXPECT_EQ(m.count, 101);
    EXPECT_EQ(m.capacity, 200);

    Model full;
    // Exactly three places, so that the insert finds the model full and has to add its own step of
    // 10.
    ASSERT_EQ(gm_model_prealloc(&full.m, 3), 0);
    EXPECT_EQ(full.m.capacity, 3);
    fill(full.m, 3);
    gm_node nd = node(1002, 50);
    ASSERT_EQ(gm_model_insert_node(&full.m, 1, &nd), 0);
    EXPECT_EQ(full.m.capacity, 13);
    EXPECT_EQ(xs(full.m), (std::vector<double>{0, 50, 1, 2}));
    nd = node(1003, 60);
    ASSERT_EQ(gm_model_insert_node(&full.m, 4, &nd), 0);
    nd = node(1003, 70);
    ASSERT_EQ(gm_model_insert_node(&full.m, 99, &nd), 0);
    EXPECT_EQ(xs(full.m), (std::vector<double>{0, 50, 1, 2, 60, 70})) << "an index at or past count appends";
}

TEST(GmModel, PreallocReservesExactly)
{
    Model mm;
    gm_model& m = mm.m;
    EXPECT_EQ(gm_model_prealloc(&m, 0), 0);
    EXPECT_EQ(m.nodes, nullptr);
    fill(m, 5);
    // The number asked for is in addition to the nodes held: 5 + 95 fits into 100, while 5 + 120
    // gives 125, not rounded up to a step of 100.
    EXPECT_EQ(gm_model_prealloc(&m, 95), 0);
    EXPECT_EQ(m.capacity, 100) << "room already there";
    EXPECT_EQ(gm_model_prealloc(&m, 120), 0);
    EXPECT_EQ(m.capacity, 125);
    EXPECT_EQ(m.count, 5);
}

TEST(GmModel, AppendModelSetsCapacityToTheNewCount)
{
    Model target, source, empty;
    fill(target.m, 3);
    fill(source.m, 5, 10);
    // There is room for the 5 new nodes, yet appending a model still cuts the capacity from 100 to
    // the 8 nodes used. Pointers into the nodes must not be kept across the call.
    ASSERT_EQ(target.m.capacity, 100);
    ASSERT_EQ(gm_model_append_model(&target.m, &source.m), 0);
    EXPECT_EQ(target.m.count, 8);
    EXPECT_EQ(target.m.capacity, 8);
    EXPECT_EQ(xs(target.m), (std::vector<double>{0, 1, 2, 10, 11, 12, 13, 14}));

    // An empty source must leave even the address of the block unchanged.
    gm_node* before = target.m.nodes;
    EXPECT_EQ(gm_model_append_model(&target.m, &empty.m), 0);
    EXPECT_EQ(target.m.capacity, 8);
    EXPECT_EQ(target.m.nodes, before);

    // The copy is exact, also when a model is appended to itself.
    ASSERT_EQ(gm_model_append_model(&source.m, &source.m), 0);
    EXPECT_EQ(xs(source.m), (std::vector<double>{10, 11, 12, 13, 14, 10, 11, 12, 13, 14}));
    EXPECT_EQ(source.m.capacity, 10);
    // Compares raw bytes, so type and pen are covered as well as x.
    EXPECT_EQ(std::memcmp(&source.m.nodes[0], &source.m.nodes[5], 5 * sizeof(gm_node)), 0);
    fill(source.m, 1);
    EXPECT_EQ(source.m.capacity, 110) << "the next append grows from the new capacity";
}

TEST(GmModel, IndexChecks)
{
    Model mm;
    gm_model& m = mm.m;
    fill(m, 4);
    // Preset with other values, so that the checks show a failed read clears the node.
    gm_node out = node(5, 5);
    EXPECT_EQ(gm_model_get_node(&m, -1, &out), -1);
    EXPECT_EQ(out.type, 0);
    EXPECT_EQ(out.pen, 0);
    EXPECT_EQ(double(out.x), 0.0);
    EXPECT_EQ(double(out.z), 0.0);
    EXPECT_EQ(gm_model_get_node(&m, 4, &out), -1);
    EXPECT_EQ(gm_model_get_node(&m, 2, &out), 0);
    EXPECT_EQ(double(out.x), 2.0);

    gm_node nd = node(1003, 9);
    EXPECT_EQ(gm_model_update_node(&m, 4, &nd), -1);
    EXPECT_EQ(gm_model_update_node(&m, 0, &nd), 0);
    EXPECT_EQ(gm_model_delete_node(&m, 4), -1);
    EXPECT_EQ(gm_model_delete_node(&m, -1), -1);
    // The index 3 goes first, while it is still valid. {9, 1, 2, 3} becomes {9, 1, 2} and then {9,
    // 2}; deleting closes the gap but gives no room back.
    EXPECT_EQ(gm_model_delete_node(&m, 3), 0);
    EXPECT_EQ(gm_model_delete_node(&m, 1), 0);
    EXPECT_EQ(xs(m), (std::vector<double>{9, 2}));
    EXPECT_EQ(m.capacity, 100);
    EXPECT_EQ(gm_model_firstnodeptr(&m), m.nodes);
}

TEST(GmModel, SetModelDataCountsWhole28ByteNodes)
{
    gm_node raw[3] = {node(1001, 1), node(1002, 2), node(1003, 3)};
    Model mm;
    gm_model& m = mm.m;
    fill(m, 7);
    // The size is in bytes: 57 is two nodes of 28 and one byte left over, which is ignored. The 7
    // nodes held before are replaced, not extended.
    EXPECT_EQ(gm_model_set_model_data(&m, raw, 57), 0);
    EXPECT_EQ(xs(m), (std::vector<double>{1, 2}));
    EXPECT_EQ(m.nodes[1].type, 1002);
    // Less than one node empties the model and drops its block.
    EXPECT_EQ(gm_model_set_model_data(&m, raw, 27), 0);
    EXPECT_EQ(m.count, 0);
    EXPECT_EQ(m.nodes, nullptr);
    fill(m, 2);
    // Without data the size does not count; the result is the same empty model.
    EXPECT_EQ(gm_model_set_model_data(&m, nullptr, 84), 0);
    EXPECT_EQ(m.nodes, nullptr);
    EXPECT_EQ(m.capacity, 0);
}

TEST(GmModel, ReleaseTwiceIsHarmlessAndTheModelIsReusable)
{
    // Not the Model wrapper, because the calls to release are themselves what is tested.
    gm_model m;
    gm_model_init(&m);
    fill(m, 3);
    gm_model_release(&m);
    gm_model_reset(&m);
    EXPECT_EQ(m.nodes, nullptr);
    EXPECT_EQ(m.count, 0);
    EXPECT_EQ(m.capacity, 0);
    gm_point p{1, 2, 3};
    // An append straight after release works without another init, since release leaves null and
    // zeros behind.
    EXPECT_EQ(gm_model_append_node3(&m, 1021, 4, &p), 0);
    EXPECT_EQ(m.nodes[0].type, 1021);
    EXPECT_EQ(m.nodes[0].pen, 4);
    EXPECT_EQ(double(m.nodes[0].z), 3.0);
    gm_model_release(&m);

    gm_floatmodel f;
    gm_floatmodel_init(&f);
    EXPECT_EQ(f.nodes, nullptr);
    gm_floatmodel_release(&f);
    EXPECT_EQ(f.capacity, 0);
}

// A failed allocation keeps the nodes the model had, returns -2 and warns.
TEST(GmModel, OutOfMemoryKeepsTheModelAndWarns)
{
    Gm::initSarnelModule();
    // The whole list is compared below, so warnings from earlier tests must be gone.
    g_warnings.clear();
    gm_set_warning_callback_fnc(recordWarning);
    Model mm;
    gm_model& m = mm.m;
    fill(m, 3);
    // About 60 GB of nodes, and together with the 3 held the number no longer fits an int.
    EXPECT_EQ(gm_model_prealloc(&m, INT_MAX), -2);
    EXPECT_EQ(xs(m), (std::vector<double>{0, 1, 2}));
    EXPECT_EQ(m.capacity, 100);
    // Only one real node stands behind the huge size, so the call must fail on the allocation
    // before it copies anything.
    gm_node big{};
    EXPECT_EQ(gm_model_set_model_data(&m, &big, UINT_MAX), -2);
    EXPECT_EQ(xs(m), (std::vector<double>{0, 1, 2}));
    EXPECT_EQ(g_warnings, (std::vector<std::string>{"Out of memory", "Out of memory"}));
    fill(m, 1);
    EXPECT_EQ(m.count, 4) << "later appends go on with the kept nodes";
    Gm::initSarnelModule();
}

TEST(GmModel, NodeTypeNameTable)
{
    const gm_node_type_name* t = gm_node_type_names();
    int n = 0;
    // An empty name ends the table, which has no separate length. Codes must rise strictly, which
    // also rules out duplicates.
    while (t[n].name[0] != 0) {
        if (n > 0) {
            EXPECT_LT(t[n - 1].code, t[n].code) << t[n].name;
        }
        ++n;
    }
    // Changes with each node type that is added to or removed from the table.
    EXPECT_EQ(n, 141);
    EXPECT_EQ(t[n].code, 0);
    EXPECT_STREQ(t[0].name, "GMNODE_PLINE_STARTPOINT");
    EXPECT_EQ(t[0].code, 1001);
    EXPECT_STREQ(t[n - 1].name, "GMNODE_SURFACE_POINT");
    EXPECT_EQ(t[n - 1].code, GMNODE_SURFACE_POINT);
    for (int i = 0; i < n; ++i) {
        if (t[i].code == 1985) {
            EXPECT_STREQ(t[i].name, "GMNODE_BRENNO_SELECTED_ONLY");
        }
        // The name field has a fixed size, and all bytes after the text must be 0.
        for (size_t k = std::strlen(t[i].name); k < sizeof t[i].name; ++k) {
            EXPECT_EQ(t[i].name[k], 0) << "zero-padded";
        }
    }
}

TEST(GmKernelMemory, PolyBlocksAndRawBlocks)
{
    EXPECT_EQ(gm_poly_alloc(0), nullptr);
    gm_point* p = gm_poly_alloc(2);
    ASSERT_NE(p, nullptr);
    p[1] = {4, 5, 6};
    p = gm_poly_realloc(p, 50);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[1].y, 5.0);
    // Size 0 returns null; p is neither used nor freed after this.
    EXPECT_EQ(gm_poly_realloc(p, 0), nullptr);
    gm_point* fresh = gm_poly_realloc(nullptr, 3);
    EXPECT_NE(fresh, nullptr);
    EXPECT_EQ(gm_poly_realloc(nullptr, 0), nullptr);
    EXPECT_EQ(gm_free_mem(fresh), 0);
    EXPECT_EQ(gm_free_mem(nullptr), 0);
    void* block = gm_realloc_mem(nullptr, 16);
    ASSERT_NE(block, nullptr);
    std::memset(block, 1, 16);
    block = gm_realloc_mem(block, 4096);
    ASSERT_NE(block, nullptr);
    // The last byte of the old 16 must survive the move to the larger block.
    EXPECT_EQ(static_cast<unsigned char*>(block)[15], 1);
    gm_free_mem(block);
}

TEST(GmItemArray, AppendRemoveAndOutOfMemory)
{
    qdarray a;
    qdarray_init(&a, sizeof(int));
    for (int v : {10, 20, 30}) {
        ASSERT_EQ(gm_array_append(&a, &v), 0);
    }
    // Equal to the count, so one past the last item.
    EXPECT_EQ(gm_array_remove_at(&a, 3), -1);
    EXPECT_EQ(gm_array_remove_at(&a, -1), -1);
    EXPECT_EQ(gm_array_remove_at(&a, 0), 0);
    ASSERT_EQ(a.count, 2);
    EXPECT_EQ(static_cast<int*>(a.items)[0], 20);
    EXPECT_EQ(static_cast<int*>(a.items)[1], 30);
    qdarray_free(&a);
    EXPECT_EQ(a.items, nullptr);
    // Free also clears the item size, so the array needs a new init before it can be used again.
    EXPECT_EQ(a.itemSize, 0);

    Gm::initSarnelModule();
    g_warnings.clear();
    gm_set_warning_callback_fnc(recordWarning);
    qdarray huge;
    // One item is 1 GiB, so two need one byte more than INT_MAX.
    qdarray_init(&huge, INT_MAX / 2 + 1);
    std::vector<char> item(1);
    huge.count = 1; // the array pretends to hold one item so the next needs over 2 GB
    EXPECT_EQ(gm_array_append(&huge, item.data()), -2);
    // Unlike a model, the array gives up its items when memory runs out. Only the item size stays.
    EXPECT_EQ(huge.items, nullptr);
    EXPECT_EQ(huge.count, 0);
    EXPECT_EQ(huge.itemSize, INT_MAX / 2 + 1);
    EXPECT_EQ(g_warnings, std::vector<std::string>{"gmArray out of memory (1)"});
    Gm::initSarnelModule();
}

TEST(GmKernelUtil, TemporaryPointRingHas100Slots)
{
    gm_point* first = gm_point_t(1, 2, 3);
    EXPECT_EQ(first->y, 2.0);
    gm_point* second = gm_vector_t(0, 0, 0);
    EXPECT_NE(first, second);
    // Two slots are taken above and 98 here, which makes 100. A returned pointer therefore keeps
    // its values only until 100 further calls have been made.
    for (int i = 0; i < 98; ++i) {
        gm_point_t(i, i, i);
    }
    EXPECT_EQ(gm_point_t(7, 7, 7), first) << "the 101st call reuses the first slot";
}

TEST(GmKernelUtil, PensAnglesAndFlags)
{
    // The first ordinary pen wins, even behind a 98. Without one, 98 is taken, and when only 0 and
    // 99 are given the result is 99.
    struct PenCase {
        uint16_t a, b, c, d, want;
    } pens[] = {{0, 98, 5, 99, 5}, {99, 98, 0, 99, 98}, {0, 0, 99, 0, 99}, {3, 4, 5, 6, 3}, {0, 0, 0, 0, 99}};
    for (const PenCase& p : pens) {
        EXPECT_EQ(gm_pick_pen(p.a, p.b, p.c, p.d), p.want);
    }
    // The difference is brought back into -pi to pi by one full turn: 6.0 becomes about -0.283.
    EXPECT_DOUBLE_EQ(gm_angle_diff(3.0, -3.0), 6.0 - GM_2PI);
    EXPECT_DOUBLE_EQ(gm_angle_diff(-3.0, 3.0), -6.0 + GM_2PI);
    EXPECT_EQ(gm_angle_diff(1.0, 0.5), 0.5);
    // 3.5 is past pi and becomes about -2.783; sums within the range stay as they are.
    EXPECT_DOUBLE_EQ(gm_angle_add(3.0, 0.5), 3.5 - GM_2PI);
    EXPECT_EQ(gm_angle_add(-3.0, 0.5), -2.5);
    EXPECT_DOUBLE_EQ(gm_angle_add(-3.0, -0.5), -3.5 + GM_2PI);

    // The two bits trade places and the others stay. 0x13 has bit 0x1 set and 0x4 clear, so it
    // becomes 0x16; with both or neither set nothing changes.
    struct FlagCase {
        uint16_t before, want;
    } flags[] = {{0x1, 0x4}, {0x4, 0x1}, {0x5, 0x5}, {0x2, 0x2}, {0x13, 0x16}};
    for (const FlagCase& f : flags) {
        uint16_t w = f.before;
        gm_flags_swap_bits(&w, 0x1, 0x4);
        EXPECT_EQ(w, f.want) << f.before;
    }
    uint16_t a = 1, b = 2;
    gm_swap_u16(&a, &b);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
}
