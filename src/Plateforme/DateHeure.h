#pragma once
// TDateTime: a double counting days since 1899-12-30 at midnight, the fraction being the time of day.

using TDateTime = double;
