// Point-array, element and text functions are bound by their plain names; the texture-info
// builder only by its C++ name.
#include <windows.h>

#include <gtest/gtest.h>

// Looks the names up in the export table of Kestrum.dll, which has to be loaded into the process
// already, because GetModuleHandleW finds a module but does not load it.
TEST(GmExports, PointArrayElementAndTextFunctionsHavePlainNames)
{
    HMODULE core = GetModuleHandleW(L"Kestrum.dll");
    ASSERT_NE(core, nullptr);
    const char* names[] = {
        "gm_poly_arc", "gm_poly_arc_3p", "gm_poly_circle", "gm_poly_ellipse_nmax", "gm_poly_edgepoints_xy",
        "gm_poly_build_offset", "gm_poly_point_at_dist", "gm_poly_area_xy", "gm_poly_area_remove_dummy_points_xy",
        "gm_poly_point_inside_xy", "gm_poly_overlaps_xy", "gm_poly_lineseg_inside_xy", "gm_poly_union_xy",
        "gm_line", "gm_poly", "gm_rect", "gm_arc", "gm_arc_3p", "gm_ellipse_ex", "gm_circle", "gm_texture_ref",
        "gm_connection_point_get", "gm_xref", "gm_text", "gm_textline", "gm_wtextline_a", "gm_wtext_buf",
        "gm_wtext_read_buf", "gm_model_swap_textlines", "gm_locate_dimtext",
    };
    for (const char* name : names) {
        EXPECT_NE(GetProcAddress(core, name), nullptr) << name;
    }
    // C++ linkage decorates a name with its parameter types, so a lookup by the undecorated name
    // has to come back null.
    EXPECT_EQ(GetProcAddress(core, "gm_texture_info"), nullptr);
}
