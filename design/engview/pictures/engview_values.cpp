// The page values of the engineering view.
#include "engview/pictures/engview_values.h"

// Keeps the one shared page record; clearing it also zeroes the metrics and device context, so
// both are set afterwards.
engview_valuestype engview_values;

void engview_values_clear(void)
{
    engview_values = engview_valuestype{};
}

void engview_metrics_set(engview_metricstype* m, int font_height)
{
    m->text_offset = 5;
    m->font_height = font_height;
    m->half_width = 725;
    m->row_height = font_height + 15;
    m->table_width = 1450;
    m->table_x = 25;
    m->table_y = 25;
    // Columns depend on each other: 25 + 1450 = 1475, and the right half is the left moved by 725,
    // as 367 + 725 = 1092.
    m->table_right = 1475;
    m->split_x = 750;
    m->left_label_x = 35;
    m->left_value_x = 367;
    m->right_label_x = 760;
    m->right_value_x = 1092;
}
