// The older induction model of the nozzle beams of device class 4.
#include "beams/nozzle_beam.h"

#include <math.h>

double nozzle_beam_induction(const nozzle_beam_datatype* data, double x, double qez)
{
    const double law = data->linear ? double(data->linear_law[0]) * x + data->linear_law[1]
                                    : (double(data->quadratic[0]) * x + data->quadratic[1]) * x + data->quadratic[2];
    const double n = floor(qez * 2.0 / 100.0 + 0.5);
    return law * ((3.0 - n) * data->k1 + data->k2);
}
