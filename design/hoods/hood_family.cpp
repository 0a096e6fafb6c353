// Hood families: the end tests, the family of a product code, the family
// data of a catalogue product and the effective lengths.
#include "hoods/hood_group.h"

#include <cstring>

#include "gwarray.h"
#include "product/qpcp_record.h"

namespace hood_family_detail {

// Describes one hood family. A supply_diameter of 0 leaves the supply diameter range empty, and
// rule ends up in collar_rule. With diameters_from_de set, the exhaust diameters are read from the
// product's DE parameter first, and light H is dropped.
struct FamilyPart {
    const char* family;
    const char* heights;    // parameter of the height list
    const char* ends;       // parameter of the ends list
    int16_t supply_diameter;
    int16_t capture;
    int16_t supply;
    int16_t rule;
    bool diameters_from_de;
};

// Lookups stop at the first match, so a family text must stay unique. Each is three letters long,
// which hood_family_code relies on when it compares three characters.
const FamilyPart kFamilies[] = {
    {"MIW", "H", "WE", 250, 1, 1, 1, false}, {"WOQ", "H", "WE", 0, 1, 0, 1, false},
    {"ZAN", "S", "CE", 250, 1, 1, 1, false}, {"NAJ", "S", "CE", 160, 1, 0, 1, false},
    {"NEZ", "H", "CE", 250, 0, 1, 2, true},  {"JOZ", "H", "CE", 0, 0, 0, 2, true},
    {"WEM", "H", "CE", 0, 0, 0, 2, true},
};

// A parameter of that name, or an accessory item of that code.
bool offers(const qpcptype* product, const char* code)
{
    for (int32_t p = 0; p < product->params.count; ++p) {
        qpcpartype par;
        if (gwarray_get(&product->params, p, &par) < 0) {
            continue;
        }
        if (std::strcmp(par.name, code) == 0) {
            return true;
        }
        // Item codes count only under accessory parameters; the same text as a value of another
        // parameter is no offer.
        if (par.parclass != QPC_CLASS_ACCESSORY) {
            continue;
        }
        for (int32_t v = 0; v < par.values.count; ++v) {
            qpcparvaluetype value;
            if (gwarray_get(&par.values, v, &value) == 0 && std::strcmp(value.text, code) == 0) {
                return true;
            }
        }
    }
    return false;
}

} // namespace hood_family_detail

int WINAPI hoodgrp_ends_reversed(const char* family)
{
    return family && std::strcmp(family, "JOZ") == 0 ? 1 : 0;
}

// With reversed 0 the letter names the closed end, and '2' means both. With reversed set it is
// read the other way round: 'R' closes the left end, 'N' closes both and '2' closes neither.
int WINAPI hoodgrp_has_left_end(int ends, int reversed)
{
    return reversed == 0 ? (ends == 'L' || ends == '2') : (ends == 'N' || ends == 'R');
}

int WINAPI hoodgrp_has_right_end(int ends, int reversed)
{
    return reversed == 0 ? (ends == 'R' || ends == '2') : (ends == 'N' || ends == 'L');
}

int hood_family_code(const char* code, char* family)
{
    // Emptied before the null check, so both failure paths leave an empty text.
    family[0] = '\0';
    if (!code) {
        return -1;
    }
    for (const auto& f : hood_family_detail::kFamilies) {
        if (std::strncmp(code, f.family, 3) == 0) {
            // Writes three letters and the terminator, so the caller's buffer needs at least four
            // characters.
            std::strcpy(family, f.family);
            return 0;
        }
    }
    return -1;
}

