// The older unit conversions by transform request code, used by the diagram
// plug-ins.
#include <cmath>
#include <cstdio>

#include "env/qa_appenv.h"
#include "messages/qa_msgbox.h"
#include "units/qa_units.h"

namespace qa_vtr_detail {

// Callers pass these codes as plain ints, so renumbering one changes what they get. 2 and 13 have
// no entry and are reported as unknown. kFeetAndInches has no case in us_request: v_tosz builds
// its text from the two FeetInches requests, and v_tr refuses it.
enum Request {
    kAirflow = 0,
    kAirflowPerLength = 1,
    kPressure = 3,
    kLength = 4,
    kWholeFeet = 5,
    kWholeInches = 6,
    kFeetOfFeetInches = 7,
    kInchesOfFeetInches = 8,
    kVelocity = 9,
    kTemperature = 10,
    kMassFlow = 11,
    kPower = 12,
    kSmallLength = 14,
    kFeetAndInches = 100,
    kTemperatureDifference = 101,
    kPowerPerLength = 102,
};

constexpr float kFoot = 0.3048f;
constexpr double kFootDouble = 0.3048;
constexpr double kInchDouble = 0.0254;

void report(const char* text)
{
    qa_msgbox(nullptr, 0, text);
}

// Inches of a feet-and-inches length, before 12 inches are carried into the feet.
double raw_inches(float x)
{
    // The feet are rounded down, the remaining inches to the nearest whole. 0.5 m is 1 foot and
    // 7.69 inches, so 8; 0.3045 m is 0 feet and 11.99 inches, so 12, which the callers have to
    // carry.
    const double feet = std::floor(static_cast<double>(x) / kFootDouble);
    return std::floor((x - feet * kFootDouble) / kInchDouble + 0.5);
}

bool inches_are_twelve(double inches)
{
    return std::fabs(inches - 12.0) < 0.000001;
}

// The US display value of a request, or its inverse; false for an unknown request.
bool us_request(int request, float x, bool toSi, float* result)
{
    switch (request) {
    case kAirflow: *result = toSi ? x * 0.472f : x / 0.472f; return true;
    case kAirflowPerLength: *result = toSi ? x / 0.6459f : x * 0.6459f; return true;
    case kPressure: *result = toSi ? x * 249.08891f : x / 249.08891f; return true;
    case kLength: *result = toSi ? x * kFoot : x / kFoot; return true;
    // Only the way to the display rounds: 0.5 m is 1.64 feet and shows as 2, but 2 feet go back to
    // 0.6096 m.
    case kWholeFeet: *result = toSi ? x * kFoot : std::floor(x / kFoot + 0.5f); return true;
    case kWholeInches: *result = toSi ? x * 0.0254f : std::floor(x / 0.0254f + 0.5f); return true;
    // The carried foot here and the zero inches in the next case belong together: 0.3045 m gives 1
    // and 0, not 0 and 12. Towards SI both requests return x as it is.
    case kFeetOfFeetInches:
        *result = toSi ? x : std::floor(x / kFoot) + (inches_are_twelve(raw_inches(x)) ? 1.0f : 0.0f);
        return true;
    case kInchesOfFeetInches: {
        const double inches = raw_inches(x);
        *result = toSi ? x : (inches_are_twelve(inches) ? 0.0f : static_cast<float>(inches));
        return true;
    }
    case kVelocity: *result = toSi ? x / 60.0f * kFoot : x / kFoot * 60.0f; return true;
    case kTemperature: *result = toSi ? (x - 32.0f) / 1.8f : x * 1.8f + 32.0f; return true;
    case kMassFlow: *result = toSi ? x * 0.00756f : x / 0.00756f; return true;
    case kPower: *result = toSi ? x * 0.293f : x / 0.293f; return true;
    case kSmallLength: *result = toSi ? x * 25.4f : x / 25.4f; return true;
    // A difference takes the factor without the offset of 32: 20 gives 36 here and 68 as a
    // temperature.
    case kTemperatureDifference: *result = toSi ? x / 1.8f : x * 1.8f; return true;
    case kPowerPerLength: *result = static_cast<float>(toSi ? x / 1.041098845 : x * 1.041098845); return true;
    default: return false;
    }
}

bool known_request(int request)
{
    // Probing us_request keeps its switch the single list of the codes v_tr accepts.
    float unused = 0.0f;
    return us_request(request, 0.0f, false, &unused);
}

bool converted_by_v_tosz_us(int request)
{
    switch (request) {
    case kAirflow: case kAirflowPerLength: case kPressure: case kVelocity: case kTemperature: case kMassFlow:
    case kPower: case kTemperatureDifference: case kPowerPerLength: return true;
    default: return false;
    }
}

} // namespace qa_vtr_detail

