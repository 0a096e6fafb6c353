// The device form that the method number gives (displacement units as
// corner, wall or floor units) reaches the layout's pattern lists of a
// scripted calculation, as it does in a design.
#include <gtest/gtest.h>

#include "dialogs/dsg_dlgcore.h"
#include "script/tavspe_calc.h"
#include "script/tests/tavspe_script_fixture.h"

namespace {

class TavspeDeviceForm : public TavspeScript {
protected:
    void SetUp() override
    {
        TavspeScript::SetUp();
        savedKind_ = dsg_layoutinputs.panel_layout_kind;
    }
    void TearDown() override
    {
        dsg_layoutinputs.panel_layout_kind = savedKind_;
        TavspeScript::TearDown();
    }
    int16_t savedKind_ = 0;
};

} // namespace

// After the calculation the displacement unit's category offers the
// patterns of its form, so the throw device blows like the first place of
// the first of them; a method without a form leaves none for category 70,
// even after a displacement unit was calculated.
TEST_F(TavspeDeviceForm, DisplacementMethodsReachTheLayoutPatterns)
{
    const productrecordtype dix =
        tavspeProduct("DIX", "DIX-500-1000", "displacement unit", {{"W", "500"}, {"H", "1000"}});
    const productrecordtype damper = tavspeProduct("QUM-600-300", "QUM-600-300", "Damper", {{"W", "600"}, {"H", "300"}});
    const struct {
        const char* method;
        const productrecordtype* product;
        int rc;
        double x, y;
    } cases[] = {
        {"FNCNMB: 121", &dix, 0, 0.70711, -0.70711},   // corner: diagonally into the room
        {"FNCNMB: 122", &dix, 0, 0.0, -1.0},
        {"FNCNMB: 124", &dix, 0, 0.0, -1.0},
        {"FNCNMB: 171", &damper, -1, 7.0, 7.0},
    };
    for (const auto& c : cases) {
        commands({c.method, "QVLIST: 30", "OUTPUT: QV"});
        calc(*c.product);
        double dir[3] = {7.0, 7.0, 7.0};
        EXPECT_EQ(tavspe_throw_direction(70, 0, dir), c.rc) << c.method;
        EXPECT_NEAR(dir[0], c.x, 1e-4) << c.method;
        EXPECT_NEAR(dir[1], c.y, 1e-4) << c.method;
    }
}
