#pragma once

namespace vt {

// The calculator's inputs as the edits yield them (empty or unreadable: 0).
struct CalorieInputs {
    bool men = true;
    bool withVo2Max = false;
    double age = 0, weight = 0, vo2Max = 0, heartRate = 0;
    int hours = 0, minutes = 0;
};

// Kilocalories of a ride by the heart-rate equations of Keytel et al. (2005):
// the energy rate in kJ/min and its conversion to kcal/min are computed in
// four-decimal fixed point (every product and the quotient rounded half to
// even), then multiplied by the duration in whole minutes.
double calorieEstimate(const CalorieInputs& inputs);

} // namespace vt