float v_tr(int request, float value, int toSi)
{
    const int16_t system = qa_env().unitsystem;
    // The range test relies on QA_UNITS_SI being the lowest system number and QA_UNITS_US the
    // highest.
    if (system < QA_UNITS_SI || system > QA_UNITS_US) {
        qa_vtr_detail::report("Unknown unit system!");
        return value;
    }
    // Checked in every system, even where the value would pass through unconverted.
    if (!qa_vtr_detail::known_request(request)) {
        qa_vtr_detail::report("Unknown unit transform request!");
        return value;
    }
    switch (system) {
    case QA_UNITS_EURO:
    case QA_UNITS_EUROSPE:
        // 100 l/s become 360 m3/h; other requests keep their value in these two systems.
        if (request == qa_vtr_detail::kAirflow || request == qa_vtr_detail::kAirflowPerLength)
            return toSi ? value / 3600.0f * 1000.0f : value / 1000.0f * 3600.0f;
        return value;
    case QA_UNITS_US: {
        float result = value;
        qa_vtr_detail::us_request(request, value, toSi != 0, &result);
        return result;
    }
    default:
        return value;
    }
}

char* v_tosz(int request, float siValue, int decimals, char* out)
{
    if (!out)
        return out;
    // The size is assumed, not passed in, so out needs room for 64 characters. The branches that
    // report an error leave out unwritten.
    constexpr size_t size = 64;
    switch (qa_env().unitsystem) {
    case QA_UNITS_SI:
    case QA_UNITS_EUROSPE:
    case QA_UNITS_NORDIC:
        std::snprintf(out, size, "%0.*f", decimals, static_cast<double>(siValue));
        break;
    case QA_UNITS_EURO: {
        const bool converted = request == qa_vtr_detail::kAirflow || request == qa_vtr_detail::kAirflowPerLength ||
                               request == qa_vtr_detail::kMassFlow;
        const float shown = converted ? v_tr(request, siValue, 0) : siValue;
        std::snprintf(out, size, "%0.*f", decimals, static_cast<double>(shown));
        break;
    }
    case QA_UNITS_US:
        if (request == qa_vtr_detail::kFeetAndInches)
            std::snprintf(out, size, "%0.0f'%0.0f''",
                          static_cast<double>(v_tr(qa_vtr_detail::kFeetOfFeetInches, siValue, 0)),
                          static_cast<double>(v_tr(qa_vtr_detail::kInchesOfFeetInches, siValue, 0)));
        else if (qa_vtr_detail::converted_by_v_tosz_us(request))
            std::snprintf(out, size, "%0.*f", decimals, static_cast<double>(v_tr(request, siValue, 0)));
        else
            qa_vtr_detail::report("Unknown unit transform request!");
        break;
    default:
        qa_vtr_detail::report("Unknown unit system!");
        break;
    }
    return out;
}

float v_fit(int request, float siValue, int mode)
{
    // Written as a negation so that NaN returns here too; log10 below needs a positive number.
    if (!(siValue > 0.0f))
        return siValue;
    const double shown = v_tr(request, siValue, 0);
    // A rounding request can show 0 for a positive length, as 0.1 m does in whole feet.
    if (!(shown > 0.0))
        return siValue;
    // The step keeps two significant digits: 123.4 gives 10, 0.0123 gives 0.001. Mode 0 then makes
    // 120 of 123.4, and mode 1 makes 130.
    const double step = std::pow(10.0, std::floor(std::log10(shown)) - 1.0);
    // Any mode other than 0, 1 and -1 keeps this unrounded value.
    double fitted = shown;
    if (mode == 0)
        fitted = std::floor(shown / step + 0.5) * step;
    else if (mode == 1)
        fitted = std::ceil(shown / step) * step;
    else if (mode == -1)
        fitted = std::floor(shown / step) * step;
    return v_tr(request, static_cast<float>(fitted), 1);
}
