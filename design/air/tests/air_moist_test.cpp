/*
 * Checks the moist-air calculations in three ways: against the reference tables of the included
 * file, against formulas written out in the tests or the inverse function, and with bad input that
 * must still give a defined result. The load functions take the room state as a record and a
 * heating flag that picks the cooling or the heating pair from it.
 */
#include "air/air_moist.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "air_moist_reference.inc"

namespace {

// Cooling temperature and humidity come first, then the heating pair. The remaining fields are
// zeroed so that no result depends on stack contents.
dsg_roomdatatype airMoistRoom(float tc, float rhc, float th, float rhh)
{
    dsg_roomdatatype room;
    std::memset(&room, 0, sizeof room);
    room.rts = tc;
    room.rrs = rhc;
    room.rtw = th;
    room.rrw = rhh;
    return room;
}

} // namespace

TEST(AirMoist, PressureMatchesStandardAtmosphere)
{
    // Dividing by the reference makes the tolerance relative, so one limit serves low and high
    // altitudes alike. The same holds for the other two tables.
    for (const AirRefPressure& r : kAirRefPressure)
        EXPECT_NEAR(air_pressure_at_altitude(r.h) / r.p, 1.0, 1e-4) << r.h;
    EXPECT_NEAR(air_pressure_at_altitude(1000.0), 89875.0, 9.0);
}

TEST(AirMoist, SaturationPressureMatchesIapws)
{
    for (const AirRefPsat& r : kAirRefPsat)
        EXPECT_NEAR(air_psat(r.t) / r.p, 1.0, 0.0035) << r.t;
}

TEST(AirMoist, DensityMatchesIdealMixture)
{
    for (const AirRefDensity& r : kAirRefDensity)
        EXPECT_NEAR(air_density(r.h, r.t, r.rh) / r.rho, 1.0, 1e-3) << r.h << " " << r.t << " " << r.rh;
    EXPECT_NEAR(air_density(0.0, 20.0, 50.0), 1.199, 0.0005);
    // At altitude the density falls with the barometric pressure, the
    // humidity's share changing it only slightly.
    EXPECT_NEAR(air_density(1000.0, 20.0, 0.0) / air_density(0.0, 20.0, 0.0),
                air_pressure_at_altitude(1000.0) / air_pressure_at_altitude(0.0), 1e-12);
}

TEST(AirMoist, DryAirDensity)
{
    EXPECT_EQ(air_humidity_ratio(101325.0, 20.0, 0.0), 0.0);
    const double p = air_pressure_at_altitude(300.0);
    // The product 461.5 * 0.622 is the gas constant of dry air, about 287.05 J/(kg K). It stays a
    // product because a rounded constant would miss the 1e-12 tolerance.
    EXPECT_NEAR(air_density(300.0, 15.0, 0.0), p / ((15.0 + 273.15) * 461.5 * 0.622), 1e-12);
}

TEST(AirMoist, MassflowAndAirflowInvert)
{
    // The airflow is in l/s, so 250 l/s enters the mass flow as 0.25 m3/s.
    const double m = air_massflow(250.0, 400.0, 18.0, 45.0);
    EXPECT_NEAR(m, 0.25 * air_density(400.0, 18.0, 45.0), 1e-12);
    EXPECT_NEAR(air_airflow_of_massflow(m, 400.0, 18.0, 45.0), 250.0, 1e-9);
}

TEST(AirMoist, TemperatureAfterLoadIsSinglePrecision)
{
    // The input has to be one whose result, about 27.94, is not exact in single precision.
    // Otherwise the second check could not show that the rounding takes place.
    const double t = air_temp_after_load(16.0, 1.2, 0.1);
    EXPECT_EQ(t, static_cast<double>(static_cast<float>(1.2 / 1.005 / 0.1 + 16.0)));
    EXPECT_NE(t, 1.2 / 1.005 / 0.1 + 16.0);
}

TEST(AirMoist, SupplyCapacitySigns)
{
    const double m = air_massflow(100.0, 0.0, 16.0, 50.0);
    // Cooling counts room minus supply: 24 - 16 = 8 K times 1005 J/(kg K). Heating turns the sign
    // round, so 28 degree supply air into a 20 degree room is positive.
    EXPECT_NEAR(air_supply_capacity(24.0, 50.0, 100.0, 16.0, 0.0, 0), m * 8.0 * 1005.0, 1e-9);
    EXPECT_EQ(air_supply_capacity(24.0, 50.0, 100.0, 24.0, 0.0, 0), 0.0);
    EXPECT_LT(air_supply_capacity(24.0, 50.0, 100.0, 28.0, 0.0, 0), 0.0);
    EXPECT_GT(air_supply_capacity(20.0, 30.0, 100.0, 28.0, 0.0, 1), 0.0);
}

