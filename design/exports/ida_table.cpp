// The IDA capacity table: per chamber pressure three room temperatures, the
// third line of each carrying K and n of the power law through the three.
#include "exports/ida_table.h"

#include <cmath>
#include <cstdio>

#include "language/qlg_message.h"

void ida_settings_defaults(ida_settingstype* s)
{
    *s = {};
    // Everything else starts at 0, so the case is cooling and the airflow is not fixed. The export
    // sets this flag again for each product.
    s->heating_allowed = 1;
    s->dp[0] = 50.0f;
    s->dp[1] = 125.0f;
    s->dp[2] = 200.0f;
    s->troom[0] = 22.0f;
    s->troom[1] = 25.0f;
    s->troom[2] = 28.0f;
    s->qmw = 0.1f;
}

const wchar_t* ida_header(void)
{
    // Names ten columns, although the first two lines of each pressure leave K and n out.
    return L"q_v [l/s]\tt_room [C]\tP [W]\tT_w,in [C]\tT_w,out [C]\tdt_w-a\tdt_len_w-a\t-dt_ln_w-a\tK\tn\r\n";
}

int ida_log_difference(float troom, float tin, float tout, double* delta)
{
    // Differences are water minus room, so cooling gives negative values: room 25, water 15 to 20
    // gives -10 and -5, and a result of -5 / ln 2, about -7.21.
    const double a = static_cast<double>(tin) - troom;
    const double b = static_cast<double>(tout) - troom;
    *delta = 0.0;
    // Equal differences would give 0 / 0 in the formula below; its limit is the difference itself.
    if (a == b) {
        *delta = a;
        return 0;
    }
    // Written as a negation so that NaN is refused as well as a ratio of 0 or below.
    if (!(a / b > 0.0))
        return -1;
    *delta = (a - b) / std::log(a / b);
    return 0;
}

// Without a check the fit divides by log(d3) - log(d1) and takes logarithms
// of the powers; points that would make that 0 or undefined give no K and n.
int ida_fit(const double power[3], const double delta[3], double* k, double* n)
{
    *k = 0.0;
    *n = 0.0;
    for (int i = 0; i < 3; ++i) {
        // The negated tests refuse NaN too, which a plain <= 0 would let through.
        if (!(power[i] > 0.0) || !(delta[i] > 0.0))
            return -1;
    }
    if (delta[0] == delta[2])
        return -1;
    // The exponent is the slope between the first and the third point on logarithmic axes; the
    // middle one counts only in K. Powers 100, 200, 400 at differences 5, 10, 20 give n = 1 and K
    // = 20.
    const double e = (std::log(power[2]) - std::log(power[0])) / (std::log(delta[2]) - std::log(delta[0]));
    double sum = 0.0;
    for (int i = 0; i < 3; ++i)
        sum += power[i] / std::pow(delta[i], e);
    *n = e;
    *k = sum / 3.0;
    return 0;
}

void ida_append_line(std::wstring* text, float troom, const ida_pointtype* p, double delta, double k, double n,
                     wchar_t separator)
{
    // Mean water temperature less the room's: 15 and 17 in a room of 25 give -9.
    const double dt = (static_cast<double>(p->tin) + p->tout) / 2.0 - troom;
    wchar_t line[256];
    // K and n are both 0 until the fit is done, which selects the eight-column form.
    if (k < 0.0001 && n < 0.0001)
        std::swprintf(line, 256, L"%0.0f\t%0.1f\t%0.0f\t%0.1f\t%0.1f\t%0.1f\t%0.1f\t%0.1f\r\n", p->qv, troom,
                      p->power, p->tin, p->tout, dt, delta, std::fabs(delta));
    else
        std::swprintf(line, 256, L"%0.0f\t%0.1f\t%0.0f\t%0.1f\t%0.1f\t%0.1f\t%0.1f\t%0.1f\t%0.4f\t%0.4f\r\n", p->qv,
                      troom, p->power, p->tin, p->tout, dt, delta, std::fabs(delta), k, n);
    // Done on the finished line, so it covers all columns at once: with a comma 1.2500 becomes
    // 1,2500.
    if (separator != L'.') {
        for (wchar_t* c = line; *c; ++c)
            if (*c == L'.')
                *c = separator;
    }
    text->append(line);
}

wchar_t ida_decimal_separator(void)
{
    wchar_t sep[8] = {};
    const int n = GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, sep, 8);
    // The count includes the terminating null, so 2 means one character. A failure returns 0 and
    // gives '.' as well.
    return n == 2 ? sep[0] : L'.';
}

int ida_table_build(HWND owner, const ida_settingstype* s, const ida_calcstype* calcs, wchar_t separator,
                    std::wstring* text)
{
    text->append(ida_header());
    // A fixed airflow does not depend on the pressure, so one block of three lines is enough,
    // where three pressures give nine.
    const int points = s->fixed_airflow ? 1 : 3;
    for (int i = 0; i < points; ++i) {
        // Sets the operating point that the three capacity calls below work on.
        if (calcs->airflow(calcs->ctx, s->fixed_airflow, s->dp[i]) != 0)
            return -1;
        double power[3] = {}, delta[3] = {}, k = 0.0, n = 0.0;
        for (int j = 0; j < 3; ++j) {
            ida_pointtype p{};
            if (calcs->capacity(calcs->ctx, s->troom[j], &p) != 0)
                return -1;
            // Water crossing the room temperature leaves the difference 0,
            // which the fit refuses.
            double signedDelta = 0.0;
            // The return value is not needed: on a refusal the difference stays 0, and ida_fit
            // rejects that at the third temperature.
            ida_log_difference(s->troom[j], p.tin, p.tout, &signedDelta);
            power[j] = p.power;
            delta[j] = std::fabs(signedDelta);
            // The fit needs all three points, so K and n appear only on the third line.
            if (j == 2 && ida_fit(power, delta, &k, &n) != 0) {
                qlg_gwmsg_infof(owner, 1977, "Can't fit K and n for chamber pressure", " %0.0f Pa!", s->dp[i]);
                return -1;
            }
            // The line shows the signed difference, while the fit got its absolute value.
            ida_append_line(text, s->troom[j], &p, signedDelta, k, n, separator);
        }
    }
    return 0;
}
