// Sub-models: ready and compact node attachments with their exact lengths, embedded model files
// two levels deep, texture numbering across them, display settings handed down, and lookups.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "model/engine/qm_array.h"
#include "model/submodels/qm_submodel.h"
#include "model/tests_common/qm_test_model.h"

namespace qm_submodel_test_detail {

using qmdtest::Bytes;
using qmdtest::QmdBuilder;
using qmdtest::qmdHeader;

// Appends the object's bytes as they lie in memory. Callers name T outright, because the type
// decides how many bytes go in: put<uint16_t> adds two, whatever the type of the argument
// expression.
template <typename T>
void put(Bytes* b, T v)
{
    const auto* p = reinterpret_cast<const uint8_t*>(&v);
    b->insert(b->end(), p, p + sizeof v);
}

// Parses the description first and adds the attachment afterwards, so that the attachment lands on
// the description's last record. A parse error is reported with EXPECT, since ASSERT cannot be
// used in a function that returns a value.
Bytes modelBytes(const std::string& description, const Bytes* attachment = nullptr)
{
    QmdBuilder b;
    std::string message;
    EXPECT_TRUE(b.parse(description, &message)) << message;
    if (attachment)
        b.attach(*attachment);
    return b.build();
}

// A model whose last record is a sub-model record of the kind with the attachment.
class Parent {
public:
    // The records in `before` go ahead of the sub-model record, which has to stay last to receive
    // the attachment. Its id 4 is the number the tests look up. A failed read shows only as a null
    // handle(), so tests check that first.
    Parent(int kind, const Bytes& attachment, const std::string& before = "")
    {
        bytes_ = modelBytes(qmdHeader(2019080) + before + "rec BD 4\ni16 1125 " + std::to_string(kind) +
                                "\nwtext 1505 Sub\n",
                            &attachment);
        h_ = qm_read_streambuf(nullptr, bytes_.data(), static_cast<int32_t>(bytes_.size()), &error_);
    }
    ~Parent() { qm_release(h_); }
    // A copy would hold the same handle and release it a second time.
    Parent(const Parent&) = delete;
    Parent& operator=(const Parent&) = delete;
    qm_handle handle() const { return h_; }

private:
    // Outlives the handle: the destructor body releases h_ before the members are destroyed.
    Bytes bytes_;
    qm_handle h_ = nullptr;
    int16_t error_ = 0;
};

TEST(QmSubmodel, CompactNodesAreWidened)
{
    Bytes b;
    // Compact layout: a 32-bit count, then 16 bytes per node, made of two 16-bit numbers (type and
    // pen) and three floats.
    put<uint32_t>(&b, 3);
    for (int i = 0; i < 3; ++i) {
        put<uint16_t>(&b, static_cast<uint16_t>(10 + i));
        put<uint16_t>(&b, 7);
        put<float>(&b, 0.1f * static_cast<float>(i));
        put<float>(&b, 2.5f);
        put<float>(&b, -1.0f);
    }
    ASSERT_EQ(b.size(), 4u + 16u * 3u);
    Parent p(1, b);
    ASSERT_NE(p.handle(), nullptr);
    gm_model nodes;
    gm_model_init(&nodes);
    ASSERT_EQ(qm_submodel_geometry(p.handle(), 4, &nodes), 3);
    gm_node n;
    // The index counts from 0, so this is the third node, written with type 10 + 2 = 12.
    gm_model_get_node(&nodes, 2, &n);
    EXPECT_EQ(n.type, 12);
    EXPECT_EQ(n.pen, 7);
    // The stored float is widened to double, so the exact comparison needs 0.2f converted the same
    // way; the double 0.2 would differ.
    EXPECT_EQ(gm_node_point(n).x, static_cast<double>(0.2f));
    EXPECT_EQ(gm_node_point(n).z, -1.0);
    EXPECT_EQ(qm_submodel_find(p.handle(), 4)->holds_model, 0);
    EXPECT_EQ(wcscmp(qm_submodel_find(p.handle(), 4)->name, L"Sub"), 0);
    // An unknown id empties the node model.
    EXPECT_EQ(qm_submodel_geometry(p.handle(), 5, &nodes), 0);
    EXPECT_EQ(nodes.count, 0);
    EXPECT_EQ(qm_submodel_model(p.handle(), 5), nullptr);
    gm_model_release(&nodes);
}

TEST(QmSubmodel, LengthsThatDoNotFitGiveNoNodes)
{
    // The count must match the data exactly. The first case announces 3 nodes but brings 2, the
    // second brings 48 bytes where its count of 2 asks for 32, and the third has a count far
    // beyond its data. In the last, count and data agree at 28 bytes a node, so it is the kind 5
    // that yields no nodes.
    struct Case {
        int kind;
        uint32_t count;
        size_t nodes;
        size_t nodeSize;
    } cases[] = {{0, 3, 2, 28}, {1, 2, 3, 16}, {0, 0xFFFFFFFF, 1, 28}, {5, 1, 1, 28}};
    for (const Case& c : cases) {
        Bytes b;
        put<uint32_t>(&b, c.count);
        b.resize(b.size() + c.nodes * c.nodeSize, 0);
        Parent p(c.kind, b);
        ASSERT_NE(p.handle(), nullptr);
        // The item stays in the list even when its attachment is refused; just its node model is
        // empty.
        ASSERT_NE(qm_submodel_find(p.handle(), 4), nullptr);
        EXPECT_EQ(qm_submodel_find(p.handle(), 4)->geometry.count, 0) << c.kind << " " << c.count;
    }
    // Counterpart to the refused cases: ready nodes are the bytes of gm_node itself behind the
    // count, and two of them with a count of 2 are accepted.
    Bytes ready;
    put<uint32_t>(&ready, 2);
    for (int i = 0; i < 2; ++i) {
        gm_node n;
        gm_node_init(&n, 3, 1, i, 2 * i, 3 * i);
        const auto* p = reinterpret_cast<const uint8_t*>(&n);
        ready.insert(ready.end(), p, p + sizeof n);
    }
    Parent p(0, ready);
    ASSERT_NE(p.handle(), nullptr);
    EXPECT_EQ(qm_submodel_find(p.handle(), 4)->geometry.count, 2);
}

TEST(QmSubmodel, EmbeddedModelsTwoLevelsDeep)
{
    // The same texture record goes into the three models, so the numbers below show where each one
    // stands in the common count.
    const std::string texture = "rec MA 1\nattach hex 89504e470d0a1a0a00\n";
    // Built from the inside out, because a model's finished bytes are the attachment of the next
    // one.
    Bytes inner = modelBytes(qmdHeader(2019080) + texture + "rec AP 1\ntext 1501 DEEP\n");
    Bytes middle = modelBytes(qmdHeader(2019080) + texture + "rec BD 8\ni16 1125 2\n", &inner);
    Parent p(2, middle, texture);
    qm_handle h = p.handle();
    ASSERT_NE(h, nullptr);
    pyrrin_datatype* mid = qm_submodel_model(h, 4);
    ASSERT_NE(mid, nullptr);
    EXPECT_EQ(qm_submodel_find(h, 4)->holds_model, 1);
    // Ids are looked up within one model: 4 belongs to the outer model and 8 to the middle one.
    pyrrin_datatype* deep = qm_submodel_model(mid, 8);
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(qm_get_nparam(deep), 1);
    ASSERT_EQ(h->materials.count, 1);
    // Numbering runs on from the outer model inwards, giving 1, 2 and 3. Restarting in an embedded
    // model would give two textures the same number.
    EXPECT_EQ(static_cast<const qm_material*>(h->materials.items)[0].texture_number, 1u);
    EXPECT_EQ(static_cast<const qm_material*>(mid->materials.items)[0].texture_number, 2u);
    EXPECT_EQ(static_cast<const qm_material*>(deep->materials.items)[0].texture_number, 3u);
    // The settings are made on the outermost model alone; after its update the embedded models
    // must hold them too.
    qm_set_dimtxt_nominal_height(h, 7.5f);
    qm_set_detail_mode(h, 1, 2, 1);
    ASSERT_EQ(qm_update(h), 0);
    EXPECT_EQ(deep->dimtext_height, 7.5f);
    EXPECT_EQ(deep->submode_a, 2);
    EXPECT_EQ(mid->submode_b, 1);
}

TEST(QmSubmodel, BadEmbeddedModelsBecomeEmptyItems)
{
    // Six stray bytes, a longer block of one repeated byte, and a built file that lacks the header
    // records. The last one has a parameter record, so a count of 0 below shows that nothing was
    // taken over from it.
    for (const Bytes& b : {Bytes{1, 2, 3, 4, 5, 6}, Bytes(64, 0xAB), modelBytes("rec AP 1\ntext 1501 A\n")}) {
        Parent p(2, b);
        ASSERT_NE(p.handle(), nullptr);
        pyrrin_datatype* sub = qm_submodel_model(p.handle(), 4);
        // The pointer is not null even for unreadable data, so callers have to look at the
        // contents to tell that the model is empty.
        ASSERT_NE(sub, nullptr);
        EXPECT_EQ(sub->paramdescs.count, 0);
        EXPECT_EQ(sub->elements, nullptr);
    }
}

TEST(QmSubmodel, TheFirstOfTwoEqualNumbersIsFound)
{
    // The two attachments differ in their node count, so the count returned by the lookup tells
    // which item was found.
    Bytes one;
    put<uint32_t>(&one, 1);
    one.resize(one.size() + 16, 0);
    Bytes two;
    put<uint32_t>(&two, 2);
    two.resize(two.size() + 32, 0);
    QmdBuilder b;
    b.rec("00", "0").i32(1204, {2019080});
    b.rec("BD", 4).i16(1125, {1}).attach(one);
    // A second object id text of the same number; it keys after the first.
    b.rec("BD", "=04").i16(1125, {1}).attach(two);
    Bytes bytes = b.build();
    int16_t error = 0;
    qm_handle h = qm_read_streambuf(nullptr, bytes.data(), static_cast<int32_t>(bytes.size()), &error);
    ASSERT_NE(h, nullptr);
    // The duplicate is kept in the list; the lookup by number just never reaches it here.
    EXPECT_EQ(h->submodels.count, 2);
    gm_model nodes;
    gm_model_init(&nodes);
    EXPECT_EQ(qm_submodel_geometry(h, 4, &nodes), 1);
    gm_model_release(&nodes);
    qm_release(h);
}

TEST(QmSubmodel, LoadingRefusesTooFewBytes)
{
    qm_submodel item;
    // No reader has prepared this item, so it is zeroed and its model initialised before the first
    // load.
    memset(&item, 0, sizeof item);
    qm_model_init(&item.model);
    const uint8_t few[3] = {1, 2, 3};
    EXPECT_EQ(qm_submodel_load(&item, few, 3), -2);
    // A null pointer is refused even though the length given would be enough.
    EXPECT_EQ(qm_submodel_load(&item, nullptr, 10), -2);
    Bytes good = modelBytes(qmdHeader(2019080) + "rec AP 1\ntext 1501 A\n");
    // The same item is loaded after two refusals, so a refused load must leave it usable.
    EXPECT_EQ(qm_submodel_load(&item, good.data(), static_cast<int32_t>(good.size())), 0);
    EXPECT_EQ(item.model.paramdescs.count, 1);
    qdarray items;
    qdarray_init(&items, sizeof(qm_submodel));
    // From here the model is released through the array; releasing item separately as well would
    // be a second release.
    ASSERT_EQ(qm_array_append(&items, &item), 0);
    qm_submodels_release(&items);
    EXPECT_EQ(items.count, 0);
}

} // namespace qm_submodel_test_detail
