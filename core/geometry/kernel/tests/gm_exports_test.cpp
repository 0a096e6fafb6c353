// Other modules bind the kernel's flat functions by their plain names, aliases included.
#include <windows.h>

#include <gtest/gtest.h>

// Checks that the loaded library exports its flat C functions under undecorated names. It looks up
// a fixed list by string, so a rename or a C++-mangled export shows up here before another module
// fails to bind. Only the presence of a name is checked, not the signature behind it.
TEST(GmExports, FlatFunctionsHavePlainNames)
{
    // This finds only a module that is already loaded and takes no reference, so there is nothing
    // to free afterwards.
    HMODULE core = GetModuleHandleW(L"Kestrum.dll");
    ASSERT_NE(core, nullptr);
    const char* names[] = {
        "gm_point_t", "gm_vector_t", "gm_point_set", "gm_vector_set", "gm_point_copy", "gm_vector_copy",
        "gm_model_release", "gm_model_reset", "gm_floatmodel_init", "gm_floatmodel_release", "gm_model_append_node3",
        "gm_free_mem", "gm_poly_realloc", "gm_warning", "gm_set_warning_callback_fnc", "gm_tolerances_set",
        "gm_cs_inverse", "gm_point_trans_to_cs", "gm_distance_p_line", "gm_lineseg_intersection_xy_ex",
        "gm_line_box_intersection", "qdarray_init", "gm_array_append", "gm_node_type_names",
        "gm_pface_3", "gm_cface", "gm_pface_triangles_xy", "gm_polymodel_border_xy", "gm_triangles_union_xy",
        "gm_poly_unionarea_xy", "gm_poly_check_area_xy", "gm_box", "gm_box_to_edgepic", "gm_model_move",
        "gm_model_scale", "gm_model_mirror", "gm_model_optimize_order", "gm_model_change_linetype",
        "gm_model_create_facemodel", "gm_model_create_dxfmodel", "gm_model_create_selfhided_edgepic_and_shadow",
        "gm_model_count_face_nodes", "gm_mesh_facemodel", "gm_emit_mesh_quad", "gm_facemodel_add_normals",
    };
    // The lookup is case-sensitive. EXPECT rather than ASSERT lets one run list all missing names.
    for (const char* name : names) {
        EXPECT_NE(GetProcAddress(core, name), nullptr) << name;
    }
}
