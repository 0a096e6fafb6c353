// The copy operations of the element types that own memory: the copy holds equal values in storage
// of its own, so each element is freed on its own.
#include <gtest/gtest.h>

#include <string>

#include "model/elements/qm_face_line_shapes.h"
#include "model/elements/qm_markers.h"
#include "model/elements/qm_smplacement.h"
#include "model/elements/qm_tagtext.h"
#include "model/tests_common/qm_test_model.h"

namespace qm_element_copy_test_detail {

using qmdtest::qmdHeader;
using qmdtest::TestModel;

// A copy of the element into a fresh record of its type, through the type's copy slot.
qm_elemtype* copyOf(const qm_elemtype* source)
{
    // The setup call fills a table of the type's operations, and the copy is made through its copy
    // slot. The target comes from qm_elem_create, so the slot writes into a record made for the
    // same type.
    qm_elemdesctype d;
    qm_elem_type_setup(source->type, &d);
    EXPECT_NE(d.copy, nullptr);
    qm_elemtype* target = qm_elem_create(source->type);
    // EXPECT_NE does not end the function, so this check keeps a missing slot or a failed creation
    // from being called or written through.
    if (target && d.copy)
        d.copy(target, source);
    // The caller owns the result and has to release it with qm_elem_free; it does not belong to
    // the model.
    return target;
}

TEST(QmElementCopy, OwnedPartsAreCopiedNotShared)
{
    // One model holds an element for each kind of owned memory tested: points, sections, picture
    // bytes, assignment lists and texts.
    TestModel model(qmdHeader(2019080) + "rec PL 1\nvec 1452 0 0 0 5 0 0 5 5 0\ntext 1535 3\n"
                                         "rec AR 2\nrec SK 3\ni32 1203 2 1\n"
                                         "rec BM 4\nattach hex 89504E470D0A1A0A0000000D\n"
                                         "rec SM 5\ntext 1540 A=1;B=2\ntext 1542 1=2\n"
                                         "rec TE 6\ni16 1127 1\ntext 1538 pre\ntext 1539 post\ntext 1525 4\n");
    ASSERT_EQ(qm_update(model.handle()), 0);

    const auto* poly = reinterpret_cast<const qm_polyline_elem*>(qm_elem_find(model.handle(), 1));
    // Passing the head and casting the result back works only while head is the first member of
    // the element struct.
    auto* polyCopy = reinterpret_cast<qm_polyline_elem*>(copyOf(&poly->head));
    ASSERT_NE(polyCopy, nullptr);
    ASSERT_EQ(polyCopy->points.count, 3);
    // Different addresses show separate storage, and the third point's y of 5 shows that the
    // contents came along.
    EXPECT_NE(polyCopy->points.items, poly->points.items);
    EXPECT_EQ(static_cast<const gm_point*>(polyCopy->points.items)[2].y, 5.0);
    EXPECT_FALSE(qfnc_is_empty(&polyCopy->pen_formula));
    // The copy must not take over the link to the next element, since it stands outside the
    // model's list.
    EXPECT_EQ(polyCopy->head.next, nullptr);

    const auto* skin = reinterpret_cast<const qm_skin_elem*>(qm_elem_find(model.handle(), 3));
    auto* skinCopy = reinterpret_cast<qm_skin_elem*>(copyOf(&skin->head));
    ASSERT_EQ(skinCopy->sections.count, 2);
    EXPECT_NE(skinCopy->sections.items, skin->sections.items);
    // Sections keep the order of the record "2 1", so the first one refers to element 2.
    EXPECT_EQ(static_cast<const qm_skin_section*>(skinCopy->sections.items)[0].id, 2);

    const auto* bitmap = reinterpret_cast<const qm_bitmap_elem*>(qm_elem_find(model.handle(), 4));
    auto* bitmapCopy = reinterpret_cast<qm_bitmap_elem*>(copyOf(&bitmap->head));
    ASSERT_NE(bitmapCopy->picture, nullptr);
    EXPECT_NE(bitmapCopy->picture, bitmap->picture);
    // The hex text has 24 digits, hence 12 bytes; the second byte, 50 hex, is the letter P.
    EXPECT_EQ(bitmapCopy->picture_len, 12);
    EXPECT_EQ(bitmapCopy->picture[1], 'P');

    const auto* placement = reinterpret_cast<const qm_placement_elem*>(qm_elem_find(model.handle(), 5));
    auto* placementCopy = reinterpret_cast<qm_placement_elem*>(copyOf(&placement->head));
    // "A=1;B=2" yields two assignments and "1=2" one mapping.
    ASSERT_EQ(placementCopy->assignments.count, 2);
    EXPECT_NE(placementCopy->assignments.items, placement->assignments.items);
    EXPECT_EQ(placementCopy->mappings.count, 1);

    const auto* tag = reinterpret_cast<const qm_tagtext_elem*>(qm_elem_find(model.handle(), 6));
    auto* tagCopy = reinterpret_cast<qm_tagtext_elem*>(copyOf(&tag->head));
    ASSERT_NE(tagCopy->text, nullptr);
    EXPECT_NE(tagCopy->text, tag->text);
    // The composed text joins the prefix, the formula's 4 and the suffix; the suffix is also kept
    // as a text of its own.
    EXPECT_STREQ(tagCopy->text, L"pre4post");
    EXPECT_STREQ(tagCopy->suffix, L"post");

    // All copies are freed while the model is still alive. Had a copy shared a buffer with its
    // original, the reads that follow would touch freed memory.
    for (qm_elemtype* copy : {&polyCopy->head, &skinCopy->head, &bitmapCopy->head, &placementCopy->head,
                              &tagCopy->head})
        qm_elem_free(copy);
    // The originals still hold their own memory.
    EXPECT_EQ(static_cast<const gm_point*>(poly->points.items)[1].x, 5.0);
    EXPECT_STREQ(tag->text, L"pre4post");
}

} // namespace qm_element_copy_test_detail