void hood_family_build(const char* family, const qpcptype* product, hood_familytype* data)
{
    // Lists, flags and ranges not filled below must read as empty, also for a null or unknown
    // family, which matches no row further down.
    std::memset(data, 0, sizeof *data);
    calc_range_set(&data->length, 1000, 15000, 50);
    calc_range_set(&data->width, 1000, 1700, 50);
    calc_range_set(&data->width2, 1400, 2600, 50);
    calc_range_set(&data->module_length, 1000, 3000, 50);
    calc_value_list_add(&data->installations, 21080, "Wall installation", "0", 0);
    // Code "1" is what hood_group_sides and both dialogs test for an island with two sides.
    calc_value_list_add(&data->installations, 21082, "Island installation", "1", 1);
    data->sd = hood_family_detail::offers(product, "SD");
    data->ed = hood_family_detail::offers(product, "ED");
    data->ge = hood_family_detail::offers(product, "GE");
    data->gs = hood_family_detail::offers(product, "GS");
    data->blind = hood_family_detail::offers(product, "NB");
    struct {
        const char* name;
        calc_valuelisttype* list;
    } const options[] = {{"XF", &data->xf}, {"LF", &data->lf}, {"LY", &data->ly}, {"CD", &data->cd}, {"NZ", &data->nz},
                         {"UV", &data->uv}, {"HS", &data->hs}, {"MA", &data->ma}, {"CJ", &data->cj}};
    for (const auto& o : options) {
        calc_value_list_read(product, o.name, o.list);
    }
    data->reversed = static_cast<int16_t>(hoodgrp_ends_reversed(family));
    // The modules dialog stores the list position plus one as the drain, so Left must stay first
    // and Right second.
    if (data->cd.count > 0) {
        calc_value_list_add(&data->drain, 21050, "Left", "1", 1);
        calc_value_list_add(&data->drain, 21054, "Right", "2", 2);
    }
    for (const auto& f : hood_family_detail::kFamilies) {
        if (!family || std::strcmp(family, f.family) != 0) {
            continue;
        }
        // The read is skipped for families without diameters_from_de. They get the single diameter
        // 315, as does a product whose DE gives no values.
        if (!f.diameters_from_de || calc_value_list_read(product, "DE", &data->exhaust_diameters) == 0) {
            data->exhaust_diameters.count = 0;
            calc_value_list_add(&data->exhaust_diameters, 0, "315", "315", 0);
        }
        calc_value_list_read(product, f.heights, &data->heights);
        calc_value_list_read(product, f.ends, &data->ends);
        if (f.supply_diameter > 0) {
            calc_range_set(&data->supply_diameter, f.supply_diameter, f.supply_diameter, 0);
        }
        data->capture = f.capture;
        data->supply = f.supply;
        data->collar_rule = f.rule;
        // The properties dialog rebuilds this list and removes H again under collar rule 2, which
        // the table gives to the same families.
        if (f.diameters_from_de) {
            calc_value_list_remove("H", &data->lf);
        }
        if (std::strcmp(f.family, "JOZ") == 0) {
            data->no_end_allowance = 1;
        }
        // Overrides the GE offer read from the product above.
        if (std::strcmp(f.family, "WEM") == 0) {
            data->ge = 0;
        }
        break;
    }
}

int16_t hood_group_sides(const hood_grouptype* group)
{
    return std::strcmp(group->installation, "1") == 0 ? 2 : 1;
}

// Takes 50 off for each closed end: 3100 with ends '2', not reversed, gives 3000. Families with
// no_end_allowance keep the full length.
int16_t hood_group_effective_length(const hood_grouptype* group, const hood_familytype* family)
{
    int length = group->length;
    if (!family->no_end_allowance) {
        length -= 50 * hoodgrp_has_left_end(group->ends, family->reversed);
        length -= 50 * hoodgrp_has_right_end(group->ends, family->reversed);
    }
    return static_cast<int16_t>(length);
}

// Only the first module can carry the left end and only the last the right one. A single module is
// both, so 1100 with two closed ends gives 1000.
int16_t hood_module_effective_length(const hood_grouptype* group, const hood_familytype* family,
                                     const hood_moduletype* module, int j, int n)
{
    int length = module->length;
    if (!family->no_end_allowance) {
        if (j == 0 && hoodgrp_has_left_end(group->ends, family->reversed)) {
            length -= 50;
        }
        if (j == n - 1 && hoodgrp_has_right_end(group->ends, family->reversed)) {
            length -= 50;
        }
    }
    return static_cast<int16_t>(length);
}

hood_moduletype* hood_group_side(hood_grouptype* group, int side)
{
    return side == 0 ? group->front : group->back;
}

const hood_moduletype* hood_group_side(const hood_grouptype* group, int side)
{
    return side == 0 ? group->front : group->back;
}
