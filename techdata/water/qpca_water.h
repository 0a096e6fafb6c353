// Friction pressure drop of water in a straight round pipe, with the
// properties of water as polynomials of its temperature.
#pragma once

#include <stdint.h>

#include "tavqtd_api.h"

// Reynolds number from which the flow counts as turbulent.
constexpr double QPCA_PIPE_RE_TURBULENT = 2300.0;

// Pressure drop in Pa per metre of pipe for a water mass flow (kg/s), water
// temperature (°C) and inner diameter (mm). *laminar (when given) is set to
// 1 below Reynolds number 2300, else 0. No flow gives 0 Pa (laminar); a
// diameter of 0 or less gives 0 Pa (flag 0).
TAVQTD_CAPI double qpca_panel_dp_per_meter_Pa(float massflow, float temperature, float diameter, uint8_t* laminar);

// Density of water in kg/m³ at a temperature in °C.
TAVQTD_INTERNAL double qpca_water_density(double temperature);
// Kinematic viscosity of water in m²/s at a temperature in °C.
TAVQTD_INTERNAL double qpca_water_kinematic_viscosity(double temperature);
// Darcy friction factor at a Reynolds number above 0: 67 / Re below 2300
// (*laminar 1), else the Blasius form 0.316 Re^-0.25 (*laminar 0).
TAVQTD_INTERNAL double qpca_pipe_friction_factor(double reynolds, uint8_t* laminar);
