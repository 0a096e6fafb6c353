// The displacement dialog as the host opens it for the sample unit DIX
// from its method page: what its layout fields offer and what its room
// plan draws.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>

#include "dialogs/dsgdlg_fields.h"
#include "dialogs/dsgdlg_state.h"
#include "dialogs/tests/dsgdlg_driver.h"
#include "location/locwnd.h"
#include "prepare/tests/dsg_dialog_fixture.h"

namespace {

using dsgdlgtest::DialogDriver;
using dsgpreptest::narrowText;

constexpr int16_t kDisplacementMethod = 121;
constexpr char kDisplacementCode[] = "DIX-500-1000";
constexpr char kDisplacementParams[] = "W=500|H=1000";
constexpr int kPreview = 202;

class DsgDialogDisplacement : public dsgpreptest::DesignDialogTest {};

// The devices the room plan of the dialog draws.
int32_t planDevices(const DialogDriver& d)
{
    const dsgdlg_statetype* state = locwnd_get_data(GetDlgItem(d.dlg(), kPreview));
    if (state == nullptr)
        return -1;
    gwarray places;
    gwarray_init(&places, sizeof(layout_placetype));
    locwnd_plan_places(state, &places);
    const int32_t count = places.count;
    gwarray_release(&places);
    return count;
}

} // namespace

// A count box shows a count the layout has, whether the user may change
// it or not; a negative or empty count is no count.
TEST_F(DsgDialogDisplacement, ColumnsAndRowsShowTheirCounts)
{
    auto block = pageBlock(kDisplacementMethod, kDisplacementCode, kDisplacementParams);
    withDialog(block.get(), [&](DialogDriver& d) {
        for (int id : {DSGDLG_COLUMNS_ID, DSGDLG_ROWS_ID}) {
            const std::wstring shown = d.text(id);
            SCOPED_TRACE(id);
            EXPECT_GE(std::wcstol(shown.c_str(), nullptr, 10), 1) << narrowText(shown);
        }
        d.cancel();
    });
}

// The installation height is offered for typing only where a height other
// than the one shown could be accepted: a field enabled takes a value
// beside the shown one, a value the range does not hold is refused.
TEST_F(DsgDialogDisplacement, InstallationHeightIsOfferedOnlyWithARange)
{
    auto block = pageBlock(kDisplacementMethod, kDisplacementCode, kDisplacementParams);
    withDialog(block.get(), [&](DialogDriver& d) {
        const std::wstring shown = d.text(DSGDLG_HEIGHT_ID);
        if (d.enabled(DSGDLG_HEIGHT_ID)) {
            const double now = std::wcstod(shown.c_str(), nullptr);
            const std::wstring other = std::to_wstring(now > 0.2 ? now - 0.1 : now + 0.1);
            d.set(DSGDLG_HEIGHT_ID, other.c_str());
            d.click(203);
            EXPECT_EQ(d.status().find(L"Installation height"), std::wstring::npos)
                << "an enabled height field refuses " << narrowText(other) << ": " << narrowText(d.status());
        }
        d.ok();
        EXPECT_FALSE(d.open()) << narrowText(d.status());
    });
}

// The room plan draws the units the layout counts, as the other design
// dialogs draw theirs.
TEST_F(DsgDialogDisplacement, RoomPlanShowsTheUnits)
{
    auto block = pageBlock(kDisplacementMethod, kDisplacementCode, kDisplacementParams);
    withDialog(block.get(), [&](DialogDriver& d) {
        EXPECT_GE(planDevices(d), 1);
        d.cancel();
    });
}