TEST(AirMoist, RowCapacityTakesTheRoomPairByCase)
{
    // The two pairs differ in both values, so taking the wrong one shows. All four are exact as
    // float, which allows comparing for equality.
    const dsg_roomdatatype room = airMoistRoom(25.0f, 55.0f, 21.0f, 30.0f);
    EXPECT_EQ(air_row_capacity(&room, 80.0, 17.0, 200.0, 0), air_supply_capacity(25.0, 55.0, 80.0, 17.0, 200.0, 0));
    EXPECT_EQ(air_row_capacity(&room, 80.0, 30.0, 200.0, 1), air_supply_capacity(21.0, 30.0, 80.0, 30.0, 200.0, 1));
}

TEST(AirMoist, InverseOperationsInvertEachOther)
{
    const dsg_roomdatatype room = airMoistRoom(26.0f, 50.0f, 20.0f, 30.0f);
    struct Case { double qv, load, h; int16_t heating; };
    const Case cases[] = {{50.0, 400.0, 0.0, 0}, {300.0, 2500.0, 1500.0, 0}, {120.0, 900.0, 600.0, 1}};
    for (const Case& c : cases) {
        // The difference is a magnitude, positive in heating too. Feeding it back with the same
        // load must return the airflow it came from.
        const double dt = air_dt_for_load(&room, c.qv, c.load, c.h, c.heating);
        EXPECT_GT(dt, 0.0);
        EXPECT_NEAR(air_qv_for_load(&room, dt, c.load, c.h, c.heating), c.qv, 1e-9);
    }
}

TEST(AirMoist, LoadUnderOneWattGivesZero)
{
    const dsg_roomdatatype room = airMoistRoom(26.0f, 50.0f, 20.0f, 30.0f);
    EXPECT_EQ(air_dt_for_load(&room, 100.0, 0.999, 0.0, 0), 0.0);
    EXPECT_EQ(air_qv_for_load(&room, 8.0, 0.999, 0.0, 0), 0.0);
    // A negative load also lies under the one-watt limit and gives zero, not a negative airflow.
    EXPECT_EQ(air_qv_for_load(&room, 8.0, -50.0, 0.0, 1), 0.0);
}

TEST(AirMoist, BadInputGivesDefinedResults)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const dsg_roomdatatype room = airMoistRoom(26.0f, 50.0f, 20.0f, 30.0f);
    // Humidity outside 0..100 % is taken at the nearest end.
    EXPECT_EQ(air_density(0.0, 20.0, 150.0), air_density(0.0, 20.0, 100.0));
    EXPECT_EQ(air_density(0.0, 20.0, -10.0), air_density(0.0, 20.0, 0.0));
    // NaN fails every comparison, so the order of the clamping tests decides where it ends up; it
    // must count as 0 %.
    EXPECT_EQ(air_density(0.0, 20.0, nan), air_density(0.0, 20.0, 0.0));
    // A zero temperature difference or airflow divides by nothing.
    EXPECT_EQ(air_qv_for_load(&room, 0.0, 500.0, 0.0, 0), 0.0);
    EXPECT_EQ(air_dt_for_load(&room, 0.0, 500.0, 0.0, 0), 0.0);
    EXPECT_EQ(air_dt_for_load(&room, -20.0, 500.0, 0.0, 0), 0.0);
    EXPECT_EQ(air_dt_for_load(nullptr, 20.0, 500.0, 0.0, 0), 0.0);
    // Covers NaN in various arguments, temperatures below absolute zero, a zero mass flow and an
    // extreme altitude. At 40 degrees the saturation pressure is about 7.4 kPa, far above the 1000
    // Pa given, so total minus vapour pressure would be negative.
    const double results[] = {
        air_density(nan, 20.0, 50.0), air_density(0.0, nan, 50.0), air_density(0.0, -300.0, 50.0),
        air_psat(nan), air_psat(-250.0), air_humidity_ratio(1000.0, 40.0, 100.0),
        air_massflow(nan, 0.0, 20.0, 50.0), air_airflow_of_massflow(1.0, 0.0, -300.0, 50.0),
        air_temp_after_load(20.0, 1.0, 0.0), air_temp_after_load(nan, 1.0, 0.1),
        air_supply_capacity(nan, 50.0, 100.0, 16.0, 0.0, 0),
        air_dt_for_load(&room, nan, 500.0, 0.0, 0), air_qv_for_load(&room, nan, 500.0, 0.0, 0),
        air_dt_for_load(&room, 100.0, nan, 0.0, 0), air_pressure_at_altitude(1e6),
    };
    for (double r : results)
        EXPECT_TRUE(std::isfinite(r)) << r;
}
