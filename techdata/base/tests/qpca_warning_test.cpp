// The warning switch: silent until a host turns it on.
#include <gtest/gtest.h>

#include "base/qpca_warning.h"
#include "modal_ui_harness.h"

TEST(QpcaWarning, SilentUnlessTheHostTurnsItOn)
{
    tavtest::ModalUiHarness harness({IDOK});
    qpca_msg("first warning");
    EXPECT_TRUE(harness.seen().empty());

    qpca_setwarningmode(nullptr, 1);
    qpca_msg("second warning");
    qpca_setwarningmode(nullptr, 0);
    qpca_msg("third warning");

    ASSERT_EQ(harness.seen().size(), 1u);
    EXPECT_EQ(harness.seen()[0].text, L"second warning");
}
