// The local time of day to the hundredth of a second, as the PC's clock
// gave it: what the native displays hand the console.
#pragma once

// Hundredths of a second since local midnight, 0 to 8,639,999; it follows
// the system's time zone and daylight-saving changes.
long localCentisecondsSinceMidnight();
