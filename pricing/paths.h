#pragma once
// The two evaluations behind CallPrice and PutPrice, for tests that compare
// them. CallPrice and PutPrice evaluate unchecked first and take its result
// unless it noted something, left an error flag set or gave a NaN; then they
// evaluate checked (see UncheckedOrChecked).

namespace checked {
// In checked extended arithmetic: the maths functions report, and failures
// raise their errors where they arise.
double CallPrice(int code, double strike, double underlying, double days, double yield, double rate,
                 double vol);
double PutPrice(int code, double strike, double underlying, double days, double yield, double rate,
                double vol);
}  // namespace checked

namespace unchecked {
// In plain long double: nothing is reported or raised, the hardware's flags
// record the errors, and noted is set where the checked evaluation would
// show a maths box, compare with a NaN or reject the model code.
double CallPrice(bool& noted, int code, double strike, double underlying, double days, double yield,
                 double rate, double vol);
double PutPrice(bool& noted, int code, double strike, double underlying, double days, double yield,
                double rate, double vol);
}  // namespace unchecked
