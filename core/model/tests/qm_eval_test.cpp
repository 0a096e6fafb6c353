// Evaluation and update: the table row, the variables' formula pairs, "CAT", "$DS", pens, the
// failures of qm_update and the interface functions that recalculate.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "model/elements/qm_refelems.h"
#include "model/engine/qm_params.h"
#include "model/eval/qm_eval.h"
#include "model/tests_common/qm_test_model.h"

namespace qm_eval_test_detail {

using qmdtest::qmdHeader;
using qmdtest::TestModel;

std::string header()
{
    return qmdHeader(2019080);
}

// A numeric list parameter (list kind 1) with its items.
std::string listParam(int number, const std::string& name, const std::string& items)
{
    return "rec AP " + std::to_string(number) + "\ntext 1501 " + name + "\ni16 1128 1\nf32 1329 " + items + "\n";
}

// The start value is one that no test expects, so a call that succeeds without writing still shows
// up as a wrong result.
double valueOf(qm_handle h, const char* name)
{
    double v = -12345;
    EXPECT_EQ(qm_get_param_value(h, name, &v), 0) << name;
    return v;
}

// The index counts from 0 in the order of the variables, so "VR 1" is index 0. The result is not
// checked for null, so the index must exist.
float variable(qm_handle h, int index)
{
    return qm_variable_at(h, index)->value;
}

// One row of the table test: before runs on the loaded model and sets its input, then qm_update
// runs, then check looks at the results.
struct EvalCase {
    const char* what;
    std::string description;
    std::function<void(qm_handle)> before;
    std::function<void(qm_handle)> check;
};

TEST(QmEval, EvaluationCases)
{
    // The CAT rows start from a stored 9, so a 0 or 1 afterwards proves that the update wrote the
    // parameter, and a 9 that it left it alone.
    const EvalCase cases[] = {
        {"a list value picks its row and a table variable its item",
         listParam(1, "L", "10 20 30") + "rec VR 1 1\ntext 1501 T\ni16 1128 1\nf32 1329 100 200 300\n",
         [](qm_handle h) { qm_set_param_value(h, "L", 20); },
         [](qm_handle h) {
             // Rows count from 0: 20 is the second item of the list, so the row is 1 and the table
             // variable takes its second item, 200.
             EXPECT_EQ(h->table_row, 1);
             EXPECT_EQ(variable(h, 0), 200.0f);
         }},
        {"the first row with the most matches",
         listParam(1, "A", "1 2 3 4") + listParam(2, "B", "5 6 7 8"),
         [](qm_handle h) {
             // A matches in row 2 and B in row 3, one match each. The tie goes to the earlier row,
             // 2.
             qm_set_param_value(h, "A", 3);
             qm_set_param_value(h, "B", 8);
         },
         [](qm_handle h) { EXPECT_EQ(h->table_row, 2); }},
        {"only the rows of the shortest list count",
         listParam(1, "A", "1 2 3 4 5") + listParam(2, "B", "1 2 3"),
         [](qm_handle h) {
             // A's 4 stands in row 3, but B has only three items, so rows 0 to 2 count. B's 7 is
             // in no row, and without a match the row is 0.
             qm_set_param_value(h, "A", 4);
             qm_set_param_value(h, "B", 7);
         },
         [](qm_handle h) { EXPECT_EQ(h->table_row, 0); }},
        {"a table shorter than the row gives 0",
         listParam(1, "L", "10 20 30") + "rec VR 1 1\ntext 1501 T\ni16 1128 1\nf32 1329 100\n",
         [](qm_handle h) { qm_set_param_value(h, "L", 30); },
         [](qm_handle h) {
             // The row comes from the list alone: 30 selects row 2 although the table has one
             // item, and the variable then reads 0 instead of going past the end.
             EXPECT_EQ(h->table_row, 2);
             EXPECT_EQ(variable(h, 0), 0.0f);
         }},
        {"formula pairs: an empty condition is taken, a false one skipped, none gives 0",
         "rec VR 1 1\ntext 1501 U\ntext 1525 5\nrec VR 1 2\ntext 1510 1\ntext 1525 7\n"
         "rec VR 2 1\ntext 1501 V\ntext 1510 0\ntext 1525 5\nrec VR 2 2\ntext 1510 1\ntext 1525 7\n"
         "rec VR 3 1\ntext 1501 W\ntext 1510 0\ntext 1525 5\n"
         "rec VR 4 1\ntext 1501 X\ntext 1525 U+V*10\n",
         [](qm_handle) {},
         [](qm_handle h) {
             // U takes 5 from its first pair although the second condition also holds, so the
             // first pair that applies wins. V skips the condition 0 and gets 7, and W has no pair
             // left. X uses the results of earlier variables: 5 + 7 * 10 = 75.
             EXPECT_EQ(variable(h, 0), 5.0f);
             EXPECT_EQ(variable(h, 1), 7.0f);
             EXPECT_EQ(variable(h, 2), 0.0f);
             EXPECT_EQ(variable(h, 3), 75.0f);
         }},
        {"sub-modes 4 and 1 set CAT to 1",
         "rec AP 1\ntext 1501 CAT\nf32 1304 9\n",
         [](qm_handle h) { qm_set_detail_mode(h, 1, 4, 1); },
         [](qm_handle h) { EXPECT_EQ(valueOf(h, "CAT"), 1.0); }},
        {"other sub-modes set CAT to 0",
         "rec AP 1\ntext 1501 CAT\nf32 1304 9\n",
         [](qm_handle h) { qm_set_detail_mode(h, 1, 2, 0); },
         [](qm_handle h) { EXPECT_EQ(valueOf(h, "CAT"), 0.0); }},
        {"sub-modes 0 and 0 leave CAT",
         "rec AP 1\ntext 1501 CAT\nf32 1304 9\n",
         [](qm_handle h) { qm_set_detail_mode(h, 1, 0, 0); },
         [](qm_handle h) { EXPECT_EQ(valueOf(h, "CAT"), 9.0); }},
        {"$DS scales the dimension text height",
         "rec AP 1\ntext 1501 S\nf32 1304 2.5\nrec VR 1 1\ntext 1501 $DS\ntext 1525 S*2\n",
         [](qm_handle h) { qm_set_dimtxt_nominal_height(h, 4); },
         [](qm_handle h) {
             // $DS is S * 2 = 5, and the text height is the nominal 4 times that scale, 20.
             EXPECT_EQ(h->dim_scale, 5.0f);
             EXPECT_FLOAT_EQ(qm_get_dimtxt_height(h), 20.0f);
         }},
    };
    for (const EvalCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh model, so parameters and modes set by one case cannot reach the
        // next.
        TestModel model(header() + c.description);
        ASSERT_NE(model.handle(), nullptr);
        c.before(model.handle());
        EXPECT_EQ(qm_update(model.handle()), 0);
        c.check(model.handle());
    }
}

TEST(QmEval, AnUnknownNameFailsTheUpdateAndKeepsTheStoredGeometry)
{
    TestModel model(header() + "rec VR 1 1\ntext 1501 V\ntext 1525 NOPE+1\n"
                               "rec PO 1\nvec 1451 5 5 5\nrec PV 2\ni16 1118 0\ni32 1202 1\ntext 1514 100\n");
    ASSERT_NE(model.handle(), nullptr);
    // The variable V fails before the elements are evaluated. Point 1 therefore keeps its stored x
    // of 5, although PV 2 refers to it with the formula 100.
    EXPECT_EQ(qm_update(model.handle()), -3);
    gm_point p;
    ASSERT_EQ(qm_elem_get_point(qm_elem_find(model.handle(), 1), 0, &p), 0);
    EXPECT_EQ(p.x, 5);
    qm_error_lists lists;
    // A failing variable has no element id, so the list holds -1 as the id and the variable's name
    // as the text.
    EXPECT_EQ(qm_model_precompile(nullptr, model.handle(), &lists), -1);
    ASSERT_EQ(lists.ids.size(), 1u);
    EXPECT_EQ(lists.ids[0], -1);
    EXPECT_EQ(lists.texts[0], L"V");
}

TEST(QmEval, AFailingElementFormulaIsReportedByItsId)
{
    TestModel model(header() + "rec PO 1\nrec PV 2\ni16 1118 0\ni32 1202 1\ntext 1514 Q*2\n");
    ASSERT_NE(model.handle(), nullptr);
    qm_error_lists lists;
    // An element failure returns -2, unlike the -1 for a variable, and the id 2 is that of the PV
    // element holding the formula, not of the point it refers to.
    EXPECT_EQ(qm_model_precompile(nullptr, model.handle(), &lists), -2);
    ASSERT_EQ(lists.ids.size(), 1u);
    EXPECT_EQ(lists.ids[0], 2);
    EXPECT_EQ(lists.texts[0], L"Error in field formula");
    // The update reports -3 here too, as it does for a failing variable; the precompile call is
    // what tells the two apart.
    EXPECT_EQ(qm_update(model.handle()), -3);
}

TEST(QmEval, VariablesAloneLeaveTheElements)
{
    TestModel model(header() + listParam(1, "L", "10 20 30") + "rec VR 1 1\ntext 1501 V\ntext 1525 L*2\n"
                               "rec VR 2 1\ntext 1501 W\ntext 1525 NOPE\n"
                               "rec PO 1\nvec 1451 5 5 5\nrec PV 2\ni32 1202 1\ntext 1514 Q*2\n");
    qm_handle h = model.handle();
    ASSERT_NE(h, nullptr);
    qm_set_param_value(h, "L", 30);
    // The failure of W gives -1, but the row and V were already worked out: 30 is in row 2, and 30
    // * 2 = 60. PV 2 has a formula that cannot be evaluated either, and point 1 stays as stored.
    EXPECT_EQ(qm_model_calc_variables(h), -1);
    EXPECT_EQ(h->table_row, 2);
    EXPECT_EQ(variable(h, 0), 60.0f);
    gm_point p;
    ASSERT_EQ(qm_elem_get_point(qm_elem_find(h, 1), 0, &p), 0);
    EXPECT_EQ(p.x, 5);
}

TEST(QmEval, AFailingPenFormulaKeepsTheStoredArrowSize)
{
    TestModel model(header() + "rec AP 1\ntext 1501 A\nf32 1304 3\n"
                               "rec PE 1\nf32 1331 2.5\ntext 1531 NOPE*2\nrec PE 2\nf32 1331 1\ntext 1531 A*2\n");
    ASSERT_NE(model.handle(), nullptr);
    // Unlike a failing variable or element formula, a failing pen formula does not fail the
    // update; the arrow size from the record stays in use.
    EXPECT_EQ(qm_update(model.handle()), 0);
    EXPECT_EQ(model->pens[0].arrow, 2.5f);
}

TEST(QmEval, ThePenFormulaGivesTheArrowSize)
{
    TestModel model(header() + "rec AP 1\ntext 1501 A\nf32 1304 3\nrec PE 1\nf32 1331 2.5\ntext 1531 A*2\n");
    ASSERT_NE(model.handle(), nullptr);
    EXPECT_EQ(qm_update(model.handle()), 0);
    // The formula's 3 * 2 = 6 replaces the stored 2.5.
    EXPECT_EQ(model->pens[0].arrow, 6.0f);
}

TEST(QmEval, TheArraySettersRecalculate)
{
    TestModel model(header() + "rec AP 1\ntext 1501 A\nf32 1304 1\nrec AP 2\ntext 1501 S\ni16 1127 1\ntext 1526 X\n"
                               "rec AP 3\ntext 1501 B\nf32 1304 2\nrec VR 1 1\ntext 1501 V\ntext 1525 A+B\n");
    qm_handle h = model.handle();
    ASSERT_NE(h, nullptr);
    // Values go by parameter position. The 99 falls on the text parameter S, which ignores it and
    // keeps "X", while A and B get 10 and 20. V is 30 without a separate qm_update.
    const float floats[] = {10, 99, 20};
    EXPECT_EQ(qm_set_params_f(h, floats, 3), 0);
    EXPECT_EQ(variable(h, 0), 30.0f);
    char text[11] = {};
    EXPECT_EQ(qm_get_param_valuesz(h, "S", text), 0);
    EXPECT_STREQ(text, "X");
    // Four values for three parameters are refused.
    EXPECT_EQ(qm_set_params_f(h, floats, 4), -1);
    const int16_t shorts[] = {4, 0, 5};
    EXPECT_EQ(qm_set_params_h(h, shorts, 3), 0);
    EXPECT_EQ(variable(h, 0), 9.0f);
    // The defaults are the values from the records, 1 and 2, so V returns to 3.
    EXPECT_EQ(qm_set_params_default(h), 0);
    EXPECT_EQ(variable(h, 0), 3.0f);
    EXPECT_EQ(qm_update(nullptr), -1);
    EXPECT_EQ(qm_set_params_f(nullptr, floats, 1), -1);
}

TEST(QmEval, MoreThanFortyShortValuesSetNothing)
{
    std::string d = header();
    // With 41 parameters in the model, the refusal below comes from the limit on short values and
    // not from a lack of parameters.
    for (int i = 1; i <= 41; ++i)
        d += "rec AP " + std::to_string(i) + "\ntext 1501 P" + std::to_string(i) + "\nf32 1304 1\n";
    TestModel model(d);
    ASSERT_NE(model.handle(), nullptr);
    int16_t values[41];
    for (int16_t& v : values)
        v = 7;
    // The count is checked before anything is written, so P1 still has its 1.
    EXPECT_EQ(qm_set_params_h(model.handle(), values, 41), -1);
    EXPECT_EQ(valueOf(model.handle(), "P1"), 1.0);
    // Forty is the largest accepted count. Fewer values than parameters are fine, and P41, past
    // the end of the array, keeps its value.
    EXPECT_EQ(qm_set_params_h(model.handle(), values, 40), 0);
    EXPECT_EQ(valueOf(model.handle(), "P40"), 7.0);
    EXPECT_EQ(valueOf(model.handle(), "P41"), 1.0);
}

TEST(QmEval, SteppingMovesAlongTheListAndRecalculates)
{
    TestModel model(header() + listParam(1, "L", "10 20 30") + "rec VR 1 1\ntext 1501 V\ntext 1525 L*2\n");
    qm_handle h = model.handle();
    ASSERT_NE(h, nullptr);
    // The list starts at its first item, 10, so one step makes L 20 and V 40, again without a call
    // to qm_update.
    EXPECT_EQ(qm_stepnext_param_at(h, 0), 0);
    EXPECT_EQ(variable(h, 0), 40.0f);
    EXPECT_EQ(qm_stepnext_param_at(h, 0), 0);
    // L already stands on the last item, 30. Stepping on fails instead of wrapping around, and V
    // stays 60.
    EXPECT_EQ(qm_stepnext_param_at(h, 0), -1);
    EXPECT_EQ(variable(h, 0), 60.0f);
    EXPECT_EQ(qm_stepprev_param_at(h, 0), 0);
    EXPECT_EQ(variable(h, 0), 40.0f);
    // The model has one parameter, so index 1 is out of range and gives -1, as the null handle
    // does.
    EXPECT_EQ(qm_stepprev_param_at(h, 1), -1);
    EXPECT_EQ(qm_stepnext_param_at(nullptr, 0), -1);
}

} // namespace qm_eval_test_detail
